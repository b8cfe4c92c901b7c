// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader finds on the forms, read through Qt's accessibility
// interfaces: the values named with their captions, the well named and
// described, the level box labelled, and a level reached in a game told at
// once. The tree as the desktop's screen readers see it is checked on the
// real program in tests/access.
#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <string>
#include <utility>
#include <vector>

#include "answer_modal.h"
#include "game/game_state.h"
#include "game/options.h"
#include "host/host.h"
#include "qt_fixture.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/main_window.h"

namespace {

QString Text(QObject* o, QAccessible::Text t) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    return a != nullptr ? a->text(t) : QStringLiteral("<none>");
}

void Settle() {
    QCoreApplication::processEvents();
}

TEST_F(QtPlatformTest, ValuesAreReadWithTheirCaptionsAndTheWellDescribesThem) {
    ui::qt::MainWindow& w = h.forms.Main();
    EXPECT_EQ(Text(w.board, QAccessible::Name), QStringLiteral("Pozu"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.board)->role(), QAccessible::Graphic);
    EXPECT_TRUE(w.board->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(Text(w.next, QAccessible::Name), QStringLiteral("Prósima pieza"));
    EXPECT_EQ(Text(w.lblScore, QAccessible::Name), QStringLiteral("Puntuación: 0"));
    EXPECT_EQ(Text(w.board, QAccessible::Description),
              QStringLiteral("Puntuación: 0, Llínias: 0, Nivel: 0"));

    h.forms.SetLabel(host::Label::Score, 0, "60");
    h.forms.SetLabel(host::Label::Level, 0, "2");
    h.forms.SetLabel(host::Label::Lines, 0, "23");
    Settle();
    EXPECT_EQ(w.lblScore->text(), QStringLiteral("60"));  // the label itself shows the value alone
    EXPECT_EQ(Text(w.lblScore, QAccessible::Name), QStringLiteral("Puntuación: 60"));
    EXPECT_EQ(Text(w.lblLines, QAccessible::Name), QStringLiteral("Llínias: 23"));
    EXPECT_EQ(Text(w.lblLevel, QAccessible::Name), QStringLiteral("Nivel: 2"));
    EXPECT_EQ(Text(w.board, QAccessible::Description),
              QStringLiteral("Puntuación: 60, Llínias: 23, Nivel: 2"));
}

TEST_F(QtPlatformTest, TheLevelBoxIsLabelledByItsCaption) {
    ui::qt::OptionsForm& o = h.forms.Options();
    EXPECT_EQ(Text(o.txtStartingLevel, QAccessible::Name), QStringLiteral("Nivel (0 - 9):"));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(o.txtStartingLevel);
    const auto labels = box->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), o.label1);
}

// Only a level reached in a game is told at once: not a new game's starting
// level, nor the same level shown again after a landing. (Qt's offscreen
// platform carries no accessibility events; the window's own signal stands
// for them here.)
TEST_F(QtPlatformTest, ALevelReachedInAGameIsToldAtOnce) {
    struct Case {
        const char* what;
        std::vector<std::pair<host::Label, const char*>> shown;  // after lines 8, level 4
        bool alert;
    };
    const Case cases[] = {
        {"level reached",
         {{host::Label::Score, "300"}, {host::Label::Level, "5"}, {host::Label::Lines, "10"}},
         true},
        {"same level",
         {{host::Label::Score, "300"}, {host::Label::Level, "4"}, {host::Label::Lines, "9"}},
         false},
        {"new game at a higher level",
         {{host::Label::Score, "0"}, {host::Label::Lines, "0"}, {host::Label::Level, "7"}},
         false},
    };
    ui::qt::MainWindow& w = h.forms.Main();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.forms.SetLabel(host::Label::Lines, 0, "8");
        h.forms.SetLabel(host::Label::Level, 0, "4");
        Settle();
        QSignalSpy told(&w, &ui::qt::MainWindow::announced);
        for (const auto& [label, text] : c.shown) {
            h.forms.SetLabel(label, 0, text);
        }
        Settle();
        ASSERT_EQ(told.size(), c.alert ? 1 : 0);
        if (c.alert) {
            EXPECT_EQ(told.front().front().toString(), QStringLiteral("Nivel: 5"));
        }
    }
}

}  // namespace

// The same through a game: started at level 4, the game's own labels tell
// nothing until a landing clears the tenth line, which tells "Nivel: 5"
// once.
TEST_F(QtPlatformTest, AGameThatReachesALevelTellsItOnce) {
    ui::qt::MainWindow& w = h.forms.Main();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QSignalSpy told(&w, &ui::qt::MainWindow::announced);
    game::StartingLevel = 4;
    using game::Game;
    bool filled = false;
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            AnswerModal(modal);
            return;
        }
        if (Game.GameRunning == 0 || game::NewPieceDue || game::Dropping) {
            return;
        }
        if (!filled) {
            // Nine lines cleared (and shown, as their landings would have)
            // and the bottom row full: the piece that falls now lands on it
            // and clears the tenth.
            filled = true;
            Game.Lines = 9;
            h.forms.SetLabel(host::Label::Lines, 0, "9");
            for (int c = 1; c <= game::kColumns; ++c) {
                Game.Board[c][game::kRows] = 1;
            }
            game::Dropping = true;
        } else if (Game.Level == 5) {
            game::GameOver = true;
        }
    });
    player.start(5);
    w.Action(host::MenuItem::NewGame)->trigger();
    ASSERT_TRUE(SpinUntil([&] { return filled && Game.GameRunning == 0; }));
    ASSERT_TRUE(SpinUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    player.stop();
    EXPECT_EQ(Game.Level, 5);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.front().front().toString(), QStringLiteral("Nivel: 5"));
}
