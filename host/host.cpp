// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/host.h"

#include <cstdlib>

namespace host {
namespace {

Platform current;

template <class Role>
Role& Plugged(Role* role) {
    if (role == nullptr) {
        std::abort();  // a program error: the platform is set before anything runs
    }
    return *role;
}

}  // namespace

void Set(const Platform& platform) {
    current = platform;
}

void Set(Host* host) {
    current = Platform{host, host, host, host};
}

Runtime& GetRuntime() {
    return Plugged(current.runtime);
}
Forms& GetForms() {
    return Plugged(current.forms);
}
Canvas& GetCanvas() {
    return Plugged(current.canvas);
}
Audio& GetAudio() {
    return Plugged(current.audio);
}

}  // namespace host
