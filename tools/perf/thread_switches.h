// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How often each thread of this process slept and was woken, or was
// preempted, from /proc/self/task: the wake-ups of the measuring programs.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

namespace perf {

// A thread's name and its context switches so far, voluntary (it waited
// and was woken) and not (it was preempted).
struct ThreadSwitches {
    std::string name;
    long voluntary = 0;
    long involuntary = 0;
};

// Every thread of this process, by its id.
inline std::map<std::string, ThreadSwitches> SwitchesByThread() {
    std::map<std::string, ThreadSwitches> threads;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream in(task.path() / "status");
        ThreadSwitches& t = threads[task.path().filename().string()];
        std::string line;
        while (std::getline(in, line)) {
            const std::string value = line.substr(line.find(':') + 1);
            if (line.rfind("Name:", 0) == 0) {
                t.name = value.substr(std::min(value.size(), value.find_first_not_of(" \t")));
            } else if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                t.voluntary = std::atol(value.c_str());
            } else if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                t.involuntary = std::atol(value.c_str());
            }
        }
    }
    return threads;
}

// Context switches a second, voluntary and in all, of every thread from
// `before` to `after`, over `seconds`; each thread's share, with its name,
// on the error stream. The voluntary ones are the wake-ups the program
// asks for; the rest are preemptions, which grow with the machine's load.
struct Rates {
    double voluntary = 0;
    double all = 0;
};
inline Rates SwitchesPerSecond(const std::map<std::string, ThreadSwitches>& before,
                               const std::map<std::string, ThreadSwitches>& after, double seconds) {
    long voluntaryTotal = 0;
    long total = 0;
    for (const auto& [id, t] : after) {
        const auto was = before.find(id);
        const ThreadSwitches start = was != before.end() ? was->second : ThreadSwitches{};
        const long voluntary = t.voluntary - start.voluntary;
        const long involuntary = t.involuntary - start.involuntary;
        voluntaryTotal += voluntary;
        total += voluntary + involuntary;
        if (voluntary + involuntary > 0) {
            std::fprintf(stderr, "thread %s (%s): %.1f voluntary, %.1f preempted a second\n",
                         id.c_str(), t.name.c_str(), static_cast<double>(voluntary) / seconds,
                         static_cast<double>(involuntary) / seconds);
        }
    }
    return {static_cast<double>(voluntaryTotal) / seconds, static_cast<double>(total) / seconds};
}

}  // namespace perf
