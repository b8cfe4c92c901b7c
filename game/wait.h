#pragma once
namespace Pulzan {
// The program's only timed wait: delay seconds while window events run,
// held while paused. delay is read afresh at every test.
void GameDelay(const double& delay);
}  // namespace Pulzan
