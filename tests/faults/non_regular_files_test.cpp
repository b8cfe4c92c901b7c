// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Something other than a regular file where a file of the game should be: a
// FIFO, a socket, a link to a device. Nothing waits on it, nothing is read
// from it or written through it, and it is still there afterwards. Every
// case runs in a child that an alarm ends, so that a hang fails the test
// instead of stopping it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "fault_support.h"
#include "game/options.h"
#include "host/text_file.h"
#include "scratch_game_test.h"
#include "store/settings.h"

namespace {

enum class Kind { Fifo, Socket, DeviceLink };

const struct {
    Kind kind;
    const char* name;
} kKinds[] = {
    {Kind::Fifo, "FIFO"}, {Kind::Socket, "socket"}, {Kind::DeviceLink, "link to /dev/null"}};

void Make(Kind kind, const std::string& path) {
    switch (kind) {
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0) << path;
            break;
        case Kind::Socket: {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            ASSERT_LT(path.size(), sizeof addr.sun_path);
            std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
            ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0) << path;
            ::close(fd);
            break;
        }
        case Kind::DeviceLink:
            std::filesystem::create_symlink("/dev/null", path);
            break;
    }
}

// The kind of file at path as lstat sees it: a FIFO, a socket or a link.
mode_t TypeAt(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Runs body in a child bounded by an alarm; body returns the failures.
void Bounded(const std::function<std::string()>& body) {
    EXPECT_EXIT(
        {
            ::alarm(20);
            const std::string failed = body();
            std::fprintf(stderr, "%s", failed.c_str());
            std::fflush(stderr);
            std::_Exit(failed.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class NonRegularFilesTest : public faults::ScratchGameTest {};

TEST_F(NonRegularFilesTest, FileAccessNeitherWaitsNorWritesThrough) {
    for (const auto& k : kKinds) {
        const std::string path = s.app() + "/special";
        Make(k.kind, path);
        const mode_t type = TypeAt(path);
        Bounded([&] {
            std::string failed;
            if (host::ReadLines(path, 5).status != host::FileStatus::Unreadable) {
                failed += "ReadLines read it\n";
            }
            if (host::ReadFileBytes(path).status != host::FileStatus::Unreadable) {
                failed += "ReadFileBytes read it\n";
            }
            if (host::ReplaceFile(path, "x")) {
                failed += "ReplaceFile wrote it\n";
            }
            if (TypeAt(path) != type) {
                failed += "it was replaced\n";
            }
            return failed;
        });
        std::filesystem::remove(path);
        if (::testing::Test::HasFailure()) {
            FAIL() << k.name;
        }
    }
}

// The settings file and each copy of the score table in turn: the game
// starts with the defaults in memory, leaves the special file alone, and
// saves the table where it can.
TEST_F(NonRegularFilesTest, TheGameStartsAndSavesAround) {
    for (const auto& k : kKinds) {
        for (const auto place :
             {&faults::Scratch::ini, &faults::Scratch::scores, &faults::Scratch::userScores}) {
            faults::Scratch fresh;
            fresh.Aim(h);
            const std::string at = (fresh.*place)();
            Make(k.kind, at);
            const mode_t type = TypeAt(at);
            Bounded([&] {
                std::string failed;
                store::LoadSettings();
                if (game::StartingLevel != 0 || game::FillLines) {
                    failed += "options not the defaults\n";
                }
                store::LoadHighScores();
                if (!(faults::CurrentTable() == faults::Table(5, faults::Entry{"Naide", 0}))) {
                    failed += "table not the defaults\n";
                }
                EndGameWith(h, 70, "Ana");
                game::ResetModule();  // a new start
                store::LoadHighScores();
                if (!(faults::CurrentTable()[0] == faults::Entry{"Ana", 70})) {
                    failed += "the entry was not saved where it could be\n";
                }
                if (TypeAt(at) != type) {
                    failed += "it was replaced\n";
                }
                return failed;
            });
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << k.name << " at " << at;
                return;
            }
        }
    }
}

}  // namespace
