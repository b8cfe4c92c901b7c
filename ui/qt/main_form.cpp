// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMetaObject>
#include <QWindowStateChangeEvent>

#include "ui/main_window.h"
#include "ui/qt/keys.h"
#include "ui/qt/pads.h"
#include "ui/qt/twips.h"

namespace ui::qt {

// Builds the window from the kPulzan layout, then looks its controls up by the object names the
// layout rows give them; BuildControls must run before the Child lookups, which find nothing
// otherwise.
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
    // The client area's size comes from the layout's twips, converted to pixels, so the window's
    // size follows it.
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

    struct Item {
        host::MenuItem item;
        const char* caption;
        QKeySequence shortcut;
        bool enabled;
    };
    // Each action is stored at the slot of its menu item's value, where Action() finds it; the
    // eight items added below fill the eight slots of actions_.
    auto add = [this](QMenu* menu, const Item& it) {
        QAction* a = menu->addAction(QString::fromUtf8(it.caption));
        a->setShortcut(it.shortcut);
        a->setEnabled(it.enabled);
        const host::MenuItem item = it.item;
        // Queued, so that a whole game does not run inside the menu's own
        // mouse or key handling.
        connect(a, &QAction::triggered, this, [this, item] {
            // Click runs later, from the event loop, after the triggering event has been fully
            // handled.
            QMetaObject::invokeMethod(
                this, [item] { ui::frmPulzan::Click(item); }, Qt::QueuedConnection);
        });
        actions_[static_cast<int>(item)] = a;
    };
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    bar->setFont(SansFont(kFontPoints));  // the platform's menu face, not the window's bold one
    mnuFile = bar->addMenu(QStringLiteral("&Archivu"));
    add(mnuFile, {host::MenuItem::NewGame, "&Nuevu Xuegu", QKeySequence(Qt::Key_F2), true});
    // Pause and End Game start disabled.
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

    // The fixed-size constraint makes the window take its contents' size and refuse resizing.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();  // fixed at its size from the start, shown or not
    // The starting position is given in twips, like the layouts, and converted to pixels.
    move(Px(1095), Px(1770));

    keyFilter_ = new KeyPreview(this, this);
    // The filter is installed on the application, so it sees key events sent to any object, not
    // just this window's.
    qApp->installEventFilter(keyFilter_);
    // The watch is parented to the window and is destroyed with it.
    new PadWatch(this);
}

MainWindow::~MainWindow() {
    // The application outlives the window, so its filter must be removed here.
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
        // Form_Resize runs only on a return to the normal state: restoring from minimised calls
        // it; minimising does not.
        if ((change->oldState() & away) && !(windowState() & away)) {
            ui::frmPulzan::Form_Resize();
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close is refused here; Form_Unload alone decides whether and when the program ends.
    event->ignore();
    ui::frmPulzan::Form_Unload();  // ends the program, once a waiting score is saved
}

}  // namespace ui::qt
