// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program itself (its forms on Qt, its host) with a watch on the copies
// onto the visible board, for three measurements on a real X display:
//     pulzan_probe keys [N]     N Left/Right key events posted to the main
//                               window during a game: time from the event
//                               reaching the window to the buffer copy onto
//                               picBoard done; prints median, 90th
//                               percentile and maximum in microseconds.
//     pulzan_probe cadence [N]  games left to fall on their own: N gaps from
//                               a pass that did not land to the next pass,
//                               each timed by the copy that ends the pass's
//                               drawing; prints the mean, smallest and
//                               largest gap in seconds.
//     pulzan_probe spawn [N] [MS]
//                               N games at a player's pace: the first MS
//                               milliseconds after the main window shows
//                               (after the start-up's deferred work when MS
//                               is a few seconds), each later one half a
//                               second after the one before has ended, each
//                               started as F2 starts it and ended through
//                               the menu as soon as its first piece is on
//                               the screen: time from the start to the copy
//                               onto picBoard that shows the piece; prints
//                               the first game's apart, then the median,
//                               90th percentile and maximum of the later
//                               ones, in milliseconds. With sounds on, each
//                               start opens and plays the tune.
// With --spin after the mode, the game runs on the measurements' reference
// runtime, whose wait for events returns at once (spin_runtime.h).
// Settings come from Pulzan32.ini as usual (the caller sets level 0, no
// splash wait, sounds off). Ends the program when done.
#include <unistd.h>

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "tools/perf/spin_runtime.h"
#include "ui/qt/application.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/keys.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

[[noreturn]] void Finish(int status) {
    std::fflush(nullptr);
    _exit(status);
}

bool PieceFalling() {
    return game::Game.GameRunning != 0 && !game::NewPieceDue && !game::Paused;
}

// The program's canvas, watched: every copy onto the visible board passes
// through here.
class ProbeCanvas : public ui::qt::QtCanvas, public QObject {
  public:
    enum class Mode { Keys, Cadence, Spawn };

    ProbeCanvas(ui::qt::QtForms& forms, Mode mode, int samples,
                std::chrono::milliseconds firstWait = {})
        : QtCanvas(forms.Main()),
          forms_(forms),
          keys_(mode == Mode::Keys),
          spawn_(mode == Mode::Spawn),
          samples_(samples),
          firstWait_(firstWait) {
        // Installed after the main window's key preview, so it sees each key
        // event first, at the moment it reaches the window.
        qApp->installEventFilter(this);
    }

    void BitBlt(host::DC dst, int x, int y, int w, int h, host::DC src, int sx, int sy) override {
        QtCanvas::BitBlt(dst, x, y, w, h, src, sx, sy);
        if (dst != kBoardDC || game::Game.GameRunning == 0) {
            return;
        }
        const Clock::time_point now = Clock::now();
        if (spawn_) {
            if (spawning_ && PieceFalling()) {
                spawning_ = false;
                spawns_.push_back(
                    std::chrono::duration<double, std::milli>(now - startAt_).count());
                if (static_cast<int>(spawns_.size()) >= samples_) {
                    ReportSpawns();
                }
                nextStart_ = now + kBetweenGames;
                QAction* end = Main().Action(host::MenuItem::EndGame);
                QTimer::singleShot(0, &Main(), [end] { end->trigger(); });
            }
            return;
        }
        if (keys_) {
            if (armed_) {
                armed_ = false;
                pending_ = false;
                delays_.push_back(std::chrono::duration<double, std::micro>(now - keyAt_).count());
                if (static_cast<int>(delays_.size()) >= samples_) {
                    ReportKeys();
                }
            }
            return;
        }
        // A pass draws once; a landing draws again at once (the row check)
        // and then pauses 0.1 s before the wait. The first copy after a quiet
        // spell starts a pass; only the gaps after passes that did not land
        // are fall-step gaps, made of the pass's work and TickDelay.
        const double t = Seconds(now);
        if (t - lastCopy_ < 0.05 && game_ == passGame_) {
            lastCopy_ = t;
            return;
        }
        lastCopy_ = t;
        if (game_ != passGame_) {
            passGame_ = game_;
            prevPass_ = -1;
        }
        if (prevPass_ >= 0 && !prevLanded_) {
            gaps_.push_back(t - prevPass_);
            if (static_cast<int>(gaps_.size()) >= samples_) {
                ReportCadence();
            }
        }
        prevPass_ = t;
        prevLanded_ = game::NewPieceDue;  // set by a fall step that landed
    }

    // Every few milliseconds of a wait: the next key, or the boxes of a
    // game's end, or the next game.
    void Tend() {
        if (HighScoreDialog().isVisible()) {
            HighScoreDialog().cmdOk->click();
            return;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->accept();
            } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
                input->reject();
            }
            return;
        }
        QAction* newGame = Main().Action(host::MenuItem::NewGame);
        if (Main().isVisible() && !shown_) {
            shown_ = true;
            nextStart_ = Clock::now() + firstWait_;
        }
        if (Main().isVisible() && game::Game.GameRunning == 0 && newGame->isEnabled() &&
            !starting_ && Clock::now() >= nextStart_) {
            starting_ = true;
            QTimer::singleShot(0, &Main(), [this, newGame] {
                starting_ = false;
                ++game_;
                spawning_ = spawn_;
                startAt_ = Clock::now();
                newGame->trigger();
            });
            return;
        }
        // Keys are sent only when the game would take them, as a keyboard's
        // would reach it: none while its window waits for the focus.
        if (keys_ && PieceFalling() && !pending_ && ui::qt::GameMayTakeInput(Main())) {
            pending_ = true;
            right_ = !right_;
            const int key = right_ ? Qt::Key_Right : Qt::Key_Left;
            QCoreApplication::postEvent(&Main(),
                                        new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
            QCoreApplication::postEvent(&Main(),
                                        new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (keys_ && event->type() == QEvent::KeyPress && watched == &Main() && pending_) {
            if (PieceFalling()) {
                armed_ = true;
                keyAt_ = Clock::now();
            } else {
                pending_ = false;  // the game will not take it: no copy follows
            }
        }
        return false;
    }

  private:
    [[noreturn]] void ReportKeys() {
        std::vector<double> d = delays_;
        std::sort(d.begin(), d.end());
        const auto at = [&d](double q) { return d[static_cast<std::size_t>(q * (d.size() - 1))]; };
        std::printf("keys %zu median_us %.1f p90_us %.1f max_us %.1f\n", d.size(), at(0.5), at(0.9),
                    d.back());
        Finish(0);
    }

    // The first game apart: it is the one that loads the tune.
    [[noreturn]] void ReportSpawns() {
        std::vector<double> d(spawns_.begin() + 1, spawns_.end());
        if (d.empty()) {
            d.push_back(spawns_.front());
        }
        std::sort(d.begin(), d.end());
        const auto at = [&d](double q) { return d[static_cast<std::size_t>(q * (d.size() - 1))]; };
        std::printf("spawn %zu first_ms %.2f median_ms %.2f p90_ms %.2f max_ms %.2f\n",
                    spawns_.size(), spawns_.front(), at(0.5), at(0.9), d.back());
        Finish(0);
    }

    [[noreturn]] void ReportCadence() {
        const double mean = std::accumulate(gaps_.begin(), gaps_.end(), 0.0) / gaps_.size();
        const auto [lo, hi] = std::minmax_element(gaps_.begin(), gaps_.end());
        std::printf("cadence %zu mean_s %.5f min_s %.5f max_s %.5f tick_s %.4f\n", gaps_.size(),
                    mean, *lo, *hi, game::TickDelay);
        Finish(0);
    }

    ui::qt::MainWindow& Main() { return forms_.Main(); }
    ui::qt::HighScoreForm& HighScoreDialog() { return forms_.HighScoreDialog(); }

    ui::qt::QtForms& forms_;
    bool keys_;
    bool spawn_;
    int samples_;
    // A player's pace: the first game this long after the main window
    // shows, each later one kBetweenGames after the last has ended.
    static constexpr std::chrono::milliseconds kBetweenGames{500};
    std::chrono::milliseconds firstWait_;
    bool shown_ = false;
    Clock::time_point nextStart_;
    bool spawning_ = false;
    Clock::time_point startAt_;
    std::vector<double> spawns_;
    bool pending_ = false, armed_ = false, right_ = false, starting_ = false;
    Clock::time_point keyAt_;
    std::vector<double> delays_;
    int game_ = 0, passGame_ = 0;
    double lastCopy_ = 0, prevPass_ = -1;
    bool prevLanded_ = false;
    std::vector<double> gaps_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool spin = argc > 2 && std::strcmp(argv[argc - 1], "--spin") == 0;
    const int args = spin ? argc - 1 : argc;
    const std::string modeName = args > 1 ? argv[1] : "";
    if (modeName != "keys" && modeName != "cadence" && modeName != "spawn") {
        std::fprintf(stderr, "usage: pulzan_probe keys|cadence|spawn [N] [MS] [--spin]\n");
        return 2;
    }
    const auto mode = modeName == "keys"    ? ProbeCanvas::Mode::Keys
                      : modeName == "spawn" ? ProbeCanvas::Mode::Spawn
                                            : ProbeCanvas::Mode::Cadence;
    const bool keys = mode == ProbeCanvas::Mode::Keys;
    const int samples = args > 2 ? std::max(1, std::atoi(argv[2])) : (keys ? 2000 : 100);
    const std::chrono::milliseconds firstWait{args > 3 ? std::max(0, std::atoi(argv[3])) : 0};

    const auto app = ui::qt::MakeApplication(argc, argv);

    ui::qt::QtPlatform platform(spin ? std::make_unique<tools::perf::SpinRuntime>()
                                     : std::make_unique<host::qt::QtRuntime>());
    ProbeCanvas probe(platform.forms, mode, samples, firstWait);
    host::Platform roles = platform.Roles();
    roles.canvas = &probe;
    host::Set(roles);
    QTimer tend;
    tend.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tend, &QTimer::timeout, [&probe] { probe.Tend(); });
    // Keys and games come quickly; the cadence run looks in rarely, so that
    // its own wake-ups do not disturb the waits it measures.
    tend.start(mode == ProbeCanvas::Mode::Cadence ? 200 : 2);

    platform.forms.Start();
    QApplication::exec();
    Finish(1);
}
