// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/sdl/audio.h"

#include "host/sdl/mixer.h"
#include "host/sdl/platform_thread.h"
#include "host/sdl/sdl_library.h"
#include "host/sdl/sdl_library_testing.h"
#include "host/sdl/tune_length.h"
#include "host/text_file.h"
#include "host/wave_file.h"

#include <malloc.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace host::sdl {
namespace {

// Everything below runs on the platform thread (platform_thread.h), the
// one thread that calls SDL and the server's own output and sets the mixer
// (mixer.h) going: the calls of the window thread only post the work there
// and return. The output's thread (SDL's audio thread, or the own output's
// mainloop) only pulls the mix through its fill. The sound libraries are loaded and
// the device is opened at the first sound that is really played, so a
// player who keeps sounds off never loads or starts the audio system; the
// program holds that back until its first frame is on the screen, so that
// it does not take a core from it. A sound asked for meanwhile waits for
// the device and plays as soon as it is open. A failure to load them or to
// open the device is remembered for a second: sounds asked for within it
// are dropped at once, and the first one after it tries again, so that a
// sound server that comes up later is heard without a try on every step of
// the game.
//
// The device is the sound server's own output (ServerOutput) where a
// server answers on the PulseAudio protocol, else SDL's audio device. Once
// open, it rests when nothing has played for a short while, so that its
// thread does not wake dozens of times a second for silence: the own
// output is corked, its connection kept, and the next sound uncorks it and
// fills it at once, as fast as a warm one plays; SDL's device is closed,
// and the next sound opens it again, which takes a few milliseconds. The
// device's callback tells when a sound or the tune has finished; the platform thread wakes
// for that, for a task, or for a moment it has computed (the hold's end,
// the font's warm-up, the tune's end, a wave's follow-up, the rest), and
// never to look around.
enum class Device { Closed, Starting, Open, Resting, Failed };

// The device rests once nothing has played for this long. Longer than the
// pause between two fall steps, so that the ticks of a game without music
// keep it open.
constexpr std::chrono::milliseconds kIdleBeforeRest{2000};
// An open device whose mixer has filled no buffer for this long is taken
// as lost: a working device asks for one every 23 ms, whatever plays.
constexpr std::chrono::milliseconds kStalledAfter{500};
// A wave is followed this long after it started: if the mixer has filled no
// buffer meanwhile, the device is lost (a sound server restarted quickly,
// under SDL's PipeWire driver, which does not report it), and the wave is
// played again on a new device. Several buffers' time, so that a busy
// machine's late buffer is not taken for a loss. SDL's devices only: the
// own output reports a lost server itself.
constexpr std::chrono::milliseconds kWaveFollowedFor{150};
// A failed opening is tried again at the first sound asked for this long
// after it, not sooner.
constexpr std::chrono::milliseconds kRetryAfterFailure{1000};
// The synthesizer and its sound font are brought in this long after the
// device first opened: after the start-up sound, once the window is up and
// drawn, and long before a player has reached for the first game's key, so
// that the tune's first play does not wait for the font. Loading it with
// the device would double the program's memory and hold a core while it
// starts.
constexpr std::chrono::milliseconds kSettleBeforeFont{1000};
// A window that is never drawn (started minimized, say) does not keep the
// sound held for longer than this.
constexpr std::chrono::milliseconds kLongestHold{2000};
// The hold ends this long after the window's first frame has been sent: the
// display server and any compositor still have to put it on the screen,
// and on a machine of two cores the libraries' load, begun at once, took
// the processor from them (the window showed 7 ms later, measured on Xvfb).
constexpr std::chrono::milliseconds kAfterFirstFrame{20};
// Shutdown waits this long for the platform thread to free what it holds,
// then lets the program end without it: a stalled sound server or library
// must not keep a closed game on the screen.
constexpr std::chrono::milliseconds kShutdownBound{1000};

using Clock = platform::Clock;

struct Sound {
    Device device = Device::Closed;
    const sdl::Library* lib = nullptr;  // the loaded functions, once the device first opened
    bool audioUp = false;               // SDL's audio started
    // The device is the server's own output (open or resting), not SDL's.
    bool own = false;
    // The own output is to be woken once what waited for it has started:
    // its wake fills at once, so a wave set going before is at the head of
    // what the server plays next.
    bool wakeDue = false;
    // The device SDL opened with the mixer's callback; 0 when none. SDL tells
    // through it when the device is lost.
    SDL_AudioDeviceID deviceId = 0;
    // The mixer's count of buffers filled (mixer::Filled) when last looked
    // at, and when it last changed.
    unsigned mixedSeen = 0;
    Clock::time_point mixedSeenAt;
    // Whether the device may stall for good: any but SDL's file and silent
    // drivers, which have no server to lose and whose pace a busy disk or
    // processor may hold back for a while.
    bool mayStall = false;
    // The last wave started, the mixer's count then, and when to look at
    // it again (kWaveFollowedFor); `followWave` while that is to come.
    std::string lastWave;
    unsigned mixedAtWave = 0;
    Clock::time_point waveFollowedUntil;
    bool followWave = false;
    bool waveAgain = false;  // the wave followed is one played again
    // The wave asked for while the device starts, played once it is open:
    // only the last, as a later wave cuts off an earlier one.
    std::string waveWanted;
    // Each wave file decoded at its first play and kept, by the path the game
    // gave, so that a landing does not wait for the disk and the decoder: the
    // same name gives the same sound for the whole run. Null: a file that
    // could not be played, which gives the default sound.
    std::map<std::string, std::unique_ptr<mixer::Wave>> waves;
    std::unique_ptr<mixer::Wave> fallback;  // the default sound, built at first need
    // The tune, read once and kept for the run as its file's bytes, which
    // each play hands to the synthesizer's player: a close stops it, and
    // the next game's open finds it loaded.
    std::unique_ptr<std::string> tune;
    std::string tuneName;  // the path as the open command gave it
    // How long the tune plays, from its file, and when it was last started.
    double tuneSeconds = -1;
    Clock::time_point tuneStarted;
    bool replayAtEnd = false;  // a play came in the tune's second half: again at its end
    std::string wanted;        // the tune the last open or play named, loaded or not
    // The synthesizer and its sound font are brought in a while after the
    // device first opens (kSettleBeforeFont), unless a tune has been asked
    // for by then.
    Clock::time_point warmUpDue;
    bool playWanted = false;         // a play waits for the tune's load
    std::set<std::string> unusable;  // tunes that failed to load: not read again
    Clock::time_point lastBusy;      // when something last played or finished
    Clock::time_point failedAt;      // when the device last failed to open
    // Whether a server answered for the own output then (ServerForOwnOutput)
    // and held the opening (DeviceFailed).
    bool serverAtFailure = false;
    // Until then the libraries are not loaded nor the device opened
    // (HoldUntilFirstFrame).
    Clock::time_point heldUntil;
    // Told once the device asked for is open or has failed (tests).
    std::vector<platform::Task> onDeviceSettled;
};

// Touched on the platform thread only. Never destroyed: the thread may
// still run when the process ends.
Sound& sound = *new Sound;

// What the window thread may read: set under this lock, which is never held
// across a call into the libraries.
struct Published {
    std::mutex mutex;
    bool awaitingFirstFrame = false;
    std::string driver;  // SDL's audio driver that last opened the device
};
Published& published = *new Published;

// The server's own output handed in, if any. A function's own, so that a
// program may hand it in before its statics are all made.
struct HandedOutput {
    std::mutex mutex;
    ServerOutput output{};
};
HandedOutput& Handed() {
    static HandedOutput& handed = *new HandedOutput;
    return handed;
}
ServerOutput TheServerOutput() {
    HandedOutput& handed = Handed();
    std::lock_guard lock(handed.mutex);
    return handed.output;
}

// The name published for the own output (AudioDriverForTesting).
constexpr char kOwnOutputName[] = "pulse-own";

std::atomic<int> idleBeforeRestMs{static_cast<int>(kIdleBeforeRest.count())};
std::atomic<int> retryAfterFailureMs{static_cast<int>(kRetryAfterFailure.count())};

std::chrono::milliseconds IdleBeforeRest() {
    return std::chrono::milliseconds(idleBeforeRestMs.load());
}
std::chrono::milliseconds RetryAfterFailure() {
    return std::chrono::milliseconds(retryAfterFailureMs.load());
}

// The game plays seven wave files; a caller with more names than this starts
// the store afresh rather than growing it without end.
constexpr std::size_t kMaxWaves = 32;
constexpr char kSoundFontDir[] = "/usr/share/sounds/sf2";
// Sound files larger than this are not read: ours are a few hundred KiB at
// most, and a file of gigabytes in their place would hold the game and its
// memory while it is read.
constexpr std::uintmax_t kMaxSoundFileBytes = 8u << 20;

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
    host::FileBytes file = host::ReadWholeFile(path, kMaxSoundFileBytes);
    const bool ok = file.status == host::FileStatus::Ok && !file.cut;
    bytes = ok ? std::move(file.bytes) : std::string();
    return ok;
}

// A wave file's bytes decoded by SDL and converted to the mix's format
// (mixer.h); null when SDL cannot read them.
std::unique_ptr<mixer::Wave> Decode(const std::string& bytes) {
    const sdl::Library& lib = *sound.lib;
    SDL_AudioSpec file{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* in = lib.SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (in == nullptr || lib.SDL_LoadWAV_RW(in, 1, &file, &data, &length) == nullptr) {
        return nullptr;
    }
    SDL_AudioCVT cvt{};
    std::unique_ptr<mixer::Wave> wave;
    if (lib.SDL_BuildAudioCVT(&cvt, file.format, file.channels, file.freq, AUDIO_S16SYS, 2,
                              mixer::kRate) >= 0) {
        // SDL converts in place, in a buffer len_mult times the input.
        std::vector<Uint8> buffer(static_cast<std::size_t>(length) *
                                  static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(buffer.data(), data, length);
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(length);
        if (cvt.needed == 0 || lib.SDL_ConvertAudio(&cvt) == 0) {
            const auto bytesOut = static_cast<std::size_t>(cvt.needed != 0 ? cvt.len_cvt : cvt.len);
            wave = std::make_unique<mixer::Wave>(bytesOut / 4 * 2);
            std::memcpy(wave->data(), buffer.data(), wave->size() * sizeof(std::int16_t));
        }
    }
    lib.SDL_FreeWAV(data);
    return wave;
}

// FluidSynth needs a General MIDI sound font: the Debian one when it is there,
// else whatever the system offers in the same place. Empty without one: the
// tune is then silent and everything else goes on.
std::string ChooseSoundFont() {
    namespace fs = std::filesystem;
    const fs::path dir = kSoundFontDir;
    for (const char* name : {"TimGM6mb.sf2", "default-GM.sf2"}) {
        if (IsFile((dir / name).string())) {
            return (dir / name).string();
        }
    }
    std::error_code ec;
    std::vector<std::string> found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".sf2" && IsFile(it->path().string())) {
            found.push_back(it->path().string());
        }
    }
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.front();
}

// The device takes the mix in buffers of this many frames: 23 ms at 44.1 kHz.
// A new sound starts in the next buffer the mixer fills, on average half a
// buffer after the call; SDL's audio thread wakes once per buffer. Shorter
// buffers would start sounds sooner but wake that thread more often and
// leave the synthesizer less room before the device runs dry on a busy
// machine; at this size a sound starts well within 25 ms.
constexpr int kBufferFrames = 1024;

void Review();

// A wave or the tune has finished: told by the device's callback.
void Finished() {
    sound.lastBusy = Clock::now();
    Review();
}

// The output's thread asks for the next buffer: the mixer fills it, and
// the news of a sound that ended in it is posted to the platform thread.
void PullFrames(std::int16_t* stereo, std::size_t frames, void*) {
    mixer::Fill(stereo, frames);
    if (mixer::TakeFinished()) {
        platform::Post(Finished);
    }
}

// The same for SDL's audio thread, through the device's callback.
void PullMix(void*, Uint8* stream, int bytes) {
    PullFrames(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 4,
               nullptr);
}

bool ServerForOwnOutput();

// An opening that failed in less than this was turned down, not held: well
// under the own output's bound on the server (a second), which a stopped
// server takes whole.
constexpr std::chrono::milliseconds kTurnedDownWithin{500};

// Takes the device as failed to open, after `took`: tried again at a later
// sound. A server that answers and held the opening (stopped, or busy
// beyond the bound) is not tried again within RetryAfterFailure; one that
// answers but turned the stream down at once, as PipeWire's pulse server
// does while its session manager is still setting up the sinks, is tried
// again at the next sound, and so is any once a server answers where none
// did.
void DeviceFailed(Clock::duration took) {
    sound.device = Device::Failed;
    sound.failedAt = Clock::now();
    sound.serverAtFailure = took >= kTurnedDownWithin && ServerForOwnOutput();
}

// Asks for the device to be opened, or woken from its rest, unless it is
// open or opening already. False when it has failed within the last
// RetryAfterFailure, unless a server for the own output has come up since
// or turned the last opening down at once (a look at its socket, which costs
// next to nothing): the sound is dropped. So a server restarted within that
// second is heard at the next sound all the same.
bool RequestDevice() {
    switch (sound.device) {
        case Device::Open:
        case Device::Starting:
            return true;
        case Device::Failed:
            if (Clock::now() - sound.failedAt < RetryAfterFailure() &&
                (sound.serverAtFailure || !ServerForOwnOutput())) {
                return false;
            }
            break;
        case Device::Closed:
        case Device::Resting:
            break;
    }
    sound.device = Device::Starting;
    return true;
}

// The PulseAudio socket the sound libraries will speak to: PULSE_SERVER's
// when it names a local socket, else the session's.
std::string PulseSocket() {
    const char* server = std::getenv("PULSE_SERVER");
    if (server != nullptr) {
        const std::string_view name = server;
        if (name.rfind("unix:", 0) == 0) {
            return std::string(name.substr(5));
        }
        return name.rfind('/', 0) == 0 ? std::string(name) : std::string();
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr ? std::string(runtime) + "/pulse/native" : std::string();
}

// The name of the process that serves the PulseAudio socket, as the
// kernel tells it; empty when nobody answers there. Connects without
// waiting and sends nothing, so a stalled or missing server only gives
// empty (a stalled one whose queue of connections is full) or its name.
std::optional<std::string> PulseServer() {
    const std::string path = PulseSocket();
    sockaddr_un addr{};
    if (path.empty() || path.size() >= sizeof addr.sun_path) {
        return std::nullopt;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool answers = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    const bool known =
        answers && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0;
    ::close(fd);
    if (!answers) {
        return std::nullopt;
    }
    std::string name;
    if (known) {
        std::ifstream comm("/proc/" + std::to_string(peer.pid) + "/comm");
        std::getline(comm, name);
    }
    return name;
}

// True when the device is to be the own output: one has been handed in,
// the player has named no SDL driver, and a server answers at the socket.
bool ServerForOwnOutput() {
    return TheServerOutput().open != nullptr && std::getenv("SDL_AUDIODRIVER") == nullptr &&
           PulseServer().has_value();
}

// True when the PulseAudio socket is served by PipeWire's pipewire-pulse.
bool PipeWireServesPulse() {
    return PulseServer().value_or("") == "pipewire-pulse";
}

// Which of SDL's drivers to try first, unless the player named one
// (SDL_AUDIODRIVER). SDL tries its PulseAudio driver first, which on a
// PipeWire desktop goes through pipewire-pulse: there the device's opening
// after a rest costs several times a sound's 25 ms, measured, while SDL's
// own PipeWire driver opens as fast as a warm device plays. So where
// pipewire-pulse serves the PulseAudio socket, that is where PipeWire is
// the sound server, the PipeWire driver comes first; elsewhere SDL's order
// stands (a PipeWire that carries only video would take the sound where
// nobody hears it).
void ChooseDriverOrder(const sdl::Library& lib) {
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
        lib.SDL_SetHint(SDL_HINT_AUDIODRIVER,
                        PipeWireServesPulse() ? "pipewire,pulseaudio,alsa" : nullptr);
    }
}

// Takes a newly opened or woken output's count of fills as the one to
// watch, and publishes its name.
void Watch(const char* name, bool mayStall) {
    sound.mixedSeen = mixer::Filled();
    sound.mixedSeenAt = Clock::now();
    sound.mayStall = mayStall;
    std::lock_guard lock(published.mutex);
    published.driver = name;
}

// Opens the server's own output, or wakes it from its rest. A server that
// answers but will not take the stream (stopped, or busy beyond the
// output's bound) counts as a failed opening, tried again at a later
// sound: SDL's drivers would go to the same server, or past it to a
// device nobody hears while the server is there.
bool StartOwnOutput(const ServerOutput& output) {
    if (sound.own && !output.lost()) {
        mixer::ResetCount();
        Watch(kOwnOutputName, true);
        sound.wakeDue = true;  // by OpenDevice, once what waited has started
        return true;
    }
    mixer::ResetCount();
    sound.own = output.open(PullFrames, nullptr);
    if (sound.own) {
        Watch(kOwnOutputName, true);
    }
    return sound.own;
}

// Loads the libraries the first time (SDL decodes the waves, FluidSynth
// plays the tune), and opens the device: the server's own output where a
// server answers at the PulseAudio socket and the player has named no SDL
// driver, else SDL's audio device, its audio started the first time.
// Leaves `lib` set once they are loaded and `audioUp` once SDL's audio has
// started, whether or not the device opened.
bool StartDevice() {
    if (sound.lib == nullptr) {
        sound.lib = sdl::Load();
        if (sound.lib == nullptr) {
            return false;
        }
    }
    const ServerOutput output = TheServerOutput();
    if (sound.own) {
        if (!output.lost()) {
            return StartOwnOutput(output);
        }
        output.close();  // lost while it rested: a new one below
        sound.own = false;
    }
    if (ServerForOwnOutput()) {
        return StartOwnOutput(output);
    }
    const sdl::Library& lib = *sound.lib;
    const bool first = !sound.audioUp;
    if (first) {
        // SDL's audio brings up its event system, which by default takes over
        // SIGINT and SIGTERM and turns them into quit events that nobody here
        // reads: the game could then no longer be ended by either.
        lib.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ChooseDriverOrder(lib);
        if (lib.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
    }
    SDL_AudioSpec want{};
    want.freq = mixer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = PullMix;
    // The mix's format whatever the device takes: SDL converts if need be.
    sound.deviceId = lib.SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (sound.deviceId == 0) {
        // SDL's audio is stopped too, so that the next try starts it afresh
        // and finds a sound server that has come up since.
        lib.SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sound.audioUp = false;
        return false;
    }
    sound.audioUp = true;
    mixer::ResetCount();
    lib.SDL_PauseAudioDevice(sound.deviceId, 0);
    const char* driver = lib.SDL_GetCurrentAudioDriver();
    const std::string_view name = driver != nullptr ? driver : "";
    Watch(driver != nullptr ? driver : "", name != "disk" && name != "dummy");
    return true;
}

// Closes a device that its output has given up, or whose mixer is no
// longer asked for buffers: the own output, or SDL's device and SDL's
// audio with it, whose connection to the sound server is gone: the server
// was killed or restarted, or the device unplugged. (The own output and
// SDL's PulseAudio driver report the loss; SDL's PipeWire driver only
// stops asking.) The mixer, no longer pulled, would count what it
// played as playing for ever, so the device would never rest nor open
// again. The next sound starts SDL's audio afresh and opens a new device;
// the tune, if it was on, starts again once it is open.
void DropLostDevice() {
    const sdl::Library& lib = *sound.lib;
    const bool tuneOn = mixer::TunePlaying();
    mixer::StopWave();
    mixer::StopTune();
    if (sound.own) {
        TheServerOutput().close();
        sound.own = false;
    } else {
        lib.SDL_CloseAudioDevice(sound.deviceId);
        lib.SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sound.audioUp = false;
        sound.deviceId = 0;
    }
    sound.device = Device::Resting;
    sound.replayAtEnd = false;
    sound.followWave = false;
    sound.waveWanted.clear();
    if (tuneOn && sound.tune != nullptr && sound.tuneName == sound.wanted) {
        sound.playWanted = true;
    }
}

// Drops the device when its output has given it up or its mixer has
// stalled.
// Asked before each sound and at each review: a cheap look at a flag and a
// count, which never waits on the device.
void CheckDevice() {
    if (sound.device != Device::Open) {
        return;
    }
    const auto now = Clock::now();
    const unsigned count = mixer::Filled();
    if (count != sound.mixedSeen) {
        sound.mixedSeen = count;
        sound.mixedSeenAt = now;
    }
    const bool givenUp =
        sound.own ? TheServerOutput().lost()
                  : sound.lib->SDL_GetAudioDeviceStatus(sound.deviceId) == SDL_AUDIO_STOPPED;
    if (givenUp || (sound.mayStall && now - sound.mixedSeenAt >= kStalledAfter)) {
        DropLostDevice();
    }
}

// Rests the device until the next sound: corks the own output, closes
// SDL's device. Kept waves and the kept tune stay: the device opens again
// with the same format, which they were made for.
void RestDevice() {
    mixer::StopWave();
    mixer::StopTune();
    if (sound.own) {
        TheServerOutput().rest();
    } else {
        sound.lib->SDL_CloseAudioDevice(sound.deviceId);
        sound.deviceId = 0;
    }
    sound.device = Device::Resting;
    sound.replayAtEnd = false;
    sound.followWave = false;
}

// The default sound, for a wave file that cannot be played: two short soft
// notes falling a fourth, made here as a wave file in memory.
const mixer::Wave* Fallback() {
    if (sound.fallback != nullptr) {
        return sound.fallback.get();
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
    const std::string wav = host::WaveFile(mix, kRate);
    sound.fallback = Decode(wav);
    return sound.fallback.get();
}

// Frees every kept wave, stopping the one that plays.
void ForgetWaves() {
    mixer::StopWave();
    sound.waves.clear();
}

// The decoded wave of a path, read at its first play; the default sound for
// a file that cannot be played. Only a regular file within the bound is
// opened: a FIFO in its place would block until somebody wrote to it, and a
// huge file would be read whole.
const mixer::Wave* Wave(const std::string& path) {
    auto it = sound.waves.find(path);
    if (it == sound.waves.end()) {
        if (sound.waves.size() >= kMaxWaves) {
            ForgetWaves();
        }
        std::string bytes;
        it = sound.waves.emplace(path, ReadSoundFile(path, bytes) ? Decode(bytes) : nullptr).first;
    }
    return it->second != nullptr ? it->second.get() : Fallback();
}

// True when a tune the game named is still to be loaded.
bool TuneToLoad() {
    return !sound.wanted.empty() && sound.wanted != sound.tuneName &&
           sound.unusable.count(sound.wanted) == 0;
}

// Brings the synthesizer and its sound font in, once a run; the font's
// load leaves memory that is free but still held by the allocator, given
// back here so that what a player's game keeps does not depend on when the
// font came in.
void StartSynth() {
    if (!mixer::HasSynth() && mixer::StartSynth(*sound.lib, ChooseSoundFont())) {
        malloc_trim(0);
    }
}

// Starts a wave, cutting off the one before; the device is open.
void StartWave(const std::string& path) {
    mixer::StopWave();
    const mixer::Wave* wave = Wave(path);
    if (wave != nullptr) {
        mixer::PlayWave(wave);
        sound.lastBusy = Clock::now();
        sound.lastWave = path;
        sound.mixedAtWave = mixer::Filled();
        sound.waveFollowedUntil = sound.lastBusy + kWaveFollowedFor;
        // The own output reports its loss itself, as soon as the server's
        // socket closes; on a loaded machine a fresh stream's first request
        // may come later than the follow-up, which would drop a working one.
        sound.followWave = sound.mayStall && !sound.own;
    }
}

// Starts the loaded tune from its beginning; the device is open.
void StartTuneNow() {
    mixer::StartTune(*sound.tune);
    sound.tuneStarted = sound.lastBusy = Clock::now();
    sound.replayAtEnd = false;
}

// When the tune has played its length, by the file.
Clock::time_point TuneEnd() {
    return sound.tuneStarted + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(sound.tuneSeconds));
}

// A play of the loaded tune; the device is open. The game plays it again
// each time it has played its length by a clock of its own, which may run
// ahead of the tune by however long the tune took to start. So a play in
// the second half of the tune starts it again at its end, seamlessly; a
// play after its length starts it at once; a play in its first half is the
// one that started it, and changes nothing.
void PlayTune() {
    const auto now = Clock::now();
    if (!mixer::TunePlaying()) {
        StartTuneNow();
        return;
    }
    if (sound.tuneSeconds >= 0) {
        const std::chrono::duration<double> played = now - sound.tuneStarted;
        if (played.count() >= sound.tuneSeconds) {
            StartTuneNow();
        } else if (played.count() >= sound.tuneSeconds / 2) {
            sound.replayAtEnd = true;
        }
    }
    sound.lastBusy = now;
}

// Starts the loaded tune when a play waits for it; the device is open.
void PlayWantedTune() {
    if (sound.playWanted && sound.tune != nullptr && sound.tuneName == sound.wanted) {
        sound.playWanted = false;
        PlayTune();
    }
}

// Opens the device asked for, once the hold is over, and plays what waited.
void OpenDevice() {
    const Clock::time_point began = Clock::now();
    const bool open = StartDevice();
    for (auto& told : std::exchange(sound.onDeviceSettled, {})) {
        told();
    }
    if (!open) {
        DeviceFailed(Clock::now() - began);
        sound.waveWanted.clear();
        sound.playWanted = false;
        return;
    }
    sound.device = Device::Open;
    sound.lastBusy = Clock::now();
    if (sound.warmUpDue == Clock::time_point{}) {
        sound.warmUpDue = sound.lastBusy + kSettleBeforeFont;
    }
    if (!sound.waveWanted.empty()) {
        StartWave(std::exchange(sound.waveWanted, {}));
    }
    PlayWantedTune();
    if (std::exchange(sound.wakeDue, false)) {
        TheServerOutput().wake();
    }
}

// Loads the tune the game named, from one read of its file: the synthesizer
// plays these bytes, and the tune's length is read from the same ones. A
// file that is not a MIDI file that can be read to its end is not played.
void LoadTune() {
    const std::string name = sound.wanted;
    auto bytes = std::make_unique<std::string>();
    const double seconds = ReadSoundFile(name, *bytes) ? TuneSeconds(*bytes) : -1;
    StartSynth();
    if (seconds < 0 || !mixer::HasSynth()) {
        sound.unusable.insert(name);
        sound.playWanted = false;
        return;
    }
    mixer::StopTune();
    sound.tune = std::move(bytes);
    sound.tuneSeconds = seconds;
    sound.tuneName = name;
    PlayWantedTune();
}

// Whether a wave or the tune sounds; the device is open.
bool Playing() {
    return mixer::WavePlaying() || mixer::TunePlaying();
}

// Sets the alarm for the next moment that asks for something, if any.
void Schedule() {
    if (sound.device == Device::Starting) {
        platform::SetAlarm(platform::Alarm::Sound, sound.heldUntil, Review);
        return;
    }
    if (sound.device != Device::Open) {
        platform::ClearAlarm(platform::Alarm::Sound);
        return;
    }
    std::optional<Clock::time_point> next;
    const auto consider = [&next](Clock::time_point t) {
        if (!next || t < *next) {
            next = t;
        }
    };
    if (sound.tune == nullptr && !mixer::HasSynth()) {
        consider(sound.warmUpDue);
    }
    if (sound.replayAtEnd) {
        consider(TuneEnd());
    }
    if (sound.followWave) {
        consider(sound.waveFollowedUntil);
    }
    if (!Playing()) {
        consider(sound.lastBusy + IdleBeforeRest());
    }
    // While something plays, the mixer tells when it has finished.
    if (next) {
        platform::SetAlarm(platform::Alarm::Sound, *next, Review);
    } else {
        platform::ClearAlarm(platform::Alarm::Sound);
    }
}

// Does what is due: opens the device once the hold is over, loads the tune
// asked for, brings the font in, starts the tune again at its end, rests
// the device; then sets the alarm for what comes next. Run after every
// command and at every alarm.
void Review() {
    CheckDevice();
    if (sound.device == Device::Open && sound.followWave &&
        Clock::now() >= sound.waveFollowedUntil) {
        sound.followWave = false;
        if (mixer::Filled() != sound.mixedAtWave) {
            sound.waveAgain = false;
        } else if (!sound.waveAgain) {
            const std::string wave = sound.lastWave;
            DropLostDevice();
            if (RequestDevice()) {
                sound.waveWanted = wave;  // again, once the new device is open
                sound.waveAgain = true;
            }
        } else {
            // A new device stalled too: it counts as failed to open, and is
            // tried again at a later sound, not in a loop here.
            DropLostDevice();
            DeviceFailed(kTurnedDownWithin);
            sound.waveAgain = false;
        }
    }
    if (sound.device == Device::Starting && Clock::now() >= sound.heldUntil) {
        OpenDevice();
    }
    if (sound.device == Device::Open && TuneToLoad()) {
        LoadTune();
    }
    if (sound.device == Device::Open && sound.tune == nullptr && !mixer::HasSynth() &&
        Clock::now() >= sound.warmUpDue) {
        StartSynth();
    }
    if (sound.device == Device::Open && sound.replayAtEnd && sound.tune != nullptr &&
        (!mixer::TunePlaying() || Clock::now() >= TuneEnd())) {
        StartTuneNow();
    }
    if (sound.device == Device::Open && !Playing() &&
        Clock::now() - sound.lastBusy >= IdleBeforeRest()) {
        RestDevice();
    }
    Schedule();
}

// Names the tune to load, unless it is loaded already or cannot be. False
// when it will not play: missing, too large, or failed to load before. A
// missing tune fails before the device is touched.
bool OpenTune(const std::string& name) {
    if (sound.tune != nullptr && sound.tuneName == name) {
        sound.wanted = name;
        return RequestDevice();
    }
    if (sound.unusable.count(name) != 0 || !Readable(name) || !RequestDevice()) {
        return false;
    }
    if (sound.wanted != name) {
        sound.playWanted = false;
    }
    sound.wanted = name;
    return true;
}

void WaveCommand(const std::string& path) {
    CheckDevice();
    if (!RequestDevice()) {
        return;
    }
    if (sound.device == Device::Open) {
        StartWave(path);
    } else {
        sound.waveWanted = path;  // played once the device is open
    }
}

// The tune plays once per play command (see PlayTune). Play of a tune that
// is not open opens it first; when it is still being loaded, it starts as
// soon as it is. Close stops it and keeps it loaded.
void MusicCommand(const std::string& word, const std::string& name) {
    CheckDevice();
    if (word == "open") {
        OpenTune(name);
    } else if (word == "play") {
        if (!OpenTune(name)) {
            return;
        }
        if (sound.tune == nullptr || sound.tuneName != name || sound.device != Device::Open) {
            sound.playWanted = true;  // played once loaded and open
        } else {
            PlayTune();
        }
    } else if (word == "close") {
        if (sound.wanted == name) {
            sound.playWanted = false;
        }
        if (sound.tune != nullptr && sound.tuneName == name && sound.device == Device::Open) {
            sound.replayAtEnd = false;
            mixer::StopTune();
        }
    }
}

// Frees everything, closes the device and SDL's audio, and forgets all
// (the rest's test setting apart); the next sound starts afresh.
void TearDown() {
    if (sound.lib != nullptr) {
        const sdl::Library& lib = *sound.lib;
        if (sound.own) {
            TheServerOutput().close();
        } else if (sound.device == Device::Open) {
            lib.SDL_CloseAudioDevice(sound.deviceId);
        }
        mixer::Reset();
        if (sound.audioUp) {
            lib.SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    for (auto& told : std::exchange(sound.onDeviceSettled, {})) {
        told();
    }
    platform::ClearAlarm(platform::Alarm::Sound);
    const sdl::Library* lib = sound.lib;
    sound = Sound{};
    // SDL keeps an error text for each thread that calls it, and frees it
    // when the thread ends only for threads SDL started itself.
    if (lib != nullptr) {
        lib->SDL_TLSCleanup();
    }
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
    platform::Post([path] {
        WaveCommand(path);
        Review();
    });
}

void SendMusicCommand(const std::string& cmd) {
    std::string word, name;
    if (!Parse(cmd, word, name)) {
        return;
    }
    platform::Post([word = std::move(word), name = std::move(name)] {
        MusicCommand(word, name);
        Review();
    });
}

void Shutdown() {
    platform::Stop(TearDown, kShutdownBound);
}

void HoldUntilFirstFrame() {
    {
        std::lock_guard lock(published.mutex);
        published.awaitingFirstFrame = true;
    }
    const auto until = Clock::now() + kLongestHold;
    platform::Post([until] { sound.heldUntil = until; });
}

void FirstFrameShown() {
    {
        std::lock_guard lock(published.mutex);
        published.awaitingFirstFrame = false;
    }
    platform::Post([] {
        sound.heldUntil = Clock::now() + kAfterFirstFrame;
        Review();
    });
}

void UseServerOutput(const ServerOutput& output) {
    HandedOutput& handed = Handed();
    std::lock_guard lock(handed.mutex);
    handed.output = output;
}

void SetIdleBeforeRestForTesting(int milliseconds) {
    idleBeforeRestMs = milliseconds < 0 ? static_cast<int>(kIdleBeforeRest.count()) : milliseconds;
}

void SetRetryAfterFailureForTesting(int milliseconds) {
    retryAfterFailureMs =
        milliseconds < 0 ? static_cast<int>(kRetryAfterFailure.count()) : milliseconds;
}

void WaitForDeviceForTesting() {
    struct Told {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    auto told = std::make_shared<Told>();
    const auto tell = [told] {
        std::lock_guard lock(told->mutex);
        told->done = true;
        told->cv.notify_all();
    };
    platform::Post([tell] {
        if (sound.device == Device::Starting) {
            sound.onDeviceSettled.push_back(tell);
        } else {
            tell();
        }
    });
    std::unique_lock lock(told->mutex);
    told->cv.wait(lock, [&] { return told->done; });
}

std::string AudioDriverForTesting() {
    std::lock_guard lock(published.mutex);
    return published.driver;
}

bool AwaitingFirstFrameForTesting() {
    std::lock_guard lock(published.mutex);
    return published.awaitingFirstFrame;
}

}  // namespace host::sdl
