// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/directories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace host {

std::string ProgramDir() {
    std::vector<char> buf(4096);
    for (;;) {
        // readlink adds no terminator and returns the count of bytes it stored. A count equal to
        // the buffer size may mean the path was cut.
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n <= 0) {
            return std::string();
        }
        // A count strictly below the buffer size proves the whole path fit.
        if (static_cast<std::size_t>(n) < buf.size()) {
            const std::string exe(buf.data(), static_cast<std::size_t>(n));
            const std::size_t slash = exe.rfind('/');
            if (slash == std::string::npos) {
                return std::string();
            }
            // An executable in the root, such as "/game", gives "/" rather than "".
            return slash == 0 ? std::string("/") : exe.substr(0, slash);
        }
        // Doubling from 4096 stops at 1 MiB, and such a path gives "".
        if (buf.size() >= (1u << 20)) {
            return std::string();
        }
        buf.resize(buf.size() * 2);  // the path may have been cut: again, with room
    }
}

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    // sysconf returns -1 when there is no fixed limit, and 16384 bytes is used then.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r can return 0 with found null when the user has no entry.
    if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return found->pw_dir;
    }
    return std::string();
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) {
        return std::string();
    }
    // Both "/home/a" and "/home/a/" joined with "x" give "/home/a/x".
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace host
