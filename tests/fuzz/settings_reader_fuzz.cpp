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
#include <vector>

#include "fuzz_support.h"
#include "game/game_state.h"
#include "game/options.h"
#include "host/cp1252.h"
#include "host/profile.h"
#include "store/settings.h"

namespace {

// The game's own keys and one of no option.
std::vector<std::string> Keys() {
    std::vector<std::string> keys{"Starting Level"};
    for (const game::FlagOption& o : game::kFlagOptions) {
        keys.emplace_back(o.key);
    }
    keys.emplace_back("Other Key");
    return keys;
}
const std::vector<std::string> kKeys = Keys();
const char* const kSections[] = {"Pulzan32", "Other"};

void CheckProfileReads(const std::string& bytes, const std::string& path) {
    for (const char* section : kSections) {
        for (const std::string& key : kKeys) {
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
        FUZZ_CHECK(StartingLevel == 0);
        FUZZ_CHECK(host::ReadProfileString("Pulzan32", "Starting Level", "", 99, ini) == "0");
        for (const FlagOption& o : kFlagOptions) {
            FUZZ_CHECK(!*o.flag);
            FUZZ_CHECK(host::ReadProfileString("Pulzan32", o.key, "", 99, ini) == "False");
        }
    } else {
        // A file with a level is read and left alone.
        FUZZ_CHECK(after == bytes);
        const char c = host::EncodeCp1252(level)[0];
        FUZZ_CHECK(StartingLevel == (c >= '0' && c <= '9' ? c - '0' : 0));
    }

    // Loading once more gives the same options and changes nothing.
    const double levelBefore = StartingLevel;
    std::vector<bool> flags;
    for (const FlagOption& o : kFlagOptions) {
        flags.push_back(*o.flag);
        *o.flag = !*o.flag;
    }
    StartingLevel = -1;
    store::LoadSettings();
    FUZZ_CHECK(StartingLevel == levelBefore);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        FUZZ_CHECK(*kFlagOptions[i].flag == flags[i]);
    }
    FUZZ_CHECK(ReadFile(ini) == after);
    FUZZ_CHECK(fuzz::CountEntries(h.configDir) == 1);
    return 0;
}
