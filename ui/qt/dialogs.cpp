// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/dialogs.h"

#include <QFocusEvent>
#include <QShowEvent>

#include "ui/frm_options.h"
#include "ui/frm_splash.h"
#include "ui/qt/controls.h"

namespace ui::qt {

// --- SplashForm -----------------------------------------------------------

SplashForm::SplashForm() : DialogForm(nullptr, layouts::kSplash) {
    SetColours(this, kGreyColour, true);
    BuildControls(this, layouts::kSplash);
    cmdOk = Child<QPushButton>(this, "cmdOk");
    // Queued: the click hides the splash and lets its window go, which must
    // not happen while that window is still handling the click.
    connect(
        cmdOk, &QPushButton::clicked, this, [] { ui::frmSplash::cmdOk_Click(); },
        Qt::QueuedConnection);
}

void SplashForm::ReleaseWindow() {
    if (!isVisible()) {
        destroy();
    }
}

// --- OptionsForm ----------------------------------------------------------

OptionsForm::OptionsForm(QWidget* parent) : DialogForm(parent, layouts::kOptions) {
    setWindowModality(Qt::ApplicationModal);
    BuildControls(this, layouts::kOptions);
    label1 = Child<QLabel>(this, "Label1");
    txtStartingLevel = Child<QLineEdit>(this, "txtStartingLevel");
    txtStartingLevel->setMaxLength(1);
    label1->setBuddy(txtStartingLevel);  // the box is named and labelled by its caption
    txtStartingLevel->installEventFilter(this);
    cmdOk = Child<QPushButton>(this, "cmdOk");
    command1 = Child<QPushButton>(this, "Command1");
    command1->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, [] { ui::frmOptions::cmdOk_Click(); });
    connect(command1, &QPushButton::clicked, this, [] { ui::frmOptions::Command1_Click(); });
}

bool OptionsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtStartingLevel && event->type() == QEvent::FocusIn) {
        // The box takes one character: the focus that reaches it by the
        // keyboard, by the dialog opening or by its window becoming active
        // again selects the level, so that the first key typed replaces it.
        // A click places the cursor instead.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason) {
            txtStartingLevel->selectAll();
        }
    }
    if (watched == txtStartingLevel && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move of the focus to another control of the dialog counts:
        // not another window taking over, not a menu, not the dialog closing.
        if (isVisible() && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason) {
            ui::frmOptions::txtStartingLevel_LostFocus();
        }
    }
    return DialogForm::eventFilter(watched, event);
}

// Every opening starts in the level box with its text selected, as Tab
// leaves it: the box takes one character, so the first key typed replaces
// the level instead of being refused. The selection is made again when the
// focus really arrives (see eventFilter): the box drops a selection it holds
// while its window is not yet active.
void OptionsForm::showEvent(QShowEvent* event) {
    DialogForm::showEvent(event);
    txtStartingLevel->setFocus(Qt::TabFocusReason);
    txtStartingLevel->selectAll();
}

// --- HighScoreForm --------------------------------------------------------

HighScoreForm::HighScoreForm(QWidget* parent) : DialogForm(parent, layouts::kHighScore) {
    setWindowModality(Qt::ApplicationModal);
    BuildControls(this, layouts::kHighScore);
    for (int i = 1; i <= 5; ++i) {
        lblName[i] = Child<QLabel>(this, qPrintable(QStringLiteral("lblName(%1)").arg(i)));
        lblScore[i] = Child<QLabel>(this, qPrintable(QStringLiteral("lblScore(%1)").arg(i)));
    }
    cmdOk = Child<QPushButton>(this, "cmdOk");
    connect(cmdOk, &QPushButton::clicked, this, [this] { hide(); });
}

// --- AboutForm ------------------------------------------------------------

AboutForm::AboutForm(QWidget* parent) : DialogForm(parent, layouts::kAbout) {
    setWindowModality(Qt::ApplicationModal);
    BuildControls(this, layouts::kAbout);
    cmdOk = Child<QPushButton>(this, "cmdOk");
    connect(cmdOk, &QPushButton::clicked, this, [this] { hide(); });
}

// --- InstructForm ---------------------------------------------------------

InstructForm::InstructForm(QWidget* parent) : DialogForm(parent, layouts::kInstruct) {
    setWindowModality(Qt::ApplicationModal);
    BuildControls(this, layouts::kInstruct);
    cmdOk = Child<QPushButton>(this, "cmdOk");
    connect(cmdOk, &QPushButton::clicked, this, [this] { hide(); });
}

}  // namespace ui::qt
