// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// An advisory lock (flock) on a file or a directory, held for the life of the
// object, so that two running copies of the game take turns at a file.
#pragma once
#include <string>

namespace host {

class FileLock {
  public:
    // Waits at most maxSeconds for the lock on path. When it cannot be had in
    // that time (another process holds it), or path cannot be opened, the
    // object holds nothing and the caller goes on unlocked: a lock that some
    // other process never lets go must not stop the game.
    FileLock(const std::string& path, double maxSeconds);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace host
