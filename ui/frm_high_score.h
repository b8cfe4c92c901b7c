// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
namespace ui {
// Fills frmHighScore from the table and shows it modally.
void ShowHighScores();
}  // namespace ui
