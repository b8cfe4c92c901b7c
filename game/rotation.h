#pragma once
namespace Pulzan {
// Turn the falling piece to its next state about its pivot, when it fits.
void RotatePiece();
}  // namespace Pulzan
