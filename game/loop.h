#pragma once
namespace Pulzan {
// The game loop, from the first spawn to the high-score entry.
void PlayGame();
}  // namespace Pulzan
