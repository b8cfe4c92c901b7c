// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/sdl/pad_library.h"

#include <dlfcn.h>

#include <string>

#include "host/sdl/sdl_library_testing.h"

namespace host::sdl {
namespace {

constexpr char kSdl[] = "libSDL2-2.0.so.0";

std::string sdlName = kSdl;
PadLibrary library;
bool loaded = false;

template <typename F>
F Find(void* handle, const char* name) {
    return reinterpret_cast<F>(dlsym(handle, name));
}

}  // namespace

const PadLibrary* LoadPadLibrary() {
    if (loaded) {
        return &library;
    }
    // The handle opened here is never closed after a full load, so the resolved pointers stay
    // valid for the rest of the process.
    void* sdl = dlopen(sdlName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (sdl == nullptr) {
        dlerror();
        return nullptr;
    }
    PadLibrary found;
    bool complete = true;
// Each required function is looked up by its own name, and one missing function makes the whole
// load fail.
#define PULZAN_SDL_PAD_RESOLVE(name)                     \
    found.name = Find<decltype(found.name)>(sdl, #name); \
    complete = complete && found.name != nullptr;
    PULZAN_SDL_PAD_FUNCTIONS(PULZAN_SDL_PAD_RESOLVE)
#undef PULZAN_SDL_PAD_RESOLVE
    found.SDL_GameControllerPath =
        Find<decltype(found.SDL_GameControllerPath)>(sdl, "SDL_GameControllerPath");
    dlerror();  // forget any failure message
    if (!complete) {
        dlclose(sdl);
        return nullptr;
    }
    // Published only once every required function is found, so a failed attempt leaves `library`
    // untouched and the next call tries again.
    library = found;
    loaded = true;
    return &library;
}

void SetPadLibraryForTesting(const char* soname) {
    // Null restores the default soname; a name set after a successful load is never used, since
    // `loaded` returns the cached table.
    sdlName = soname != nullptr ? soname : kSdl;
}

}  // namespace host::sdl
