// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/options.h"
#include "sound/sound.h"
#include "support/scripted_test.h"

namespace {

using namespace game;

// Adds nothing to ScriptedTest, so every test here starts from that fixture's state and must
// switch PlaySounds on itself when it expects output.
class Sound : public ScriptedTest {};

TEST_F(Sound, PathsJoinTheProgramDirectoryAndQuoteTheTuneOnlyWithABlank) {
    struct Case {
        std::string dir, wave, tune;
    };
    // The directory and the file name are joined with one slash and nothing is collapsed, so "/"
    // gives "//Sound4.wav". Only the tune path is quoted, and only when it holds a blank. The wave
    // path is never quoted. An empty directory gives empty paths rather than a path in the root.
    const Case cases[] = {
        {"/opt/pulzan", "/opt/pulzan/Sound4.wav", "/opt/pulzan/Pulzan32.mid"},
        {"/home/ana/My Games", "/home/ana/My Games/Sound4.wav",
         "\"/home/ana/My Games/Pulzan32.mid\""},
        {"/", "//Sound4.wav", "//Pulzan32.mid"},
        {"", "", ""},  // no program directory: never a path in the root
    };
    // Without this, every call below would send nothing (see SoundsOffSendNothing).
    PlaySounds = true;
    for (const Case& c : cases) {
        // Clearing per case makes the expected list hold exactly this case's four calls, in order.
        h.ClearLog();
        h.appPath = c.dir;
        sound::PlaySound("Sound4.wav");
        sound::StartMusic();
        sound::StopMusic();
        // The tune is opened, played and closed under the same path string, quotes included.
        EXPECT_EQ(h.Calls(""), (std::vector<std::string>{
                                   "Wave " + c.wave,  // asynchronous: no other flags
                                   "Mci open " + c.tune,
                                   "Mci play " + c.tune,
                                   "Mci close " + c.tune,
                               }));
    }
}

// PlaySounds is never set, so this relies on sounds being off at the start of each test.
TEST_F(Sound, SoundsOffSendNothing) {
    h.now = 5000;
    MusicStart = 4900;
    sound::PlaySound("Sound1.wav");
    sound::StartMusic();
    // 1100 s after MusicStart, a restart would be due with sounds on. With them off, nothing is
    // sent and MusicStart keeps its value.
    h.now = 6000;
    sound::RestartMusic();
    sound::StopMusic();
    EXPECT_TRUE(h.log.empty());
    EXPECT_EQ(MusicStart, 4900.0f);
}

TEST_F(Sound, StartMusicRecordsTheClock) {
    PlaySounds = true;
    h.now = 1234.5;
    sound::StartMusic();
    EXPECT_EQ(MusicStart, 1234.5f);
}

TEST_F(Sound, RestartAfter150SecondsWithSoundsOnAndAfterMidnightRegardless) {
    struct Case {
        bool sounds;
        double since;  // clock minus MusicStart
        bool plays;
    };
    // The tune restarts when at least 150 s have passed with sounds on (149.5 no, 150.0 yes). It
    // also restarts whenever the clock reads less than MusicStart, as after midnight, whether or
    // not sounds are on (-10 and -0.5). Exactly 0 does not restart.
    const Case cases[] = {
        {true, 149.5, false}, {true, 150.0, true}, {true, 400.0, true}, {false, 400.0, false},
        {false, -10.0, true}, {true, -0.5, true},  {true, 0.0, false},
    };
    for (const Case& c : cases) {
        h.ClearLog();
        PlaySounds = c.sounds;
        MusicStart = 40000.0f;
        h.now = 40000.0 + c.since;
        sound::RestartMusic();
        SCOPED_TRACE(std::to_string(c.sounds) + " " + std::to_string(c.since));
        EXPECT_EQ(h.MusicCommands(), c.plays ? std::vector<std::string>{"play " + Tune()}
                                             : std::vector<std::string>{});
        // A restart records the current clock as the new MusicStart; otherwise the old value
        // stays.
        EXPECT_EQ(MusicStart, c.plays ? h.Timer() : 40000.0f);
    }
}

}  // namespace
