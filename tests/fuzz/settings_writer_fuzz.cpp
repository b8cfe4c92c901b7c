// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// An arbitrary settings file, then a run of key writes chosen by the input:
// every write succeeds, reads back at once and stays readable after the
// later writes, keys never written keep their values, no line of the old
// file is lost, and writing the same value again changes no byte. Then the
// game's own save over the same file reads back to the options it wrote.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "game/game_state.h"
#include "game/options.h"
#include "host/cp1252.h"
#include "host/profile.h"
#include "host/text_file.h"
#include "store/settings.h"

namespace {

// Names as the program may spell them. The spellings in one group name the
// same section or key, since names compare without regard to case.
const std::vector<std::vector<std::string>> kSections = {
    {"Pulzan32", "PULZAN32", "pulzan32"},
    {"Other"},
    {"Ñandú", "ñANDÚ"},
};
// The game's own keys, each also in capitals, and keys of no option.
std::vector<std::vector<std::string>> Keys() {
    const auto spellings = [](std::string key) {
        std::vector<std::string> group{key};
        for (char& c : key) {
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
        group.push_back(key);
        return group;
    };
    std::vector<std::vector<std::string>> keys{spellings("Starting Level")};
    for (const game::FlagOption& o : game::kFlagOptions) {
        keys.push_back(spellings(o.key));
    }
    keys.push_back({"Ñame", "ñame"});
    keys.push_back({"x"});
    return keys;
}
const std::vector<std::vector<std::string>> kKeys = Keys();

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// What a value reads back as: blanks around it do not count and matching
// quotes come off, as in any initialization file.
std::string ReadsAs(const std::string& value) {
    const std::string bytes = host::EncodeCp1252(value);
    std::string_view v = Trim(bytes);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return host::DecodeCp1252(v);
}

std::string Read(int section, int key, int spelling, const std::string& path) {
    const auto& s = kSections[section];
    const auto& k = kKeys[key];
    return host::ReadProfileString(s[spelling % s.size()], k[spelling % k.size()], "<none>", 4096,
                                   path);
}

std::vector<std::string> NonBlankLines(const std::string& bytes) {
    std::vector<std::string> out;
    for (const host::LineWithEnd& l : host::SplitLines(bytes)) {
        if (!Trim(l.text).empty()) {
            out.emplace_back(l.text);
        }
    }
    return out;
}

// Lower case of a Windows-1252 letter, enough for the names used here.
unsigned char Fold(unsigned char c) {
    const bool upper = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    return upper ? static_cast<unsigned char>(c + 0x20) : c;
}

// A line that holds one of the written keys may have lost its old value;
// any spelling of the key counts.
bool IsWrittenKeyLine(const std::string& line, const std::vector<int>& writtenKeys) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
        return false;
    }
    const std::string_view name = Trim(std::string_view(line).substr(0, eq));
    for (int key : writtenKeys) {
        const std::string spelling = host::EncodeCp1252(kKeys[key][0]);
        if (name.size() == spelling.size() &&
            std::equal(name.begin(), name.end(), spelling.begin(), [](char a, char b) {
                return Fold(static_cast<unsigned char>(a)) == Fold(static_cast<unsigned char>(b));
            })) {
            return true;
        }
    }
    return false;
}

// True when every line of a appears in b in the same order.
bool IsSubsequence(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::size_t j = 0;
    for (const std::string& line : b) {
        if (j < a.size() && a[j] == line) {
            ++j;
        }
    }
    return j == a.size();
}

void CheckProfileWrites(FuzzedDataProvider& in, const std::string& before,
                        const std::string& path) {
    using Slot = std::pair<int, int>;
    std::map<Slot, std::string> original;
    for (int s = 0; s < static_cast<int>(kSections.size()); ++s) {
        for (int k = 0; k < static_cast<int>(kKeys.size()); ++k) {
            original[{s, k}] = Read(s, k, 0, path);
        }
    }

    std::map<Slot, std::string> written;
    std::vector<int> writtenKeys;
    const int writes = in.ConsumeIntegralInRange(1, 12);
    for (int i = 0; i < writes; ++i) {
        const int s = in.ConsumeIntegralInRange<int>(0, kSections.size() - 1);
        const int k = in.ConsumeIntegralInRange<int>(0, kKeys.size() - 1);
        const int spelling = in.ConsumeIntegral<std::uint8_t>();
        std::string value = in.ConsumeRandomLengthString(40);
        for (char& c : value) {
            if (c == '\r' || c == '\n') {
                c = '_';  // a value is one line
            }
        }
        const std::string& section = kSections[s][spelling % kSections[s].size()];
        const std::string& key = kKeys[k][spelling % kKeys[k].size()];
        FUZZ_CHECK(host::WriteProfileString(section, key, value, path));
        FUZZ_CHECK(Read(s, k, spelling + 1, path) == ReadsAs(value));
        written[{s, k}] = ReadsAs(value);
        writtenKeys.push_back(k);

        // The same write again changes no byte.
        const std::string file = ReadFile(path);
        FUZZ_CHECK(host::WriteProfileString(section, key, value, path));
        FUZZ_CHECK(ReadFile(path) == file);
    }

    for (const auto& [slot, value] : original) {
        const auto w = written.find(slot);
        FUZZ_CHECK(Read(slot.first, slot.second, 0, path) ==
                   (w == written.end() ? value : w->second));
    }

    // Every line of the old file that holds none of the written keys is still
    // there, in its order.
    std::vector<std::string> kept;
    for (const std::string& line : NonBlankLines(before)) {
        if (!IsWrittenKeyLine(line, writtenKeys)) {
            kept.push_back(line);
        }
    }
    FUZZ_CHECK(IsSubsequence(kept, NonBlankLines(ReadFile(path))));
}

void CheckSaveSettings(FuzzedDataProvider& in, const std::string& before, const std::string& ini) {
    using namespace game;
    WriteFile(ini, before);
    const int level = in.ConsumeIntegralInRange(0, 9);
    std::vector<bool> flags;
    for (const FlagOption& o : kFlagOptions) {
        flags.push_back(in.ConsumeBool());
        *o.flag = flags.back();
    }
    StartingLevel = level;
    store::SaveSettings();
    const std::string saved = ReadFile(ini);

    StartingLevel = -1;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        *kFlagOptions[i].flag = !flags[i];
    }
    store::LoadSettings();
    FUZZ_CHECK(StartingLevel == level);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        FUZZ_CHECK(*kFlagOptions[i].flag == flags[i]);
    }
    FUZZ_CHECK(ReadFile(ini) == saved);  // the load found a level and wrote nothing

    store::SaveSettings();
    FUZZ_CHECK(ReadFile(ini) == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::ScriptedHost& h = fuzz::FreshHost();
    FuzzedDataProvider in(data, size);
    const bool exists = in.ConsumeBool();
    const std::string before = in.ConsumeRandomLengthString(2048);

    const std::string path = h.configDir + "/test.ini";
    if (exists) {
        WriteFile(path, before);
    }
    CheckProfileWrites(in, exists ? before : "", path);
    CheckSaveSettings(in, exists ? before : "", h.configDir + "/Pulzan32.ini");
    FUZZ_CHECK(fuzz::CountEntries(h.configDir) == 2);
    return 0;
}
