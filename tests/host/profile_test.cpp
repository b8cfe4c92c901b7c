// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/scripted_host.h"
#include "support/file_helpers.h"

namespace {

class ProfileTest : public ::testing::Test {
  protected:
    host::ScriptedHost h;
    std::string path = h.root + "/test.ini";
};

TEST_F(ProfileTest, ReadFindsKeysAsWindowsDoes) {
    // Key and section names fold case, and blanks around names and values are trimmed. Within the
    // first "pulzan32" section, the first "Key" wins over the later one. The second [PULZAN32]
    // section and the key before any section are never found.
    WriteFile(path,
              "; a comment\r\n"
              "Top=outside\r\n"
              "[Other]\r\n"
              "Key=other\r\n"
              "  [ pulzan32 ]  \r\n"
              "  key  =  spaced value  \r\n"
              "Quoted=\"True\"\r\n"
              "Single='x'\r\n"
              "Half=\"y\r\n"
              "Empty=\r\n"
              "NoEquals\r\n"
              "Key=second\r\n"
              "Accent=\xD1u\r\n"
              "[PULZAN32]\r\n"
              "Later=shadowed\r\n");
    // Size counts a terminating character, so size n gives at most n - 1 characters, and sizes 1
    // and 0 give "". A value is unquoted only when it opens and closes with the same quote ("Half"
    // keeps its quote). The byte D1 decodes to Ñ, which counts as one character.
    const struct {
        const char* section;
        const char* key;
        std::size_t size;
        const char* value;
    } cases[] = {
        {"Pulzan32", "Key", 100, "spaced value"},  // first key, names fold case
        {"pulzan32", "KEY", 2, "s"},               // size 2: one character
        {"Pulzan32", "Key", 1, ""},
        {"Pulzan32", "Key", 0, ""},
        {"Pulzan32", "Quoted", 100, "True"},
        {"Pulzan32", "Quoted", 2, "T"},
        {"Pulzan32", "Single", 100, "x"},
        {"Pulzan32", "Half", 100, "\"y"},
        {"Pulzan32", "Empty", 100, ""},
        {"Pulzan32", "NoEquals", 100, "def"},
        {"Pulzan32", "Accent", 2, "Ñ"},     // one character, decoded
        {"Pulzan32", "Later", 100, "def"},  // only the first section of a name counts
        {"Pulzan32", "Top", 100, "def"},
        {"Other", "Key", 100, "other"},
        {"Missing", "Key", 100, "def"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::ReadProfileString(c.section, c.key, "def", c.size, path), c.value)
            << c.section << " " << c.key << " " << c.size;
    }
    // A missing file gives the default, cut to the size like a value: size 4 gives "def".
    EXPECT_EQ(host::ReadProfileString("S", "K", "default", 4, h.root + "/none.ini"), "def");
    EXPECT_EQ(host::ReadProfileString("S", "K", "", 2, h.root + "/none.ini"), "");
}

TEST_F(ProfileTest, WriteChangesOnlyItsOwnLine) {
    const struct {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"new file", "", "S", "K", "v", "[S]\r\nK=v\r\n"},
        {"replace value, key keeps its spelling",
         "; note\r\n[s]\r\n KEY = old \r\nOther=1\r\n\r\n[T]\r\nK=t\r\n", "S", "key", "new",
         "; note\r\n[s]\r\nKEY=new\r\nOther=1\r\n\r\n[T]\r\nK=t\r\n"},
        {"new key after the last line of its section", "[S]\r\nA=1\r\n\r\n[T]\r\nB=2\r\n", "S", "K",
         "v", "[S]\r\nA=1\r\nK=v\r\n\r\n[T]\r\nB=2\r\n"},
        {"new section at the end", "[T]\r\nB=2\r\n", "S", "K", "v",
         "[T]\r\nB=2\r\n\r\n[S]\r\nK=v\r\n"},
        {"last line without an end", "[T]\nB=2", "S", "K", "v", "[T]\nB=2\n\n[S]\nK=v\n"},
        {"new key after a last line without an end", "[S]\nA=1", "S", "K", "v", "[S]\nA=1\nK=v\n"},
        {"replaced last line without an end", "[S]\r\nK=1", "S", "K", "2", "[S]\r\nK=2\r\n"},
        {"unix line ends stay", "x\n[S]\nK=1\n", "S", "K", "2", "x\n[S]\nK=2\n"},
        {"value in cp1252", "", "S", "K", "Ñ€", "[S]\r\nK=\xD1\x80\r\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(path);
        if (!c.before.empty()) {
            WriteFile(path, c.before);
        }
        // Each write must also read back as the value written.
        EXPECT_TRUE(host::WriteProfileString(c.section, c.key, c.value, path)) << c.name;
        EXPECT_EQ(ReadFile(path), c.after) << c.name;
        EXPECT_EQ(host::ReadProfileString(c.section, c.key, "", 100, path), c.value) << c.name;
    }
}

// Several keys written at once give the bytes of writing them one by one,
// whatever the file held before.
TEST_F(ProfileTest, SeveralKeysAtOnceAsOneByOne) {
    // The starting files include lone CR line ends, a section named twice, a section with no keys
    // and a last line without an end.
    const std::string befores[] = {
        "",
        "[T]\r\nB=2",
        "[S]\r\n",
        "[s]\nk2 = old\n\n[T]\nK1=x\n",
        "; note\r[S]\rK3=1\r[S]\rK1=2\r",
        "junk\r\n[S]\r\nK1=1\r\nK2=2\r\nK3=3\r\nK4=4",
    };
    // The lowercase "k3" must match an existing "K3". The empty value for K4 is still written.
    const host::ProfileEntry entries[] = {{"K1", "0"}, {"K2", "False"}, {"k3", "True"}, {"K4", ""}};
    for (const std::string& before : befores) {
        WriteFile(path, before);
        for (const host::ProfileEntry& e : entries) {
            ASSERT_TRUE(host::WriteProfileString("S", e.key, e.value, path));
        }
        const std::string oneByOne = ReadFile(path);
        WriteFile(path, before);
        // Writing all entries at once must give exactly the bytes of the four single writes above.
        ASSERT_TRUE(host::WriteProfileStrings("S", entries, path));
        EXPECT_EQ(ReadFile(path), oneByOne) << testing::PrintToString(before);
    }
}

// A file past the bound is read as far as its last line end within the
// bound, and never written.
TEST_F(ProfileTest, AFileLongerThanTheBoundIsReadInPartAndNotWritten) {
    const std::string head = "[S]\r\nA=1\r\n";
    // The filler makes head + filler + "\r\n" one byte shorter than kMaxProfileBytes. "B=2\r\n"
    // then runs past the bound, so the last line end within the bound is the one after the filler.
    const std::string filler(host::kMaxProfileBytes - head.size() - 3, ';');
    WriteFile(path, head + filler + "\r\nB=2\r\n");  // "B=2" ends past the bound
    {
        // Profile reads the file once on construction; Cut tells whether it stopped at the bound.
        const host::Profile file(path);
        EXPECT_TRUE(file.Cut());
        EXPECT_EQ(file.Read("S", "A", "none", 9), "1");
        EXPECT_EQ(file.Read("S", "B", "none", 9), "none");
    }
    // Writing a cut file would lose its unread tail, so the write fails and the bytes stay as they
    // were.
    EXPECT_FALSE(host::WriteProfileString("S", "A", "2", path));
    EXPECT_EQ(ReadFile(path), head + filler + "\r\nB=2\r\n");

    // Here the whole file fits within the bound, so it is not cut and can be written.
    WriteFile(path, head + filler + "\r\n");  // just within the bound
    EXPECT_FALSE(host::Profile(path).Cut());
    EXPECT_TRUE(host::WriteProfileString("S", "A", "2", path));
}

TEST_F(ProfileTest, WriteFailsWithoutHarm) {
    // A file in a directory that cannot be written gives false.
    EXPECT_FALSE(host::WriteProfileString("S", "K", "v", UnwritableDir(h.root, "d") + "/x.ini"));
    // A file that cannot be read is not overwritten (here: a directory).
    std::filesystem::create_directories(path);
    EXPECT_FALSE(host::WriteProfileString("S", "K", "v", path));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace
