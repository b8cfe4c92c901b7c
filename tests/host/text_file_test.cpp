// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/scripted_host.h"
#include "support/file_helpers.h"

namespace {

using Lines = std::vector<std::string>;

// The scripted host serves only for its fresh temporary directory.
class TextFileTest : public ::testing::Test {
  protected:
    host::ScriptedHost h;
    std::string Path(const char* name) const { return h.root + "/" + name; }
};

TEST_F(TextFileTest, LinesEndAtCrCrLfLfOrTheEnd) {
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then a lone CR: two markers
        {"a\r\n\nb", {"a", "", "b"}},
        {std::string("x\0y:1\r\n", 7), {std::string("x\0y:1", 5)}},
    };
    for (const auto& c : cases) {
        WriteFile(Path("f"), c.bytes);
        const host::FileLines got = host::ReadLines(Path("f"));
        EXPECT_EQ(got.status, host::FileStatus::Ok);
        EXPECT_EQ(got.lines, c.lines) << testing::PrintToString(c.bytes);

        // SplitLines agrees on the lines and keeps every byte.
        std::string joined;
        Lines texts;
        for (const host::LineWithEnd& l : host::SplitLines(c.bytes)) {
            joined += std::string(l.text) + std::string(l.end);
            texts.emplace_back(l.text);
        }
        EXPECT_EQ(joined, c.bytes);
        EXPECT_EQ(texts, c.lines);
    }
}

TEST_F(TextFileTest, ReadsOnlyTheLinesAskedFor) {
    WriteFile(Path("f"), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
    EXPECT_EQ(host::ReadLines(Path("f"), 5).lines, (Lines{"1", "2", "3", "4", "5"}));
    // A CR LF split across the read buffer is still one line end.
    std::string big(4095, 'x');
    WriteFile(Path("g"), big + "\r\ny\r\n");
    EXPECT_EQ(host::ReadLines(Path("g")).lines, (Lines{big, "y"}));
}

// Reading stops at the byte bound; a line the bound cuts is no line, and the
// result tells that the file goes on.
TEST_F(TextFileTest, ReadsNoMoreThanTheByteBound) {
    const struct {
        std::string bytes;
        std::size_t bound;
        Lines lines;
        std::string prefix;
        bool cut;
    } cases[] = {
        {"ab\r\ncd\r\n", 8, {"ab", "cd"}, "ab\r\ncd\r\n", false},  // ends at the bound
        {"ab\r\ncd", 6, {"ab", "cd"}, "ab\r\ncd", false},          // last line without an end
        {"ab\r\ncd\r\n", 7, {"ab", "cd"}, "ab\r\ncd\r", true},     // its CR ends "cd"
        {"ab\r\ncdef", 5, {"ab"}, "ab\r\nc", true},
        {"abcdef", 3, {}, "abc", true},
        {std::string(10000, 'x') + "\r\n", 9000, {}, std::string(9000, 'x'), true},
        {"a\rb\rc\r" + std::string(9000, 'y'), 6, {"a", "b", "c"}, "a\rb\rc\r", true},
    };
    for (const auto& c : cases) {
        WriteFile(Path("f"), c.bytes);
        const host::FileLines lines = host::ReadLines(Path("f"), 99, c.bound);
        EXPECT_EQ(lines.lines, c.lines) << c.bound;
        EXPECT_EQ(lines.cut, c.cut) << c.bound;
        const host::FileBytes bytes = host::ReadFileBytes(Path("f"), c.bound);
        EXPECT_EQ(bytes.bytes, c.prefix) << c.bound;
        EXPECT_EQ(bytes.cut, c.cut) << c.bound;
        // Whole or nothing.
        const host::FileBytes whole = host::ReadWholeFile(Path("f"), c.bound);
        EXPECT_EQ(whole.bytes, c.cut ? "" : c.bytes) << c.bound;
        EXPECT_EQ(whole.cut, c.cut) << c.bound;
    }
}

TEST_F(TextFileTest, MissingAndUnreadableAreTold) {
    EXPECT_EQ(host::ReadLines(Path("none")).status, host::FileStatus::Missing);
    WriteFile(Path("file"), "x");
    EXPECT_EQ(host::ReadLines(Path("file") + "/below").status, host::FileStatus::Missing);
    std::filesystem::create_directories(Path("dir"));
    EXPECT_EQ(host::ReadLines(Path("dir")).status, host::FileStatus::Unreadable);
    EXPECT_EQ(host::ReadFileBytes(Path("dir")).status, host::FileStatus::Unreadable);
    EXPECT_EQ(host::ReadWholeFile(Path("dir"), 99).status, host::FileStatus::Unreadable);
    EXPECT_EQ(host::ReadFileBytes(Path("file")).bytes, "x");
}

TEST_F(TextFileTest, ReplaceWritesTheWholeFileAndLeavesNoTemporary) {
    const std::string path = Path("scores.lst");
    ASSERT_TRUE(host::ReplaceFile(path, "a long first version\r\n"));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(host::ReplaceFile(path, "short\r\n"));
    EXPECT_EQ(ReadFile(path), "short\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(h.root)) {
        entries += e.path().filename() != "app" && e.path().filename() != "config";
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(TextFileTest, ReplaceFailsWhereNothingCanBeWritten) {
    const std::string dir = UnwritableDir(h.root, "d");
    EXPECT_FALSE(host::ReplaceFile(dir + "/f", "x"));
    std::filesystem::create_directories(Path("adir"));
    EXPECT_FALSE(host::ReplaceFile(Path("adir"), "x"));  // a directory is not replaced
    EXPECT_TRUE(std::filesystem::is_directory(Path("adir")));
}

// A save through a symbolic link (a dotfile manager's setup) replaces the
// file it leads to, in that file's directory; the link stays a link. Chains
// of links and relative links are followed; a dangling link gets its file.
TEST_F(TextFileTest, ReplaceWritesThroughSymbolicLinks) {
    namespace fs = std::filesystem;
    fs::create_directories(Path("dots/sub"));
    WriteFile(Path("dots/sub/real.ini"), "old\r\n");
    fs::create_symlink("sub/real.ini", Path("dots/middle"));  // relative to dots/
    fs::create_symlink(Path("dots/middle"), Path("link.ini"));
    ASSERT_TRUE(host::ReplaceFile(Path("link.ini"), "new\r\n"));
    EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
    EXPECT_TRUE(fs::is_symlink(Path("dots/middle")));
    EXPECT_EQ(ReadFile(Path("dots/sub/real.ini")), "new\r\n");
    EXPECT_EQ(ReadFile(Path("link.ini")), "new\r\n");
    // The temporary file lay beside the target; none is left anywhere.
    for (const auto& e : fs::recursive_directory_iterator(h.root)) {
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }

    fs::create_symlink("absent.lst", Path("dots/dangling"));
    ASSERT_TRUE(host::ReplaceFile(Path("dots/dangling"), "x"));
    EXPECT_TRUE(fs::is_symlink(Path("dots/dangling")));
    EXPECT_EQ(ReadFile(Path("dots/absent.lst")), "x");

    // A loop of links names no file: nothing is written.
    fs::create_symlink("loop-b", Path("loop-a"));
    fs::create_symlink("loop-a", Path("loop-b"));
    EXPECT_FALSE(host::ReplaceFile(Path("loop-a"), "x"));
    EXPECT_TRUE(fs::is_symlink(Path("loop-a")));
}

}  // namespace
