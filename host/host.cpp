// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/host.h"

#include <cstdlib>

namespace host {
namespace {
Host* current = nullptr;
}

Host& Get() {
    if (current == nullptr) {
        std::abort();  // a program error: the host is set before anything runs
    }
    return *current;
}

void Set(Host* h) {
    current = h;
}

}  // namespace host
