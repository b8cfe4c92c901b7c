#pragma once
namespace Pulzan {
// Shift the falling piece one column, when the newly covered cells are free.
void MoveLeft();
void MoveRight();
}  // namespace Pulzan
