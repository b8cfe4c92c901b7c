// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMetaObject>
#include <QWindowStateChangeEvent>
#include <utility>

#include "ui/frm_pulzan.h"
#include "ui/qt/keys.h"
#include "ui/qt/pads.h"
#include "ui/qt/twips.h"

namespace ui::qt {

namespace {

// What a screen reader calls the well.
constexpr char kWellName[] = "Pozu";

// A value as a screen reader reads it: its caption and the value, as
// "Puntuación: 60".
QString Spoken(const QLabel* caption, const QLabel* value) {
    return caption->text() + QLatin1Char(' ') + value->text();
}

// Tells a screen reader of an event at once, with the words it speaks where
// the toolkit carries them (Qt 6.8 and later); before that the change of the
// focused well's description carries the news.
void Announce(QWidget* w, [[maybe_unused]] const QString& words) {
    QAccessibleEvent alert(w, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(w, words);
    QAccessible::updateAccessibility(&announcement);
#endif
}

}  // namespace

MainWindow::MainWindow() {
    setObjectName(QString::fromLatin1(layouts::kPulzan.name));
    setWindowTitle(QString::fromUtf8(layouts::kPulzan.caption));
    // A fixed single border: a minimise button and a close box, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(SansFont(kFontPoints, true));

    client = new QWidget(this);
    SetColours(client, QColor(0, 255, 0), true);
    client->setFixedSize(Px(layouts::kPulzan.width), Px(layouts::kPulzan.height));
    setCentralWidget(client);

    BuildControls(client, layouts::kPulzan);
    board = Child<PictureBox>(client, "picBoard");
    next = Child<PictureBox>(client, "picNext");
    label1 = Child<QLabel>(client, "Label1");
    label2 = Child<QLabel>(client, "Label2");
    label5 = Child<QLabel>(client, "Label5");
    label3 = Child<QLabel>(client, "Label3");
    lblScore = Child<QLabel>(client, "lblScore");
    lblLines = Child<QLabel>(client, "lblLines");
    lblLevel = Child<QLabel>(client, "lblLevel");
    // The well holds the focus, so that a screen reader follows what its
    // description says; the keys reach the game all the same.
    board->setAccessibleName(QString::fromUtf8(kWellName));
    board->setFocusPolicy(Qt::TabFocus);
    // The preview is named by its caption, without the colon.
    next->setAccessibleName(label1->text().remove(QLatin1Char(':')));
    NameValues();
    board->setAccessibleDescription(DescriptionText());

    struct Item {
        host::MenuItem item;
        const char* caption;
        QKeySequence shortcut;
        bool enabled;
    };
    auto add = [this](QMenu* menu, const Item& it) {
        QAction* a = menu->addAction(QString::fromUtf8(it.caption));
        a->setShortcut(it.shortcut);
        a->setEnabled(it.enabled);
        const host::MenuItem item = it.item;
        // Queued, so that a whole game does not run inside the menu's own
        // mouse or key handling. Two choices may be queued before the first
        // runs (two F2 presses that reach a busy program together): each
        // runs only if it could still be made when its turn comes, so a game
        // is never started inside a game, nor a dialog opened over itself.
        connect(a, &QAction::triggered, this, [this, item, a] {
            QMetaObject::invokeMethod(
                this,
                [item, a] {
                    if (a->isEnabled() && QApplication::activeModalWidget() == nullptr) {
                        ui::frmPulzan::Click(item);
                    }
                },
                Qt::QueuedConnection);
        });
        actions_[static_cast<int>(item)] = a;
    };
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    bar->setFont(SansFont(kFontPoints));  // the platform's menu face, not the window's bold one
    mnuFile = bar->addMenu(QStringLiteral("&Archivu"));
    add(mnuFile, {host::MenuItem::NewGame, "&Nuevu Xuegu", QKeySequence(Qt::Key_F2), true});
    add(mnuFile, {host::MenuItem::Pause, "&Pausa", {}, false});
    add(mnuFile, {host::MenuItem::EndGame, "&Finar Xuegu", {}, false});
    mnuFile->addSeparator();
    add(mnuFile,
        {host::MenuItem::HighScore, "&Puntuaciones Másimas", QKeySequence(Qt::Key_F4), true});
    add(mnuFile, {host::MenuItem::Options, "&Opciones...", {}, true});
    mnuFile->addSeparator();
    add(mnuFile, {host::MenuItem::Exit, "&Colar", {}, true});
    mnuHelp = bar->addMenu(QStringLiteral("&Gabitu"));
    add(mnuHelp, {host::MenuItem::Instruct, "&Istruciones", QKeySequence(Qt::Key_F1), true});
    mnuHelp->addSeparator();
    add(mnuHelp, {host::MenuItem::About, "&Alrodiu de...", {}, true});

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();  // fixed at its size from the start, shown or not
    move(Px(1095), Px(1770));

    keyFilter_ = new KeyPreview(this, this);
    qApp->installEventFilter(keyFilter_);
    new PadWatch(this);
}

void MainWindow::NameValues() {
    const std::pair<QLabel*, const QLabel*> values[] = {
        {lblScore, label2}, {lblLines, label5}, {lblLevel, label3}};
    for (const auto& [value, caption] : values) {
        const QString name = Spoken(caption, value);
        if (value->accessibleName() != name) {
            value->setAccessibleName(name);
        }
    }
}

QString MainWindow::DescriptionText() const {
    return Spoken(label2, lblScore) + QStringLiteral(", ") + Spoken(label5, lblLines) +
           QStringLiteral(", ") + Spoken(label3, lblLevel);
}

void MainWindow::ShowValue(QLabel* value, const QString& text) {
    // A landing shows every value again, most of them unchanged: only a
    // change is worth telling.
    if (text == value->text()) {
        return;
    }
    // A level that rises while lines are counted is one the player reached;
    // a new game only sets its starting level, with the lines back at 0.
    bool wasNumber = false;
    bool isNumber = false;
    const int before = value->text().toInt(&wasNumber);
    const int after = text.toInt(&isNumber);
    const bool reached = value == lblLevel && wasNumber && isNumber && after > before &&
                         lblLines->text() != QLatin1String("0");
    value->setText(text);
    NameValues();  // the one that changed; the others keep their names
    if (reached) {
        const QString words = Spoken(label3, lblLevel);
        Announce(board, words);
        emit announced(words);
    }
    // A landing sets the score, the level and the lines one after the other:
    // the well is described once, when all three are shown.
    if (!describing_) {
        describing_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                describing_ = false;
                const QString description = DescriptionText();
                if (board->accessibleDescription() != description) {
                    board->setAccessibleDescription(description);
                }
            },
            Qt::QueuedConnection);
    }
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(keyFilter_);
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        ui::frmPulzan::Form_Activate();
    }
    return QMainWindow::event(event);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const Qt::WindowStates away = Qt::WindowMinimized | Qt::WindowMaximized;
        if ((change->oldState() & away) && !(windowState() & away)) {
            ui::frmPulzan::Form_Resize();
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    ui::frmPulzan::Form_Unload();  // ends the program, once a waiting score is saved
}

}  // namespace ui::qt
