// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/settings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "game/game_state.h"
#include "game/options.h"
#include "host/directories.h"
#include "host/host.h"
#include "host/numeric.h"
#include "host/profile.h"

namespace store {
namespace {

constexpr const char* kSection = "Pulzan32";

// "" when there is no settings directory: the options then live in memory.
std::string SettingsPath() {
    return host::JoinPath(host::GetRuntime().ConfigDir(), "Pulzan32.ini");
}

constexpr const char* kLevelKey = "Starting Level";

// The options besides the starting level are the flags of
// game::kFlagOptions, each stored under its key as "True" or "False", and
// false by default.

const char* FlagText(bool flag) {
    return flag ? "True" : "False";
}

// Writes the four options; false when they could not be saved.
bool WriteSettings() {
    std::error_code ec;
    std::filesystem::create_directories(host::GetRuntime().ConfigDir(), ec);
    // All the keys in one replacement of the file, so that a crash or a full
    // disk leaves either the old options or the new ones, never a mix.
    const std::string level = host::NumberText(game::StartingLevel);
    std::vector<host::ProfileEntry> entries = {{kLevelKey, level}};
    for (const game::FlagOption& f : game::kFlagOptions) {
        entries.push_back({f.key, FlagText(*f.flag)});
    }
    return host::WriteProfileStrings(kSection, entries, SettingsPath());
}

// The settings file the player has been told cannot be written: once a run
// is enough. Kept with its path, which a run never changes.
std::optional<std::string> toldAbout;

}  // namespace

void LoadSettings() {
    // The file is read and split once, and the keys are looked up in that copy.
    std::optional<host::Profile> file;
    file.emplace(SettingsPath());
    // The first character of the stored value, or "" when there is none:
    // every value is read into a buffer of two characters.
    const auto ReadSetting = [&file](const char* key) { return file->Read(kSection, key, "", 2); };
    const std::string level = ReadSetting(kLevelKey);
    // Only a space counts as a blank; a tab (which reaches here only in
    // quotes) is any other character and gives level 0.
    if (level.empty() || level == " ") {
        DefaultSettings();
        game::StartingLevel = 0;
        file.emplace(SettingsPath());  // the flags come from the file as the defaults left it
    } else {
        game::StartingLevel = host::Val(level);
    }
    // Only a capital T counts as true.
    for (const game::FlagOption& f : game::kFlagOptions) {
        *f.flag = ReadSetting(f.key) == "T";
    }
}

void SaveSettings() {
    // The options chosen in the dialog stay in memory for the run when they
    // cannot be saved (no settings directory, a read-only place, a full disk,
    // a file too long to rewrite), and the player is told so, once.
    if (!WriteSettings() && toldAbout != SettingsPath()) {
        toldAbout = SettingsPath();
        host::GetForms().MsgBox(
            "Nun se pudieron guardar les opciones\r\nValen namás hasta que zarre\u00B4l xuegu",
            "Pulzan32");
    }
}

void DefaultSettings() {
    game::StartingLevel = 0;
    for (const game::FlagOption& f : game::kFlagOptions) {
        *f.flag = false;
    }
    // Defaults that cannot be written lose nothing: the next run applies
    // them again. Nothing is shown.
    WriteSettings();
}

}  // namespace store
