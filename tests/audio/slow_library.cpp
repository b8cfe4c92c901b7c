// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for SDL2_mixer and SDL2, put in their place, whose blocking
// steps wait as long as a test wants: each waits, when it is reached, until
// the file "gate" or "open-STEP" exists in the directory named by
// PULZAN_SLOW_LIBRARY_DIR (ten seconds at most, so that nothing hangs). It
// writes "STEP.reached" there when a step is reached and "STEP.passed" when
// it goes on (and "loaded" once loaded, as before). The steps:
//     load      loading the library
//     init      SDL_InitSubSystem, for the sound or the pads
//     open      Mix_OpenAudio, the device's opening
//     close     Mix_CloseAudio, the device's closing
//     tune      Mix_LoadMUS_RW, loading a tune (the sound font's too)
//     mappings  SDL_GameControllerAddMappingsFromRW
// Nothing else waits. It plays nothing and knows no pads: once through, it
// gives silence. Every function it has notes the thread that called it:
// one called on the process's main thread writes "main-thread-call", and
// one called on another thread than the first caller "second-thread-call",
// each holding the function's name.
#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

void Gate(const std::string& step) {
    const char* dir = std::getenv("PULZAN_SLOW_LIBRARY_DIR");
    if (dir == nullptr) {
        return;
    }
    const std::filesystem::path d = dir;
    std::ofstream(d / (step + ".reached")) << "reached\n";
    for (int k = 0; k < 1000 && !std::filesystem::exists(d / "gate") &&
                    !std::filesystem::exists(d / ("open-" + step));
         ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ofstream(d / (step + ".passed")) << "passed\n";
}

std::atomic<long> firstCaller{0};

// Notes the calling thread of `function`.
void Note(const char* function) {
    const char* dir = std::getenv("PULZAN_SLOW_LIBRARY_DIR");
    if (dir == nullptr) {
        return;
    }
    const long tid = ::syscall(SYS_gettid);
    long first = 0;
    const std::filesystem::path d = dir;
    if (tid == ::getpid()) {
        std::ofstream(d / "main-thread-call", std::ios::app) << function << "\n";
    } else if (!firstCaller.compare_exchange_strong(first, tid) && first != tid) {
        std::ofstream(d / "second-thread-call", std::ios::app) << function << "\n";
    }
}

__attribute__((constructor)) void WaitForTheGate() {
    Gate("load");
    if (const char* dir = std::getenv("PULZAN_SLOW_LIBRARY_DIR")) {
        std::ofstream(std::filesystem::path(dir) / "loaded") << "loaded\n";
    }
}

// Something to hand back where a pointer is expected; never looked into.
char token[64];
Mix_Chunk chunk;
bool musicPlaying = false;

}  // namespace

extern "C" {

SDL_bool SDL_SetHint(const char*, const char*) {
    Note(__func__);
    return SDL_TRUE;
}
int SDL_InitSubSystem(Uint32) {
    Note(__func__);
    Gate("init");
    return 0;
}
void SDL_QuitSubSystem(Uint32) {
    Note(__func__);
}
void SDL_TLSCleanup(void) {
    Note(__func__);
}
SDL_AudioStatus SDL_GetAudioDeviceStatus(SDL_AudioDeviceID) {
    Note(__func__);
    return SDL_AUDIO_PLAYING;  // never lost
}
const char* SDL_GetCurrentAudioDriver(void) {
    Note(__func__);
    return "slow";
}
SDL_RWops* SDL_RWFromConstMem(const void*, int) {
    Note(__func__);
    return reinterpret_cast<SDL_RWops*>(token);
}
int Mix_Init(int flags) {
    Note(__func__);
    return flags;
}
void Mix_Quit(void) {
    Note(__func__);
}
int Mix_OpenAudio(int, Uint16, int, int) {
    Note(__func__);
    Gate("open");
    return 0;
}
void Mix_CloseAudio(void) {
    Note(__func__);
    Gate("close");
}
int Mix_AllocateChannels(int n) {
    Note(__func__);
    return n;
}
int Mix_Volume(int, int) {
    Note(__func__);
    return MIX_MAX_VOLUME;
}
int Mix_VolumeMusic(int) {
    Note(__func__);
    return MIX_MAX_VOLUME;
}
int Mix_SetSoundFonts(const char*) {
    Note(__func__);
    return 1;
}
Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops*, int) {
    Note(__func__);
    return &chunk;
}
void Mix_FreeChunk(Mix_Chunk*) {
    Note(__func__);
}
int Mix_PlayChannelTimed(int channel, Mix_Chunk*, int, int) {
    Note(__func__);
    return channel;
}
int Mix_HaltChannel(int) {
    Note(__func__);
    return 0;
}
void Mix_ChannelFinished(void (*)(int)) {
    Note(__func__);
}
int Mix_Playing(int) {
    Note(__func__);
    return 0;
}
Mix_Music* Mix_LoadMUS_RW(SDL_RWops*, int) {
    Note(__func__);
    Gate("tune");
    return reinterpret_cast<Mix_Music*>(token);
}
void Mix_FreeMusic(Mix_Music*) {
    Note(__func__);
}
int Mix_PlayMusic(Mix_Music*, int) {
    Note(__func__);
    musicPlaying = true;
    return 0;
}
int Mix_HaltMusic(void) {
    Note(__func__);
    musicPlaying = false;
    return 0;
}
void Mix_HookMusicFinished(void (*)(void)) {
    Note(__func__);
}
int Mix_RegisterEffect(int, Mix_EffectFunc_t, Mix_EffectDone_t, void*) {
    Note(__func__);
    return 1;
}
int Mix_PlayingMusic(void) {
    Note(__func__);
    return musicPlaying ? 1 : 0;
}

int SDL_PollEvent(SDL_Event*) {
    Note(__func__);
    return 0;
}
int SDL_GameControllerAddMappingsFromRW(SDL_RWops*, int) {
    Note(__func__);
    Gate("mappings");
    return 0;
}
int SDL_NumJoysticks(void) {
    Note(__func__);
    return 0;
}
SDL_bool SDL_IsGameController(int) {
    Note(__func__);
    return SDL_FALSE;
}
SDL_GameController* SDL_GameControllerOpen(int) {
    Note(__func__);
    return nullptr;
}
void SDL_GameControllerClose(SDL_GameController*) {
    Note(__func__);
}
SDL_Joystick* SDL_GameControllerGetJoystick(SDL_GameController*) {
    Note(__func__);
    return nullptr;
}
SDL_JoystickID SDL_JoystickInstanceID(SDL_Joystick*) {
    Note(__func__);
    return -1;
}

}  // extern "C"
