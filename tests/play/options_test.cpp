// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The options dialog: filled from the options, OK stores and saves them,
// Encaboxar leaves them, and the level box takes 0..9 only.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/game_state.h"
#include "game/options.h"
#include "play_support.h"
#include "ui/frm_options.h"
#include "ui/frm_pulzan.h"

namespace {

using namespace play_test;

// Tests the options dialog through the scripted host. A menu click on the main form shows the
// dialog modally, and h.onModal acts as the player while it is shown: it sets control texts and
// values, then presses OK or Command1 (Encaboxar). The tests then check the game's option globals,
// the ini file that OK writes, and the Text, Value, Show, Hide and MsgBox entries that DialogCalls
// picks from the host log. Each looped case clears the log first, so entries from earlier cases
// never reach its expectations.
class OptionsDialogTest : public PlayTest {
  protected:
    // Keeps the entries in log order; rfind(p, 0) == 0 is a starts-with test, and no text can
    // start with two of these prefixes, so no entry is added twice.
    std::vector<std::string> DialogCalls() const {
        std::vector<std::string> out;
        for (const auto& e : h.log) {
            for (const char* p : {"Text ", "Value ", "Show ", "Hide ", "MsgBox "}) {
                if (e.text.rfind(p, 0) == 0) {
                    out.push_back(e.text);
                }
            }
        }
        return out;
    }
};

TEST_F(OptionsDialogTest, OpeningFillsTheControlsAndPausesARunningGame) {
    struct Case {
        int running;
        double level;
        bool fill, sounds, splash;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {-1,
         7,
         true,
         false,
         true,
         {"Text txtStartingLevel|7", "Value chkFillLines 1", "Value chkPlaySounds 0",
          "Value chkSkipIntro 1", "Show Options modal"}},
        {0,
         0,
         false,
         true,
         false,
         {"Text txtStartingLevel|0", "Value chkFillLines 0", "Value chkPlaySounds 1",
          "Value chkSkipIntro 0", "Show Options modal"}},
    };
    for (const Case& c : cases) {
        // running is -1 or 0, and any nonzero value counts as a game in progress, both here and in
        // the pause checks below.
        SCOPED_TRACE(c.running ? "in a game" : "between games");
        game::ResetModule();
        h.ClearLog();
        game::Game.GameRunning = static_cast<std::int16_t>(c.running);
        game::StartingLevel = c.level;
        game::FillLines = c.fill;
        game::PlaySounds = c.sounds;
        game::HideSplash = c.splash;
        bool pausedWhileShown = false;
        // The handler runs while the modal call is open, so Paused is read as the player would see
        // it; Command1_Click then closes the dialog, which logs "Hide Options".
        h.onModal = [&](host::Form) {
            pausedWhileShown = game::Paused;
            ui::frmOptions::Command1_Click();
        };

        ui::frmPulzan::Click(host::MenuItem::Options);

        std::vector<std::string> want = c.want;
        // Both cases close the dialog with Command1, so the same hide entry ends each expected
        // list.
        want.push_back("Hide Options");
        EXPECT_EQ(DialogCalls(), want);
        EXPECT_EQ(pausedWhileShown, c.running != 0);
        // The options menu only pauses a running game; closing the dialog never resumes it.
        EXPECT_EQ(game::Paused, c.running != 0) << "the game stays paused after the dialog";
    }
}

TEST_F(OptionsDialogTest, OkStoresTheControlsAndWritesAllFourKeys) {
    struct Case {
        const char* text;
        int fill, sounds, skip;  // a greyed box (2) counts as not ticked
        double level;
        const char* file;
    };
    const Case cases[] = {
        {"5", host::kChecked, host::kGrayed, host::kChecked, 5,
         "[Pulzan32]\r\nStarting Level=5\r\nFill Lines=True\r\nPlay Sounds=False\r\n"
         "Hide Splash=True\r\n"},
        {"9", host::kGrayed, host::kGrayed, host::kGrayed, 9,
         "[Pulzan32]\r\nStarting Level=9\r\nFill Lines=False\r\nPlay Sounds=False\r\n"
         "Hide Splash=False\r\n"},
        // Enter in the level box presses OK with the text as it is.
        {"x", host::kUnchecked, host::kChecked, host::kUnchecked, 0,
         "[Pulzan32]\r\nStarting Level=0\r\nFill Lines=False\r\nPlay Sounds=True\r\n"
         "Hide Splash=False\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Removing the ini first means the compared file is exactly what OK wrote.
        std::filesystem::remove(Ini());
        h.ClearLog();
        h.onModal = [&](host::Form) {
            // The third case leaves "x" in the box: OK stores level 0 and writes "Starting
            // Level=0".
            h.texts["txtStartingLevel"] = c.text;
            h.values["chkFillLines"] = c.fill;
            h.values["chkPlaySounds"] = c.sounds;
            h.values["chkSkipIntro"] = c.skip;
            ui::frmOptions::cmdOk_Click();
        };

        ui::frmPulzan::mnuOptions_Click();

        EXPECT_EQ(game::StartingLevel, c.level);
        EXPECT_EQ(game::FillLines, c.fill == host::kChecked);
        EXPECT_EQ(game::PlaySounds, c.sounds == host::kChecked);
        EXPECT_EQ(game::HideSplash, c.skip == host::kChecked);
        EXPECT_EQ(ReadFile(Ini()), c.file);
        // Exactly one Hide shows that OK closes the dialog once.
        EXPECT_EQ(h.Calls("Hide"), std::vector<std::string>{"Hide Options"});
    }
}

TEST_F(OptionsDialogTest, EncaboxarKeepsTheOptionsAndTheNextOpeningShowsThem) {
    // These values differ from what the handler types, so the later opening shows whether
    // Encaboxar kept or stored them.
    game::StartingLevel = 4;
    game::PlaySounds = true;
    h.onModal = [&](host::Form) {
        h.texts["txtStartingLevel"] = "8";
        h.values["chkFillLines"] = host::kChecked;
        h.values["chkPlaySounds"] = host::kUnchecked;
        ui::frmOptions::Command1_Click();
    };
    ui::frmPulzan::mnuOptions_Click();

    EXPECT_EQ(game::StartingLevel, 4);
    EXPECT_FALSE(game::FillLines);
    EXPECT_TRUE(game::PlaySounds);
    // Encaboxar writes no settings file.
    EXPECT_FALSE(std::filesystem::exists(Ini()));

    h.ClearLog();
    // With no handler the modal call just returns, so the controls still hold what the opening
    // wrote: "4", unticked, ticked.
    h.onModal = nullptr;
    ui::frmPulzan::mnuOptions_Click();
    EXPECT_EQ(h.texts["txtStartingLevel"], "4");
    EXPECT_EQ(h.values["chkFillLines"], host::kUnchecked);
    EXPECT_EQ(h.values["chkPlaySounds"], host::kChecked);
}

TEST_F(OptionsDialogTest, LevelBoxTakesAWholeNumberFrom0To9) {
    struct Case {
        const char* text;
        bool refused;
    };
    // Only one digit is accepted; an empty box, a sign, a point, -1, 10 and 9.5 are all refused.
    const Case cases[] = {{"0", false}, {"5", false}, {"9", false}, {"", true},   {"a", true},
                          {"-", true},  {".", true},  {"-1", true}, {"10", true}, {"9.5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        h.ClearLog();
        // The refused case resets the box to this stored 3, so a value other than 0..9 makes the
        // restore visible in the log.
        game::StartingLevel = 3;
        h.texts["txtStartingLevel"] = c.text;

        ui::frmOptions::txtStartingLevel_LostFocus();

        if (c.refused) {
            EXPECT_EQ(DialogCalls(),
                      (std::vector<std::string>{
                          "MsgBox Tien qu\u00B4introducir un númberu entre 0 y 9|Pulzan32",
                          "Text txtStartingLevel|3"}));
        } else {
            EXPECT_TRUE(DialogCalls().empty());
            // An accepted text stays as typed, and StartingLevel still changes only on OK.
            EXPECT_EQ(h.texts["txtStartingLevel"], c.text);
        }
        EXPECT_EQ(game::StartingLevel, 3);
    }
}

}  // namespace
