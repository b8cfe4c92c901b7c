// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Ends a game whose score makes the table, on the program's own runtime (the
// Qt event loop, its clock, its catching of the signals that ask it to end)
// with scripted windows: the name box answers "Sig". The signal test holds
// the table's lock meanwhile and sends the signals.
//
//   pulzan_signal_save DIR   the program directory DIR/app, the user's data
//                            DIR/data. Writes a line to standard output for
//                            each caption the main window takes, and
//                            "unload" each time a signal's unload has run.
//                            Exits 0 through the program's end, 3 if the
//                            game's end returned without it.
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "game/game_state.h"
#include "host/qt/qt_runtime.h"
#include "host/scripted_host.h"
#include "store/high_scores.h"
#include "ui/frm_pulzan.h"

namespace {

class Runtime : public host::qt::QtRuntime {
  public:
    explicit Runtime(std::string dir) : dir_(std::move(dir)) {}
    std::string AppPath() override { return dir_ + "/app"; }
    std::string ConfigDir() override { return dir_ + "/config"; }
    std::string UserDataDir() override { return dir_ + "/data"; }

  private:
    std::string dir_;
};

class Windows : public host::ScriptedHost {
  public:
    void SetCaption(host::Form form, const std::string& text) override {
        ScriptedHost::SetCaption(form, text);
        if (form == host::Form::Pulzan) {
            Say("caption " + text);
        }
    }
    static void Say(const std::string& line) {
        std::puts(line.c_str());
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pulzan_signal_save DIR\n");
        return 2;
    }
    ::alarm(60);  // stuck, it fails the test rather than stopping it
    QCoreApplication app(argc, argv);
    Runtime runtime(argv[1]);
    Windows windows;
    host::Set({&runtime, &windows, &windows, &windows});
    runtime.OnEndSignal([] {
        ui::frmPulzan::Form_Unload();
        Windows::Say("unload");
    });
    game::ResetModule();
    windows.SetCaption(host::Form::Pulzan, "Pulzan32");
    windows.onInputBox = [](const std::string&, const std::string&) { return std::string("Sig"); };
    game::Game.Score = 350;
    store::CheckHighScore();
    return 3;
}
