// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A shared library that takes as long to load as a test wants, put in the
// place of the sound library: its loading waits until the file "gate" exists
// in the directory named by PULZAN_SLOW_LIBRARY_DIR (ten seconds at most,
// so that nothing hangs), then writes the file "loaded" there. It has none
// of the sound library's functions, so once loaded it gives silence.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

__attribute__((constructor)) void WaitForTheGate() {
    const char* dir = std::getenv("PULZAN_SLOW_LIBRARY_DIR");
    if (dir == nullptr) {
        return;
    }
    const std::filesystem::path d = dir;
    for (int k = 0; k < 1000 && !std::filesystem::exists(d / "gate"); ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ofstream(d / "loaded") << "loaded\n";
}

}  // namespace
