// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The splash's start-up sequence on the scripted host.
#include <filesystem>

#include "game/options.h"
#include "support/file_helpers.h"
#include "support/scripted_test.h"
#include "ui/frm_splash.h"

namespace {

using host::Form;

// Fixture that drives the splash's Form_Activate and cmdOk_Click against the scripted host h, and
// reads the resulting calls back from h.log.
class SplashTest : public ScriptedTest {
  protected:
    // The settings must be written before Form_Activate, which reads them first.
    void WriteSettings(const std::string& body) { WriteFile(Ini(), body); }
    // The calls of the sequence that tell its order.
    std::vector<std::string> Steps() {
        // Keeps the log entries whose text starts with one of the prefixes, in log order: "Load
        // Pics" stays, and any entry matching no prefix is dropped.
        std::vector<std::string> out;
        for (const auto& e : h.log) {
            for (const char* p : {"Caption", "Load", "Wave", "Hide", "Show", "Enabled"}) {
                if (e.text.rfind(p, 0) == 0) {
                    out.push_back(e.text);
                }
            }
        }
        return out;
    }
};

TEST_F(SplashTest, FirstStartWaitsForTheButtonWithoutASound) {
    ui::frmSplash::Form_Activate();
    EXPECT_EQ(Steps(), (std::vector<std::string>{
                           "Caption Splash|Pulzan32 - Cargando Opciones",
                           "Caption Splash|Pulzan32 - Cargando Formularios",
                           "Load Pics",
                           "Load HighScore",
                           "Load About",
                           "Load Instruct",
                           "Load Pulzan",
                           "Caption Splash|Pulzan32 - Carga finada",
                           "Enabled cmdOk 1",
                       }));
    // Clearing the log leaves the next Steps() with only the calls made by the click.
    h.ClearLog();
    ui::frmSplash::cmdOk_Click();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Hide Splash", "Show Pulzan"}));
}

TEST_F(SplashTest, WithSoundsAndHiddenSplashItPlaysAndHandsOverAtOnce) {
    WriteSettings(
        "[Pulzan32]\r\nStarting Level=3\r\nFill Lines=False\r\nPlay Sounds=True\r\n"
        "Hide Splash=True\r\n");
    ui::frmSplash::Form_Activate();
    const auto steps = Steps();
    // Guards the end() - 4 below, which would point before the start of a shorter vector.
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(steps.end() - 4, steps.end()),
              (std::vector<std::string>{"Wave " + h.appPath + "/Sound4.wav",
                                        "Caption Splash|Pulzan32 - Carga finada", "Hide Splash",
                                        "Show Pulzan"}));
    EXPECT_EQ(game::StartingLevel, 3);
    // The button is never enabled, since a hidden splash hands over without waiting for it.
    EXPECT_TRUE(h.Calls("Enabled").empty());
}

// The sequence lets pending events run first, between the sound and the
// last caption, and loads every form only once it has read the settings.
TEST_F(SplashTest, EventsRunAtTheStartAndBeforeTheLastCaption) {
    std::vector<std::string> seen;
    // The callback is due at once but runs only when the sequence lets pending events run; the
    // caption it records shows where that happened, and "" means before the first caption was set.
    h.At(h.now, [&] { seen.push_back(h.captions[Form::Splash]); });
    h.onLoad = [&](Form f) {
        if (f == Form::Pulzan) {
            // Queued while Pulzan loads, so its recorded caption is the one still showing after
            // the form loads.
            h.At(h.now, [&] { seen.push_back(h.captions[Form::Splash]); });
        }
    };
    ui::frmSplash::Form_Activate();
    EXPECT_EQ(seen, (std::vector<std::string>{"", "Pulzan32 - Cargando Formularios"}));
}

}  // namespace
