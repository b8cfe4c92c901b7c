// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as the high-score file: loading reads them without fault
// and leaves the file alone, and a save followed by a load gives the same
// table back, in a file of five whole records. Then a game ends with a score
// and a name from the input, and the table on disk is the one in memory.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/cp1252.h"
#include "host/text_file.h"
#include "store/high_scores.h"
#include "support/score_table.h"

namespace {

using namespace game;

// Saves, then loads into a scrambled table: the same table comes back, from
// a file of five records each ended by CR LF, and saving it again writes the
// same bytes.
void CheckRoundTrip(const std::string& file) {
    const Table table = CurrentTable();
    store::SaveHighScores();
    const std::string saved = ReadFile(file);
    const std::vector<host::LineWithEnd> lines = host::SplitLines(saved);
    FUZZ_CHECK(lines.size() == 5);
    for (const host::LineWithEnd& l : lines) {
        FUZZ_CHECK(l.end == "\r\n");
        FUZZ_CHECK(l.text.find(':') != std::string_view::npos);
    }
    ScrambleTable();
    store::LoadHighScores();
    FUZZ_CHECK(CurrentTable() == table);
    store::SaveHighScores();
    FUZZ_CHECK(ReadFile(file) == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::ScriptedHost& h = fuzz::FreshHost();
    FuzzedDataProvider in(data, size);
    const int score = in.ConsumeIntegral<std::int32_t>();
    const std::string typed = in.ConsumeRandomLengthString(64);
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const std::string file = h.appPath + "/scores.lst";
    WriteFile(file, bytes);

    ScrambleTable();
    store::LoadHighScores();
    FUZZ_CHECK(ReadFile(file) == bytes);
    for (const Entry& e : CurrentTable()) {
        FUZZ_CHECK(std::isfinite(e.score));
        FUZZ_CHECK(e.name.find_first_of("\r\n") == std::string::npos);
    }
    CheckRoundTrip(file);

    // A game ends: the name is stored as Windows-1252 holds it.
    Game.Score = score;
    h.onInputBox = [&typed](const std::string&, const std::string&) { return typed; };
    h.onModal = nullptr;
    const Table before = CurrentTable();
    store::CheckHighScore();
    const Table after = CurrentTable();
    int place = 0;
    while (place < 5 && !(score >= before[place].score)) {
        ++place;
    }
    if (place == 5) {
        FUZZ_CHECK(after == before);
    } else {
        FUZZ_CHECK(after[place].score == score);
        FUZZ_CHECK(std::equal(before.begin(), before.begin() + place, after.begin()));
        FUZZ_CHECK(std::equal(before.begin() + place, before.end() - 1, after.begin() + place + 1));
    }
    ScrambleTable();
    store::LoadHighScores();
    Table stored = after;
    for (Entry& e : stored) {
        e.name = host::DecodeCp1252(host::EncodeCp1252(e.name));
    }
    FUZZ_CHECK(CurrentTable() == stored);
    CheckRoundTrip(file);

    FUZZ_CHECK(fuzz::CountEntries(h.appPath) == 1);  // no temporary file left
    FUZZ_CHECK(fuzz::CountEntries(h.root + "/data") == 0);
    return 0;
}
