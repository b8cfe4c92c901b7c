// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace host {
namespace {

// Opens path for reading; sets status Missing or Unreadable on failure. The
// open does not wait: without O_NONBLOCK, opening a FIFO blocks until some
// other process opens it for writing, which may be never. Only a regular
// file passes the check that follows.
int OpenForReading(const std::string& path, FileStatus& status) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        status = errno == ENOENT || errno == ENOTDIR ? FileStatus::Missing : FileStatus::Unreadable;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        status = FileStatus::Unreadable;
        return -1;
    }
    status = FileStatus::Ok;
    return fd;
}

// Reads up to size bytes; -1 on error, 0 at the end of the file.
ssize_t ReadSome(int fd, char* buf, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buf, size);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The name of a temporary file of a save of base: "." base ".tmp" pid "-"
// counter. The pid of the saving process, or 0 when name is not one.
pid_t TemporaryOwner(std::string_view name, std::string_view base) {
    if (name.size() < base.size() + 5 || name[0] != '.' || name.substr(1, base.size()) != base ||
        name.substr(base.size() + 1, 4) != ".tmp") {
        return 0;
    }
    name.remove_prefix(base.size() + 5);
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash + 1 == name.size()) {
        return 0;
    }
    for (const char c : name.substr(dash + 1)) {
        if (c < '0' || c > '9') {
            return 0;
        }
    }
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + dash, pid);
    return ec == std::errc() && end == name.data() + dash && pid > 0 ? pid : 0;
}

// A save that was killed between creating its temporary file and renaming
// it leaves that file behind; without this, every such kill would add one.
// Removes those of base whose process is gone; a running process may be in
// the middle of its own save.
void RemoveStaleTemporaries(const std::string& dir, std::string_view base) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) {
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        const pid_t owner = TemporaryOwner(e->d_name, base);
        if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH) {
            ::unlinkat(::dirfd(d), e->d_name, 0);
        }
    }
    ::closedir(d);
}

// The path that path leads to through symbolic links, each relative link
// taken from the directory of the link; path itself when it is no link. The
// directories on the way are kept as they are. Empty after too many links
// (a loop).
std::string FollowLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        char target[4096];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) {
            return path;
        }
        const std::string to(target, static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        path =
            to.front() == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
    }
    return std::string();
}

// Whether this user (by the effective ids, as the kernel checks a write) may
// write path.
bool MayWrite(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

FileLines ReadLines(const std::string& path, std::size_t maxLines, std::size_t maxBytes) {
    FileLines out;
    const int fd = OpenForReading(path, out.status);
    if (fd < 0) {
        return out;
    }
    std::string line;
    bool afterCr = false;
    std::size_t left = maxBytes;  // bytes that may still be read
    char buf[4096];
    while (out.lines.size() < maxLines) {
        // One byte past the bound tells a file that ends there from a longer one.
        const ssize_t n = ReadSome(fd, buf, left < sizeof buf ? left + 1 : sizeof buf);
        if (n < 0) {
            out.status = FileStatus::Unreadable;
            out.lines.clear();
            ::close(fd);
            return out;
        }
        if (n == 0) {
            if (!line.empty()) {
                out.lines.push_back(std::move(line));
            }
            break;
        }
        std::size_t take = static_cast<std::size_t>(n);
        if (take > left) {
            take = left;
            out.cut = true;
        }
        left -= take;
        for (std::size_t i = 0; i < take && out.lines.size() < maxLines; ++i) {
            const char c = buf[i];
            if (afterCr) {
                afterCr = false;
                if (c == '\n') {
                    continue;  // the LF of a CR LF pair
                }
            }
            if (c == '\r' || c == '\n') {
                afterCr = c == '\r';
                out.lines.push_back(std::move(line));
                line.clear();
            } else {
                line.push_back(c);
            }
        }
        if (out.cut) {
            break;  // a line the bound cuts is dropped
        }
    }
    ::close(fd);
    return out;
}

namespace {

// Reads up to maxBytes of fd into out, and closes it.
void ReadUpTo(int fd, std::size_t maxBytes, FileBytes& out) {
    char buf[4096];
    for (;;) {
        const std::size_t left = maxBytes - out.bytes.size();
        const ssize_t n = ReadSome(fd, buf, left < sizeof buf ? left + 1 : sizeof buf);
        if (n < 0) {
            out.status = FileStatus::Unreadable;
            out.bytes.clear();
            break;
        }
        if (n == 0) {
            break;
        }
        if (static_cast<std::size_t>(n) > left) {
            out.bytes.append(buf, left);
            out.cut = true;
            break;
        }
        out.bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
}

}  // namespace

FileBytes ReadFileBytes(const std::string& path, std::size_t maxBytes) {
    FileBytes out;
    const int fd = OpenForReading(path, out.status);
    if (fd >= 0) {
        ReadUpTo(fd, maxBytes, out);
    }
    return out;
}

FileBytes ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    FileBytes out;
    const int fd = OpenForReading(path, out.status);
    if (fd < 0) {
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        out.cut = true;
        return out;
    }
    ReadUpTo(fd, maxBytes, out);
    if (out.cut) {
        out.bytes.clear();
    }
    return out;
}

std::vector<LineWithEnd> SplitLines(std::string_view bytes) {
    std::vector<LineWithEnd> out;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            std::size_t endLength = 1;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                endLength = 2;
            }
            out.push_back({bytes.substr(start, i - start), bytes.substr(i, endLength)});
            i += endLength;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < bytes.size()) {
        out.push_back({bytes.substr(start), std::string_view()});
    }
    return out;
}

bool ReplaceFile(const std::string& link, std::string_view bytes) {
    // A rename over a link would put a regular file in its place, and the
    // link and the file it led to would part ways silently.
    const std::string path = FollowLinks(link);
    if (path.empty()) {
        return false;
    }
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::access(path.c_str(), W_OK) != 0)) {
        return false;
    }

    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

    RemoveStaleTemporaries(dir, base);

    // A name of our own beside the file; O_EXCL makes sure it is new, and the
    // mode 0666 lets the umask decide the permissions as for any new file.
    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir + "/." + base + ".tmp" + std::to_string(::getpid()) + "-" +
               std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) {
        // The new file keeps the default permissions; its content is what counts.
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Makes the rename itself durable; a failure here loses nothing.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (::fsync(dirFd) != 0) {
            // The file is in place; only its durability across a power cut is unsure.
        }
        ::close(dirFd);
    }
    return true;
}

bool MayReplace(const std::string& link) {
    const std::string path = FollowLinks(link);
    if (path.empty()) {
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        return S_ISREG(st.st_mode) && MayWrite(path);
    }
    // The directories still to be made: the nearest one that exists decides.
    std::string dir = path;
    for (;;) {
        const std::size_t slash = dir.rfind('/');
        if (slash == std::string::npos) {
            dir = ".";
        } else {
            dir = slash == 0 ? "/" : dir.substr(0, slash);
        }
        if (::stat(dir.c_str(), &st) == 0) {
            return S_ISDIR(st.st_mode) && MayWrite(dir);
        }
        if (errno != ENOENT || dir == "." || dir == "/") {
            return false;  // under a regular file (ENOTDIR), or out of reach
        }
    }
}

}  // namespace host
