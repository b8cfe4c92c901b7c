// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A player's answer to whichever modal window of the program is up: the
// game-over box accepted, the name box cancelled, the high scores, the
// options, About and Instructions closed by their buttons (the options without keeping
// anything).
#pragma once

#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>

#include "ui/qt/dialogs.h"

enum class Modal { GameOver, Name, Table, Options, About, Instructions, Other };

// Answers modal and says which window it was; another window is left as it is.
inline Modal AnswerModal(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        const bool gameOver = box->text() == QStringLiteral("Xuegu Fináu");
        box->accept();
        return gameOver ? Modal::GameOver : Modal::Other;
    }
    if (auto* name = qobject_cast<QInputDialog*>(modal)) {
        name->reject();
        return Modal::Name;
    }
    if (auto* table = qobject_cast<ui::qt::HighScoreForm*>(modal)) {
        table->cmdOk->click();
        return Modal::Table;
    }
    if (auto* options = qobject_cast<ui::qt::OptionsForm*>(modal)) {
        options->command1->click();
        return Modal::Options;
    }
    if (auto* about = qobject_cast<ui::qt::AboutForm*>(modal)) {
        about->cmdOk->click();
        return Modal::About;
    }
    if (auto* instructions = qobject_cast<ui::qt::InstructForm*>(modal)) {
        instructions->cmdOk->click();
        return Modal::Instructions;
    }
    return Modal::Other;
}
