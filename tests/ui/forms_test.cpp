// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The forms as built from their layout tables: each control where and as its
// row says; what a table cannot promise by itself (every control inside its
// form, no two overlapping, every caption fitting its box in the face in use,
// the pixel places the window tests look at); the menus with their access
// letters, shortcuts, separators and first enabled states.
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyleOptionButton>
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "qt_fixture.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/layouts.h"
#include "ui/qt/main_window.h"
#include "ui/qt/twips.h"

namespace {

// A form's table and the widget its controls were built on (for the main
// window its client area).
struct Built {
    const ui::qt::FormLayout& layout;
    QWidget* area;
};

std::vector<Built> AllForms(ui::qt::QtPlatform& h) {
    return {{ui::qt::layouts::kPulzan, h.forms.Main().client},
            {ui::qt::layouts::kSplash, &h.forms.Splash()},
            {ui::qt::layouts::kOptions, &h.forms.Options()},
            {ui::qt::layouts::kHighScore, &h.forms.HighScoreDialog()},
            {ui::qt::layouts::kAbout, &h.forms.About()},
            {ui::qt::layouts::kInstruct, &h.forms.Instruct()}};
}

QWidget* ControlOf(const Built& f, const ui::qt::ControlLayout& c) {
    return f.area->findChild<QWidget*>(QString::fromLatin1(c.name), Qt::FindDirectChildrenOnly);
}

QString Caption(const ui::qt::ControlLayout& c) {
    return QString::fromUtf8(c.caption);
}

// Where a label's text lies within its form: laid out in its box, as far as
// the form shows the box.
QRect TextBox(const QLabel* l) {
    const int visible = std::min(l->width(), l->parentWidget()->width() - l->x());
    const int flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    return l->fontMetrics().boundingRect(QRect(l->x(), l->y(), visible, l->height()), flags,
                                         l->text());
}

// The builder honours every row: the kind, the place, the caption, the font
// size and the flags; the rows' order is the controls' order on the form
// (their tab order and stacking).
TEST_F(QtPlatformTest, EveryControlIsBuiltAsItsRowSays) {
    for (const Built& f : AllForms(h)) {
        SCOPED_TRACE(f.layout.name);
        EXPECT_EQ(f.area->window()->objectName(), f.layout.name);
        EXPECT_EQ(f.area->window()->windowTitle(), QString::fromUtf8(f.layout.caption));
        EXPECT_EQ(f.area->size(), ui::qt::TwipRect(0, 0, f.layout.width, f.layout.height).size());
        QStringList order;
        for (QObject* o : f.area->children()) {
            if (o->isWidgetType() && !o->objectName().isEmpty()) {
                order << o->objectName();
            }
        }
        QStringList rows;
        for (const ui::qt::ControlLayout& c : f.layout.controls) {
            rows << QString::fromLatin1(c.name);
        }
        EXPECT_EQ(order, rows);
        for (const ui::qt::ControlLayout& c : f.layout.controls) {
            SCOPED_TRACE(c.name);
            QWidget* w = ControlOf(f, c);
            ASSERT_NE(w, nullptr);
            const QRect want = ui::qt::TwipRect(c.left, c.top, c.width, c.height);
            EXPECT_EQ(w->isEnabled(), !(c.flags & ui::qt::kDisabled));
            switch (c.kind) {
                case ui::qt::ControlKind::Label: {
                    auto* l = qobject_cast<QLabel*>(w);
                    ASSERT_NE(l, nullptr);
                    EXPECT_EQ(l->text(), Caption(c));
                    EXPECT_DOUBLE_EQ(l->font().pointSizeF(), c.points);
                    EXPECT_FALSE(l->font().bold());
                    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 0, 0));
                    if (c.flags & ui::qt::kSizedToText) {
                        EXPECT_EQ(l->pos(), want.topLeft());
                        EXPECT_EQ(l->size(), l->sizeHint());
                        break;
                    }
                    EXPECT_EQ(l->geometry(), want);
                    EXPECT_EQ(l->wordWrap(), (c.flags & ui::qt::kWrap) != 0);
                    EXPECT_EQ(l->alignment() & Qt::AlignHorizontal_Mask,
                              (c.flags & ui::qt::kCentred)        ? Qt::AlignHCenter
                              : (c.flags & ui::qt::kRightAligned) ? Qt::AlignRight
                                                                  : Qt::AlignLeft);
                    // Only the value labels paint a background: grey in a
                    // sunken border; the captions stay transparent.
                    const bool sunken = (c.flags & ui::qt::kSunken) != 0;
                    EXPECT_EQ(l->autoFillBackground(), sunken);
                    EXPECT_EQ(l->frameShape() != QFrame::NoFrame, sunken);
                    if (sunken) {
                        EXPECT_EQ(l->palette().color(QPalette::Window), QColor(192, 192, 192));
                    }
                    break;
                }
                case ui::qt::ControlKind::Button: {
                    auto* b = qobject_cast<QPushButton*>(w);
                    ASSERT_NE(b, nullptr);
                    EXPECT_EQ(b->geometry(), want);
                    EXPECT_EQ(b->text(), Caption(c));
                    EXPECT_EQ(b->isDefault(), (c.flags & ui::qt::kDefault) != 0);
                    break;
                }
                case ui::qt::ControlKind::CheckBox:
                    ASSERT_NE(qobject_cast<QCheckBox*>(w), nullptr);
                    EXPECT_EQ(w->geometry(), want);
                    EXPECT_EQ(qobject_cast<QCheckBox*>(w)->text(), Caption(c));
                    break;
                case ui::qt::ControlKind::TextBox:
                    ASSERT_NE(qobject_cast<QLineEdit*>(w), nullptr);
                    EXPECT_EQ(w->geometry(), want);
                    EXPECT_EQ(qobject_cast<QLineEdit*>(w)->text(), Caption(c));
                    break;
                case ui::qt::ControlKind::Image: {
                    auto* l = qobject_cast<QLabel*>(w);
                    ASSERT_NE(l, nullptr);
                    EXPECT_EQ(l->geometry(), want);
                    EXPECT_EQ(l->pixmap().size(), QSize(32, 32));
                    break;
                }
                case ui::qt::ControlKind::Picture: {
                    auto* p = qobject_cast<ui::qt::PictureBox*>(w);
                    ASSERT_NE(p, nullptr);
                    EXPECT_EQ(p->geometry(), want);
                    EXPECT_EQ(p->BorderWidth(), (c.flags & ui::qt::kBorder) ? 2 : 0);
                    EXPECT_EQ(p->Image().size() + QSize(2, 2) * p->BorderWidth(), want.size());
                    break;
                }
            }
        }
    }
}

// Every control lies inside its form, but for the labels whose box was
// designed to run past the right edge: those start inside and are cut there.
TEST_F(QtPlatformTest, EveryControlLiesInsideItsForm) {
    for (const Built& f : AllForms(h)) {
        SCOPED_TRACE(f.layout.name);
        const QRect form = f.area->rect();
        for (const ui::qt::ControlLayout& c : f.layout.controls) {
            SCOPED_TRACE(c.name);
            const QWidget* w = ControlOf(f, c);
            ASSERT_NE(w, nullptr);
            const QRect r = w->geometry();
            if (c.flags & ui::qt::kPastRightEdge) {
                EXPECT_TRUE(form.contains(r.topLeft()) &&
                            form.contains(QPoint(r.left(), r.bottom())))
                    << "starts outside its form";
                EXPECT_GT(r.right(), form.right()) << "no longer runs past the edge";
            } else {
                EXPECT_TRUE(form.contains(r)) << "lies outside its form";
            }
        }
    }
}

// No two controls of a form overlap, but for the pairs below, placed so by
// design; where these overlap, neither's text reaches into the other.
TEST_F(QtPlatformTest, NoTwoControlsOverlapButThosePlacedSo) {
    // In the tables' order. Most overlap by a pixel; the caption of the level
    // box has a box that runs on under it.
    const std::set<std::tuple<std::string, std::string, std::string>> mayOverlap = {
        {"frmPulzan", "picNext", "Label1"},  {"frmOptions", "Label1", "txtStartingLevel"},
        {"frmAbout", "Label3", "Label4"},    {"frmInstruct", "Label1", "Label2"},
        {"frmInstruct", "Label2", "Label3"}, {"frmInstruct", "Label3", "Label4"},
    };
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (const Built& f : AllForms(h)) {
        const auto rows = f.layout.controls;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            for (std::size_t j = i + 1; j < rows.size(); ++j) {
                const QWidget* a = ControlOf(f, rows[i]);
                const QWidget* b = ControlOf(f, rows[j]);
                ASSERT_TRUE(a != nullptr && b != nullptr);
                if (!a->geometry().intersects(b->geometry())) {
                    continue;
                }
                const std::tuple<std::string, std::string, std::string> pair{
                    f.layout.name, rows[i].name, rows[j].name};
                seen.insert(pair);
                SCOPED_TRACE(testing::Message()
                             << f.layout.name << ": " << rows[i].name << " and " << rows[j].name);
                if (!mayOverlap.count(pair)) {
                    ADD_FAILURE() << "overlap";
                    continue;
                }
                auto ink = [](const QWidget* w) {
                    const auto* l = qobject_cast<const QLabel*>(w);
                    return l != nullptr ? TextBox(l) : w->geometry();
                };
                EXPECT_FALSE(ink(a).intersects(ink(b))) << "the text runs into the other";
            }
        }
    }
    for (const auto& pair : mayOverlap) {
        EXPECT_TRUE(seen.count(pair)) << std::get<0>(pair) << ": " << std::get<1>(pair) << " and "
                                      << std::get<2>(pair) << " no longer overlap";
    }
}

// The places the window tests look for on the screen, in pixels, as the
// tables' twips give them: where they click, where they read a text and the
// sizes they expect. A change here moves them too.
TEST_F(QtPlatformTest, TheTwipsLandOnThePixelsTheWindowTestsMeasure) {
    const struct {
        const char* form;
        const char* control;  // empty for the client area
        QRect pixels;
    } places[] = {
        {"frmPulzan", "", {0, 0, 288, 304}},
        {"frmPulzan", "picBoard", {8, 8, 164, 292}},   // its picture at (10, 10), 160 x 288
        {"frmPulzan", "picNext", {182, 24, 100, 68}},  // its picture at (184, 26), 96 x 64
        {"frmSplash", "", {0, 0, 269, 131}},
        {"frmSplash", "cmdOk", {98, 104, 73, 20}},
        {"frmOptions", "", {0, 0, 153, 172}},
        {"frmOptions", "txtStartingLevel", {112, 8, 25, 19}},
        {"frmHighScore", "", {0, 0, 313, 156}},
        {"frmHighScore", "lblName(1)", {88, 8, 137, 17}},
        {"frmHighScore", "lblName(2)", {88, 32, 137, 17}},
        {"frmHighScore", "lblName(5)", {88, 104, 137, 17}},
        {"frmAbout", "", {0, 0, 311, 122}},
        {"frmInstruct", "", {0, 0, 414, 175}},
        {"frmInstruct", "Label1", {64, 8, 305, 17}},
        {"frmInstruct", "Label4", {64, 96, 337, 17}},
    };
    const std::vector<Built> forms = AllForms(h);
    for (const auto& p : places) {
        SCOPED_TRACE(testing::Message() << p.form << " " << p.control);
        const auto f = std::find_if(forms.begin(), forms.end(), [&](const Built& b) {
            return std::string(b.layout.name) == p.form;
        });
        ASSERT_NE(f, forms.end());
        if (*p.control == '\0') {
            EXPECT_EQ(f->area->rect(), p.pixels);
            continue;
        }
        const auto& rows = f->layout.controls;
        const auto row = std::find_if(
            rows.begin(), rows.end(),
            [&](const ui::qt::ControlLayout& c) { return std::string(c.name) == p.control; });
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(ui::qt::TwipRect(row->left, row->top, row->width, row->height), p.pixels);
    }
    // The pictures inside their borders.
    EXPECT_EQ(h.forms.Main().board->Image().size(), QSize(160, 288));
    EXPECT_EQ(h.forms.Main().next->Image().size(), QSize(96, 64));
}

TEST_F(QtPlatformTest, MainWindowFrameAndPlace) {
    ui::qt::MainWindow& w = h.forms.Main();
    EXPECT_EQ(w.client->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_TRUE(w.client->autoFillBackground());
    EXPECT_EQ(w.pos(), QPoint(ui::qt::Px(1095), ui::qt::Px(1770)));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.minimumSize(), w.maximumSize());  // no resizing
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_TRUE(w.font().bold());
}

TEST_F(QtPlatformTest, MenusWithAccessLettersShortcutsSeparatorsAndFirstStates) {
    ui::qt::MainWindow& w = h.forms.Main();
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

// The dialogs: a title bar without a control box, modal but for the splash,
// the splash grey; the options' one-character level box and the etched
// separators drawn as two lines two pixels apart.
TEST_F(QtPlatformTest, DialogsFramesAndOptionsControls) {
    ui::qt::SplashForm& s = h.forms.Splash();
    ui::qt::OptionsForm& o = h.forms.Options();
    for (QWidget* d : std::initializer_list<QWidget*>{&s, &o, &h.forms.HighScoreDialog(),
                                                      &h.forms.About(), &h.forms.Instruct()}) {
        SCOPED_TRACE(d->objectName().toStdString());
        ExpectNoControlBox(d);
        EXPECT_EQ(d->windowModality(), d == &s ? Qt::NonModal : Qt::ApplicationModal);
    }
    EXPECT_EQ(s.palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(o.txtStartingLevel->maxLength(), 1);
    EXPECT_FALSE(o.command1->autoDefault());
    QImage shot(o.size(), QImage::Format_RGB32);
    o.render(&shot);
    for (double y : {945.0, 1545.0}) {
        EXPECT_EQ(shot.pixel(ui::qt::Px(1000), ui::qt::Px(y)), qRgb(128, 128, 128)) << y;
        EXPECT_EQ(shot.pixel(ui::qt::Px(1000), ui::qt::Px(y + 30)), qRgb(255, 255, 255)) << y;
    }
}

// Every caption of every form fits its box at its designed size in the face
// that stands in for the old one, so that no label has to shrink its text
// and a dialog never mixes two text sizes.
TEST_F(QtPlatformTest, EveryCaptionFitsItsBoxAtItsDesignedSizeInTheSubstituteFace) {
    for (const Built& f : AllForms(h)) {
        for (const ui::qt::ControlLayout& c : f.layout.controls) {
            const QWidget* w = ControlOf(f, c);
            ASSERT_NE(w, nullptr);
            if (*c.caption == '\0' || c.kind == ui::qt::ControlKind::TextBox) {
                continue;  // filled at run time, or typed into
            }
            SCOPED_TRACE(testing::Message() << f.layout.name << " " << c.name << " " << c.caption);
            EXPECT_EQ(QFontInfo(w->font()).family().toStdString(), ui::qt::kSubstituteFace)
                << "the face is not installed (Debian package fonts-freefont-ttf)";
            EXPECT_DOUBLE_EQ(w->font().pointSizeF(), c.points) << "the text was shrunk to fit";
            if (const auto* l = qobject_cast<const QLabel*>(w)) {
                // Measured at the designed size: the part of the box inside
                // its form, and the box's height (descenders of the last line
                // may be cut).
                QFont designed = l->font();
                designed.setPointSizeF(c.points);
                const QFontMetrics m(designed);
                const int visible = std::min(l->width(), l->parentWidget()->width() - l->x());
                const int flags =
                    Qt::AlignLeft | Qt::AlignTop | (l->wordWrap() ? Qt::TextWordWrap : 0);
                const QRect need = m.boundingRect(QRect(0, 0, visible, 10000), flags, l->text());
                EXPECT_LE(need.width(), visible);
                EXPECT_LE(need.height(), l->height() + m.descent() + 1);
            } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
                QStyleOptionButton opt;
                opt.initFrom(b);
                opt.text = b->text();
                const QRect inside =
                    b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
                EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), inside.width());
            } else if (const auto* box = qobject_cast<const QCheckBox*>(w)) {
                QStyleOptionButton opt;
                opt.initFrom(box);
                const int indicator =
                    box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box).width();
                // The caption runs from the left edge to 6 pixels short of the box.
                EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()),
                          box->width() - indicator - 6);
            }
        }
    }
}

// Load steps: About a third of the way down the screen and centred across,
// Instructions centred, the high-score table at its design place.
TEST_F(QtPlatformTest, LoadStepsPlaceTheDialogs) {
    h.forms.Load(host::Form::About);
    h.forms.Load(host::Form::Instruct);
    h.forms.Load(host::Form::HighScore);
    // Loading placed nothing yet: none of the dialogs is built before its
    // first use, so this also checks the placement made when it is built.
    EXPECT_TRUE(h.forms.Main().findChildren<ui::qt::DialogForm*>().isEmpty());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect a = h.forms.About().frameGeometry();
    EXPECT_NEAR(a.left(), (screen.width() - a.width()) / 2.0, 1);
    EXPECT_NEAR(a.top(), (screen.height() - a.height()) / 3.0, 1);
    const QRect i = h.forms.Instruct().frameGeometry();
    EXPECT_NEAR(i.left(), (screen.width() - i.width()) / 2.0, 1);
    EXPECT_NEAR(i.top(), (screen.height() - i.height()) / 2.0, 1);
    EXPECT_EQ(h.forms.HighScoreDialog().pos(), QPoint(ui::qt::Px(1095), ui::qt::Px(1485)));
    EXPECT_TRUE(h.forms.Loaded(host::Form::About));
    EXPECT_FALSE(h.forms.Loaded(host::Form::Options));
    EXPECT_FALSE(h.forms.About().isVisible());  // loaded, not shown
}

// The dialogs are built at their first use, before or after their load step;
// either way the load step's place is the one they keep.
TEST_F(QtPlatformTest, ADialogBuiltBeforeItsLoadStepTakesItsPlaceThen) {
    h.forms.HighScoreDialog().move(0, 0);
    h.forms.Load(host::Form::HighScore);
    EXPECT_EQ(h.forms.HighScoreDialog().pos(), QPoint(ui::qt::Px(1095), ui::qt::Px(1485)));
}

}  // namespace
