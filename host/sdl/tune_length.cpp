// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/sdl/tune_length.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace host::sdl {
namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds a quarter: 120 a minute

// Reads the file's bytes front to back; any read past the end marks it bad.
struct Reader {
    std::string_view b;
    std::size_t at = 0;
    bool bad = false;

    std::uint32_t Byte() {
        if (at >= b.size()) {
            bad = true;
            return 0;
        }
        return static_cast<unsigned char>(b[at++]);
    }
    std::uint32_t BigEndian(int bytes) {
        std::uint32_t v = 0;
        for (int k = 0; k < bytes; ++k) {
            v = (v << 8) | Byte();
        }
        return v;
    }
    // A variable-length quantity: seven bits a byte, at most four bytes.
    std::uint32_t Quantity() {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t c = Byte();
            v = (v << 7) | (c & 0x7f);
            if ((c & 0x80) == 0) {
                return v;
            }
        }
        bad = true;
        return v;
    }
    void Skip(std::uint32_t n) {
        if (n > b.size() - std::min(at, b.size())) {
            bad = true;
            at = b.size();
        } else {
            at += n;
        }
    }
};

}  // namespace

double TuneSeconds(std::string_view midi) {
    Reader r{midi};
    if (midi.substr(0, 4) != "MThd") {
        return -1;
    }
    r.Skip(4);
    const std::uint32_t headerBytes = r.BigEndian(4);
    const std::size_t tracksAt = r.at + headerBytes;
    r.Skip(2);  // the format: every track counts alike
    const std::uint32_t tracks = r.BigEndian(2);
    const std::uint32_t division = r.BigEndian(2);
    if (r.bad || division == 0 || tracksAt > midi.size()) {
        return -1;
    }
    r.at = tracksAt;
    // Every tempo change, by tick once sorted; of those at one tick, the last
    // read wins. Twelve bytes an entry at most, for a crafted tune made of
    // nothing else: a map's node would take four times as much.
    struct Tempo {
        std::uint64_t tick;
        std::uint32_t tempo;
    };
    std::vector<Tempo> tempos;
    std::uint64_t endTick = 0;
    for (std::uint32_t t = 0; t < tracks; ++t) {
        if (midi.substr(r.at, 4) != "MTrk") {
            return -1;
        }
        r.Skip(4);
        const std::uint32_t bytes = r.BigEndian(4);
        if (r.bad || bytes > midi.size() - r.at) {
            return -1;
        }
        Reader track{midi.substr(r.at, bytes)};
        r.Skip(bytes);
        std::uint64_t tick = 0;
        std::uint32_t running = 0;  // the last channel message's status
        bool ended = false;
        while (!ended && !track.bad && track.at < track.b.size()) {
            tick += track.Quantity();
            std::uint32_t status = track.Byte();
            if (status < 0x80) {
                if (running == 0) {
                    return -1;
                }
                --track.at;  // a data byte under the running status
                status = running;
            }
            if (status == 0xff) {
                const std::uint32_t type = track.Byte();
                const std::uint32_t length = track.Quantity();
                if (type == 0x51 && length == 3) {
                    tempos.push_back({tick, track.BigEndian(3)});
                } else {
                    track.Skip(length);
                }
                ended = type == 0x2f;
            } else if (status == 0xf0 || status == 0xf7) {
                track.Skip(track.Quantity());
            } else {
                running = status;
                const std::uint32_t kind = status & 0xf0;
                track.Skip(kind == 0xc0 || kind == 0xd0 ? 1 : 2);
            }
            endTick = std::max(endTick, tick);
        }
        if (track.bad) {
            return -1;
        }
    }
    if ((division & 0x8000) != 0) {
        // Time in frames of SMPTE time code: frames a second, ticks a frame.
        const int fps = -static_cast<std::int8_t>(division >> 8);
        const double rate = (fps == 29 ? 29.97 : fps) * static_cast<double>(division & 0xff);
        return rate > 0 ? static_cast<double>(endTick) / rate : -1;
    }
    // Each track's changes come in order, so a tune whose tempo lives in one
    // track is sorted already. Stable: changes at one tick stay in the order
    // read, and the loop below lets the last of them stand.
    const auto byTick = [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; };
    if (!std::is_sorted(tempos.begin(), tempos.end(), byTick)) {
        std::stable_sort(tempos.begin(), tempos.end(), byTick);
    }
    double seconds = 0;
    std::uint64_t from = 0;
    std::uint32_t tempo = kDefaultTempo;
    for (const auto& [tick, next] : tempos) {
        if (tick >= endTick) {
            break;
        }
        seconds += static_cast<double>(tick - from) * tempo / division / 1e6;
        from = tick;
        tempo = next;
    }
    return seconds + static_cast<double>(endTick - from) * tempo / division / 1e6;
}

}  // namespace host::sdl
