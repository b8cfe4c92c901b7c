// Saves that must not spoil the files: a typed name with a line end in it,
// and temporary files left behind by a run that was killed mid-save.
#include <gtest/gtest.h>

#include <string>

#include "file_helpers.h"
#include "game/game_state.h"
#include "store/high_scores.h"
#include "support/scripted_test.h"

namespace {

using namespace Pulzan;

class SaveSafetyTest : public ScriptedTest {
  protected:
    std::string AppFile() const { return h.appPath + "/scores.lst"; }
};

// A pasted name with line ends would split its record; it is kept as one
// line, and the other four entries stay in their places.
TEST_F(SaveSafetyTest, LineEndsInATypedNameBecomeBlanks) {
    WriteBytes(AppFile(), "Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nEva:100\r\n");
    Game.Score = 450;
    h.onInputBox = [](const std::string&, const std::string&) { return "Xu\r\nan:9\rZ\n"; };
    CheckHighScore();
    EXPECT_EQ(ReadBytes(AppFile()),
              "Ana:500\r\nXu  an:9 Z :450\r\nBea:400\r\nCris:300\r\nDani:200\r\n");
    EXPECT_EQ(HighNames[2], "Xu  an:9 Z ");
    LoadHighScores();
    EXPECT_EQ(HighNames[2], "Xu  an:9 Z ");
    EXPECT_EQ(HighScores[2], 450);
    EXPECT_EQ(HighNames[5], "Dani");
}

}  // namespace
