// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A logout, a shutdown or Ctrl+C while the save of a confirmed entry waits
// for another copy of the game: the program ends as a close of its window
// does, once the entry is written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fault_support.h"
#include "host/file_lock.h"
#include "support/places.h"

namespace {

// The lines a child writes, read one at a time.
class Lines {
  public:
    explicit Lines(int fd) : file_(::fdopen(fd, "r")) {}
    ~Lines() { std::fclose(file_); }
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;

    // The next line, or "" at the end.
    std::string Next() {
        std::string line;
        for (int c; (c = std::fgetc(file_)) != EOF && c != '\n';) {
            line += static_cast<char>(c);
        }
        seen.push_back(line);
        return line;
    }
    std::vector<std::string> seen;

  private:
    FILE* file_;
};

TEST(EndSignalsTest, ASignalWhileTheSaveWaitsEndsTheProgramOnceTheEntryIsWritten) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(sig));
        faults::Scratch dirs;
        WriteFile(dirs.scores(), "Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nEva:100\r\n");
        std::optional<host::FileLock> other(std::in_place, dirs.app());
        ASSERT_TRUE(other->TryLock());
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::execl(places::kSignalSave, places::kSignalSave, dirs.root.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        Lines lines(out[0]);
        // Until the window says that the save waits.
        for (std::string line = lines.Next(); line != "caption Pulzan32 - Guardando...";
             line = lines.Next()) {
            ASSERT_FALSE(line.empty()) << "the save never waited";
        }
        // Two signals, as a desktop that is impatient may send: the second
        // changes nothing.
        ASSERT_EQ(::kill(pid, sig), 0);
        ASSERT_EQ(lines.Next(), "unload");
        ASSERT_EQ(::kill(pid, sig), 0);
        ASSERT_EQ(lines.Next(), "unload");
        other.reset();  // the other copy lets go; the save goes ahead
        while (!lines.Next().empty()) {
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(ReadFile(dirs.scores()),
                  "Ana:500\r\nBea:400\r\nSig:350\r\nCris:300\r\nDani:200\r\n");
        // The caption said so while the save waited, and only then.
        EXPECT_EQ(lines.seen,
                  (std::vector<std::string>{"caption Pulzan32", "caption Pulzan32 - Guardando...",
                                            "unload", "unload", "caption Pulzan32", ""}));
    }
}

}  // namespace
