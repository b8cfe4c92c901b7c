// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for SDL2 and FluidSynth, put in their place, whose blocking
// steps wait as long as a test wants: each waits, when it is reached, until
// the file "gate" or "open-STEP" exists in the directory named by
// PULZAN_SLOW_LIBRARY_DIR (ten seconds at most, so that nothing hangs). It
// writes "STEP.reached" there when a step is reached and "STEP.passed" when
// it goes on (and "loaded" once loaded, as before). The steps:
//     load      loading the library
//     init      SDL_InitSubSystem, for the sound or the pads
//     open      SDL_OpenAudioDevice, the device's opening
//     close     SDL_CloseAudioDevice, the device's closing
//     tune      fluid_synth_sfload, loading the sound font for the tune
//     mappings  SDL_GameControllerAddMappingsFromRW
// Nothing else waits. It plays nothing and knows no pads: once through, it
// gives silence. Every function it has notes the thread that called it:
// one called on the process's main thread writes "main-thread-call", and
// one called on another thread than the first caller "second-thread-call",
// each holding the function's name.
#include <SDL.h>
#include <fluidsynth.h>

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
SDL_AudioDeviceID SDL_OpenAudioDevice(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int) {
    Note(__func__);
    Gate("open");
    return 1;
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID, int) {
    Note(__func__);
}
void SDL_CloseAudioDevice(SDL_AudioDeviceID) {
    Note(__func__);
    Gate("close");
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
SDL_AudioSpec* SDL_LoadWAV_RW(SDL_RWops*, int, SDL_AudioSpec*, Uint8**, Uint32*) {
    Note(__func__);
    return nullptr;  // no wave: nothing to play
}
void SDL_FreeWAV(Uint8*) {
    Note(__func__);
}
int SDL_BuildAudioCVT(SDL_AudioCVT*, SDL_AudioFormat, Uint8, int, SDL_AudioFormat, Uint8, int) {
    Note(__func__);
    return -1;
}
int SDL_ConvertAudio(SDL_AudioCVT*) {
    Note(__func__);
    return -1;
}

fluid_log_function_t fluid_set_log_function(int, fluid_log_function_t, void*) {
    Note(__func__);
    return nullptr;
}
fluid_settings_t* new_fluid_settings(void) {
    Note(__func__);
    return reinterpret_cast<fluid_settings_t*>(token);
}
void delete_fluid_settings(fluid_settings_t*) {
    Note(__func__);
}
int fluid_settings_setstr(fluid_settings_t*, const char*, const char*) {
    Note(__func__);
    return FLUID_OK;
}
int fluid_settings_setnum(fluid_settings_t*, const char*, double) {
    Note(__func__);
    return FLUID_OK;
}
fluid_synth_t* new_fluid_synth(fluid_settings_t*) {
    Note(__func__);
    return reinterpret_cast<fluid_synth_t*>(token);
}
void delete_fluid_synth(fluid_synth_t*) {
    Note(__func__);
}
int fluid_synth_sfload(fluid_synth_t*, const char*, int) {
    Note(__func__);
    Gate("tune");
    return 1;
}
int fluid_synth_write_float(fluid_synth_t*, int len, void* left, int loff, int lincr, void* right,
                            int roff, int rincr) {
    for (int i = 0; i < len; ++i) {
        static_cast<float*>(left)[loff + i * lincr] = 0;
        static_cast<float*>(right)[roff + i * rincr] = 0;
    }
    return FLUID_OK;
}
int fluid_synth_all_sounds_off(fluid_synth_t*, int) {
    Note(__func__);
    return FLUID_OK;
}
int fluid_synth_get_active_voice_count(fluid_synth_t*) {
    return 0;
}
fluid_player_t* new_fluid_player(fluid_synth_t*) {
    Note(__func__);
    return reinterpret_cast<fluid_player_t*>(token);
}
void delete_fluid_player(fluid_player_t*) {
    Note(__func__);
}
int fluid_player_add_mem(fluid_player_t*, const void*, size_t) {
    Note(__func__);
    return FLUID_OK;
}
int fluid_player_play(fluid_player_t*) {
    Note(__func__);
    return FLUID_OK;
}
int fluid_player_get_status(fluid_player_t*) {
    return FLUID_PLAYER_DONE;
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
