// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program as a native Wayland client of a headless weston (pixman
// renderer, a private socket and runtime directory): a game with a move and a
// drop checked on the compositor's screenshots, and the two ways out, the
// menu's Colar and the compositor's close request. Weston's headless backend
// has no input device, so the test loads a module of ours into weston that
// adds a keyboard fed from a FIFO; its keys enter weston where a real
// keyboard's do, and reach the game as wl_keyboard events.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <linux/input-event-codes.h>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <filesystem>
#include <iostream>

#include "well.h"
#include "window_support.h"

namespace {

using namespace wintest;
namespace fs = std::filesystem;

const char kSocket[] = "pulzan-wayland";
class WaylandGame : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string module = WestonSeatModule();
        const QString plugin =
            QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so";
        if (Which("weston").empty() || Which("weston-screenshooter").empty() || module.empty() ||
            !QFile::exists(plugin)) {
            FAIL() << "the Wayland test needs weston, Qt's Wayland platform plugin and the "
                      "test seat built against libweston's headers (./test installs them)";
        }
        char pattern[] = "/tmp/pulzan-wayland-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        tmp_ = pattern;
        for (const char* d : {"/app", "/config", "/data", "/shots", "/runtime"}) {
            fs::create_directories(tmp_ + d);
        }
        fs::permissions(tmp_ + "/runtime", fs::perms::owner_all);
        fs::copy_file(GameBinary(), tmp_ + "/app/pulzan32");
        fifo_ = tmp_ + "/keys";
        ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);

        weston_ = Spawn({Which("weston"), "--backend=headless-backend.so", "--use-pixman",
                         "--width=800", "--height=600", std::string("--socket=") + kSocket,
                         "--idle-time=0", "--no-config", "--debug", "--modules=" + module},
                        {"XDG_RUNTIME_DIR=" + tmp_ + "/runtime", "HOME=" + tmp_,
                         "PULZAN_WESTON_FIFO=" + fifo_, "WAYLAND_DISPLAY=", "DISPLAY="},
                        tmp_ + "/weston.log");
        ASSERT_GT(weston_.pid, 0);
        ASSERT_TRUE(Poll([&] { return fs::exists(tmp_ + "/runtime/" + kSocket); }))
            << ReadFile(weston_.log);
    }

    void TearDown() override {
        Kill(game_.pid);
        Kill(weston_.pid);
        if (!tmp_.empty() && !HasFailure()) {
            std::error_code ec;
            fs::remove_all(tmp_, ec);
        } else if (!tmp_.empty()) {
            std::cerr << "kept for a look: " << tmp_ << "\n";
        }
    }

    std::vector<std::string> Env() const {
        return {"XDG_RUNTIME_DIR=" + tmp_ + "/runtime",
                std::string("WAYLAND_DISPLAY=") + kSocket,
                "QT_QPA_PLATFORM=wayland",
                "DISPLAY=",
                "XDG_CONFIG_HOME=" + tmp_ + "/config",
                "XDG_DATA_HOME=" + tmp_ + "/data",
                "HOME=" + tmp_,
                "QT_SCALE_FACTOR=1",
                "QT_AUTO_SCREEN_SCALE_FACTOR=0",
                "LC_ALL=C.UTF-8"};
    }

    void StartGame() {
        WriteFile(tmp_ + "/config/Pulzan32.ini", kHideSplash);
        game_ = Spawn({tmp_ + "/app/pulzan32"}, Env(), tmp_ + "/game.log");
        ASSERT_GT(game_.pid, 0);
    }

    // One command to the keyboard module; never blocks, even with weston gone.
    void Send(const std::string& command) {
        const int fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0) << "weston's keyboard module is not reading";
        const std::string line = command + "\n";
        EXPECT_EQ(write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        close(fd);
    }

    // Presses keys (evdev codes) one after the other, each held a moment as
    // a hand does.
    void Key(std::initializer_list<int> keys) {
        for (int k : keys) {
            Send("down " + std::to_string(k));
            Pause(60);
            Send("up " + std::to_string(k));
            Pause(30);
        }
    }

    // The compositor's picture of its whole output, taken by its own
    // screenshooter (which weston offers in its debug mode).
    QImage Screenshot() {
        const std::string shots = tmp_ + "/shots";
        wintest::Run({"/bin/sh", "-c", "cd \"$1\" && exec weston-screenshooter", "sh", shots},
                     Env());
        QImage img;
        for (const auto& f : fs::directory_iterator(shots)) {
            img.load(QString::fromStdString(f.path().string()));
            fs::remove(f.path());
        }
        return img.convertToFormat(QImage::Format_RGB32);
    }

    // Waits for the game's first piece after F2 and returns it.
    std::map<Cell, int> FirstPiece() {
        std::map<Cell, int> piece;
        Key({KEY_F2});
        Poll([&] {
            const QImage shot = Screenshot();
            piece = Occupied(shot, BoardOrigin(ClientOrigin(shot)));
            return piece.size() == 4;
        });
        return piece;
    }

    bool ClientReady() { return ClientOrigin(Screenshot()).x() >= 0; }

    std::string tmp_, fifo_;
    Child weston_, game_;
};

TEST_F(WaylandGame, PlaysAMoveAndADropAndColarEndsWithStatusZero) {
    StartGame();
    ASSERT_TRUE(Poll([&] { return ClientReady(); })) << ReadFile(game_.log);
    const std::map<Cell, int> piece = FirstPiece();
    ASSERT_EQ(piece.size(), 4u) << "no piece showed after F2";
    const int kind = piece.begin()->second;
    for (const auto& [cell, k] : piece) {
        EXPECT_EQ(k, kind);
    }
    EXPECT_GE(RowsBelowSpawn(piece), 0) << "kind " << kind;

    // Left, then Down: the piece lies on the floor one column left of where
    // it entered.
    Key({KEY_LEFT, KEY_DOWN});
    int lowest = 0;
    for (const Cell& c : kSpawn.at(kind)) {
        lowest = std::max(lowest, c.second);
    }
    std::set<Cell> landed;
    for (const Cell& c : kSpawn.at(kind)) {
        landed.insert({c.first - 1, c.second + 18 - lowest});
    }
    std::map<Cell, int> well;
    EXPECT_TRUE(Poll([&] {
        const QImage shot = Screenshot();
        well = Occupied(shot, BoardOrigin(ClientOrigin(shot)));
        for (const Cell& c : landed) {
            if (well.count(c) == 0 || well[c] != kind) {
                return false;
            }
        }
        return true;
    })) << "the piece did not land one column left; kind "
        << kind;
    for (const auto& [cell, k] : well) {
        EXPECT_TRUE(landed.count(cell) == 1 || cell.second <= 4)
            << "a tile at column " << cell.first << " row " << cell.second;
    }

    // Alt+A opens "Archivu", C chooses "Colar". Weston lets the menu grab the
    // keyboard only while the key that opened it is down, so A stays down
    // until the menu shows over the top of the well's first column.
    const QImage before = Screenshot();
    const QPoint under = ClientOrigin(before) + QPoint(20, 40);
    ASSERT_EQ(before.pixel(under), kGrey);
    Send("down " + std::to_string(KEY_LEFTALT));
    Send("down " + std::to_string(KEY_A));
    const bool menu = Poll([&] { return Screenshot().pixel(under) != kGrey; });
    Send("up " + std::to_string(KEY_A));
    Send("up " + std::to_string(KEY_LEFTALT));
    ASSERT_TRUE(menu) << "the menu did not open";
    Key({KEY_C});
    const std::optional<int> status = WaitExit(game_.pid);
    ASSERT_TRUE(status.has_value()) << "still running after Colar";
    game_.pid = -1;
    EXPECT_EQ(*status, 0) << ReadFile(game_.log);
}

TEST_F(WaylandGame, TheCompositorsCloseRequestEndsAGameAtOnceWithStatusZero) {
    StartGame();
    ASSERT_TRUE(Poll([&] { return ClientReady(); })) << ReadFile(game_.log);
    ASSERT_EQ(FirstPiece().size(), 4u);
    Send("close");
    const std::optional<int> status = WaitExit(game_.pid);
    ASSERT_TRUE(status.has_value()) << "still running after the close request";
    game_.pid = -1;
    EXPECT_EQ(*status, 0) << ReadFile(game_.log);
    // No game-over message and no score entry.
    EXPECT_EQ(ReadFile(tmp_ + "/app/scores.lst").substr(0, 7), "Naide:0");
}

}  // namespace
