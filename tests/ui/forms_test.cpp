// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The forms as designed: captions, texts, places and sizes (twips, 15 to a
// pixel), fonts, the menus with their access letters, shortcuts, separators
// and first enabled states.
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyleOptionButton>
#include <cmath>

#include "qt_fixture.h"
#include "ui/qt/forms.h"
#include "ui/qt/twips.h"

namespace {

int Tw(double twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

QRect TwRect(double l, double t, double w, double h) {
    return {Tw(l), Tw(t), Tw(w), Tw(h)};
}

struct Placed {
    const char* name;
    QWidget* widget;
    QRect want;  // in twips
    QString text;
};

void ExpectLayout(const std::vector<Placed>& table) {
    for (const Placed& p : table) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.widget->geometry(), p.want);
        if (auto* l = qobject_cast<QLabel*>(p.widget)) {
            EXPECT_EQ(l->text(), p.text);
        } else if (auto* b = qobject_cast<QAbstractButton*>(p.widget)) {
            EXPECT_EQ(b->text(), p.text);
        } else if (auto* e = qobject_cast<QLineEdit*>(p.widget)) {
            EXPECT_EQ(e->text(), p.text);
        }
    }
}

TEST_F(QtHostTest, MainWindowLayout) {
    ui::MainWindow& w = h.Main();
    EXPECT_EQ(w.windowTitle(), "Pulzan32");
    EXPECT_EQ(w.client->size(), QSize(Tw(4320), Tw(4560)));
    EXPECT_EQ(w.client->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_TRUE(w.client->autoFillBackground());
    EXPECT_EQ(w.pos(), QPoint(Tw(1095), Tw(1770)));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.minimumSize(), w.maximumSize());  // no resizing
    EXPECT_FALSE(w.windowIcon().isNull());
    ExpectLayout({
        {"picBoard", w.board, TwRect(120, 120, 2460, 4380), {}},
        {"picNext", w.next, TwRect(2730, 360, 1500, 1020), {}},
        {"Label1", w.label1, TwRect(2790, 120, 1335, 255), "Prósima pieza:"},
        {"Label2", w.label2, TwRect(2790, 1695, 1635, 255), "Puntuación:"},
        {"lblScore", w.lblScore, TwRect(2730, 1950, 1500, 420), "0"},
        {"Label5", w.label5, TwRect(2790, 2655, 1635, 255), "Llínias:"},
        {"lblLines", w.lblLines, TwRect(2730, 2910, 1500, 420), "0"},
        {"Label3", w.label3, TwRect(2790, 3615, 1635, 255), "Nivel:"},
        {"lblLevel", w.lblLevel, TwRect(2730, 3870, 1500, 420), "0"},
    });
    // The wells' client areas inside their borders.
    EXPECT_EQ(w.board->Image().size(), QSize(160, 288));
    EXPECT_EQ(w.board->BorderWidth(), 2);
    EXPECT_EQ(w.next->Image().size(), QSize(96, 64));
    for (QLabel* value : {w.lblScore, w.lblLines, w.lblLevel}) {
        EXPECT_TRUE(value->alignment() & Qt::AlignHCenter);
        EXPECT_EQ(value->palette().color(QPalette::Window), QColor(192, 192, 192));
        EXPECT_TRUE(value->autoFillBackground());
        EXPECT_NE(value->frameStyle(), QFrame::NoFrame);
        EXPECT_DOUBLE_EQ(value->font().pointSizeF(), 13.5);
        EXPECT_FALSE(value->font().bold());
    }
    for (QLabel* caption : {w.label1, w.label2, w.label5, w.label3}) {
        EXPECT_FALSE(caption->autoFillBackground());  // transparent on green
        EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        EXPECT_FALSE(caption->font().bold());
    }
}

TEST_F(QtHostTest, MenusWithAccessLettersShortcutsSeparatorsAndFirstStates) {
    ui::MainWindow& w = h.Main();
    QList<QAction*> top = w.menuBar()->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), "&Archivu");
    EXPECT_EQ(top[1]->text(), "&Gabitu");

    struct Entry {
        const char* text;  // "-" for a separator
        QKeySequence shortcut;
        bool enabled;
    };
    auto check = [](QMenu* menu, const std::vector<Entry>& want) {
        const QList<QAction*> got = menu->actions();
        ASSERT_EQ(got.size(), static_cast<int>(want.size()));
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].text);
            if (std::string(want[i].text) == "-") {
                EXPECT_TRUE(got[i]->isSeparator());
                continue;
            }
            EXPECT_EQ(got[i]->text(), QString::fromUtf8(want[i].text));
            EXPECT_EQ(got[i]->shortcut(), want[i].shortcut);
            EXPECT_EQ(got[i]->isEnabled(), want[i].enabled);
        }
    };
    check(w.mnuFile, {{"&Nuevu Xuegu", QKeySequence(Qt::Key_F2), true},
                      {"&Pausa", {}, false},
                      {"&Finar Xuegu", {}, false},
                      {"-", {}, true},
                      {"&Puntuaciones Másimas", QKeySequence(Qt::Key_F4), true},
                      {"&Opciones...", {}, true},
                      {"-", {}, true},
                      {"&Colar", {}, true}});
    check(w.mnuHelp, {{"&Istruciones", QKeySequence(Qt::Key_F1), true},
                      {"-", {}, true},
                      {"&Alrodiu de...", {}, true}});
    EXPECT_EQ(w.Action(host::MenuItem::EndGame), w.mnuFile->actions()[2]);
    EXPECT_EQ(w.Action(host::MenuItem::About), w.mnuHelp->actions()[2]);
}

// A dialog without a control box: a title bar and nothing to close it with.
void ExpectNoControlBox(QWidget* w) {
    EXPECT_TRUE(w->windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(w->windowIcon().isNull());
}

TEST_F(QtHostTest, SplashLayout) {
    ui::SplashForm& s = h.Splash();
    EXPECT_EQ(s.windowTitle(), "Pulzan32 - Entamando...");
    EXPECT_EQ(s.size(), QSize(Tw(4035), Tw(1965)));
    EXPECT_EQ(s.palette().color(QPalette::Window), QColor(192, 192, 192));
    ExpectNoControlBox(&s);
    ExpectLayout({
        {"Image1", s.image1, TwRect(120, 240, 480, 480), {}},
        {"Label5", s.label5, TwRect(720, 240, 4815, 255), "Pulzan32"},
        {"Label2", s.label2, TwRect(120, 1215, 3735, 240), ""},
        {"cmdOk", s.cmdOk, TwRect((4035 - 1095) / 2.0, 1560, 1095, 300), "Aceutar"},
    });
    // Sized to their texts, at their places.
    EXPECT_EQ(s.label3->pos(), QPoint(Tw(720), Tw(600)));
    EXPECT_EQ(s.label3->text(), "Versión 1.00");
    EXPECT_EQ(s.label3->size(), s.label3->sizeHint());
    EXPECT_EQ(s.label4->pos(), QPoint(Tw(720), Tw(840)));
    EXPECT_EQ(s.label4->text(), "Fechu por Quen Ardolay");
    EXPECT_EQ(s.label5->font().pointSizeF(), 12);
    EXPECT_TRUE(s.label2->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(s.cmdOk->isEnabled());
    EXPECT_EQ(s.image1->pixmap().size(), QSize(32, 32));
}

TEST_F(QtHostTest, OptionsLayout) {
    ui::OptionsForm& o = h.Options();
    EXPECT_EQ(o.windowTitle(), "Pulzan32 Opciones");
    EXPECT_EQ(o.size(), QSize(Tw(2295), Tw(2580)));
    ExpectNoControlBox(&o);
    EXPECT_EQ(o.windowModality(), Qt::ApplicationModal);
    ExpectLayout({
        {"Label1", o.label1, TwRect(120, 150, 1695, 255), "Nivel (0 - 9):"},
        {"txtStartingLevel", o.txtStartingLevel, TwRect(1680, 120, 375, 285), "0"},
        {"chkFillLines", o.chkFillLines, TwRect(120, 480, 1845, 375), "Llínies al entamar"},
        {"chkPlaySounds", o.chkPlaySounds, TwRect(120, 1080, 1845, 375), "Soníu"},
        {"chkSkipIntro", o.chkSkipIntro, TwRect(120, 1680, 1845, 375), "Quitar Entamu"},
        {"cmdOk", o.cmdOk, TwRect(120, 2160, 915, 300), "Aceutar"},
        {"Command1", o.command1, TwRect(1260, 2160, 915, 300), "Encaboxar"},
    });
    EXPECT_EQ(o.txtStartingLevel->maxLength(), 1);
    EXPECT_TRUE(o.cmdOk->isDefault());
    EXPECT_FALSE(o.command1->isDefault());
    // The etched separators: grey and white lines 2 pixels apart.
    QImage shot(o.size(), QImage::Format_RGB32);
    o.render(&shot);
    for (double y : {945.0, 1545.0}) {
        EXPECT_EQ(shot.pixel(Tw(1000), Tw(y)), qRgb(128, 128, 128)) << y;
        EXPECT_EQ(shot.pixel(Tw(1000), Tw(y + 30)), qRgb(255, 255, 255)) << y;
    }
}

TEST_F(QtHostTest, HighScoreLayout) {
    ui::HighScoreForm& d = h.HighScoreDialog();
    EXPECT_EQ(d.windowTitle(), "Puntuaciones Másimas");
    EXPECT_EQ(d.size(), QSize(Tw(4695), Tw(2340)));
    ExpectNoControlBox(&d);
    std::vector<Placed> table;
    for (int k = 0; k < 5; ++k) {
        table.push_back({"Label1(k)", d.label1[k], TwRect(960, 120 + 360 * k, 255, 255),
                         QString::number(k + 1) + "."});
    }
    for (int i = 1; i <= 5; ++i) {
        table.push_back(
            {"lblName(i)", d.lblName[i], TwRect(1320, 120 + 360 * (i - 1), 2055, 255), ""});
        table.push_back(
            {"lblScore(i)", d.lblScore[i], TwRect(3480, 120 + 360 * (i - 1), 975, 255), ""});
        EXPECT_TRUE(d.lblScore[i]->alignment() & Qt::AlignRight);
    }
    table.push_back({"Image1", d.image1, TwRect(240, 675, 480, 480), {}});
    table.push_back({"cmdOk", d.cmdOk, TwRect((4695 - 1095) / 2.0, 1920, 1095, 300), "Aceutar"});
    ExpectLayout(table);
}

TEST_F(QtHostTest, AboutAndInstructionsLayout) {
    ui::AboutForm& a = h.About();
    EXPECT_EQ(a.windowTitle(), "Alrodiu Pulzan32");
    EXPECT_EQ(a.size(), QSize(Tw(4665), Tw(1830)));
    ExpectNoControlBox(&a);
    ExpectLayout({
        {"Label1", a.label1, TwRect(960, 120, 4815, 255), "Pulzan32"},
        {"Label2", a.label2, TwRect(960, 480, 4935, 255),
         "Un Clon del Popular Xuegu fechu en Orvamo"},
        {"Label3", a.label3, TwRect(960, 840, 4815, 255), "Versión 1.00"},
        {"Label4", a.label4, TwRect(960, 1080, 4815, 255), "Fechu por Quen Ardolay"},
        {"Image1", a.image1, TwRect(240, 476, 480, 480), {}},
        {"cmdOk", a.cmdOk, TwRect((4665 - 1095) / 2.0, 1440, 1095, 300), "Aceutar"},
    });
    EXPECT_EQ(a.label1->font().pointSizeF(), 12);

    ui::InstructForm& i = h.Instruct();
    EXPECT_EQ(i.windowTitle(), "Pulzan32 Istruciones");
    EXPECT_EQ(i.size(), QSize(Tw(6210), Tw(2625)));
    ExpectNoControlBox(&i);
    ExpectLayout({
        {"Label1", i.label1, TwRect(960, 120, 4575, 255), "Pulzan32 ye mui cenciello."},
        {"Label2", i.label2, TwRect(960, 360, 5055, 615),
         "Pa mover les pieces a derecha ya izquierda, emplegue les tecles correspuendientes "
         "(Flecha Derecha y Flecha Izquierda). (Compruebe que Numlock ta desactivao si emplega "
         "les tecles del NumPad)."},
        {"Label3", i.label3, TwRect(960, 960, 5055, 495),
         "Pa rotar les pieces, calque na tecla Arriba o\u00B4l númberu 5 del NumPad."},
        {"Label4", i.label4, TwRect(960, 1440, 5055, 255),
         "Pa facer que les pieces caigan calque na tecla Abaxu."},
        {"Label5", i.label5, TwRect(960, 1710, 5055, 375),
         "Pa parar el xuegu calque na tecla P o\u00B4l comandu del menú correspuendiente."},
        {"Image1", i.image1, TwRect(240, 240, 480, 480), {}},
        {"cmdOk", i.cmdOk, TwRect((6210 - 1095) / 2.0, 2220, 1095, 300), "Aceutar"},
    });
    // Every wrapped text fits its label: no line is cut off.
    for (QLabel* l : {i.label1, i.label2, i.label3, i.label4, i.label5}) {
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_TRUE(l->wordWrap());
        EXPECT_LE(l->heightForWidth(l->width()), l->height() + l->fontMetrics().descent() + 1);
    }
}

// Every caption of every form fits its box at its designed size in the face
// that stands in for the old one, so that no label has to shrink its text
// and a dialog never mixes two text sizes.
TEST_F(QtHostTest, EveryCaptionFitsItsBoxAtItsDesignedSizeInTheSubstituteFace) {
    ui::MainWindow& w = h.Main();
    ui::SplashForm& s = h.Splash();
    ui::OptionsForm& o = h.Options();
    ui::HighScoreForm& d = h.HighScoreDialog();
    ui::AboutForm& a = h.About();
    ui::InstructForm& i = h.Instruct();
    struct Caption {
        QLabel* label;
        double points;
    };
    std::vector<Caption> labels = {
        {w.label1, 8.25}, {w.label2, 8.25}, {w.label5, 8.25}, {w.label3, 8.25}, {s.label5, 12},
        {o.label1, 8.25}, {a.label1, 12},   {a.label2, 8.25}, {a.label3, 8.25}, {a.label4, 8.25},
        {i.label1, 8.25}, {i.label2, 8.25}, {i.label3, 8.25}, {i.label4, 8.25}, {i.label5, 8.25},
    };
    for (QLabel* l : d.label1) {
        labels.push_back({l, 8.25});
    }
    for (const Caption& c : labels) {
        const QLabel* l = c.label;
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_EQ(QFontInfo(l->font()).family().toStdString(), ui::kSubstituteFace)
            << "the face is not installed (Debian package fonts-freefont-ttf)";
        EXPECT_DOUBLE_EQ(l->font().pointSizeF(), c.points) << "the text was shrunk to fit";
        // Measured at the designed size: the part of the box inside its form,
        // and the box's height (descenders of the last line may be cut).
        QFont designed = l->font();
        designed.setPointSizeF(c.points);
        const QFontMetrics m(designed);
        const int visible = std::min(l->width(), l->parentWidget()->width() - l->x());
        const int flags = Qt::AlignLeft | Qt::AlignTop | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect need = m.boundingRect(QRect(0, 0, visible, 10000), flags, l->text());
        EXPECT_LE(need.width(), visible);
        EXPECT_LE(need.height(), l->height() + m.descent() + 1);
    }
    for (QPushButton* b : {s.cmdOk, o.cmdOk, o.command1, d.cmdOk, a.cmdOk, i.cmdOk}) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_EQ(QFontInfo(b->font()).family().toStdString(), ui::kSubstituteFace);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), inside.width());
    }
    for (QCheckBox* c : {o.chkFillLines, o.chkPlaySounds, o.chkSkipIntro}) {
        SCOPED_TRACE(c->text().toStdString());
        EXPECT_EQ(QFontInfo(c->font()).family().toStdString(), ui::kSubstituteFace);
        QStyleOptionButton opt;
        opt.initFrom(c);
        const int box = c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, c).width();
        // The caption runs from the left edge to 6 pixels short of the box.
        EXPECT_LE(c->fontMetrics().horizontalAdvance(c->text()), c->width() - box - 6);
    }
}

// Load steps: About a third of the way down the screen and centred across,
// Instructions centred, the high-score table at its design place.
TEST_F(QtHostTest, LoadStepsPlaceTheDialogs) {
    h.Load(host::Form::About);
    h.Load(host::Form::Instruct);
    h.Load(host::Form::HighScore);
    // Loading placed nothing yet: none of the dialogs is built before its
    // first use, so this also checks the placement made when it is built.
    EXPECT_TRUE(h.Main().findChildren<ui::Form*>().isEmpty());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect a = h.About().frameGeometry();
    EXPECT_NEAR(a.left(), (screen.width() - a.width()) / 2.0, 1);
    EXPECT_NEAR(a.top(), (screen.height() - a.height()) / 3.0, 1);
    const QRect i = h.Instruct().frameGeometry();
    EXPECT_NEAR(i.left(), (screen.width() - i.width()) / 2.0, 1);
    EXPECT_NEAR(i.top(), (screen.height() - i.height()) / 2.0, 1);
    EXPECT_EQ(h.HighScoreDialog().pos(), QPoint(Tw(1095), Tw(1485)));
    EXPECT_TRUE(h.Loaded(host::Form::About));
    EXPECT_FALSE(h.Loaded(host::Form::Options));
    EXPECT_FALSE(h.About().isVisible());  // loaded, not shown
}

// The dialogs are built at their first use, before or after their load step;
// either way the load step's place is the one they keep.
TEST_F(QtHostTest, ADialogBuiltBeforeItsLoadStepTakesItsPlaceThen) {
    h.HighScoreDialog().move(0, 0);
    h.Load(host::Form::HighScore);
    EXPECT_EQ(h.HighScoreDialog().pos(), QPoint(Tw(1095), Tw(1485)));
}

}  // namespace
