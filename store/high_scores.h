#pragma once
namespace Pulzan {
// The five-entry table in "scores.lst".
void LoadHighScores();
void SaveHighScores();
void CheckHighScore();
}  // namespace Pulzan
