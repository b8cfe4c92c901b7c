// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/display_guard.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QString>
#include <cstdio>
#include <string>

namespace ui::qt {
namespace {

// The guard now in force, so that Hold, a plain function installed as Qt's handler, can reach it;
// while null, Hold keeps no message.
DisplayGuard* active = nullptr;

// A write may take fewer bytes than asked, so it loops on the rest; on an error or a write of
// nothing, whatever is left is dropped.
void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) {
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

}  // namespace

// Flushing first sends text already buffered to the real standard error. If the memory file or the
// redirect fails, both descriptors are closed and set to -1, so nothing is caught, but Qt messages
// are still held.
DisplayGuard::DisplayGuard() {
    // Standard error goes to an unnamed file in memory: libwayland and Xlib
    // print straight to it, past Qt's message handler.
    std::fflush(stderr);
    // With standard error closed at start, nothing is caught.
    saved_stderr_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_stderr_ >= 0) {
        caught_ = ::memfd_create("pulzan32-stderr", MFD_CLOEXEC);
        if (caught_ < 0 || ::dup2(caught_, STDERR_FILENO) < 0) {
            if (caught_ >= 0) {
                ::close(caught_);
                caught_ = -1;
            }
            ::close(saved_stderr_);
            saved_stderr_ = -1;
        }
    }
    active = this;
    previous_ = qInstallMessageHandler(&DisplayGuard::Hold);
}

// The previous handler goes back first, so that the replayed messages go to it rather than back
// into held_. The caught raw text is written out before them.
DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(previous_);
    active = nullptr;
    if (caught_ >= 0) {
        std::fflush(stderr);
        RestoreStderr();
        char buffer[4096];
        ssize_t n;
        off_t at = 0;
        // The descriptor's offset sits at the end after the library writes, so reads go by
        // explicit position from 0.
        while ((n = ::pread(caught_, buffer, sizeof buffer, at)) > 0) {
            WriteAll(STDERR_FILENO, buffer, static_cast<size_t>(n));
            at += n;
        }
        ::close(caught_);
    }
    for (const Message& m : held_) {
        // Empty strings stand for the null pointers the original context held.
        const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                         m.function.empty() ? nullptr : m.function.c_str(),
                                         m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
}

const char* DisplayGuard::NoDisplayLine() {
    return "pulzan32: cannot open a display; the game needs an X11 or Wayland desktop "
           "(DISPLAY or WAYLAND_DISPLAY)\n";
}

void DisplayGuard::RestoreStderr() {
    if (saved_stderr_ >= 0) {
        ::dup2(saved_stderr_, STDERR_FILENO);
        ::close(saved_stderr_);
        saved_stderr_ = -1;
    }
}

// A fatal message ends the program here with _exit(1), running no destructors and printing only
// the one line. Other messages are copied, since the context's strings need not outlive this call.
void DisplayGuard::Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt would abort right after this: no platform plugin could start.
        if (active != nullptr) {
            active->RestoreStderr();
        }
        const char* line = NoDisplayLine();
        WriteAll(STDERR_FILENO, line, std::char_traits<char>::length(line));
        ::_exit(1);
    }
    if (active != nullptr) {
        active->held_.push_back({type, context.category ? context.category : "",
                                 context.file ? context.file : "",
                                 context.function ? context.function : "", context.line, text});
    }
}

}  // namespace ui::qt
