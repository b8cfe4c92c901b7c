// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/sdl/sdl_library.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#if PULZAN_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <string>
#include <type_traits>

namespace host::sdl {
namespace {

constexpr char kSdl[] = "libSDL2-2.0.so.0";
constexpr char kFluidSynth[] = "libfluidsynth.so.3";
constexpr char kAlsa[] = "libasound.so.2";
constexpr char kOpenMp[] = "libgomp.so.1";

// The libraries the sound's next load tries (SetSoundLibraryForTesting).
std::string soundSdlName = kSdl;
std::string soundFluidName = kFluidSynth;
Library library;
bool loaded = false;
std::string sdlName = kSdl;
PadLibrary padLibrary;
bool padLoaded = false;

template <typename F>
F Find(void* handle, const char* name) {
    return reinterpret_cast<F>(dlsym(handle, name));
}

// Opens the library soname and resolves every function of the table into
// it. The handle, which stays open for the rest of the process, or null
// when the library or one of the functions cannot be found; the library is
// then closed again. Leaves no failure message behind.
template <typename Table>
void* Open(const std::string& soname, Table& table) {
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        dlerror();
        return nullptr;
    }
    bool complete = true;
    table.ForEach([&](auto& function, const char* name) {
        function = Find<std::remove_reference_t<decltype(function)>>(handle, name);
        complete = complete && function != nullptr;
    });
    if (!complete) {
        dlclose(handle);
        handle = nullptr;
    }
    dlerror();
    return handle;
}

// ALSA's error handler, declared here so that ALSA's headers are not needed.
using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetHandler = int (*)(AlsaHandler);
#if PULZAN_HAVE_ALSA
static_assert(std::is_same_v<AlsaHandler, snd_lib_error_handler_t>);
static_assert(std::is_same_v<AlsaSetHandler, decltype(&::snd_lib_error_set_handler)>);
#endif

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Sound errors are ignored, and they are kept off the terminal as well: the
// libraries print their own (ALSA when there is no sound card, FluidSynth
// for a damaged tune or a missing instrument). FluidSynth has brought ALSA
// in by now; a library that is not there has nothing to quiet. Their
// handles stay open.
void QuietLibraries(const Library& lib) {
    if (lib.hasFluid) {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
            lib.fluid.fluid_set_log_function(
                level, [](int, const char*, void*) {}, nullptr);
        }
    }
    if (void* alsa = dlopen(kAlsa, RTLD_NOW | RTLD_LOCAL)) {
        if (auto set = Find<AlsaSetHandler>(alsa, "snd_lib_error_set_handler")) {
            set(IgnoreAlsaError);
        }
    }
    dlerror();  // forget any failure message
}

// FluidSynth brings OpenMP, which reads the sound font with a team of
// threads, one a core, kept for the rest of the run. Measured while the tune
// plays with a row-clear sound every second on a machine whose cores are all
// busy, one thread gave the audio callback as much room or more and used no
// more CPU, with one thread fewer in the process; so the thread that loads
// the font (each one calling Load) asks for a team of one. Only when FluidSynth
// came with OpenMP, and only for this thread: the rest of the program makes
// no parallel regions.
void OneOpenMpThread() {
    if (void* omp = dlopen(kOpenMp, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
        if (auto set = Find<void (*)(int)>(omp, "omp_set_num_threads")) {
            set(1);
        }
        dlclose(omp);  // a reference of ours only; FluidSynth keeps it loaded
    }
    dlerror();
}

}  // namespace

const Library* Load() {
    if (loaded) {
        OneOpenMpThread();  // a new thread calling: its own team as well
        return &library;
    }
    Library found;
    if (Open(soundSdlName, found) == nullptr) {
        return nullptr;
    }
    found.hasFluid = Open(soundFluidName, found.fluid) != nullptr;
    QuietLibraries(found);
    OneOpenMpThread();
    library = found;
    loaded = true;
    return &library;
}

const PadLibrary* LoadPadLibrary() {
    if (padLoaded) {
        return &padLibrary;
    }
    PadLibrary found;
    void* sdl = Open(sdlName, found);
    if (sdl == nullptr) {
        return nullptr;
    }
    found.SDL_GameControllerPath =
        Find<decltype(found.SDL_GameControllerPath)>(sdl, "SDL_GameControllerPath");
    dlerror();  // forget the failure message of an older library
    padLibrary = found;
    padLoaded = true;
    return &padLibrary;
}

void SetSoundLibraryForTesting(const char* soname) {
    soundSdlName = soname != nullptr ? soname : kSdl;
    soundFluidName = soname != nullptr ? soname : kFluidSynth;
}

void SetPadLibraryForTesting(const char* soname) {
    sdlName = soname != nullptr ? soname : kSdl;
}

}  // namespace host::sdl
