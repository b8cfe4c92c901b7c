// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/profile.h"

#include <algorithm>
#include <cstddef>
#include <deque>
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

Profile::Profile(const std::string& path) {
    FileBytes file = ReadFileBytes(path, kMaxProfileBytes);
    status_ = file.status;
    cut_ = file.cut;
    bytes_ = std::move(file.bytes);
    if (cut_) {
        // The last line has lost its end to the bound: it is not read.
        const std::size_t end = bytes_.find_last_of("\r\n");
        bytes_.resize(end == std::string::npos ? 0 : end + 1);
    }
    lines_ = SplitLines(bytes_);
}

std::string Profile::Read(std::string_view section, std::string_view key, std::string_view def,
                          std::size_t size) const {
    const std::string sectionBytes = EncodeCp1252(section);
    const std::string keyBytes = EncodeCp1252(key);
    std::string value = EncodeCp1252(def);
    if (status_ == FileStatus::Ok) {
        if (const auto header = FindSection(lines_, sectionBytes)) {
            if (const auto at = FindKey(lines_, *header, keyBytes)) {
                value = std::string(Unquote(Parse(lines_[*at].text).value));
            }
        }
    }
    value.resize(std::min(value.size(), size == 0 ? 0 : size - 1));
    return DecodeCp1252(value);
}

std::string ReadProfileString(std::string_view section, std::string_view key, std::string_view def,
                              std::size_t size, const std::string& path) {
    return Profile(path).Read(section, key, def, size);
}

namespace {

// The lines of a file being edited: those of the file as read, and the new
// ones, which live in added_.
class Editor {
  public:
    explicit Editor(std::string_view bytes) : lines_(SplitLines(bytes)) {}

    // Sets key in section to value.
    void Set(std::string_view section, std::string_view key, std::string_view value) {
        const std::string sectionBytes = EncodeCp1252(section);
        const std::string keyBytes = EncodeCp1252(key);
        const std::string valueBytes = EncodeCp1252(value);

        // New lines take the line end the file already uses, CR LF in a new file.
        std::string_view newline = "\r\n";
        for (const LineWithEnd& l : lines_) {
            if (!l.end.empty()) {
                newline = l.end;
                break;
            }
        }
        const std::string keyLine = keyBytes + "=" + valueBytes;

        const auto header = FindSection(lines_, sectionBytes);
        if (!header) {
            if (!lines_.empty()) {
                if (lines_.back().end.empty()) {
                    lines_.back().end = newline;
                }
                if (!Trim(lines_.back().text).empty()) {
                    lines_.push_back({{}, newline});  // a blank line between two sections
                }
            }
            Insert(lines_.size(), "[" + sectionBytes + "]" + std::string(newline) + keyLine +
                                      std::string(newline));
        } else if (const auto at = FindKey(lines_, *header, keyBytes)) {
            // The key keeps its own spelling; only the value changes.
            const LineWithEnd old = lines_[*at];
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
            Insert(*at, std::string(Parse(old.text).name) + "=" + valueBytes +
                            std::string(old.end.empty() ? newline : old.end));
        } else {
            // The new key goes after the last line of the section that is not
            // blank, so blank lines before the next section stay where they are.
            std::size_t last = *header;
            const std::size_t end = SectionEnd(lines_, *header);
            for (std::size_t i = *header + 1; i < end; ++i) {
                if (!Trim(lines_[i].text).empty()) {
                    last = i;
                }
            }
            if (lines_[last].end.empty()) {
                lines_[last].end = newline;  // a last line without an end gets one
            }
            Insert(last + 1, keyLine + std::string(newline));
        }
    }

    // Makes the file at most max bytes long, when it is longer, by dropping
    // lines that hold neither a section header nor a key (comments, blank
    // lines), from the end of the file backwards. False when those are not
    // enough; the lines are then as they were.
    bool FitWithin(std::size_t max) {
        std::size_t size = 0;
        for (const LineWithEnd& l : lines_) {
            size += l.text.size() + l.end.size();
        }
        std::vector<bool> drop(lines_.size(), false);
        for (std::size_t i = lines_.size(); i-- > 0 && size > max;) {
            if (Parse(lines_[i].text).kind == Parsed::Other) {
                drop[i] = true;
                size -= lines_[i].text.size() + lines_[i].end.size();
            }
        }
        if (size > max) {
            return false;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (!drop[i]) {
                lines_[kept++] = lines_[i];
            }
        }
        lines_.resize(kept);
        return true;
    }

    std::string Bytes() const {
        std::string out;
        for (const LineWithEnd& l : lines_) {
            out.append(l.text);
            out.append(l.end);
        }
        return out;
    }

  private:
    // Inserts the lines of text at index at. Split by the same rule as the
    // file, so that a value holding a line end gives the lines that reading
    // the written file gives.
    void Insert(std::size_t at, std::string text) {
        added_.push_back(std::move(text));
        const std::vector<LineWithEnd> more = SplitLines(added_.back());
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), more.begin(), more.end());
    }

    std::vector<LineWithEnd> lines_;
    std::deque<std::string> added_;  // a deque: the lines point into its strings
};

}  // namespace

bool WriteProfileStrings(std::string_view section, std::span<const ProfileEntry> entries,
                         const std::string& path) {
    const FileBytes file = ReadFileBytes(path, kMaxProfileBytes);
    if (file.status == FileStatus::Unreadable || file.cut) {
        return false;  // rewriting it would lose whatever it holds
    }
    Editor editor(file.bytes);
    for (const ProfileEntry& e : entries) {
        editor.Set(section, e.key, e.value);
    }
    // The file must stay within what a load reads, or the keys just written
    // could fall behind the bound and every later save be refused.
    if (!editor.FitWithin(kMaxProfileBytes)) {
        return false;
    }
    return ReplaceFile(path, editor.Bytes());
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path) {
    const ProfileEntry entry{key, value};
    return WriteProfileStrings(section, {&entry, 1}, path);
}

}  // namespace host
