#pragma once
namespace Pulzan {
// The fall step: one row down, or landed (NewPieceDue), with its sound.
void MoveDown();
}  // namespace Pulzan
