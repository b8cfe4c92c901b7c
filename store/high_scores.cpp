// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/high_scores.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/game_state.h"
#include "host/cp1252.h"
#include "host/host.h"
#include "host/numeric.h"
#include "host/text_file.h"
#include "ui/high_score_dialog.h"

// Where the table lives. "scores.lst" lies in the program directory. When
// that directory cannot take it (an installed, read-only program), the file
// lives in the user's data directory instead, and from the moment that copy
// exists it is the one read and written: it holds the newer entries. When
// neither place can be written, the table lives on in memory for the rest of
// the run, and loading it again keeps the entries of the run instead of
// going back to an older file.
namespace Pulzan {
namespace {

constexpr const char* kFileName = "scores.lst";
constexpr const char* kDefaultName = "Naide";
constexpr int kEntries = 5;

struct ScorePaths {
    std::string app;   // in the program directory
    std::string user;  // in the user's data directory
    bool operator==(const ScorePaths&) const = default;
};

std::string Join(const std::string& dir, const char* name) {
    return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

ScorePaths Paths() {
    host::Host& h = host::Get();
    return {Join(h.AppPath(), kFileName), Join(h.UserDataDir(), kFileName)};
}

// Set when the last save reached no file: the table in memory is then newer
// than either file. Kept with the paths it refers to.
struct {
    bool on = false;
    ScorePaths paths;
} unsaved;

bool WriteUserCopy(const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(host::Get().UserDataDir(), ec);
    return host::ReplaceFile(Paths().user, bytes);
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string DefaultFileBytes() {
    std::string text;
    for (int i = 0; i < kEntries; ++i) {
        text += std::string(kDefaultName) + ":0\r\n";
    }
    return text;
}

// Fills the table from the first five lines of a file. A line holds the name,
// a colon and the score; it is split at its last colon, since a score never
// holds one but a typed name may. An entry without a line or without a colon
// takes the default.
void FillTable(const std::vector<std::string>& lines) {
    for (int i = 1; i <= kEntries; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const std::size_t colon = k < lines.size() ? lines[k].rfind(':') : std::string::npos;
        if (colon == std::string::npos) {
            HighNames[i] = kDefaultName;
            HighScores[i] = 0;
        } else {
            HighNames[i] = host::DecodeCp1252(std::string_view(lines[k]).substr(0, colon));
            HighScores[i] = host::Val(std::string_view(lines[k]).substr(colon + 1));
        }
    }
}

}  // namespace

void LoadHighScores() {
    const ScorePaths paths = Paths();
    if (unsaved.on && unsaved.paths == paths) {
        return;  // the entries of this run exist nowhere else
    }
    unsaved.on = false;

    bool foundUnreadable = false;
    for (const std::string& path : {paths.user, paths.app}) {
        const host::FileLines file = host::ReadLines(path, kEntries);
        if (file.status == host::FileStatus::Ok) {
            FillTable(file.lines);
            return;
        }
        foundUnreadable = foundUnreadable || file.status == host::FileStatus::Unreadable;
    }

    FillTable({});
    // A file that is there but cannot be read is not replaced by defaults:
    // it may come back readable, and only a save that has something new to
    // keep overwrites it.
    if (!foundUnreadable) {
        const std::string bytes = DefaultFileBytes();
        if (!host::ReplaceFile(paths.app, bytes)) {
            WriteUserCopy(bytes);  // failing that, the defaults live in memory
        }
    }
}

void SaveHighScores() {
    std::string text;
    for (int i = 1; i <= kEntries; ++i) {
        text += host::EncodeCp1252(HighNames[i]) + ":" + host::NumberText(HighScores[i]) + "\r\n";
    }
    const ScorePaths paths = Paths();
    bool saved;
    if (Exists(paths.user)) {
        saved = host::ReplaceFile(paths.user, text);
    } else {
        saved = host::ReplaceFile(paths.app, text) || WriteUserCopy(text);
    }
    unsaved.on = !saved;
    unsaved.paths = paths;
}

void CheckHighScore() {
    LoadHighScores();
    const double score = Game.Score;
    int place = 0;
    for (int i = 1; i <= kEntries; ++i) {
        if (score >= HighScores[i]) {
            place = i;
            break;
        }
    }
    if (place == 0) {
        return;
    }
    for (int j = kEntries; j > place; --j) {
        HighScores[j] = HighScores[j - 1];
        HighNames[j] = HighNames[j - 1];
    }
    // Cancelling gives the empty name; the entry is made all the same. A name
    // is one line of the file: a line end pasted into the box would split its
    // record and push the entries below it down, so it becomes a blank.
    std::string name =
        host::Get().InputBox("Norabona!\r\nBona Puntuación!\r\nIntroduza´l so nome", "Fandol");
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    HighScores[place] = score;
    HighNames[place] = name;
    SaveHighScores();
    ShowHighScores();
}

}  // namespace Pulzan
