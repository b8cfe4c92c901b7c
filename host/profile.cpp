// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/profile.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "host/cp1252.h"
#include "host/text_file.h"

namespace host {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Lower case of a Windows-1252 letter, as names compare on Windows.
unsigned char Fold(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<unsigned char>(c + 0x20);
    }
    switch (c) {
        case 0x8A:
            return 0x9A;  // Š
        case 0x8C:
            return 0x9C;  // Œ
        case 0x8E:
            return 0x9E;  // Ž
        case 0x9F:
            return 0xFF;  // Ÿ
        default:
            return c;
    }
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Fold(static_cast<unsigned char>(x)) == Fold(static_cast<unsigned char>(y));
           });
}

// One line of the file as the profile sees it.
struct Parsed {
    enum Kind { Other, Header, Key } kind = Other;
    std::string_view name;   // section name or key
    std::string_view value;  // for a key, blanks trimmed
};

Parsed Parse(std::string_view line) {
    const std::string_view t = Trim(line);
    if (!t.empty() && t.front() == '[') {
        const std::size_t close = t.find(']');
        const std::string_view inner =
            t.substr(1, close == std::string_view::npos ? t.npos : close - 1);
        return {Parsed::Header, Trim(inner), {}};
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
        return {};
    }
    return {Parsed::Key, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

// Index of the header line of section, if any.
std::optional<std::size_t> FindSection(const std::vector<LineWithEnd>& lines,
                                       std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Parsed p = Parse(lines[i].text);
        if (p.kind == Parsed::Header && SameName(p.name, section)) {
            return i;
        }
    }
    return std::nullopt;
}

// One past the last line of the section whose header is at index header.
std::size_t SectionEnd(const std::vector<LineWithEnd>& lines, std::size_t header) {
    std::size_t i = header + 1;
    while (i < lines.size() && Parse(lines[i].text).kind != Parsed::Header) {
        ++i;
    }
    return i;
}

std::optional<std::size_t> FindKey(const std::vector<LineWithEnd>& lines, std::size_t header,
                                   std::string_view key) {
    const std::size_t end = SectionEnd(lines, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const Parsed p = Parse(lines[i].text);
        if (p.kind == Parsed::Key && SameName(p.name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

}  // namespace

std::string ReadProfileString(std::string_view section, std::string_view key, std::string_view def,
                              std::size_t size, const std::string& path) {
    const std::string sectionBytes = EncodeCp1252(section);
    const std::string keyBytes = EncodeCp1252(key);
    std::string value = EncodeCp1252(def);

    const FileBytes file = ReadFileBytes(path);
    if (file.status == FileStatus::Ok) {
        const std::vector<LineWithEnd> lines = SplitLines(file.bytes);
        if (const auto header = FindSection(lines, sectionBytes)) {
            if (const auto at = FindKey(lines, *header, keyBytes)) {
                value = std::string(Unquote(Parse(lines[*at].text).value));
            }
        }
    }
    value.resize(std::min(value.size(), size == 0 ? 0 : size - 1));
    return DecodeCp1252(value);
}

namespace {

// The bytes of an initialization file after setting key in section to value.
std::string WithKey(const std::string& bytes, std::string_view section, std::string_view key,
                    std::string_view value) {
    const std::string sectionBytes = EncodeCp1252(section);
    const std::string keyBytes = EncodeCp1252(key);
    const std::string valueBytes = EncodeCp1252(value);
    const std::vector<LineWithEnd> lines = SplitLines(bytes);

    // New lines take the line end the file already uses, CR LF in a new file.
    std::string_view newline = "\r\n";
    for (const LineWithEnd& l : lines) {
        if (!l.end.empty()) {
            newline = l.end;
            break;
        }
    }

    std::string out;
    out.reserve(bytes.size() + keyBytes.size() + valueBytes.size() + 16);
    auto appendLine = [&](std::string_view text, std::string_view end) {
        out.append(text);
        out.append(end);
    };
    const std::string keyLine = keyBytes + "=" + valueBytes;

    const auto header = FindSection(lines, sectionBytes);
    if (!header) {
        for (const LineWithEnd& l : lines) {
            appendLine(l.text, l.end);
        }
        if (!lines.empty()) {
            if (lines.back().end.empty()) {
                out.append(newline);
            }
            if (!Trim(lines.back().text).empty()) {
                out.append(newline);  // a blank line between two sections
            }
        }
        appendLine("[" + sectionBytes + "]", newline);
        appendLine(keyLine, newline);
    } else if (const auto at = FindKey(lines, *header, keyBytes)) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i == *at) {
                // The key keeps its own spelling; only the value changes.
                appendLine(std::string(Parse(lines[i].text).name) + "=" + valueBytes,
                           lines[i].end.empty() ? newline : lines[i].end);
            } else {
                appendLine(lines[i].text, lines[i].end);
            }
        }
    } else {
        // The new key goes after the last line of the section that is not
        // blank, so blank lines before the next section stay where they are.
        std::size_t last = *header;
        const std::size_t end = SectionEnd(lines, *header);
        for (std::size_t i = *header + 1; i < end; ++i) {
            if (!Trim(lines[i].text).empty()) {
                last = i;
            }
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i == last) {
                // A last line without an end marker gets one before the key.
                appendLine(lines[i].text, lines[i].end.empty() ? newline : lines[i].end);
                appendLine(keyLine, newline);
            } else {
                appendLine(lines[i].text, lines[i].end);
            }
        }
    }
    return out;
}

}  // namespace

bool WriteProfileStrings(std::string_view section, std::span<const ProfileEntry> entries,
                         const std::string& path) {
    FileBytes file = ReadFileBytes(path);
    if (file.status == FileStatus::Unreadable) {
        return false;  // rewriting it would lose whatever it holds
    }
    for (const ProfileEntry& e : entries) {
        file.bytes = WithKey(file.bytes, section, e.key, e.value);
    }
    return ReplaceFile(path, file.bytes);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path) {
    const ProfileEntry entry{key, value};
    return WriteProfileStrings(section, {&entry, 1}, path);
}

}  // namespace host
