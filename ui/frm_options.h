// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The logic of the options dialog frmOptions; the Qt dialog forwards to it.
#pragma once
namespace ui::frmOptions {
void txtStartingLevel_LostFocus();
void cmdOk_Click();
void Command1_Click();
}  // namespace ui::frmOptions
