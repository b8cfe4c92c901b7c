// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Connecting to the display without aborting when there is none.
//
// Qt treats a platform plugin that cannot connect as fatal: it prints a few
// lines of its own (and the Wayland library one more) and calls abort(), which
// leaves a core dump. While a DisplayGuard lives, what Qt reports is held back
// and standard error is caught. If Qt gives up, the program says so in one
// line on standard error and exits with status 1. When the guard ends, the
// application has its display, and everything held back is let through as it
// would have been printed.
#pragma once

#include <QString>
#include <QtGlobal>
#include <string>
#include <vector>

namespace ui::qt {

class DisplayGuard {
  public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // The line printed when no display could be opened.
    static const char* NoDisplayLine();

  private:
    struct Message {
        QtMsgType type;
        std::string category, file, function;
        int line;
        QString text;
    };
    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text);
    void RestoreStderr();

    QtMessageHandler previous_ = nullptr;
    std::vector<Message> held_;
    int saved_stderr_ = -1;
    int caught_ = -1;
};

}  // namespace ui::qt
