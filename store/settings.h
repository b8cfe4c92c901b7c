#pragma once
namespace Pulzan {
// The four options in "Pulzan32.ini", section "Pulzan32".
void LoadSettings();
void SaveSettings();
void DefaultSettings();
}  // namespace Pulzan
