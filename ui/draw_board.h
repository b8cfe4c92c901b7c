// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
namespace ui {
// Repaints into the buffer the cells that differ from PrevGame.Board, then
// copies the buffer onto the visible board.
void DrawBoard();
// The buffer copy alone: picBoard2 from pixel (1, 1) onto picBoard at (0, 0).
void CopyBuffer();
}  // namespace ui
