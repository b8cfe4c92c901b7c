// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The platform as the game sees it, in four roles: the runtime (clock,
// random numbers, event pump, directories, the end), the forms, the canvas
// (device contexts and the block transfer) and the audio.
//
// The rules, the form logic, the files and the sound decisions reach the
// platform only through these. The real program plugs in the Qt runtime,
// the Qt forms and canvas and the SDL audio; tests plug in the scripted host,
// which plays all four roles on a virtual clock.
#pragma once

#include "host/audio.h"
#include "host/canvas.h"
#include "host/forms.h"
#include "host/keys.h"
#include "host/runtime.h"

namespace host {

// The four roles played by one object, as the scripted host does.
class Host : public Runtime, public Forms, public Canvas, public Audio {};

// The platform the program runs on: set once at start-up (or by a test),
// before anything asks for it.
struct Platform {
    Runtime* runtime = nullptr;
    Forms* forms = nullptr;
    Canvas* canvas = nullptr;
    Audio* audio = nullptr;
};
void Set(const Platform& platform);
// Plugs one object in all four roles; nullptr unplugs everything.
void Set(Host* host);

Runtime& GetRuntime();
Forms& GetForms();
Canvas& GetCanvas();
Audio& GetAudio();

}  // namespace host
