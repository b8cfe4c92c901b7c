// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Menu choices that pile up before the program gets to them, as two presses
// of F2 that reach a busy program in one batch: each runs only if it could
// still be made when its turn comes.

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "game/game_state.h"
#include "host/forms.h"
#include "qt_fixture.h"
#include "ui/main_window.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/main_form.h"

namespace {

// What the player saw of the program's modal windows.
struct Seen {
    int gameEnds = 0;  // "Xuegu Fináu"
    int tables = 0;    // the high scores
    int options = 0;
    int about = 0;
};

struct Case {
    const char* name;
    host::MenuItem item;
    bool inAGame;  // chosen while a game runs, else before any
    Seen want;
};

TEST_F(QtPlatformTest, AChoiceMadeTwiceBeforeTheProgramGetsToItRunsOnlyWhileItCouldBeMade) {
    const Case cases[] = {
        {"new game", host::MenuItem::NewGame, false, {.gameEnds = 1}},
        {"high scores", host::MenuItem::HighScore, false, {.tables = 1}},
        {"options", host::MenuItem::Options, false, {.options = 1}},
        {"about", host::MenuItem::About, false, {.about = 1}},
        {"end game", host::MenuItem::EndGame, true, {.gameEnds = 1}},
        {"pause", host::MenuItem::Pause, true, {.gameEnds = 1}},
        {"options in a game", host::MenuItem::Options, true, {.gameEnds = 1, .options = 1}},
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
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    seen.gameEnds += box->text() == QStringLiteral("Xuegu Fináu");
                    box->accept();
                } else if (auto* name = qobject_cast<QInputDialog*>(modal)) {
                    name->reject();
                } else if (auto* table = qobject_cast<ui::qt::HighScoreForm*>(modal)) {
                    ++seen.tables;
                    table->cmdOk->click();
                } else if (auto* options = qobject_cast<ui::qt::OptionsForm*>(modal)) {
                    ++seen.options;
                    options->command1->click();
                } else if (auto* about = qobject_cast<ui::qt::AboutForm*>(modal)) {
                    ++seen.about;
                    about->cmdOk->click();
                }
                return;
            }
            if (!fired && c.inAGame == (game::Game.GameRunning != 0)) {
                fired = true;
                w.Action(c.item)->trigger();
                w.Action(c.item)->trigger();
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
        EXPECT_EQ(seen.gameEnds, c.want.gameEnds);
        EXPECT_EQ(seen.tables, c.want.tables);
        EXPECT_EQ(seen.options, c.want.options);
        EXPECT_EQ(seen.about, c.want.about);
    }
}

}  // namespace
