// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The dialogs at work on the Qt platform: the options dialog's level check and
// its two buttons, Enter pressing OK, the first key typed replacing the
// level, its place; the high-score table filled from the module's arrays,
// its names shown as written and wrapped between words; modal shows
// returning when the dialog hides; message and input boxes in plain text.
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

#include "game/options.h"
#include "host/cp1252.h"
#include "qt_fixture.h"
#include "store/high_scores.h"
#include "support/file_helpers.h"
#include "ui/frm_high_score.h"
#include "ui/frm_pulzan.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/main_window.h"

namespace {

using namespace game;

QString SettingsFile() {
    return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Pulzan32.ini";
}

class OptionsTest : public QtPlatformTest {
  protected:
    OptionsTest() { QFile::remove(SettingsFile()); }
    ~OptionsTest() override { QFile::remove(SettingsFile()); }
};

TEST_F(OptionsTest, OkStoresTheControlsAndSavesThem) {
    StartingLevel = 2;
    Game.GameRunning = -1;
    WhenModal([](QWidget* w) {
        auto* o = qobject_cast<ui::qt::OptionsForm*>(w);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->txtStartingLevel->text(), "2");  // filled from the options
        EXPECT_EQ(CheckBox(o, "chkPlaySounds")->checkState(), Qt::Unchecked);
        o->txtStartingLevel->setText("5");
        CheckBox(o, "chkFillLines")->setChecked(true);
        CheckBox(o, "chkSkipIntro")->setCheckState(Qt::Checked);
        QTest::mouseClick(o->cmdOk, Qt::LeftButton);
    });
    ui::frmPulzan::Click(host::MenuItem::Options);
    EXPECT_TRUE(Paused);  // the running game stays paused
    EXPECT_EQ(StartingLevel, 5);
    EXPECT_TRUE(FillLines);
    EXPECT_FALSE(PlaySounds);
    EXPECT_TRUE(HideSplash);
    EXPECT_FALSE(h.forms.Options().isVisible());
    QFile ini(SettingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    EXPECT_TRUE(bytes.contains("Starting Level=5")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Hide Splash=True")) << bytes.toStdString();
}

// Every flag of the options has its check box, which shows it, and a click
// on which, then OK, sets that flag alone and saves it under its key; and
// every check box of the dialog is one of those flags'.
TEST_F(OptionsTest, EachFlagHasABoxThatShowsItAndSetsItAloneUnderItsKey) {
    for (const QCheckBox* box : h.forms.Options().findChildren<QCheckBox*>()) {
        const std::string name = box->objectName().toStdString();
        EXPECT_TRUE(std::any_of(std::begin(kFlagOptions), std::end(kFlagOptions),
                                [&name](const FlagOption& o) { return name == o.box; }))
            << name << " sets no option";
    }
    for (const FlagOption& option : kFlagOptions) {
        SCOPED_TRACE(option.key);
        ResetModule();
        WhenModal([&option](QWidget* w) {
            auto* o = qobject_cast<ui::qt::OptionsForm*>(w);
            ASSERT_NE(o, nullptr);
            QCheckBox* box = CheckBox(o, option.box);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->checkState(), Qt::Unchecked);
            ASSERT_TRUE(box->isVisibleTo(o) && box->isEnabled());
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            QTest::mouseClick(o->cmdOk, Qt::LeftButton);
        });
        ui::frmPulzan::Click(host::MenuItem::Options);
        for (const FlagOption& other : kFlagOptions) {
            EXPECT_EQ(*other.flag, &other == &option) << other.key;
        }
        QFile ini(SettingsFile());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QByteArray bytes = ini.readAll();
        EXPECT_TRUE(bytes.contains(QByteArray(option.key) + "=True")) << bytes.toStdString();
    }
}

TEST_F(OptionsTest, EncaboxarKeepsTheOptionsAndTheNextOpeningShowsThem) {
    StartingLevel = 3;
    PlaySounds = true;
    WhenModal([](QWidget* w) {
        auto* o = static_cast<ui::qt::OptionsForm*>(w);
        o->txtStartingLevel->setText("7");
        CheckBox(o, "chkPlaySounds")->setChecked(false);
        QTest::mouseClick(o->command1, Qt::LeftButton);
    });
    ui::frmPulzan::Click(host::MenuItem::Options);
    EXPECT_EQ(StartingLevel, 3);
    EXPECT_TRUE(PlaySounds);
    EXPECT_FALSE(QFile::exists(SettingsFile()));

    WhenModal([](QWidget* w) {
        auto* o = static_cast<ui::qt::OptionsForm*>(w);
        EXPECT_EQ(o->txtStartingLevel->text(), "3");
        EXPECT_EQ(CheckBox(o, "chkPlaySounds")->checkState(), Qt::Checked);
        // Escape does not close it; Encaboxar does.
        QTest::keyClick(o, Qt::Key_Escape);
        EXPECT_TRUE(o->isVisible());
        o->command1->click();
    });
    ui::frmPulzan::Click(host::MenuItem::Options);
}

// Leaving the level box with a letter in it brings the message and puts the
// level in force back; a digit passes silently.
TEST_F(OptionsTest, TheLevelCheckRunsWhenTheBoxLosesTheFocus) {
    StartingLevel = 4;
    std::vector<std::string> messages;
    WhenModal([this, &messages](QWidget* w) {
        auto* o = static_cast<ui::qt::OptionsForm*>(w);
        o->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(o));
        o->txtStartingLevel->setFocus(Qt::TabFocusReason);
        o->txtStartingLevel->setText("x");
        WhenModal(
            [&messages](QWidget* box) {
                auto* m = qobject_cast<QMessageBox*>(box);
                ASSERT_NE(m, nullptr);
                messages.push_back((m->windowTitle() + "|" + m->text()).toStdString());
                EXPECT_EQ(m->buttons().size(), 1);
                m->button(QMessageBox::Ok)->click();
            },
            o);
        CheckBox(o, "chkFillLines")->setFocus(Qt::TabFocusReason);  // the message shows here
        EXPECT_EQ(o->txtStartingLevel->text(), "4");
        // A digit passes.
        o->txtStartingLevel->setFocus(Qt::TabFocusReason);
        o->txtStartingLevel->setText("6");
        CheckBox(o, "chkPlaySounds")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(o->txtStartingLevel->text(), "6");
        o->command1->click();
    });
    ui::frmPulzan::Click(host::MenuItem::Options);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Pulzan32|Tien qu\u00B4introducir un númberu entre 0 y 9");
}

// Enter in the level box presses OK at once and takes the text as it is.
TEST_F(OptionsTest, EnterInTheLevelBoxPressesOk) {
    StartingLevel = 4;
    WhenModal([](QWidget* w) {
        auto* o = static_cast<ui::qt::OptionsForm*>(w);
        o->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(o));
        o->txtStartingLevel->setFocus(Qt::TabFocusReason);
        o->txtStartingLevel->setText("q");
        QTest::keyClick(o->txtStartingLevel, Qt::Key_Return);
    });
    ui::frmPulzan::Click(host::MenuItem::Options);
    EXPECT_EQ(StartingLevel, 0);
    EXPECT_FALSE(h.forms.Options().isVisible());
}

// Enter or Space on a button that has the focus presses that button; Enter
// from the level box or a check box presses Aceutar, the default button.
TEST_F(OptionsTest, EnterPressesTheFocusedButtonElseAceutar) {
    enum Focus { kLevelBox, kCheckBox, kAceutar, kEncaboxar };
    const struct {
        const char* name;
        Focus focus;
        Qt::Key key;
        bool saved;
    } cases[] = {
        {"Enter on Encaboxar", kEncaboxar, Qt::Key_Return, false},
        {"keypad Enter on Encaboxar", kEncaboxar, Qt::Key_Enter, false},
        {"Space on Encaboxar", kEncaboxar, Qt::Key_Space, false},
        {"Enter on Aceutar", kAceutar, Qt::Key_Return, true},
        {"Space on Aceutar", kAceutar, Qt::Key_Space, true},
        {"Enter in the level box", kLevelBox, Qt::Key_Return, true},
        {"Enter on a check box", kCheckBox, Qt::Key_Return, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(SettingsFile());
        StartingLevel = 4;
        WhenModal([&c](QWidget* w) {
            auto* o = static_cast<ui::qt::OptionsForm*>(w);
            o->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(o));
            o->txtStartingLevel->setText("7");
            QWidget* const focus[] = {o->txtStartingLevel, CheckBox(o, "chkSkipIntro"), o->cmdOk,
                                      o->command1};
            focus[c.focus]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(focus[c.focus], c.key);
            if (o->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                o->command1->click();
            }
        });
        ui::frmPulzan::Click(host::MenuItem::Options);
        EXPECT_EQ(StartingLevel, c.saved ? 7 : 4);
        EXPECT_EQ(QFile::exists(SettingsFile()), c.saved);
    }
}

// The dialog opens with the level box focused and its text selected, so the
// first key typed replaces the level: 5 and Enter store 5. So at every
// opening, also after the last one left the focus on another control.
TEST_F(OptionsTest, TheFirstKeyTypedReplacesTheLevel) {
    const struct {
        int level;
        Qt::Key key;
        bool tabAway;  // Tab to the next control before Enter
        int stored;
    } openings[] = {{2, Qt::Key_5, false, 5}, {5, Qt::Key_8, true, 8}, {8, Qt::Key_0, false, 0}};
    for (const auto& c : openings) {
        SCOPED_TRACE(c.level);
        StartingLevel = c.level;
        WhenModal([&c](QWidget* w) {
            auto* o = static_cast<ui::qt::OptionsForm*>(w);
            // The offscreen platform does not activate a dialog shown a
            // second time; this does at once what a window manager does.
            // Qt 6.8 deprecates the call, which has no stand-in that acts
            // at once.
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            QApplication::setActiveWindow(o);
            QT_WARNING_POP
            if (QApplication::focusWidget() != o->txtStartingLevel) {
                ADD_FAILURE() << "the level box has not the focus";
                o->command1->click();
                return;
            }
            QTest::keyClick(QApplication::focusWidget(), c.key);
            if (c.tabAway) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), CheckBox(o, "chkFillLines"));
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (o->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                o->command1->click();
            }
        });
        ui::frmPulzan::Click(host::MenuItem::Options);
        EXPECT_EQ(StartingLevel, c.stored);
    }
}

TEST_F(OptionsTest, CentredOverTheMainWindowAtTheFirstOpeningOnly) {
    h.forms.Main().show();
    h.forms.Main().move(100, 50);
    WhenModal([](QWidget* w) { static_cast<ui::qt::OptionsForm*>(w)->command1->click(); });
    ui::frmPulzan::Click(host::MenuItem::Options);
    const QRect m = h.forms.Main().frameGeometry();
    const QPoint first = h.forms.Options().pos();
    EXPECT_NEAR(first.x(), m.left() + (m.width() - h.forms.Options().frameGeometry().width()) / 2.0,
                1);
    EXPECT_NEAR(first.y(),
                m.top() + (m.height() - h.forms.Options().frameGeometry().height()) / 2.0, 1);
    h.forms.Main().move(300, 200);
    WhenModal([](QWidget* w) { static_cast<ui::qt::OptionsForm*>(w)->command1->click(); });
    ui::frmPulzan::Click(host::MenuItem::Options);
    EXPECT_EQ(h.forms.Options().pos(), first);
}

TEST_F(QtPlatformTest, HighScoreDialogShowsTheTable) {
    const char* names[] = {"", "Xuan", "Ñora", "", "Naide", "Pin"};
    const double scores[] = {0, 2480, 1200, 700, 0, 0};
    for (int i = 1; i <= 5; ++i) {
        HighNames[i] = names[i];
        HighScores[i] = scores[i];
    }
    std::vector<QString> shown;
    WhenModal([&shown](QWidget* w) {
        auto* d = qobject_cast<ui::qt::HighScoreForm*>(w);
        ASSERT_NE(d, nullptr);
        for (int i = 1; i <= 5; ++i) {
            shown.push_back(d->lblName[i]->text() + ":" + d->lblScore[i]->text());
        }
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    });
    ui::ShowHighScores();
    EXPECT_EQ(shown, (std::vector<QString>{"Xuan:2480", "Ñora:1200", ":700", "Naide:0", "Pin:0"}));
    EXPECT_FALSE(h.forms.HighScoreDialog().isVisible());
}

// The right edge of the dark pixels within rect of image, relative to the
// rect's left; -1 when there are none.
int InkRight(const QImage& image, const QRect& rect) {
    for (int x = rect.right(); x >= rect.left(); --x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                return x - rect.left();
            }
        }
    }
    return -1;
}

// The words of text that fill the first line of a box width wide: at least
// one word, and more while they fit.
QString FirstLine(const QFontMetrics& metrics, const QString& text, int width) {
    const QStringList words = text.split(QLatin1Char(' '));
    QString line = words.first();
    for (qsizetype k = 1; k < words.size(); ++k) {
        const QString longer = line + QLatin1Char(' ') + words[k];
        if (metrics.horizontalAdvance(longer) > width) {
            break;
        }
        line = longer;
    }
    return line;
}

// Names from the score file are shown as they stand, never read as markup,
// and a long name breaks between words: the first line of each name row
// ends where the last whole word that fits ends.
TEST_F(QtPlatformTest, HighScoreNamesShowAsWrittenAndWrapBetweenWords) {
    const std::vector<std::string> names = {
        "<b>Nome</b>",
        "<img src=\"/dev/zero\" width=10>",
        "<font color=\"#ff0000\">Roxu</font>",
        "Xuan Antón Fernández Villaverde",
        "&lt;i&gt; &amp;",
    };
    namespace fs = std::filesystem;
    const fs::path file = fs::path(h.runtime->UserDataDir()) / "scores.lst";
    std::string table;
    for (const std::string& name : names) {
        table += host::EncodeCp1252(name) + ":1\r\n";
    }
    WriteFile(file, table);
    store::LoadHighScores();
    fs::remove(file);

    // Before anything is shown: a label that took markup would load
    // /dev/zero as a picture when laid out.
    ui::qt::HighScoreForm& d = h.forms.HighScoreDialog();
    for (int i = 1; i <= 5; ++i) {
        ASSERT_EQ(d.lblName[i]->textFormat(), Qt::PlainText) << i;
        ASSERT_EQ(d.lblScore[i]->textFormat(), Qt::PlainText) << i;
        EXPECT_TRUE(d.lblName[i]->wordWrap()) << i;
    }

    QImage shot;
    WhenModal([&shot](QWidget* w) {
        shot = w->grab().toImage();
        static_cast<ui::qt::HighScoreForm*>(w)->cmdOk->click();
    });
    ui::frmPulzan::Click(host::MenuItem::HighScore);
    ASSERT_FALSE(shot.isNull());
    const qreal ratio = shot.devicePixelRatio();
    for (int i = 1; i <= 5; ++i) {
        const QLabel* l = d.lblName[i];
        const QString name = QString::fromStdString(names[i - 1]);
        EXPECT_EQ(l->text(), name);
        // The first line's band, down to its base line: the second line of a
        // wrapped name starts below it.
        const QFontMetrics m(l->font());
        const QRect band(l->geometry().topLeft() * ratio, QSize(l->width(), m.ascent()) * ratio);
        const QString line = FirstLine(m, name, l->width());
        const int right = InkRight(shot, band);
        EXPECT_NEAR(right / ratio, m.boundingRect(line).right(), 3) << names[i - 1];
    }
    // The long name's first line ends short of the box: it is not cut.
    const QFontMetrics m(d.lblName[4]->font());
    EXPECT_LT(
        m.horizontalAdvance(FirstLine(m, QString::fromStdString(names[3]), d.lblName[4]->width())),
        d.lblName[4]->width() - 10);
}

TEST_F(QtPlatformTest, AboutAndInstructionsPauseARunningGameAndCloseOnlyByTheirButton) {
    Game.GameRunning = -1;
    WhenModal([](QWidget* w) {
        auto* a = qobject_cast<ui::qt::AboutForm*>(w);
        ASSERT_NE(a, nullptr);
        QTest::keyClick(a, Qt::Key_Escape);
        a->close();
        EXPECT_TRUE(a->isVisible());
        a->cmdOk->click();
    });
    ui::frmPulzan::Click(host::MenuItem::About);
    EXPECT_TRUE(Paused);
    Paused = false;
    WhenModal([](QWidget* w) {
        auto* i = qobject_cast<ui::qt::InstructForm*>(w);
        ASSERT_NE(i, nullptr);
        i->cmdOk->click();
    });
    ui::frmPulzan::Click(host::MenuItem::Instruct);
    EXPECT_TRUE(Paused);
}

TEST_F(QtPlatformTest, MessageAndInputBoxes) {
    std::string seen;
    WhenModal([&seen](QWidget* w) {
        auto* m = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(m, nullptr);
        seen = (m->windowTitle() + "|" + m->text()).toStdString();
        EXPECT_EQ(m->textFormat(), Qt::PlainText);
        m->button(QMessageBox::Ok)->click();
    });
    h.forms.MsgBox("Xuegu <b>Fináu</b>", "Pulzan32");
    EXPECT_EQ(seen, "Pulzan32|Xuegu <b>Fináu</b>");

    WhenModal([&seen](QWidget* w) {
        seen = w->windowTitle().toStdString();
        for (const QLabel* prompt : w->findChildren<QLabel*>()) {
            EXPECT_EQ(prompt->textFormat(), Qt::PlainText) << prompt->text().toStdString();
        }
        auto* edit = w->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "");
        QTest::keyClicks(edit, "Xuan Ñ");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(
        h.forms.InputBox("Norabona!\r\nBona Puntuación!\r\nIntroduza\u00B4l so nome", "Fandol"),
        "Xuan Ñ");
    EXPECT_EQ(seen, "Fandol");

    WhenModal([](QWidget* w) {
        QTest::keyClicks(w->findChild<QLineEdit*>(), "abc");
        QTest::keyClick(w, Qt::Key_Escape);  // cancelled
    });
    EXPECT_EQ(h.forms.InputBox("?", "Fandol"), "");
}

}  // namespace
