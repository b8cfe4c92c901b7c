// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves the high-score table and the options again and again, alternating
// between the two versions of fault_support.h, until it is killed. The kill
// test starts it and kills it at varied moments.
//
//   pulzan_save_loop DIR   saves into DIR/app and DIR/config; writes one
//                          line to standard output once the first round of
//                          saves is done, then goes on until killed.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fault_support.h"
#include "host/scripted_host.h"
#include "store/high_scores.h"
#include "store/settings.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pulzan_save_loop DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    host::ScriptedHost h;  // makes its own tree under TMPDIR, unused here
    h.appPath = dir + "/app";
    h.configDir = dir + "/config";
    h.userDataDir = dir + "/data";
    host::Set(&h);
    for (unsigned round = 0;; ++round) {
        faults::Apply(faults::kVersions[round % 2]);
        store::SaveHighScores();
        store::SaveSettings();
        if (round == 0) {
            std::puts("saving");
            std::fflush(stdout);
        }
    }
}
