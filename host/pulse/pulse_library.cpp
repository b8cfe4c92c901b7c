// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/pulse/pulse_library.h"

#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace host::pulse {
namespace {

constexpr char kPulse[] = "libpulse.so.0";

std::string libraryName = kPulse;
Library library;
bool loaded = false;

}  // namespace

const Library* Load() {
    if (loaded) {
        return &library;
    }
    void* handle = dlopen(libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        dlerror();
        return nullptr;
    }
    Library found;
    bool complete = true;
    found.ForEach([&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        complete = complete && function != nullptr;
    });
    dlerror();  // forget any failure message
    if (!complete) {
        dlclose(handle);
        return nullptr;
    }
    library = found;
    loaded = true;
    return &library;
}

void SetLibraryForTesting(const char* soname) {
    libraryName = soname != nullptr ? soname : kPulse;
    loaded = false;  // its handle stays open: dlopen gives it back to a later Load
}

}  // namespace host::pulse
