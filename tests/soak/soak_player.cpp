// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The soak: the real program (its forms on Qt, its host, its sound) plays
// game after game on the X display in $DISPLAY until it has spawned a given
// number of pieces. Each new piece gets a few random moves and turns and then
// Down, posted as key events to the main window the moment the piece appears
// (or, if the window is not active then, the moment it is), so every piece is
// dropped. Game-over messages and high-score names are answered as a player
// would.
//     soak_player [PIECES]
// It reads its own VmRSS from /proc at every spawn and fails when the last
// thousand pieces grew the process beyond a small tolerance, when the game
// stops making progress, when a piece whose Down the game took was not
// dropped, or when more than one piece in a hundred landed before the game
// took its keys (on a busy machine the loop may not run the events of a
// piece that spawns a row above the stack before gravity lands it).
#include <unistd.h>

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/game_state.h"
#include "ui/qt/application.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/keys.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

// Allowed growth of the resident set over the last thousand pieces.
constexpr long kToleranceKiB = 1024;
// "It did not hang" bounds on the real clock: generous on a busy machine.
constexpr auto kStall = std::chrono::seconds(30);
constexpr auto kRunLimit = std::chrono::minutes(9);

long ResidentKiB() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

std::atomic<long long> lastProgress{0};  // steady-clock nanoseconds

void Progress() {
    lastProgress = Clock::now().time_since_epoch().count();
}

[[noreturn]] void Finish(int status) {
    std::fflush(nullptr);
    _exit(status);  // as the program itself ends: no toolkit teardown
}

// The program's canvas, watched: every spawn (the preview changes once per
// new piece) and every copy onto the visible board pass through here.
class SoakCanvas : public ui::qt::QtCanvas {
  public:
    SoakCanvas(ui::qt::QtForms& forms, int target)
        : QtCanvas(forms.Main()),
          forms_(forms),
          target_(target),
          rss_(static_cast<std::size_t>(target) + 1, 0) {}

    void SetNextPicture(int kind) override {
        QtCanvas::SetNextPicture(kind);
        if (game::Game.GameRunning == 0 || kind < 1 || kind > 7) {
            return;
        }
        const Clock::time_point now = Clock::now();
        if (pieces_ > 0 && !pieceDropped_) {
            NoteUndropped(now);
        }
        ++pieces_;
        pieceDropped_ = false;
        keysPosted_ = false;
        downTaken_ = false;
        activeAtSpawn_ = ui::qt::GameMayTakeInput(Main());
        pieceGame_ = games_;
        Progress();
        longestGap_ =
            std::max(longestGap_, std::chrono::duration<double>(now - lastSpawn_).count());
        lastSpawn_ = now;
        rss_[static_cast<std::size_t>(std::min(pieces_, target_))] = ResidentKiB();
        if (pieces_ % 250 == 0) {
            std::printf("%6d pieces, %4d games, VmRSS %ld KiB\n", pieces_, games_,
                        rss_[static_cast<std::size_t>(pieces_)]);
            std::fflush(stdout);
        }
        if (pieces_ >= target_) {
            Verdict();
        }
        // A keyboard's keys go to the active window, and the game takes none
        // while its window is not (or while a menu is open). At the first
        // piece, or just after the boxes of the last game's end, the X server
        // may not have given the window the focus yet on a busy machine: the
        // piece is then played as soon as the game would take its keys.
        playDue_ = true;
        PlayWhenActive();
    }

    void BitBlt(host::DC dst, int x, int y, int w, int h, host::DC src, int sx, int sy) override {
        QtCanvas::BitBlt(dst, x, y, w, h, src, sx, sy);
        if (dst == kBoardDC && game::Game.GameRunning != 0 && game::Dropping && !pieceDropped_) {
            pieceDropped_ = true;
            ++dropped_;
        }
    }

    // The main window is handed a Down while it takes the game's input: the
    // game takes it, so the current piece drops.
    void DownTaken() { downTaken_ = true; }

    // During a game: plays a piece that waited for the window's focus.
    // Between games: answers the boxes of a game's end and starts the next.
    void Tend() {
        if (game::Game.GameRunning != 0) {
            PlayWhenActive();
            return;
        }
        playDue_ = false;  // the piece whose spawn ended the game is not played
        // The high-score table shows itself after a new entry: its button
        // closes it.
        if (HighScoreDialog().isVisible()) {
            HighScoreDialog().cmdOk->click();
            Progress();
            return;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->accept();
                Progress();
            } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
                input->setTextValue(QStringLiteral("Soak %1").arg(games_));
                input->accept();
                Progress();
            }
            return;
        }
        QAction* newGame = Main().Action(host::MenuItem::NewGame);
        if (Main().isVisible() && game::Game.GameRunning == 0 && newGame->isEnabled() &&
            !starting_) {
            starting_ = true;
            ++games_;
            Progress();
            // The menu item queues its handler; the game runs inside it.
            QTimer::singleShot(0, &Main(), [this, newGame] {
                starting_ = false;
                newGame->trigger();
            });
        }
    }

  private:
    ui::qt::MainWindow& Main() { return forms_.Main(); }
    ui::qt::HighScoreForm& HighScoreDialog() { return forms_.HighScoreDialog(); }

    void Key(int key) {
        QCoreApplication::postEvent(&Main(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(&Main(),
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }

    void PlayWhenActive() {
        if (playDue_ && ui::qt::GameMayTakeInput(Main())) {
            playDue_ = false;
            keysPosted_ = true;
            PlayPiece();
        }
    }

    // A piece that landed without its drop, told in full at the verdict, so
    // that a failure says whether its keys were sent and whether the window
    // could take them. The piece whose spawn ended its game is not told.
    void NoteUndropped(Clock::time_point now) {
        if (pieceGame_ != games_) {
            return;
        }
        ++(downTaken_ ? lost_ : late_);
        if (undropped_.size() >= 40) {
            return;
        }
        char line[200];
        std::snprintf(line, sizeof line,
                      "  piece %d (game %d, level %d): keys %s, Down %s; the window %s input "
                      "at its spawn and %s now; %.3f s in play",
                      pieces_, games_, static_cast<int>(game::Game.Level),
                      keysPosted_ ? "posted" : "not posted", downTaken_ ? "taken" : "not taken",
                      activeAtSpawn_ ? "took" : "did not take",
                      ui::qt::GameMayTakeInput(Main()) ? "takes it" : "does not",
                      std::chrono::duration<double>(now - lastSpawn_).count());
        undropped_.emplace_back(line);
    }

    // A few random turns and moves, then the drop; the keys are handled in
    // the piece's next wait, in this order.
    void PlayPiece() {
        for (int turns = std::uniform_int_distribution<>(0, 3)(random_); turns > 0; --turns) {
            Key(Qt::Key_Up);
        }
        const int shift = std::uniform_int_distribution<>(-5, 5)(random_);
        for (int i = 0; i < std::abs(shift); ++i) {
            Key(shift < 0 ? Qt::Key_Left : Qt::Key_Right);
        }
        Key(Qt::Key_Down);
    }

    [[noreturn]] void Verdict() {
        // The resident set may grow while caches fill: Qt keeps the pictures
        // its style draws in a pixmap cache bounded at 10 MiB, and the boxes
        // that end every game add to it for about a hundred games (some two
        // thousand pieces). The last thousand pieces must add nothing beyond
        // the tolerance.
        const auto maxOver = [this](int from, int to) {
            return *std::max_element(rss_.begin() + from, rss_.begin() + to + 1);
        };
        const int mark = target_ - 1000;
        const long before = maxOver(std::max(1, mark - 100), mark);
        const long after = maxOver(target_ - 100, target_);
        std::printf(
            "%d pieces in %d games, %d of them dropped; longest wait between two "
            "pieces %.2f s\n",
            pieces_, games_, dropped_, longestGap_);
        std::printf(
            "VmRSS: %ld KiB at the first piece, %ld KiB at piece %d, %ld KiB at the end "
            "(%+ld KiB over the last 1000 pieces, tolerance %ld KiB)\n",
            rss_[1], before, mark, after, after - before, kToleranceKiB);
        int status = 0;
        if (after - before > kToleranceKiB) {
            std::printf("FAILED: the last 1000 pieces grew the process by %ld KiB\n",
                        after - before);
            status = 1;
        }
        // Every piece whose Down the game took is dropped; the others (but
        // the one whose spawn ended its game) are late, and few.
        std::printf(
            "%d pieces landed before the game took their keys, %d after it took "
            "their Down\n",
            late_, lost_);
        if (lost_ > 0 || late_ > pieces_ / 100) {
            std::printf("FAILED: %s\n", lost_ > 0
                                            ? "a piece whose Down the game took was not dropped"
                                            : "too many pieces landed before the game took "
                                              "their keys");
            std::printf("the pieces that landed undropped, but the last of each game:\n");
            for (const std::string& line : undropped_) {
                std::printf("%s\n", line.c_str());
            }
            status = 1;
        }
        Finish(status);
    }

    ui::qt::QtForms& forms_;
    int target_;
    int pieces_ = 0;
    int games_ = 0;
    int dropped_ = 0;
    bool pieceDropped_ = false;
    bool playDue_ = false;  // the current piece's keys are not sent yet
    bool keysPosted_ = false;
    bool downTaken_ = false;
    int late_ = 0;  // landed before the game took their keys
    int lost_ = 0;  // landed undropped after the game took their Down
    bool activeAtSpawn_ = false;
    int pieceGame_ = 0;
    std::vector<std::string> undropped_;
    double longestGap_ = 0;
    Clock::time_point lastSpawn_ = Clock::now();
    bool starting_ = false;
    std::vector<long> rss_;
    std::mt19937 random_{20261212};
};

// Sees each key before the game's own filter does, which was installed
// earlier, and tells the soak of a Down that the main window takes.
class DownWatch : public QObject {
  public:
    DownWatch(ui::qt::MainWindow& main, SoakCanvas& soak) : main_(main), soak_(soak) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched == &main_ &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
            ui::qt::GameMayTakeInput(main_, &main_)) {
            soak_.DownTaken();
        }
        return false;
    }

  private:
    ui::qt::MainWindow& main_;
    SoakCanvas& soak_;
};

}  // namespace

int main(int argc, char** argv) {
    const int target = argc > 1 ? std::max(1200, std::atoi(argv[1])) : 5000;

    const auto app = ui::qt::MakeApplication(argc, argv);

    ui::qt::QtPlatform platform;
    SoakCanvas soak(platform.forms, target);
    host::Platform roles = platform.Roles();
    roles.canvas = &soak;
    host::Set(roles);

    // A watchdog apart from the window thread: it notices a stall even when
    // the event loop itself no longer turns.
    Progress();
    const auto begin = Clock::now();
    std::thread([begin] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const auto now = Clock::now();
            const auto idle = now.time_since_epoch() - Clock::duration(lastProgress.load());
            if (idle > kStall) {
                std::printf("FAILED: no progress for %lld s\n",
                            static_cast<long long>(
                                std::chrono::duration_cast<std::chrono::seconds>(idle).count()));
                Finish(2);
            }
            if (now - begin > kRunLimit) {
                std::printf("FAILED: the run took longer than its limit\n");
                Finish(3);
            }
        }
    }).detach();

    DownWatch downWatch(platform.forms.Main(), soak);
    qApp->installEventFilter(&downWatch);

    QTimer tend;
    QObject::connect(&tend, &QTimer::timeout, [&soak] { soak.Tend(); });
    tend.start(20);

    platform.forms.Start();
    QApplication::exec();
    std::printf("FAILED: the program ended before the soak did\n");
    Finish(4);
}
