// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// An advisory lock (flock, exclusive) on a file or a directory, held for the
// life of the object once taken, so that two running copies of the game take
// turns at a file. Any other program can take the same lock on the same path
// (flock(1) on the directory, for instance).
#pragma once
#include <string>

namespace host {

class FileLock {
  public:
    // Opens path without taking the lock yet. A path that cannot be opened
    // gives an object that never holds anything.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // One try, without waiting; true when the lock is held now. The caller
    // decides how long to go on trying, and what to do in between.
    bool TryLock();
    bool Held() const { return held_; }
    // False when the path could not be opened: trying again is no use.
    bool Open() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace host
