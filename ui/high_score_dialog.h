#pragma once
namespace Pulzan {
// Fills frmHighScore from the table and shows it modally.
void ShowHighScores();
}  // namespace Pulzan
