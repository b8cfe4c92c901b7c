// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the fault tests share: a scratch directory laid out as the game's
// directories, the two versions of the table and the options that the save
// loop alternates between, and ways to make a
// directory full or read-only that hold against root (a private mount
// namespace with a small tmpfs or a read-only bind mount; or a child that
// drops to the user nobody).
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/options.h"
#include "host/scripted_host.h"
#include "store/high_scores.h"
#include "support/end_game.h"
#include "support/file_helpers.h"
#include "support/score_table.h"

namespace faults {

// One version of what the game saves.
struct Version {
    const char* names[5];
    double scores[5];
    double level;
    bool fill, sounds, splash;
};

// Two versions that differ in every entry and every option, and in length,
// so that a torn or mixed file cannot pass for either.
inline constexpr Version kVersions[2] = {
    {{"Ana", "Bea", "Cris", "Dani", "Eva"}, {500, 400, 300, 200, 100}, 3, true, false, true},
    {{"Xuan Manuel", "Ñalda", "Telva Flórez", "Pin", "Sabel"},
     {987654, 45678, 2345, 678, 9},
     8,
     false,
     true,
     false},
};

inline void Apply(const Version& v) {
    for (int i = 0; i < 5; ++i) {
        game::HighNames[i + 1] = v.names[i];
        game::HighScores[i + 1] = v.scores[i];
    }
    game::StartingLevel = v.level;
    game::FillLines = v.fill;
    game::PlaySounds = v.sounds;
    game::HideSplash = v.splash;
}

using ::CurrentTable;
using ::Entry;
using ::Table;

inline Table TableOf(const Version& v) {
    Table t;
    for (int i = 0; i < 5; ++i) {
        t.push_back({v.names[i], v.scores[i]});
    }
    return t;
}

// Names in dir that start with "." and hold ".tmp": the temporary files of
// an unfinished save.
inline std::vector<std::string> Temporaries(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 1 && name[0] == '.' && name.find(".tmp") != std::string::npos) {
            out.push_back(name);
        }
    }
    return out;
}

// A fresh directory under the system's temporary directory with app/,
// config/ and data/ inside, removed with everything in it at the end.
class Scratch {
  public:
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pulzan-fault-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        root = pattern;
        for (const std::string& dir : {app(), config(), data()}) {
            std::filesystem::create_directories(dir);
        }
    }
    ~Scratch() {
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) {
            ::umount2(it->c_str(), MNT_DETACH);
        }
        std::error_code ec;
        std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string root;
    std::string app() const { return root + "/app"; }
    std::string config() const { return root + "/config"; }
    std::string data() const { return root + "/data"; }
    std::string scores() const { return app() + "/scores.lst"; }
    std::string userScores() const { return data() + "/scores.lst"; }
    std::string ini() const { return config() + "/Pulzan32.ini"; }

    // Points a scripted host's program, settings and user-data directories here.
    void Aim(host::ScriptedHost& h) const {
        h.appPath = app();
        h.configDir = config();
        h.userDataDir = data();
    }

    // A tmpfs of the given size at path (made if needed). False when this
    // process may not mount.
    bool MountTmpfs(const std::string& path, std::size_t bytes) {
        std::filesystem::create_directories(path);
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("pulzan-fault", path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return false;
        }
        mounts_.push_back(path);
        return true;
    }
    // Makes path (a file or a directory) read-only through a bind mount onto
    // itself, which stops root as well.
    bool MountReadOnly(const std::string& path) {
        if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return false;
        }
        mounts_.push_back(path);
        return ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
               0;
    }

  private:
    std::vector<std::string> mounts_;
};

// Moves this process into a mount namespace of its own whose mounts reach
// no other process, and which goes away with it. False when it may not.
inline bool PrivateMounts() {
    static const bool ok = ::unshare(CLONE_NEWNS) == 0 &&
                           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ok;
}

}  // namespace faults
