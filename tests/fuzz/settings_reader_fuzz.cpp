// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as the settings file: the profile reader and LoadSettings
// read them without fault, every value read comes from the file or is the
// default, and the options always end up in their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "host/cp1252.h"
#include "host/profile.h"
#include "store/settings.h"

namespace {

const char* const kKeys[] = {"Starting Level", "Fill Lines", "Play Sounds", "Hide Splash",
                             "Other Key"};
const char* const kSections[] = {"Pulzan32", "Other"};

void CheckProfileReads(const std::string& bytes, const std::string& path) {
    for (const char* section : kSections) {
        for (const char* key : kKeys) {
            const std::string whole =
                host::EncodeCp1252(host::ReadProfileString(section, key, "def", 4096, path));
            const std::string first =
                host::EncodeCp1252(host::ReadProfileString(section, key, "def", 2, path));
            // A value is the default or lies in the file as it is.
            FUZZ_CHECK(whole == "def" || bytes.find(whole) != std::string::npos);
            // A buffer of two characters takes the first character alone.
            FUZZ_CHECK(first == whole.substr(0, 1));
        }
    }
}

bool IsBlankLevel(const std::string& level) {
    return level.empty() || level == " " || level == "\t";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::ScriptedHost& h = fuzz::FreshHost();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string ini = h.configDir + "/Pulzan32.ini";
    WriteFile(ini, bytes);

    CheckProfileReads(bytes, ini);

    using namespace game;
    const std::string level = host::ReadProfileString("Pulzan32", "Starting Level", "", 2, ini);
    store::LoadSettings();
    FUZZ_CHECK(StartingLevel >= 0 && StartingLevel <= 9 &&
               StartingLevel == std::trunc(StartingLevel));
    const std::string after = ReadFile(ini);
    if (IsBlankLevel(level)) {
        // The defaults went over the four keys, and the flags read them back.
        FUZZ_CHECK(StartingLevel == 0 && !FillLines && !PlaySounds && !HideSplash);
        FUZZ_CHECK(host::ReadProfileString("Pulzan32", "Starting Level", "", 99, ini) == "0");
        for (const char* key : {"Fill Lines", "Play Sounds", "Hide Splash"}) {
            FUZZ_CHECK(host::ReadProfileString("Pulzan32", key, "", 99, ini) == "False");
        }
    } else {
        // A file with a level is read and left alone.
        FUZZ_CHECK(after == bytes);
        const char c = host::EncodeCp1252(level)[0];
        FUZZ_CHECK(StartingLevel == (c >= '0' && c <= '9' ? c - '0' : 0));
    }

    // Loading once more gives the same options and changes nothing.
    const double levelBefore = StartingLevel;
    const bool fill = FillLines, sounds = PlaySounds, splash = HideSplash;
    StartingLevel = -1;
    FillLines = !fill;
    PlaySounds = !sounds;
    HideSplash = !splash;
    store::LoadSettings();
    FUZZ_CHECK(StartingLevel == levelBefore && FillLines == fill && PlaySounds == sounds &&
               HideSplash == splash);
    FUZZ_CHECK(ReadFile(ini) == after);
    FUZZ_CHECK(fuzz::CountEntries(h.configDir) == 1);
    return 0;
}
