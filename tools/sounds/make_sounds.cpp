// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the game's own sound files into a directory: the seven wave sounds
// Sound1.wav .. Sound7.wav (PCM, 16 bits, mono, 22,050 Hz) and the tune
// Pulzan32.mid (standard MIDI file, format 1).
//
//     pulzan_sounds <directory>
//
// Everything is computed with plain IEEE arithmetic: a polynomial sine, decay
// by repeated multiplication and integer noise, no transcendental functions
// of the maths library. So the same
// source gives the same bytes on every machine, and the files committed in
// data/ can be checked against a fresh run.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/wave_file.h"

namespace {

// ---------------------------------------------------------------------------
// Wave sounds

constexpr int kRate = 22050;

using Samples = std::vector<double>;

// sin(2 pi t), t in turns. The argument is folded into [-1/4, 1/4] turn and
// the Taylor series is summed to the 15th power (error below 1e-11).
double SinTurns(double t) {
    double x = t - std::floor(t);
    if (x > 0.5) {
        x -= 1.0;
    }
    if (x > 0.25) {
        x = 0.5 - x;
    } else if (x < -0.25) {
        x = -0.5 - x;
    }
    const double a = x * 6.283185307179586;
    const double a2 = a * a;
    double s = 1.0 / 1307674368000.0;
    s = 1.0 / 6227020800.0 - a2 * s;
    s = 1.0 / 39916800.0 - a2 * s;
    s = 1.0 / 362880.0 - a2 * s;
    s = 1.0 / 5040.0 - a2 * s;
    s = 1.0 / 120.0 - a2 * s;
    s = 1.0 / 6.0 - a2 * s;
    s = 1.0 - a2 * s;
    return a * s;
}

// Frequency of a MIDI note number, by stepping semitones from A4 = 440 Hz.
double NoteHz(int note) {
    constexpr double kSemitone = 1.0594630943592953;
    double hz = 440.0;
    for (int n = 69; n < note; ++n) {
        hz *= kSemitone;
    }
    for (int n = 69; n > note; --n) {
        hz /= kSemitone;
    }
    return hz;
}

std::size_t SampleAt(double seconds) {
    return static_cast<std::size_t>(seconds * kRate + 0.5);
}

// Per-sample factor of an exponential decay with time constant tau seconds.
double DecayFactor(double tau) {
    return 1.0 - 1.0 / (tau * kRate);
}

// Gain of the envelope edges: a linear rise over `attack` samples at the start
// and a linear fall over `release` samples at the end, so no note clicks.
double Edges(std::size_t i, std::size_t n, std::size_t attack, std::size_t release) {
    double g = 1.0;
    if (attack > 0 && i < attack) {
        g = static_cast<double>(i) / static_cast<double>(attack);
    }
    if (release > 0 && n - i <= release) {
        g *= static_cast<double>(n - i) / static_cast<double>(release);
    }
    return g;
}

struct Partial {
    double ratio;  // of the note's frequency
    double amp;
    double tau;  // decay time constant, seconds
};

void AddNote(Samples& out, double start, int note, double length, double amp,
             const std::vector<Partial>& partials, double attack, double release) {
    const std::size_t first = SampleAt(start);
    const std::size_t n = SampleAt(length);
    if (out.size() < first + n) {
        out.resize(first + n, 0.0);
    }
    const double hz = NoteHz(note);
    const std::size_t rise = SampleAt(attack);
    const std::size_t fall = SampleAt(release);
    for (const Partial& p : partials) {
        const double step = hz * p.ratio / kRate;
        const double k = DecayFactor(p.tau);
        double phase = 0.0;
        double env = amp * p.amp;
        for (std::size_t i = 0; i < n; ++i) {
            out[first + i] += env * Edges(i, n, rise, fall) * SinTurns(phase);
            phase += step;
            if (phase >= 1.0) {
                phase -= 1.0;
            }
            env *= k;
        }
    }
}

// White noise from a 32-bit linear congruential generator, in [-1, 1).
class Noise {
  public:
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

  private:
    std::uint32_t state_ = 0x5eed1234u;
};

// Scales the sound so that its largest sample has the given magnitude.
void Normalise(Samples& s, double peak) {
    double most = 0.0;
    for (double v : s) {
        most = std::max(most, std::fabs(v));
    }
    if (most > 0.0) {
        for (double& v : s) {
            v = v * peak / most;
        }
    }
}

// Sound3: the tick of every fall step. Short, quiet and round, with no bright
// edge, so thousands of them in a row do not tire the ear.
Samples Tick() {
    Samples s;
    AddNote(s, 0.0, 79, 0.040, 1.0, {{1.0, 0.6, 0.010}, {2.0, 0.25, 0.005}}, 0.0015, 0.006);
    AddNote(s, 0.0, 67, 0.040, 1.0, {{1.0, 0.5, 0.014}}, 0.0015, 0.006);
    Normalise(s, 0.22);
    return s;
}

// Sound2: a piece lands. A low sine falling in pitch with a short burst of
// darkened noise on top of its start.
Samples Thud() {
    const std::size_t n = SampleAt(0.24);
    Samples s(n, 0.0);
    Noise noise;
    double phase = 0.0;
    double body = 1.0;
    double sweep = 1.0;
    double burst = 0.55;
    double dark = 0.0;
    const double kBody = DecayFactor(0.060);
    const double kSweep = DecayFactor(0.030);
    const double kBurst = DecayFactor(0.012);
    for (std::size_t i = 0; i < n; ++i) {
        const double hz = 52.0 + 110.0 * sweep;
        dark += 0.12 * (noise.Next() - dark);
        s[i] =
            Edges(i, n, SampleAt(0.002), SampleAt(0.02)) * (body * SinTurns(phase) + burst * dark);
        phase += hz / kRate;
        if (phase >= 1.0) {
            phase -= 1.0;
        }
        body *= kBody;
        sweep *= kSweep;
        burst *= kBurst;
    }
    Normalise(s, 0.80);
    return s;
}

// The bell-like voice of the row chimes.
const std::vector<Partial> kChime = {
    {1.0, 1.0, 0.35}, {2.0, 0.28, 0.12}, {3.01, 0.12, 0.06}, {4.2, 0.07, 0.03}};

// Sound4 .. Sound7: rows cleared. A chime rising over the D major chord, one
// note longer, later ending and louder for every further row.
Samples Chime(int rows) {
    static const int kNotes[] = {74, 78, 81, 86, 90};  // D5 F#5 A5 D6 F#6
    Samples s;
    const int count = rows + 1;
    const double gap = 0.075;
    for (int k = 0; k < count; ++k) {
        const bool last = k == count - 1;
        AddNote(s, gap * k, kNotes[k], last ? 0.45 + 0.12 * rows : 0.30, last ? 1.0 : 0.8, kChime,
                0.002, 0.05);
    }
    if (rows == 4) {
        // A soft high shimmer over the last note of the four-row chime.
        AddNote(s, gap * count, 93, 0.55, 0.35, kChime, 0.01, 0.08);
        AddNote(s, gap * count + 0.06, 98, 0.50, 0.25, kChime, 0.01, 0.08);
    }
    Normalise(s, 0.46 + 0.07 * rows);
    return s;
}

// Sound1: level up. A short brass-like fanfare that climbs the D major chord
// and settles on a held chord.
Samples Fanfare() {
    const std::vector<Partial> brass = {{1.0, 1.0, 1.2},  {2.0, 0.62, 0.9}, {3.0, 0.42, 0.7},
                                        {4.0, 0.28, 0.5}, {5.0, 0.17, 0.4}, {6.0, 0.10, 0.3}};
    struct Step {
        double start;
        int note;
        double length;
        double amp;
    };
    const Step steps[] = {{0.00, 69, 0.10, 0.7}, {0.11, 74, 0.10, 0.75}, {0.22, 78, 0.10, 0.8},
                          {0.33, 81, 0.27, 0.9}, {0.63, 78, 0.10, 0.75}, {0.74, 81, 0.10, 0.8},
                          {0.85, 86, 0.60, 1.0}, {0.85, 81, 0.60, 0.45}, {0.85, 78, 0.60, 0.4},
                          {0.85, 74, 0.60, 0.4}};
    Samples s;
    for (const Step& st : steps) {
        AddNote(s, st.start, st.note, st.length, st.amp, brass, 0.02, 0.05);
    }
    Normalise(s, 0.70);
    return s;
}

// ---------------------------------------------------------------------------
// The tune

constexpr int kDivision = 480;       // ticks per quarter note
constexpr int kBar = 4 * kDivision;  // 4/4
// Microseconds per quarter: 115.2 beats a minute, so that the form's 288
// beats last 150 s, the time after which the game plays the tune again,
// and the new start follows the end without a gap.
constexpr std::uint32_t kTempo = 520833;

// Channels and their General MIDI programs.
constexpr int kMelody = 0;  // flute
constexpr int kComp = 1;    // electric piano
constexpr int kBass = 2;    // fingered bass
constexpr int kBell = 3;    // vibraphone, doubling the melody in B and C
constexpr int kDrums = 9;

// A section is eight bars of melody in a small notation and eight bars of
// chords. Melody: note name with accidental and octave, or r for a rest, a
// colon and a length: w h q e s (whole to sixteenth), a dot adds half.
// Chords: one or two per bar, e.g. "Gm A"; m minor, 7 dominant seventh.
struct Section {
    const char* melody;
    const char* chords;
};

// Home: D minor, phrase ending open on A.
const Section kA = {
    "D5:q F5:e E5:e D5:q A4:q | C5:e D5:e F5:q E5:h | G5:q. F5:e E5:q C5:q |"
    " E5:e D5:e C5:q G4:h | Bb4:q D5:q F5:q G5:e F5:e | A5:h. G5:e F5:e |"
    " G5:q Bb5:q A5:e G5:e F5:e E5:e | E5:h C#5:q r:q",
    "Dm | Dm | C | C | Bb | F | Gm | A"};

// The same phrase closing on D.
const Section kA2 = {
    "D5:q F5:e E5:e D5:q A4:q | C5:e D5:e F5:q E5:h | G5:q. F5:e E5:q C5:q |"
    " E5:e D5:e C5:q G4:h | Bb4:q D5:q F5:q G5:e F5:e | A5:h. G5:e F5:e |"
    " G5:q Bb5:q A5:e G5:e E5:q | D5:w",
    "Dm | Dm | C | C | Bb | F | Gm A7 | Dm"};

// Away: the relative major, higher and brighter.
const Section kB = {
    "A5:q C6:q A5:e G5:e F5:q | G5:h E5:q C5:q | F5:q. E5:e D5:q A5:q | F5:h D5:h |"
    " C5:e F5:e A5:e C6:e A5:q F5:q | E5:e G5:e C6:q Bb5:e A5:e G5:q |"
    " F5:q D5:q Bb4:q D5:q | E5:h. r:q",
    "F | C | Dm | Bb | F | C | Bb | A"};

// Running eighths over the chords.
const Section kC = {
    "D5:e A4:e D5:e F5:e A5:e F5:e D5:e F5:e | Bb5:e F5:e D5:e F5:e Bb4:e D5:e F5:e D5:e |"
    " C6:e G5:e E5:e G5:e C5:e E5:e G5:e E5:e | A5:q. G5:e F5:h |"
    " D5:e F5:e A5:e D6:e C6:e A5:e F5:e A5:e | Bb5:e A5:e G5:e F5:e D5:q Bb4:q |"
    " G4:e Bb4:e D5:e G5:e Bb5:q A5:e G5:e | A5:h E5:q C#5:q",
    "Dm | Bb | C | F | Dm | Bb | Gm | A"};

// Wistful, on the subdominant, before the return of B.
const Section kD = {
    "Bb5:h A5:q G5:q | F5:h. D5:q | D5:q F5:q Bb5:q. A5:e | A5:h C5:h |"
    " G5:q Bb5:e A5:e G5:q D5:q | F5:q. E5:e D5:h | D5:e F5:e Bb5:e D6:e C6:q Bb5:q |"
    " A5:h. r:q",
    "Gm | Dm | Bb | F | Gm | Dm | Bb | A"};

// The form of the tune. It opens and closes quietly on D minor without drums,
// so a fresh start after the end follows on naturally.
struct Part {
    const Section* section;
    bool drums;
    bool bell;
};
const Part kForm[] = {{&kA, false, false}, {&kA2, true, false}, {&kB, true, true},
                      {&kA2, true, false}, {&kC, true, true},   {&kC, true, false},
                      {&kD, true, false},  {&kB, true, true},   {&kA2, false, false}};

struct Event {
    std::uint32_t tick;
    int order;  // at the same tick: set-up, then note offs, then note ons
    std::string bytes;
};

using Track = std::vector<Event>;

void AddNoteEvents(Track& t, int channel, std::uint32_t tick, std::uint32_t length, int note,
                   int velocity) {
    t.push_back({tick,
                 2,
                 {static_cast<char>(0x90 | channel), static_cast<char>(note),
                  static_cast<char>(velocity)}});
    t.push_back(
        {tick + length,
         1,
         {static_cast<char>(0x80 | channel), static_cast<char>(note), static_cast<char>(0)}});
}

void AddSetUp(Track& t, int channel, int program, int volume, int pan) {
    const char c = static_cast<char>(channel);
    t.push_back({0, 0, {static_cast<char>(0xc0 | c), static_cast<char>(program)}});
    t.push_back({0, 0, {static_cast<char>(0xb0 | c), 7, static_cast<char>(volume)}});
    t.push_back({0, 0, {static_cast<char>(0xb0 | c), 10, static_cast<char>(pan)}});
    t.push_back({0, 0, {static_cast<char>(0xb0 | c), 91, 40}});
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) {
        parts.push_back(part);
    }
    return parts;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) {
        words.push_back(w);
    }
    return words;
}

// Pitch class of a note letter with its accidentals; `pos` moves past them.
int PitchClass(const std::string& s, std::size_t& pos) {
    static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (pos >= s.size() || s[pos] < 'A' || s[pos] > 'G') {
        throw std::runtime_error("bad note name: " + s);
    }
    int pc = kLetters[s[pos] - 'A'];
    ++pos;
    while (pos < s.size() && (s[pos] == '#' || s[pos] == 'b')) {
        pc += s[pos] == '#' ? 1 : -1;
        ++pos;
    }
    return (pc + 12) % 12;
}

std::uint32_t Length(const std::string& s) {
    std::uint32_t ticks = 0;
    switch (s.empty() ? '?' : s[0]) {
        case 'w':
            ticks = 4 * kDivision;
            break;
        case 'h':
            ticks = 2 * kDivision;
            break;
        case 'q':
            ticks = kDivision;
            break;
        case 'e':
            ticks = kDivision / 2;
            break;
        case 's':
            ticks = kDivision / 4;
            break;
        default:
            throw std::runtime_error("bad length: " + s);
    }
    if (s.size() == 2 && s[1] == '.') {
        ticks += ticks / 2;
    } else if (s.size() != 1) {
        throw std::runtime_error("bad length: " + s);
    }
    return ticks;
}

// Adds one bar of melody; returns its length in ticks.
std::uint32_t AddMelodyBar(Track& t, std::uint32_t start, const std::string& bar, bool bell) {
    std::uint32_t tick = start;
    for (const std::string& word : Words(bar)) {
        const std::size_t colon = word.find(':');
        if (colon == std::string::npos) {
            throw std::runtime_error("no length: " + word);
        }
        const std::uint32_t length = Length(word.substr(colon + 1));
        const std::string name = word.substr(0, colon);
        if (name != "r") {
            std::size_t pos = 0;
            const int pc = PitchClass(name, pos);
            const int octave = std::stoi(name.substr(pos));
            const int note = 12 * (octave + 1) + pc;
            const bool onBeat = (tick - start) % kDivision == 0;
            const bool downbeat = tick == start;
            const int velocity = downbeat ? 96 : onBeat ? 88 : 76;
            // Slightly detached, as a player would breathe between notes.
            const std::uint32_t sounding = length - std::min<std::uint32_t>(length / 8, 40);
            AddNoteEvents(t, kMelody, tick, sounding, note, velocity);
            if (bell) {
                AddNoteEvents(t, kBell, tick, sounding, note, velocity - 20);
            }
        }
        tick += length;
    }
    return tick - start;
}

struct Chord {
    int root;                // pitch class
    std::vector<int> tones;  // pitch classes above the root, the root included
};

Chord ParseChord(const std::string& name) {
    std::size_t pos = 0;
    Chord c{PitchClass(name, pos), {}};
    const std::string quality = name.substr(pos);
    const int third = quality.find('m') != std::string::npos ? 3 : 4;
    c.tones = {0, third, 7};
    if (quality.find('7') != std::string::npos) {
        c.tones.push_back(10);
    }
    if (quality != "" && quality != "m" && quality != "7" && quality != "m7") {
        throw std::runtime_error("bad chord: " + name);
    }
    return c;
}

// One chord for `length` ticks: the electric piano holds it in a middle
// register, the bass walks root, fifth, octave, fifth in quarters.
void AddChord(Track& comp, Track& bass, std::uint32_t tick, std::uint32_t length,
              const Chord& chord) {
    for (std::uint32_t at = tick; at < tick + length; at += 2 * kDivision) {
        const int velocity = at == tick ? 58 : 48;
        for (int interval : chord.tones) {
            int note = 48 + (chord.root + interval) % 12;
            while (note < 55) {
                note += 12;
            }
            AddNoteEvents(comp, kComp, at, 2 * kDivision - 30, note, velocity);
        }
    }
    int root = 36 + chord.root;
    if (root > 44) {
        root -= 12;
    }
    const int walk[] = {0, 7, 12, 7};
    const int velocity[] = {92, 72, 82, 72};
    for (std::uint32_t k = 0; k * kDivision < length; ++k) {
        AddNoteEvents(bass, kBass, tick + k * kDivision, kDivision - 40, root + walk[k % 4],
                      velocity[k % 4]);
    }
}

// A light pattern for one bar: bass drum on 1 and 3, side stick on 2 and 4,
// closed hi-hat on every eighth.
void AddDrumBar(Track& t, std::uint32_t tick, bool crash) {
    for (int k = 0; k < 8; ++k) {
        const std::uint32_t at = tick + k * (kDivision / 2);
        AddNoteEvents(t, kDrums, at, kDivision / 4, 42, k % 2 == 0 ? 46 : 34);
        if (k == 0 || k == 4) {
            AddNoteEvents(t, kDrums, at, kDivision / 4, 36, 84);
        }
        if (k == 2 || k == 6) {
            AddNoteEvents(t, kDrums, at, kDivision / 4, 37, 62);
        }
    }
    if (crash) {
        AddNoteEvents(t, kDrums, tick, kDivision, 49, 58);
    }
}

void PutVarLen(std::string& b, std::uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7f);
    while ((v >>= 7) != 0) {
        bytes[n++] = static_cast<char>(0x80 | (v & 0x7f));
    }
    while (n > 0) {
        b += bytes[--n];
    }
}

void PutBig(std::string& b, std::uint32_t v, int bytes) {
    for (int k = bytes - 1; k >= 0; --k) {
        b += static_cast<char>((v >> (8 * k)) & 0xff);
    }
}

std::string TrackChunk(Track t, std::uint32_t end) {
    std::stable_sort(t.begin(), t.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string body;
    std::uint32_t now = 0;
    for (const Event& e : t) {
        PutVarLen(body, e.tick - now);
        body += e.bytes;
        now = e.tick;
    }
    PutVarLen(body, end - now);
    body += "\xff\x2f";
    body += '\0';
    std::string chunk = "MTrk";
    PutBig(chunk, static_cast<std::uint32_t>(body.size()), 4);
    return chunk + body;
}

std::string Meta(int type, const std::string& data) {
    std::string m = "\xff";
    m += static_cast<char>(type);
    PutVarLen(m, static_cast<std::uint32_t>(data.size()));
    return m + data;
}

std::string Tune() {
    Track conductor, melody, comp, bass, bell, drums;
    conductor.push_back({0, 0, Meta(0x03, "Pulzan32")});
    conductor.push_back({0, 0, Meta(0x58, std::string("\x04\x02\x18\x08", 4))});
    std::string tempo;
    PutBig(tempo, kTempo, 3);
    conductor.push_back({0, 0, Meta(0x51, tempo)});
    AddSetUp(melody, kMelody, 73, 104, 64);
    AddSetUp(comp, kComp, 4, 78, 44);
    AddSetUp(bass, kBass, 33, 100, 64);
    AddSetUp(bell, kBell, 11, 70, 88);
    drums.push_back({0, 0, {static_cast<char>(0xb0 | kDrums), 7, 84}});

    std::uint32_t tick = 0;
    for (std::size_t p = 0; p < std::size(kForm); ++p) {
        const Part& part = kForm[p];
        const std::vector<std::string> bars = Split(part.section->melody, '|');
        const std::vector<std::string> chordBars = Split(part.section->chords, '|');
        if (bars.size() != 8 || chordBars.size() != 8) {
            throw std::runtime_error("a section has eight bars");
        }
        for (std::size_t b = 0; b < 8; ++b) {
            if (AddMelodyBar(melody, tick, bars[b], part.bell) != kBar) {
                throw std::runtime_error("bar " + std::to_string(b + 1) + " of part " +
                                         std::to_string(p + 1) + " is not four beats");
            }
            const std::vector<std::string> chords = Words(chordBars[b]);
            if (chords.empty() || kBar % chords.size() != 0) {
                throw std::runtime_error("bad chord bar: " + chordBars[b]);
            }
            const auto each = static_cast<std::uint32_t>(kBar / chords.size());
            for (std::size_t c = 0; c < chords.size(); ++c) {
                AddChord(comp, bass, tick + c * each, each, ParseChord(chords[c]));
            }
            if (part.drums) {
                AddDrumBar(drums, tick, b == 0 && part.bell);
            }
            tick += kBar;
        }
    }

    const Track tracks[] = {conductor, melody, comp, bass, bell, drums};
    std::string file = "MThd";
    PutBig(file, 6, 4);
    PutBig(file, 1, 2);  // format 1: simultaneous tracks
    PutBig(file, static_cast<std::uint32_t>(std::size(tracks)), 2);
    PutBig(file, kDivision, 2);
    for (const Track& t : tracks) {
        file += TrackChunk(t, tick);
    }
    return file;
}

void Write(const std::string& dir, const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    try {
        const std::string dir = argv[1];
        Write(dir, "Sound1.wav", host::WaveFile(Fanfare(), kRate));
        Write(dir, "Sound2.wav", host::WaveFile(Thud(), kRate));
        Write(dir, "Sound3.wav", host::WaveFile(Tick(), kRate));
        for (int rows = 1; rows <= 4; ++rows) {
            Write(dir, "Sound" + std::to_string(rows + 3) + ".wav",
                  host::WaveFile(Chime(rows), kRate));
        }
        Write(dir, "Pulzan32.mid", Tune());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
