// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/high_scores.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "game/game_state.h"
#include "host/cp1252.h"
#include "host/file_lock.h"
#include "host/host.h"
#include "host/numeric.h"
#include "host/text_file.h"
#include "ui/high_score_dialog.h"

// Where the table lives. "scores.lst" lies in the program directory. When
// that directory cannot take it (an installed, read-only program), the file
// lives in the user's data directory instead, and from the moment that copy
// exists it is the one written first. A save that fails at one place tries
// the other, and a load reads the copy written last, so a copy that can no
// longer be written (or read) never hides the entries saved beside it. When
// neither place can be written, the table lives on in memory for the rest of
// the run, and loading it again keeps the entries of the run instead of
// going back to an older file. A program directory that cannot be found
// (empty) has no copy.
namespace store {
namespace {

constexpr const char* kFileName = "scores.lst";
constexpr const char* kDefaultName = "Naide";
constexpr int kEntries = 5;
// Only the first 256 KiB of a copy are read. The longest file the game
// writes holds five names of the longest the name box takes (32,767
// characters, one byte each) and their scores, under 170 KB; the bound
// leaves room above that, and a file of any size costs no more to read.
constexpr std::size_t kMaxFileBytes = 256 * 1024;
// How long a save waits for another running copy of the game to finish its
// own: a save takes milliseconds, and after this it goes ahead unlocked.
constexpr double kLockSeconds = 2.0;

struct ScorePaths {
    std::string app;   // in the program directory
    std::string user;  // in the user's data directory
    bool operator==(const ScorePaths&) const = default;
};

std::string Join(const std::string& dir, const char* name) {
    return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

// An empty directory gives no path: a path built from it would name a file
// in the root directory.
ScorePaths Paths() {
    host::Runtime& runtime = host::GetRuntime();
    const std::string app = runtime.AppPath();
    const std::string user = runtime.UserDataDir();
    return {app.empty() ? std::string() : Join(app, kFileName),
            user.empty() ? std::string() : Join(user, kFileName)};
}

// Set when the last save reached no file: the table in memory is then newer
// than either file. Kept with the paths it refers to.
struct {
    bool on = false;
    ScorePaths paths;
} unsaved;

bool WriteAppCopy(const std::string& bytes) {
    const std::string path = Paths().app;
    return !path.empty() && host::ReplaceFile(path, bytes);
}

bool WriteUserCopy(const std::string& bytes) {
    const std::string path = Paths().user;
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return host::ReplaceFile(path, bytes);
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

// When the file at path was last written; the oldest time when unknown.
std::filesystem::file_time_type WrittenAt(const std::string& path) {
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(path, ec);
    return ec ? std::filesystem::file_time_type::min() : t;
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
            game::HighNames[i] = kDefaultName;
            game::HighScores[i] = 0;
        } else {
            game::HighNames[i] = host::DecodeCp1252(std::string_view(lines[k]).substr(0, colon));
            game::HighScores[i] = host::Val(std::string_view(lines[k]).substr(colon + 1));
        }
    }
}

// The place a score takes in the table, 1..5, or 0 when it takes none. A
// score equal to an entry's goes above it.
int Place(double score) {
    for (int i = 1; i <= kEntries; ++i) {
        if (score >= game::HighScores[i]) {
            return i;
        }
    }
    return 0;
}

// Locks on the directories of both copies, taken in the same order by every
// copy of the game, while it reads the table and saves it again.
class TableLock {
  public:
    TableLock() {
        const ScorePaths paths = Paths();
        std::optional<std::filesystem::path> first;
        for (const std::string& path : {paths.app, paths.user}) {
            if (path.empty()) {
                continue;
            }
            const std::filesystem::path dir = std::filesystem::path(path).parent_path();
            std::error_code ec;
            if (first && std::filesystem::equivalent(*first, dir, ec)) {
                continue;  // one directory: a second lock on it would wait for the first
            }
            locks_.push_back(std::make_unique<host::FileLock>(dir.string(), kLockSeconds));
            first = dir;
        }
    }

  private:
    std::vector<std::unique_ptr<host::FileLock>> locks_;
};

}  // namespace

void LoadHighScores() {
    const ScorePaths paths = Paths();
    if (unsaved.on && unsaved.paths == paths) {
        return;  // the entries of this run exist nowhere else
    }
    unsaved.on = false;

    // Of the copies that can be read, the one written last; the user's copy
    // when both were written at the same time.
    bool foundUnreadable = false;
    std::optional<host::FileLines> newest;
    std::filesystem::file_time_type newestAt;
    for (const std::string& path : {paths.user, paths.app}) {
        if (path.empty()) {
            continue;
        }
        host::FileLines file = host::ReadLines(path, kEntries, kMaxFileBytes);
        foundUnreadable = foundUnreadable || file.status == host::FileStatus::Unreadable;
        if (file.status == host::FileStatus::Ok) {
            const auto at = WrittenAt(path);
            if (!newest || at > newestAt) {
                newest = std::move(file);
                newestAt = at;
            }
        }
    }
    if (newest) {
        FillTable(newest->lines);
        return;
    }

    FillTable({});
    // A file that is there but cannot be read is not replaced by defaults:
    // it may come back readable, and only a save that has something new to
    // keep overwrites it.
    if (!foundUnreadable) {
        const std::string bytes = DefaultFileBytes();
        if (!WriteAppCopy(bytes)) {
            WriteUserCopy(bytes);  // failing that, the defaults live in memory
        }
    }
}

void SaveHighScores() {
    std::string text;
    for (int i = 1; i <= kEntries; ++i) {
        text += host::EncodeCp1252(game::HighNames[i]) + ":" +
                host::NumberText(game::HighScores[i]) + "\r\n";
    }
    const ScorePaths paths = Paths();
    bool saved;
    if (Exists(paths.user)) {
        saved = WriteUserCopy(text) || WriteAppCopy(text);
    } else {
        saved = WriteAppCopy(text) || WriteUserCopy(text);
    }
    unsaved.on = !saved;
    unsaved.paths = paths;
}

void CheckHighScore() {
    LoadHighScores();
    const double score = game::Game.Score;
    if (Place(score) == 0) {
        return;
    }
    // Cancelling gives the empty name; the entry is made all the same. A name
    // is one line of the file: a line end pasted into the box would split its
    // record and push the entries below it down, so it becomes a blank.
    std::string name =
        host::GetForms().InputBox("Norabona!\r\nBona Puntuación!\r\nIntroduza´l so nome", "Fandol");
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    // The table shows the name as the file will hold it: a character that
    // the file's code page lacks is a "?" from now on, not after a restart.
    name = host::DecodeCp1252(host::EncodeCp1252(name));
    {
        // Another running copy of the game may have saved its own entry while
        // the name box was open. Under the lock, the table is read again and
        // the entry goes into the table as it stands now; it may no longer
        // make the five.
        const TableLock lock;
        LoadHighScores();
        const int place = Place(score);
        if (place != 0) {
            for (int j = kEntries; j > place; --j) {
                game::HighScores[j] = game::HighScores[j - 1];
                game::HighNames[j] = game::HighNames[j - 1];
            }
            game::HighScores[place] = score;
            game::HighNames[place] = name;
            SaveHighScores();
        }
    }
    ui::ShowHighScores();
}

}  // namespace store
