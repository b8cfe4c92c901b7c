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

// One track's events, read one at a time.
struct Track {
    Reader r;
    std::uint64_t tick = 0;
    std::uint32_t running = 0;  // the last channel message's status
    bool ended = false;

    enum class Event { Tempo, Other, End, Bad };

    // Reads the next event, its tick added to `tick`; a tempo change's
    // microseconds a quarter go to `tempo`.
    Event Next(std::uint32_t& tempo) {
        if (ended || r.at >= r.b.size()) {
            return Event::End;
        }
        tick += r.Quantity();
        std::uint32_t status = r.Byte();
        if (status < 0x80) {
            if (running == 0) {
                return Event::Bad;
            }
            --r.at;  // a data byte under the running status
            status = running;
        }
        Event event = Event::Other;
        if (status == 0xff) {
            const std::uint32_t type = r.Byte();
            const std::uint32_t length = r.Quantity();
            if (type == 0x51 && length == 3) {
                tempo = r.BigEndian(3);
                event = Event::Tempo;
            } else {
                r.Skip(length);
            }
            ended = type == 0x2f;
        } else if (status == 0xf0 || status == 0xf7) {
            r.Skip(r.Quantity());
        } else {
            running = status;
            const std::uint32_t kind = status & 0xf0;
            r.Skip(kind == 0xc0 || kind == 0xd0 ? 1 : 2);
        }
        return r.bad ? Event::Bad : event;
    }

    // Reads on to the next tempo change; false at the track's end.
    bool NextTempo(std::uint32_t& tempo) {
        for (;;) {
            switch (Next(tempo)) {
                case Event::Tempo:
                    return true;
                case Event::Other:
                    continue;
                case Event::End:
                case Event::Bad:
                    return false;
            }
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
    const std::uint32_t trackCount = r.BigEndian(2);
    const std::uint32_t division = r.BigEndian(2);
    if (r.bad || division == 0 || tracksAt > midi.size()) {
        return -1;
    }
    r.at = tracksAt;
    // A first pass finds each track and the tick of the tune's last event;
    // a second follows the tempo changes of all tracks in tick order, each
    // track read where it stands. Nothing is kept for each event, so that a
    // crafted tune of nothing but tempo changes costs no more memory than
    // ours: only a few words for each track.
    std::vector<std::string_view> tracks;
    std::uint64_t endTick = 0;
    for (std::uint32_t t = 0; t < trackCount; ++t) {
        if (midi.substr(r.at, 4) != "MTrk") {
            return -1;
        }
        r.Skip(4);
        const std::uint32_t bytes = r.BigEndian(4);
        if (r.bad || bytes > midi.size() - r.at) {
            return -1;
        }
        tracks.push_back(midi.substr(r.at, bytes));
        r.Skip(bytes);
        Track track{Reader{tracks.back()}};
        std::uint32_t tempo = 0;
        for (Track::Event e; (e = track.Next(tempo)) != Track::Event::End;) {
            if (e == Track::Event::Bad) {
                return -1;
            }
            endTick = std::max(endTick, track.tick);
        }
    }
    if ((division & 0x8000) != 0) {
        // Time in frames of SMPTE time code: frames a second, ticks a frame.
        const int fps = -static_cast<std::int8_t>(division >> 8);
        const double rate = (fps == 29 ? 29.97 : fps) * static_cast<double>(division & 0xff);
        return rate > 0 ? static_cast<double>(endTick) / rate : -1;
    }
    // Each track's next tempo change, the earliest first; of those at one
    // tick, the one of the earlier track first, so that the change read last
    // in the file (a later track's, or later in its track) stands.
    struct Pending {
        std::uint64_t tick;
        std::uint32_t tempo;
        std::size_t track;
    };
    const auto later = [](const Pending& a, const Pending& b) {
        return a.tick != b.tick ? a.tick > b.tick : a.track > b.track;
    };
    std::vector<Track> readers;
    std::vector<Pending> pending;  // a heap, the earliest on top
    readers.reserve(tracks.size());
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        readers.push_back(Track{Reader{tracks[t]}});
        if (std::uint32_t tempo = 0; readers[t].NextTempo(tempo)) {
            pending.push_back({readers[t].tick, tempo, t});
        }
    }
    std::make_heap(pending.begin(), pending.end(), later);
    double seconds = 0;
    std::uint64_t from = 0;
    std::uint32_t tempo = kDefaultTempo;
    while (!pending.empty()) {
        std::pop_heap(pending.begin(), pending.end(), later);
        const Pending change = pending.back();
        pending.pop_back();
        if (change.tick >= endTick) {
            break;
        }
        seconds += static_cast<double>(change.tick - from) * tempo / division / 1e6;
        from = change.tick;
        tempo = change.tempo;
        Track& track = readers[change.track];
        if (std::uint32_t next = 0; track.NextTempo(next)) {
            pending.push_back({track.tick, next, change.track});
            std::push_heap(pending.begin(), pending.end(), later);
        }
    }
    return seconds + static_cast<double>(endTick - from) * tempo / division / 1e6;
}

}  // namespace host::sdl
