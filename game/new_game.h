#pragma once
namespace Pulzan {
// Sets up a game from the options and runs it; returns when it is over.
void NewGame();
}  // namespace Pulzan
