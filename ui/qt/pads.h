// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Gamepads as a second keyboard of the main window: each press reaches the
// game as the key it stands for, through the same gate as the keys.
#pragma once

#include <QObject>

#include "host/sdl/gamepad.h"

namespace ui::qt {

class MainWindow;

// The name of the file of extra pad mappings, in the configuration
// directory beside the settings.
inline constexpr char kPadMappingsFile[] = "Pulzan32-gamecontrollerdb.txt";

// What a pad's press does in the window, once the game may take input
// (GameMayTakeInput): the key it stands for (host/sdl/pad_bindings.h) goes
// to the game as a key press, and F2 starts a new game as the menu item's
// shortcut does, while the item is enabled.
void PadPressed(MainWindow& window, int key);

// Lets pads play in the window: the watch for pads starts once the window
// has painted for the first time, off the start-up's path, and ends with
// the window. Installed by the main window.
class PadWatch : public QObject {
  public:
    explicit PadWatch(MainWindow* window);
    ~PadWatch() override;

  private:
    bool started_ = false;
};

}  // namespace ui::qt
