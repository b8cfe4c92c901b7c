// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/sdl/audio.h"

#include "host/sdl/sdl_library.h"
#include "host/sdl/sdl_library_testing.h"
#include "host/sdl/tune_length.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace host::sdl {
namespace {

// The sound libraries are loaded and the device is opened at the first sound
// that is really played, so a player who keeps sounds off never loads or
// starts the audio system. Both are done by the keeper thread, never on the
// window thread: loading the libraries and starting SDL's audio take tens of
// milliseconds, which would hold up the window's first frames; the program
// has the keeper wait until its first frame is on the screen, so that it
// does not take a core from it either. A sound asked for meanwhile waits for
// the device and plays as soon as it is open. A failure to load them or to
// open the device is remembered until Shutdown: later sounds are dropped at
// once instead of trying again on every step of the game.
//
// Once open, the device rests (is closed) when nothing has played for a
// short while, so that its thread does not wake dozens of times a second
// for silence; the next sound has the keeper open it again, which takes a
// few milliseconds, within the 25 ms in which a sound should start.
enum class Device { Closed, Starting, Open, Resting, Failed };

// The device rests once nothing has played for this long, as the keeper
// sees it on its rounds. Longer than the pause between two fall steps, so
// that the ticks of a game without music keep it open.
constexpr std::chrono::milliseconds kIdleBeforeRest{2000};
constexpr std::chrono::milliseconds kIdleCheck{500};
// The sound font is brought in this long after the device first opened:
// after the start-up sound, once the window is up and drawn, and long before
// a player has reached for the first game's key. Loading it with the device
// would double the program's memory and hold a core while it starts.
constexpr std::chrono::milliseconds kSettleBeforeFont{1000};
// A window that is never drawn (started minimized, say) does not keep the
// sound held for longer than this.
constexpr std::chrono::milliseconds kLongestHold{2000};
// The hold ends this long after the window's first frame has been sent: the
// display server and any compositor still have to put it on the screen,
// and on a machine of two cores the libraries' load, begun at once, took
// the processor from them (the window showed 7 ms later, measured on Xvfb).
constexpr std::chrono::milliseconds kAfterFirstFrame{20};

using Clock = std::chrono::steady_clock;

struct Sound {
    Device device = Device::Closed;
    const sdl::Library* lib = nullptr;  // the loaded functions, once the device first opened
    bool audioUp = false;               // SDL's audio started, and the mixer with it
    // The wave asked for while the device starts, played once it is open:
    // only the last, as a later wave cuts off an earlier one.
    std::string waveWanted;
    // Each wave file decoded at its first play and kept, by the path the game
    // gave, so that a landing does not wait for the disk and the decoder: the
    // same name gives the same sound for the whole run. Null: a file that
    // could not be played, which gives the default sound.
    std::map<std::string, Mix_Chunk*> waves;
    Mix_Chunk* fallback = nullptr;  // the default sound, built at first need
    // The tune, loaded once and kept for the run: a close stops it, and the
    // next game's open finds it loaded. Loading it builds a synthesizer and
    // reads the sound font, tens of milliseconds, so it is done by the
    // keeper thread, never on the window thread.
    Mix_Music* tune = nullptr;
    std::string tuneName;  // the path as the open command gave it
    // The file's bytes the tune was loaded from, kept for as long as the
    // tune: a decoder may read from them while it plays.
    std::unique_ptr<std::string> tuneBytes;
    // How long the tune plays, from its file (negative when unknown), and
    // when it was last started: the synthesizer goes on counting it as
    // playing for two seconds after its last note.
    double tuneSeconds = -1;
    Clock::time_point tuneStarted;
    std::string wanted;  // the tune the last open or play named, loaded or not
    // A silent tune loaded by the keeper a while after the device first
    // opens, unless a tune has been asked for by then: it brings the sound
    // font into memory (FluidSynth keeps the samples for the next
    // synthesizer that loads the font), so that the tune's own load takes
    // less. Freed once the tune is loaded.
    Mix_Music* warmUp = nullptr;
    bool warmedUp = false;
    Clock::time_point warmUpDue;
    bool playWanted = false;         // a play waits for the tune's load
    std::set<std::string> unusable;  // tunes that failed to load: not read again
    Clock::time_point lastBusy;      // when something last played
    bool stopping = false;           // the keeper is asked to end
    // Until then the keeper neither loads the libraries nor opens the device
    // (HoldUntilFirstFrame).
    Clock::time_point heldUntil;
    bool awaitingFirstFrame = false;
    std::chrono::milliseconds idleBeforeRest = kIdleBeforeRest;
};

struct State : Sound {
    // Guards every field and every call into the libraries, from the window
    // thread and the keeper alike; only the keeper's load of a tune runs
    // without it, and the device is not closed while a tune waits to load.
    std::mutex mutex;
    std::condition_variable wake;  // the keeper's: a tune to load, or stop
    std::thread keeper;
};

// Never destroyed: the keeper may still wait on it when the process ends
// without Shutdown.
State& state = *new State;

constexpr int kChannel = 0;  // waves share one channel: the next cuts off the last
// The game plays seven wave files; a caller with more names than this starts
// the store afresh rather than growing it without end.
constexpr std::size_t kMaxWaves = 32;
constexpr char kSoundFontDir[] = "/usr/share/sounds/sf2";
// Sound files larger than this are not read: ours are a few hundred KiB at
// most, and a file of gigabytes in their place would hold the game and its
// memory while it is read.
constexpr std::uintmax_t kMaxSoundFileBytes = 8u << 20;
// A play command from a second before the tune's length has passed since it
// started, or after its end while the synthesizer still counts it as
// playing, starts it again: the game plays it again when it has played its
// length, by a clock of its own.
constexpr std::chrono::milliseconds kTuneEndSlack{1000};

bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// A regular file within the bound, told from its size alone, before anything
// is read: a command naming anything else fails at once.
bool Readable(const std::string& path) {
    std::error_code ec;
    // An error for anything but a regular file, the link followed.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return !ec && size <= kMaxSoundFileBytes;
}

// The whole of a sound file, read once through one descriptor: false unless
// what was opened is a regular file of at most the bound. Opened without
// waiting, so that a FIFO put in the file's place after Readable looked at
// it is turned down rather than waited on, and read no further than the
// bound, whatever the file grew to since.
bool ReadSoundFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::uintmax_t>(st.st_size) <= kMaxSoundFileBytes;
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        ok = bytes.size() <= kMaxSoundFileBytes;
    }
    ::close(fd);
    if (!ok) {
        bytes.clear();
    }
    return ok;
}

// A file's bytes for the mixer to read; they must outlive what it makes of
// them while it reads.
SDL_RWops* InMemory(const std::string& bytes) {
    return state.lib->SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// FluidSynth needs a General MIDI sound font: the Debian one when it is there,
// else whatever the system offers in the same place. Without one the tune is
// silent and everything else goes on.
void ChooseSoundFont(const sdl::Library& lib) {
    namespace fs = std::filesystem;
    const fs::path dir = kSoundFontDir;
    for (const char* name : {"TimGM6mb.sf2", "default-GM.sf2"}) {
        if (IsFile((dir / name).string())) {
            lib.Mix_SetSoundFonts((dir / name).string().c_str());
            return;
        }
    }
    std::error_code ec;
    std::vector<std::string> found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".sf2" && IsFile(it->path().string())) {
            found.push_back(it->path().string());
        }
    }
    if (!found.empty()) {
        std::sort(found.begin(), found.end());
        lib.Mix_SetSoundFonts(found.front().c_str());
    }
}

// The device takes the mix in buffers of this many frames: 23 ms at 44.1 kHz.
// A new sound starts in the next buffer the mixer fills, on average half a
// buffer after the call; the audio thread wakes once per buffer. Shorter
// buffers would start sounds sooner but wake that thread more often and
// leave the synthesizer less room before the device runs dry on a busy
// machine; at this size a sound starts well within 25 ms.
constexpr int kBufferFrames = 1024;

void Keep();

// Asks the keeper to open the device, or to wake it from its rest, unless it
// is open or opening already. False once it has failed. The caller holds the
// mutex.
bool RequestDevice() {
    switch (state.device) {
        case Device::Open:
        case Device::Starting:
            return true;
        case Device::Failed:
            return false;
        case Device::Closed:
        case Device::Resting:
            break;
    }
    state.device = Device::Starting;
    if (!state.keeper.joinable()) {
        state.keeper = std::thread(Keep);
    }
    state.wake.notify_all();
    return true;
}

// Loads the libraries and starts SDL's audio when `lib` is null, and opens
// the device; run by the keeper without the mutex, while nothing else calls
// into the libraries. Leaves `lib` set once they are loaded and `audioUp`
// once SDL's audio has started, whether or not the device opened.
bool StartDevice(const sdl::Library*& lib, bool& audioUp) {
    if (lib == nullptr) {
        lib = sdl::Load();
        if (lib == nullptr) {
            return false;
        }
    }
    const bool first = !audioUp;
    if (first) {
        // SDL's audio brings up its event system, which by default takes over
        // SIGINT and SIGTERM and turns them into quit events that nobody here
        // reads: the game could then no longer be ended by either.
        lib->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (lib->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
    }
    // Closing the device forgets the sound font; it is given again each time.
    ChooseSoundFont(*lib);
    if (lib->Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        if (first) {
            lib->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        return false;
    }
    if (first) {
        lib->Mix_Init(MIX_INIT_MID);
        audioUp = true;
    }
    lib->Mix_AllocateChannels(1);
    return true;
}

// Closes the device until the next sound. Kept waves and the kept tune
// stay: the device opens again with the same format, which they were made
// for. The caller holds the mutex, and no tune is being loaded.
void RestDevice() {
    state.lib->Mix_HaltChannel(-1);
    state.lib->Mix_HaltMusic();
    state.lib->Mix_CloseAudio();
    state.device = Device::Resting;
}

void PutLE(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) {
        b.push_back(static_cast<std::uint8_t>((v >> (8 * k)) & 0xff));
    }
}

// The default sound, for a wave file that cannot be played: two short soft
// notes falling a fourth, made here as a wave file in memory.
Mix_Chunk* Fallback() {
    if (state.fallback != nullptr) {
        return state.fallback;
    }
    constexpr int kRate = 22050;
    constexpr double kPi = 3.14159265358979323846;
    struct Note {
        double start, length, hz;
    };
    const Note notes[] = {{0.0, 0.09, 880.0}, {0.1, 0.14, 659.26}};
    const auto frames = static_cast<std::size_t>(0.24 * kRate);
    std::vector<double> mix(frames, 0.0);
    for (const Note& n : notes) {
        const auto first = static_cast<std::size_t>(n.start * kRate);
        const auto count = static_cast<std::size_t>(n.length * kRate);
        for (std::size_t i = 0; i < count && first + i < frames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double rise = std::min(1.0, t / 0.004);
            const double fall = std::min(1.0, (n.length - t) / 0.02);
            mix[first + i] += 0.35 * rise * fall * std::exp(-t / 0.08) *
                              (std::sin(2 * kPi * n.hz * t) + 0.3 * std::sin(4 * kPi * n.hz * t));
        }
    }
    std::vector<std::uint8_t> wav;
    const auto dataBytes = static_cast<std::uint32_t>(frames * 2);
    for (char c : std::string_view("RIFF")) {
        wav.push_back(static_cast<std::uint8_t>(c));
    }
    PutLE(wav, 36 + dataBytes, 4);
    for (char c : std::string_view("WAVEfmt ")) {
        wav.push_back(static_cast<std::uint8_t>(c));
    }
    PutLE(wav, 16, 4);
    PutLE(wav, 1, 2);  // PCM
    PutLE(wav, 1, 2);  // mono
    PutLE(wav, kRate, 4);
    PutLE(wav, kRate * 2, 4);
    PutLE(wav, 2, 2);
    PutLE(wav, 16, 2);
    for (char c : std::string_view("data")) {
        wav.push_back(static_cast<std::uint8_t>(c));
    }
    PutLE(wav, dataBytes, 4);
    for (double v : mix) {
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        PutLE(wav, static_cast<std::uint16_t>(s), 2);
    }
    state.fallback = state.lib->Mix_LoadWAV_RW(
        state.lib->SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    return state.fallback;
}

// Frees every kept wave; the channel must be halted.
void ForgetWaves() {
    for (auto& [path, chunk] : state.waves) {
        if (chunk != nullptr) {
            state.lib->Mix_FreeChunk(chunk);
        }
    }
    state.waves.clear();
}

// The decoded wave of a path, read at its first play; the default sound for
// a file that cannot be played. Only a regular file within the bound is
// opened: a FIFO in its place would block the game until somebody wrote to
// it, and a huge file would be read whole.
Mix_Chunk* Wave(const std::string& path) {
    auto it = state.waves.find(path);
    if (it == state.waves.end()) {
        if (state.waves.size() >= kMaxWaves) {
            ForgetWaves();
        }
        std::string bytes;
        Mix_Chunk* chunk =
            ReadSoundFile(path, bytes) ? state.lib->Mix_LoadWAV_RW(InMemory(bytes), 1) : nullptr;
        it = state.waves.emplace(path, chunk).first;
    }
    return it->second != nullptr ? it->second : Fallback();
}

// True when a tune the game named is still to be loaded.
bool TuneToLoad() {
    return !state.wanted.empty() && state.wanted != state.tuneName &&
           state.unusable.count(state.wanted) == 0;
}

// The smallest MIDI tune: one track that ends at once.
constexpr unsigned char kSilentTune[] = {
    'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0,    0,    1, 1, 0xe0,  // one track, 480 ticks a quarter
    'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xff, 0x2f, 0};          // its end, at once

void FreeWarmUp() {
    if (state.warmUp != nullptr) {
        state.lib->Mix_FreeMusic(state.warmUp);
        state.warmUp = nullptr;
    }
}

// Starts a wave on its channel, cutting off the one before; the device is
// open and the caller holds the mutex.
void StartWave(const std::string& path) {
    state.lib->Mix_HaltChannel(kChannel);
    Mix_Chunk* chunk = Wave(path);
    if (chunk != nullptr) {
        state.lib->Mix_PlayChannelTimed(kChannel, chunk, 0, -1);
        state.lastBusy = Clock::now();
    }
}

// Starts the loaded tune, unless it still plays and a second or more of it
// is left; the device is open and the caller holds the mutex.
void StartTune() {
    const auto now = Clock::now();
    const bool atItsEnd =
        state.tuneSeconds >= 0 &&
        now - state.tuneStarted >= std::chrono::duration<double>(state.tuneSeconds) - kTuneEndSlack;
    if (state.lib->Mix_PlayingMusic() == 0 || atItsEnd) {
        state.lib->Mix_PlayMusic(state.tune, 0);
        state.tuneStarted = now;
    }
    state.lastBusy = now;
}

// Starts the loaded tune when a play waits for it; the device is open and
// the caller holds the mutex.
void PlayWantedTune() {
    if (state.playWanted && state.tune != nullptr && state.tuneName == state.wanted) {
        state.playWanted = false;
        StartTune();
    }
}

// The keeper thread: opens the device when a sound asks for it and plays
// what waited for it, brings the sound font in once start-up has settled,
// loads the tune the game asks for, and rests the device once nothing has
// played for a while. It sleeps while the device is closed or resting and
// nothing is asked of it. Only the keeper opens and closes the device, so it
// stays open while the keeper loads.
void Keep() {
    std::unique_lock lock(state.mutex);
    while (!state.stopping) {
        if (state.device == Device::Starting && Clock::now() < state.heldUntil) {
            state.wake.wait_until(lock, state.heldUntil);
            continue;
        }
        if (state.device == Device::Starting) {
            const sdl::Library* lib = state.lib;
            bool audioUp = state.audioUp;
            lock.unlock();
            const bool open = StartDevice(lib, audioUp);
            lock.lock();
            state.lib = lib;
            state.audioUp = audioUp;
            state.wake.notify_all();  // for whoever waits for the device
            if (!open) {
                state.device = Device::Failed;
                state.waveWanted.clear();
                state.playWanted = false;
                continue;
            }
            state.device = Device::Open;
            state.lastBusy = Clock::now();
            if (state.warmUpDue == Clock::time_point{}) {
                state.warmUpDue = state.lastBusy + kSettleBeforeFont;
            }
            if (!state.waveWanted.empty()) {
                StartWave(state.waveWanted);
                state.waveWanted.clear();
            }
            PlayWantedTune();
            continue;
        }
        if (state.device == Device::Open && !state.warmedUp && state.tune == nullptr &&
            !TuneToLoad() && Clock::now() >= state.warmUpDue) {
            state.warmedUp = true;
            lock.unlock();
            Mix_Music* warmUp = state.lib->Mix_LoadMUS_RW(
                state.lib->SDL_RWFromConstMem(kSilentTune, sizeof kSilentTune), 1);
            lock.lock();
            state.warmUp = warmUp;
            continue;
        }
        if (state.device == Device::Open && TuneToLoad()) {
            const std::string name = state.wanted;
            lock.unlock();
            // Read once: the synthesizer loads these bytes, and the tune's
            // length is read from the same ones.
            auto bytes = std::make_unique<std::string>();
            Mix_Music* tune = ReadSoundFile(name, *bytes)
                                  ? state.lib->Mix_LoadMUS_RW(InMemory(*bytes), 1)
                                  : nullptr;
            const double seconds = tune != nullptr ? TuneSeconds(*bytes) : -1;
            lock.lock();
            if (tune == nullptr) {
                state.unusable.insert(name);
            } else {
                if (state.tune != nullptr) {
                    state.lib->Mix_HaltMusic();
                    state.lib->Mix_FreeMusic(state.tune);
                }
                state.tune = tune;
                state.tuneBytes = std::move(bytes);
                state.tuneName = name;
                state.tuneSeconds = seconds;
                state.warmedUp = true;  // the tune has brought the font in
                FreeWarmUp();
            }
            if (state.wanted == name) {
                if (tune == nullptr) {
                    state.playWanted = false;
                }
                PlayWantedTune();
            }
            continue;
        }
        if (state.device != Device::Open) {
            state.wake.wait(lock);
            continue;
        }
        auto check = std::min(kIdleCheck, state.idleBeforeRest);
        if (!state.warmedUp) {
            const auto untilFont = std::chrono::duration_cast<std::chrono::milliseconds>(
                state.warmUpDue - Clock::now());
            check = std::max(std::chrono::milliseconds(1), std::min(check, untilFont));
        }
        state.wake.wait_for(lock, check);
        if (state.stopping || state.device != Device::Open || TuneToLoad()) {
            continue;
        }
        const auto now = Clock::now();
        if (state.lib->Mix_Playing(-1) != 0 || state.lib->Mix_PlayingMusic() != 0) {
            state.lastBusy = now;
        } else if (now - state.lastBusy >= state.idleBeforeRest) {
            RestDevice();
        }
    }
    // SDL keeps an error text for each thread that calls it, and frees it
    // when the thread ends only for threads SDL started itself.
    if (state.lib != nullptr) {
        state.lib->SDL_TLSCleanup();
    }
}

// Names the tune for the keeper to load, unless it is loaded already or
// cannot be. False when it will not play: missing, too large, or failed to
// load before. A missing tune fails before the device is touched.
bool OpenTune(const std::string& name) {
    if (state.tune != nullptr && state.tuneName == name) {
        state.wanted = name;
        return RequestDevice();
    }
    if (state.unusable.count(name) != 0 || !Readable(name) || !RequestDevice()) {
        return false;
    }
    if (state.wanted != name) {
        state.playWanted = false;
    }
    state.wanted = name;
    state.wake.notify_all();
    return true;
}

// Splits a command into its lower-case word and the path after it, with the
// double quotes around the path removed: everything from the first quote to
// the last. False when the command has no path or an unclosed quote.
bool Parse(const std::string& cmd, std::string& word, std::string& path) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    auto it = std::find_if_not(cmd.begin(), cmd.end(), blank);
    const auto wordEnd = std::find_if(it, cmd.end(), blank);
    word.assign(it, wordEnd);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    it = std::find_if_not(wordEnd, cmd.end(), blank);
    auto end = cmd.end();
    while (end != it && blank(*(end - 1))) {
        --end;
    }
    if (it != end && *it == '"') {
        // The path runs to the last quote, which ends the command, so that a
        // quote within it (in a directory's name) does not cut it short.
        if (end - it < 2 || *(end - 1) != '"') {
            return false;
        }
        path.assign(it + 1, end - 1);
    } else {
        path.assign(it, end);
    }
    return !path.empty();
}

}  // namespace

void PlayWave(const std::string& path) {
    std::lock_guard lock(state.mutex);
    if (!RequestDevice()) {
        return;
    }
    if (state.device == Device::Open) {
        StartWave(path);
    } else {
        state.waveWanted = path;  // played by the keeper once the device is open
    }
}

// The tune plays once per play command. A play command while it still sounds
// lets it go on; in its last second or once it has ended, play starts it
// again from the beginning.
// Play of a tune that is not open opens it first; when it is still being
// loaded, it starts as soon as it is. Close stops it and keeps it loaded.
void SendMusicCommand(const std::string& cmd) {
    std::string word, name;
    if (!Parse(cmd, word, name)) {
        return;
    }
    std::lock_guard lock(state.mutex);
    if (word == "open") {
        OpenTune(name);
    } else if (word == "play") {
        if (!OpenTune(name)) {
            return;
        }
        if (state.tune == nullptr || state.tuneName != name || state.device != Device::Open) {
            state.playWanted = true;  // played by the keeper once loaded and open
        } else {
            StartTune();
        }
    } else if (word == "close") {
        if (state.wanted == name) {
            state.playWanted = false;
        }
        if (state.tune != nullptr && state.tuneName == name && state.device == Device::Open) {
            state.lib->Mix_HaltMusic();
        }
    }
}

void Shutdown() {
    std::unique_lock lock(state.mutex);
    state.stopping = true;
    state.wake.notify_all();
    lock.unlock();
    if (state.keeper.joinable()) {
        state.keeper.join();  // after a load it may be in
    }
    lock.lock();
    if (state.audioUp) {
        if (state.device == Device::Open) {
            state.lib->Mix_HaltChannel(-1);
            state.lib->Mix_HaltMusic();
        }
        if (state.tune != nullptr) {
            state.lib->Mix_FreeMusic(state.tune);
        }
        FreeWarmUp();
        ForgetWaves();
        if (state.fallback != nullptr) {
            state.lib->Mix_FreeChunk(state.fallback);
        }
        if (state.device == Device::Open) {
            state.lib->Mix_CloseAudio();
        }
        state.lib->Mix_Quit();
        state.lib->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const auto idle = state.idleBeforeRest;
    static_cast<Sound&>(state) = Sound{};
    state.idleBeforeRest = idle;
}

void HoldUntilFirstFrame() {
    std::lock_guard lock(state.mutex);
    state.heldUntil = Clock::now() + kLongestHold;
    state.awaitingFirstFrame = true;
}

void FirstFrameShown() {
    std::lock_guard lock(state.mutex);
    state.heldUntil = Clock::now() + kAfterFirstFrame;
    state.awaitingFirstFrame = false;
    state.wake.notify_all();
}

void SetIdleBeforeRestForTesting(int milliseconds) {
    std::lock_guard lock(state.mutex);
    state.idleBeforeRest =
        milliseconds < 0 ? kIdleBeforeRest : std::chrono::milliseconds(milliseconds);
    state.wake.notify_all();
}

void WaitForDeviceForTesting() {
    std::unique_lock lock(state.mutex);
    state.wake.wait(lock, [] { return state.device != Device::Starting; });
}

bool AwaitingFirstFrameForTesting() {
    std::lock_guard lock(state.mutex);
    return state.awaitingFirstFrame;
}

}  // namespace host::sdl
