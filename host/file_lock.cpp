// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace host {

FileLock::FileLock(const std::string& path) {
    // Opened without waiting, for a FIFO at the path; a directory opens too.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool FileLock::TryLock() {
    if (fd_ < 0 || held_) {
        return held_;
    }
    int r;
    do {
        r = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    held_ = r == 0;
    if (!held_ && errno != EWOULDBLOCK) {
        ::close(fd_);  // no locks on this file system: waiting would not help
        fd_ = -1;
    }
    return held_;
}

FileLock::~FileLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the only descriptor lets the lock go
    }
}

}  // namespace host
