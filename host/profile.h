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

namespace host {

// The value of key in section of the file at path, or def when the file,
// the section or the key is missing or the file cannot be read. A value in
// matching quotes loses them. Like a read into a buffer of size characters,
// at most size - 1 characters come back (none when size is 0 or 1).
std::string ReadProfileString(std::string_view section, std::string_view key, std::string_view def,
                              std::size_t size, const std::string& path);

// Sets key in section to value, creating the file, the section and the key as
// needed; every other line of the file stays exactly as it was. The file is
// replaced as a whole (see ReplaceFile). False when it could not be written,
// or when an existing file could not be read (it is then left alone).
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path);

// Sets several keys of one section in a single replacement of the file, so
// that it holds either all the new values or none of them: the same bytes
// as writing the keys one by one, in order.
struct ProfileEntry {
    std::string_view key;
    std::string_view value;
};
bool WriteProfileStrings(std::string_view section, std::span<const ProfileEntry> entries,
                         const std::string& path);

}  // namespace host
