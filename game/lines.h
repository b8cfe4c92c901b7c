#pragma once
namespace Pulzan {
// Clears full rows after a landing; updates Lines, Level, TickDelay, Score.
void CheckLines();
}  // namespace Pulzan
