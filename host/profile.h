// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Initialization files of the Windows private-profile kind: sections headed
// by "[name]" lines, each followed by key=value lines. The file is
// Windows-1252 text; section and key names compare without regard to case,
// and blanks around keys and values do not count.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/text_file.h"

namespace host {

// Only the first kMaxProfileBytes bytes of a file are read. The files of this
// game hold one section of four short keys, under a hundred bytes; 64 KiB
// leaves room for any comments a person adds by hand, while a file of any
// size costs at most that much reading and a line index of at most 2 MiB
// (one entry of 32 bytes per line, for a file of nothing but line ends). Only the lines
// that end within the bound count, and a file that goes on past the bound is
// never written: the program did not write it, and rewriting it would mean
// reading all of it or losing what lies behind the bound. A write never
// makes a file longer than the bound either (see WriteProfileStrings), so
// the program always reads back what it wrote.
inline constexpr std::size_t kMaxProfileBytes = 64 * 1024;

// A file read and split into lines once, for any number of reads of keys.
class Profile {
  public:
    explicit Profile(const std::string& path);
    Profile(const Profile&) = delete;  // the lines point into bytes_
    Profile& operator=(const Profile&) = delete;

    // The value of key in section, or def; see ReadProfileString.
    std::string Read(std::string_view section, std::string_view key, std::string_view def,
                     std::size_t size) const;
    FileStatus Status() const { return status_; }
    // The file goes on past kMaxProfileBytes.
    bool Cut() const { return cut_; }

  private:
    FileStatus status_;
    bool cut_;
    std::string bytes_;
    std::vector<LineWithEnd> lines_;
};

// The value of key in section of the file at path, or def when the file,
// the section or the key is missing or the file cannot be read. A value in
// matching quotes loses them. Like a read into a buffer of size characters,
// at most size - 1 characters come back (none when size is 0 or 1).
std::string ReadProfileString(std::string_view section, std::string_view key, std::string_view def,
                              std::size_t size, const std::string& path);

// Sets key in section to value, creating the file, the section and the key as
// needed; every other line of the file stays exactly as it was. The file is
// replaced as a whole (see ReplaceFile). False when it could not be written,
// or when an existing file could not be read or is longer than
// kMaxProfileBytes (it is then left alone).
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path);

// Sets several keys of one section in a single replacement of the file, so
// that it holds either all the new values or none of them: the same bytes
// as writing the keys one by one, in order.
//
// When the new file would pass kMaxProfileBytes, the lines that hold neither
// a section header nor a key (comments and blank lines, which no read ever
// looks at) are dropped from the end of the file backwards until it fits:
// the keys of every section are worth more than a comment, and a file past
// the bound would hide the keys at its end and refuse every later write.
// When dropping those is not enough, nothing is written and the result is
// false.
struct ProfileEntry {
    std::string_view key;
    std::string_view value;
};
bool WriteProfileStrings(std::string_view section, std::span<const ProfileEntry> entries,
                         const std::string& path);

}  // namespace host
