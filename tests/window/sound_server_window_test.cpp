// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program, sounds on, through a private sound server
// (support/pulse_server.h): a server stopped in the middle of a game
// (SIGSTOP) never stops the window answering, and closing the window
// while it is stopped ends the program.
#include <signal.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/pulse_server.h"
#include "well.h"
#include "window_support.h"

namespace {

using namespace wintest;

class SoundServerWindow : public GameTest, public ::testing::WithParamInterface<pulse_test::Kind> {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("pzw-" + std::to_string(::getpid()) + "-" + pulse_test::Name(GetParam()));
        std::filesystem::remove_all(dir_);
        server_.emplace(dir_, GetParam());
        server_->UseForClients();
    }
    void TearDown() override {
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        GameTest::TearDown();
    }

    std::filesystem::path dir_;
    std::optional<pulse_test::Server> server_;
};

TEST_P(SoundServerWindow, AStoppedServerNeverStopsTheWindowAndACloseEndsTheProgram) {
    ASSERT_TRUE(server_->Start()) << "the sound server did not start:\n" << server_->Log();
    ASSERT_TRUE(server_->Record());
    StartGame(
        "[Pulzan32]\r\nStarting Level=0\r\nFill Lines=False\r\nPlay Sounds=True\r\n"
        "Hide Splash=True\r\n");
    const std::string main = WaitWindow("^Pulzan32$");
    ASSERT_FALSE(main.empty());
    Focus(main);
    Key("F2");
    // The game's sounds and its tune reach the sink: the device is open.
    ASSERT_TRUE(wintest::Poll(
        [&] {
            const pulse_test::Samples s = server_->Recorded();
            return pulse_test::FirstAudible(s) < s.size();
        },
        300))
        << "nothing reached the sink";

    server_->Pause();
    // The window answers: P pauses the game and P again resumes it, each
    // shown in the caption, while the server stays stopped.
    Key("p");
    EXPECT_TRUE(wintest::Poll([&] { return Title(main) == "Pulzan32 - Pausao"; }))
        << "the pause never showed";
    Key("p");
    EXPECT_TRUE(wintest::Poll([&] { return Title(main) == "Pulzan32"; }))
        << "the game never resumed";
    Key("Left Down");
    // A close ends the program before the server goes on.
    wintest::Run({wintest::CloseBinary(), main}, Env());
    const std::optional<int> status = wintest::WaitExit(game_.pid, 200);
    server_->Resume();
    ASSERT_TRUE(status.has_value()) << "still running after the close";
    game_.pid = -1;
    EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundServerWindow,
                         ::testing::Values(pulse_test::Kind::PulseAudio,
                                           pulse_test::Kind::PipeWire),
                         [](const auto& info) { return pulse_test::Name(info.param); });

}  // namespace
