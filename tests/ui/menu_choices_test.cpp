// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Menu choices that pile up before the program gets to them, as two presses
// of F2 that reach a busy program in one batch: each runs only if it could
// still be made when its turn comes, its item enabled and no dialog open.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <map>

#include "answer_modal.h"
#include "game/game_state.h"
#include "host/forms.h"
#include "qt_fixture.h"
#include "ui/qt/main_window.h"

namespace {

// How many times each modal window showed.
using Seen = std::map<Modal, int>;

struct Case {
    const char* name;
    host::MenuItem first, second;  // chosen one after the other
    bool inAGame;                  // while a game runs, else before any
    Seen want;
};

TEST_F(QtPlatformTest, AChoiceMadeTwiceBeforeTheProgramGetsToItRunsOnlyWhileItCouldBeMade) {
    using Item = host::MenuItem;
    const Case cases[] = {
        {"new game", Item::NewGame, Item::NewGame, false, {{Modal::GameOver, 1}}},
        {"high scores", Item::HighScore, Item::HighScore, false, {{Modal::Table, 1}}},
        {"options", Item::Options, Item::Options, false, {{Modal::Options, 1}}},
        {"about", Item::About, Item::About, false, {{Modal::About, 1}}},
        // The game would start under the open dialog, its keys refused.
        {"instructions, then new game",
         Item::Instruct,
         Item::NewGame,
         false,
         {{Modal::Instructions, 1}}},
        {"end game", Item::EndGame, Item::EndGame, true, {{Modal::GameOver, 1}}},
        {"pause", Item::Pause, Item::Pause, true, {{Modal::GameOver, 1}}},
        {"options in a game",
         Item::Options,
         Item::Options,
         true,
         {{Modal::GameOver, 1}, {Modal::Options, 1}}},
    };
    // A table that a game's score of 0 does not make: a game's end shows
    // the game-over box only.
    QFile table(QString::fromStdString(h.runtime->AppPath()) + QStringLiteral("/scores.lst"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nEva:100\r\n");
    table.close();
    ui::qt::MainWindow& w = h.forms.Main();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        bool fired = false;
        // Answers each modal window as it shows; fires the choice twice in
        // one go, before the event loop runs again, once the game (if any)
        // runs; and ends the game a moment later, as End Game would.
        QTimer player;
        int ticksInGame = 0;
        QObject::connect(&player, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++seen[AnswerModal(modal)];
                return;
            }
            if (!fired && c.inAGame == (game::Game.GameRunning != 0)) {
                fired = true;
                w.Action(c.first)->trigger();
                w.Action(c.second)->trigger();
            } else if (game::Game.GameRunning != 0 && ++ticksInGame == 20) {
                game::GameOver = true;
            }
        });
        player.start(5);
        if (c.inAGame) {
            w.Action(host::MenuItem::NewGame)->trigger();
        }
        // Until the program is back at rest: no game, no modal window, and
        // nothing more happening for a while.
        ASSERT_TRUE(SpinUntil([&] { return fired; }));
        int quiet = 0;
        ASSERT_TRUE(SpinUntil([&] {
            const bool rest = game::Game.GameRunning == 0 &&
                              QApplication::activeModalWidget() == nullptr &&
                              w.Action(host::MenuItem::NewGame)->isEnabled();
            quiet = rest ? quiet + 1 : 0;
            return quiet >= 5;
        }));
        player.stop();
        EXPECT_EQ(seen, c.want);
    }
}

}  // namespace
