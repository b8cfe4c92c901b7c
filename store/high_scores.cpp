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
#include "host/directories.h"
#include "host/file_lock.h"
#include "host/host.h"
#include "host/numeric.h"
#include "host/text_file.h"
#include "ui/frm_high_score.h"

// Where the table lives. "scores.lst" lies in the program directory; when
// that directory cannot take it (an installed program that only root may
// write), a copy lives in the user's data directory instead. A program
// directory that cannot be found (empty) has no copy.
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
// own. A save takes milliseconds, but its flush to a busy or slow disk, or a
// process stopped mid-save, can hold the lock for seconds. Past this the
// save goes ahead unlocked, still reading the table again just before it
// writes, so that a lock some process never lets go does not stop the game.
constexpr double kLockSeconds = 30.0;
// The wait goes in steps of the event loop of at most this long, so that the
// window repaints and answers meanwhile.
constexpr double kLockStep = 0.05;
// The main window's caption while a save waits.
constexpr const char* kWaitCaption = "Pulzan32 - Guardando...";

struct ScorePaths {
    std::string app;   // in the program directory
    std::string user;  // in the user's data directory
    bool operator==(const ScorePaths&) const = default;
};

// An empty directory gives no path: a path built from it would name a file
// in the root directory.
ScorePaths Paths() {
    host::Runtime& runtime = host::GetRuntime();
    return {host::JoinPath(runtime.AppPath(), kFileName),
            host::JoinPath(runtime.UserDataDir(), kFileName)};
}

// Set when the last save reached no file: the table in memory is then newer
// than either file. Kept with the paths it refers to.
struct {
    bool on = false;
    ScorePaths paths;
} unsaved;

struct ScoreEntry {
    std::string name;
    double score;
    bool operator==(const ScoreEntry&) const = default;
};
using ScoreTable = std::vector<ScoreEntry>;

bool Readable(const std::string& path) {
    return host::ReadLines(path, 0, 0).status != host::FileStatus::Unreadable;
}

// Whether the copy at path can be the one written to: this user may write it
// (or create it), and it can be read or is not there yet.
bool Usable(const std::string& path) {
    return host::MayReplace(path) && Readable(path);
}

// The copies in the order a save tries them, the one written to first.
//
// The rule: the table is written beside the program when this user may read
// and write it there, else in the user's data directory; a load reads it
// from the copy written to and merges in the other copy (the five best of
// both, ties below the entries of the copy written to), and a copy that is
// there but cannot be read is never written over.
//
// So root's table beside a program that only root may write and a user's
// own copy both count, a clock that stamps one copy hours ahead changes
// nothing, and entries nobody could read are never replaced by a table that
// lacks them.
std::vector<std::string> WriteOrder(const ScorePaths& paths) {
    std::vector<std::string> order;
    for (const std::string& path : {paths.app, paths.user}) {
        if (!path.empty()) {
            order.push_back(path);
        }
    }
    if (order.size() == 2 && !Usable(paths.app) && Usable(paths.user)) {
        std::swap(order[0], order[1]);
    }
    return order;
}

// Writes one copy; the user's data directory is made when it is missing.
bool WriteCopy(const std::string& path, const std::string& bytes) {
    if (path == Paths().user) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    }
    return host::ReplaceFile(path, bytes);
}

std::string DefaultFileBytes() {
    std::string text;
    for (int i = 0; i < kEntries; ++i) {
        text += std::string(kDefaultName) + ":0\r\n";
    }
    return text;
}

// The table of the first five lines of a file. A line holds the name, a
// colon and the score; it is split at its last colon, since a score never
// holds one but a typed name may. An entry without a line or without a
// colon takes the default.
ScoreTable ParseTable(const std::vector<std::string>& lines) {
    ScoreTable table;
    for (std::size_t k = 0; k < kEntries; ++k) {
        const std::size_t colon = k < lines.size() ? lines[k].rfind(':') : std::string::npos;
        if (colon == std::string::npos) {
            table.push_back({kDefaultName, 0});
        } else {
            table.push_back({host::DecodeCp1252(std::string_view(lines[k]).substr(0, colon)),
                             host::Val(std::string_view(lines[k]).substr(colon + 1))});
        }
    }
    return table;
}

void SetTable(const ScoreTable& table) {
    for (int i = 1; i <= kEntries; ++i) {
        game::HighNames[i] = table[static_cast<std::size_t>(i - 1)].name;
        game::HighScores[i] = table[static_cast<std::size_t>(i - 1)].score;
    }
}

// The five best of two copies. The copy written to keeps its own order (a
// hand-edited table is shown as it stands); each entry of the other goes in
// below every entry of its score or better, so ties keep the written copy's
// entries first and the other's in their own order. An entry that both hold
// counts once: every save copies the other's entries into the written copy.
ScoreTable Merge(ScoreTable table, const ScoreTable& other) {
    const ScoreTable own = table;
    std::vector<bool> matched(own.size(), false);
    for (const ScoreEntry& e : other) {
        bool same = false;
        for (std::size_t k = 0; k < own.size() && !same; ++k) {
            same = !matched[k] && own[k] == e;
            matched[k] = matched[k] || same;
        }
        if (!same) {
            table.insert(std::find_if(table.begin(), table.end(),
                                      [&e](const ScoreEntry& t) { return t.score < e.score; }),
                         e);
        }
    }
    table.resize(kEntries);
    return table;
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

// Seconds on the runtime's clock since it was made, across midnight.
class Stopwatch {
  public:
    explicit Stopwatch(host::Runtime& runtime) : runtime_(runtime), last_(runtime.Timer()) {}
    double Elapsed() {
        const float now = runtime_.Timer();
        total_ += now >= last_ ? static_cast<double>(now - last_)
                               : static_cast<double>(now) + 86400.0 - static_cast<double>(last_);
        last_ = now;
        return total_;
    }

  private:
    host::Runtime& runtime_;
    float last_;
    double total_ = 0;
};

// Locks on the directories of both copies (a copy's file cannot carry the
// lock: each save renames a new file over it), taken in the same order by
// every copy of the game, while it reads the table and saves it again. The
// wait lets window events run, so the window repaints and answers.
// Set while a TableLock waits, and when the player asks to end the program
// meanwhile.
bool waiting = false;
bool endWhenSaved = false;

// While a save waits, the main window's caption says so, since the window
// answers meanwhile but a close or a new game seems to do nothing. The
// caption the window had comes back once the wait ends.
class WaitCaption {
  public:
    WaitCaption() : before_(host::GetForms().Caption(host::Form::Pulzan)) {
        host::GetForms().SetCaption(host::Form::Pulzan, kWaitCaption);
    }
    ~WaitCaption() { host::GetForms().SetCaption(host::Form::Pulzan, before_); }
    WaitCaption(const WaitCaption&) = delete;
    WaitCaption& operator=(const WaitCaption&) = delete;

  private:
    std::string before_;
};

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
            locks_.push_back(std::make_unique<host::FileLock>(dir.string()));
            first = dir;
        }
        host::Runtime& runtime = host::GetRuntime();
        Stopwatch watch(runtime);
        struct Waiting {
            Waiting() { waiting = true; }
            ~Waiting() { waiting = false; }
        } during;
        std::optional<WaitCaption> caption;
        for (const auto& lock : locks_) {
            while (!lock->TryLock() && lock->Open() && watch.Elapsed() < kLockSeconds) {
                if (!caption) {
                    caption.emplace();
                }
                runtime.DoEvents();
                runtime.WaitForEvents(kLockStep);
            }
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

    // The copy written to, with the other merged in (see WriteOrder).
    bool foundUnreadable = false;
    std::optional<ScoreTable> table;
    for (const std::string& path : WriteOrder(paths)) {
        host::FileLines file = host::ReadLines(path, kEntries, kMaxFileBytes);
        foundUnreadable = foundUnreadable || file.status == host::FileStatus::Unreadable;
        if (file.status == host::FileStatus::Ok) {
            const ScoreTable copy = ParseTable(file.lines);
            table = table ? Merge(*table, copy) : copy;
        }
    }
    if (table) {
        SetTable(*table);
        return;
    }

    SetTable(ParseTable({}));
    // A file that is there but cannot be read is not replaced by defaults:
    // it may come back readable, and only a save that has something new to
    // keep overwrites it.
    if (!foundUnreadable) {
        const std::string bytes = DefaultFileBytes();
        for (const std::string& path : WriteOrder(paths)) {
            if (WriteCopy(path, bytes)) {
                break;  // failing everywhere, the defaults live in memory
            }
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
    // A save that fails at one place is made at the other. A copy that
    // cannot be read is left alone: its entries are not in the table.
    bool saved = false;
    for (const std::string& path : WriteOrder(paths)) {
        if (Readable(path) && WriteCopy(path, text)) {
            saved = true;
            break;
        }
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
    if (endWhenSaved) {
        endWhenSaved = false;
        host::GetRuntime().End();  // the player chose to leave while the save waited
    }
    ui::ShowHighScores();
}

bool SaveWaiting() {
    return waiting;
}

void EndWhenSaved() {
    endWhenSaved = true;
}

}  // namespace store
