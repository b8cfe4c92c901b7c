// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/sdl/platform_thread.h"

#include <pthread.h>

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace host::sdl::platform {
namespace {

struct Timed {
    Clock::time_point when;
    Task task;
};

struct Queue {
    // Guards the fields below; held only to add or take a task, never while
    // one runs.
    std::mutex mutex;
    std::condition_variable wake;   // the platform thread's: a task, an alarm or the end
    std::condition_variable ended;  // Stop's: the thread has ended
    std::deque<Task> tasks;
    bool running = false;   // a platform thread runs (detached)
    bool stopping = false;  // it ends once the queue is empty
};

// Never destroyed: a thread stuck in a library may still use it when the
// process ends.
Queue& queue = *new Queue;

// The alarms, touched on the platform thread only; never destroyed either.
std::array<std::optional<Timed>, static_cast<std::size_t>(Alarm::Count)>& alarms =
    *new std::array<std::optional<Timed>, static_cast<std::size_t>(Alarm::Count)>;

std::optional<Clock::time_point> NextAlarm() {
    std::optional<Clock::time_point> next;
    for (const auto& a : alarms) {
        if (a && (!next || a->when < *next)) {
            next = a->when;
        }
    }
    return next;
}

// Runs the alarms that are due, each once.
void RunDueAlarms() {
    const auto now = Clock::now();
    for (auto& a : alarms) {
        if (a && a->when <= now) {
            Task task = std::move(a->task);
            a.reset();
            task();
        }
    }
}

void Run() {
    // Named, so that a look at the process's threads tells it apart.
    pthread_setname_np(pthread_self(), "pulzan-sdl");
    std::unique_lock lock(queue.mutex);
    for (;;) {
        if (!queue.tasks.empty()) {
            Task task = std::move(queue.tasks.front());
            queue.tasks.pop_front();
            lock.unlock();
            task();
            RunDueAlarms();
            lock.lock();
            continue;
        }
        if (queue.stopping) {
            break;
        }
        lock.unlock();
        const auto next = NextAlarm();
        lock.lock();
        if (!queue.tasks.empty() || queue.stopping) {
            continue;
        }
        if (next) {
            queue.wake.wait_until(lock, *next);
        } else {
            queue.wake.wait(lock);
        }
        lock.unlock();
        RunDueAlarms();
        lock.lock();
    }
    for (auto& a : alarms) {
        a.reset();
    }
    queue.running = false;
    queue.stopping = false;
    queue.ended.notify_all();
}

// Starts the thread unless it runs; the caller holds the mutex.
void EnsureRunning() {
    if (queue.running) {
        return;
    }
    queue.running = true;
    std::thread thread(Run);
    // Detached: the process may end while it is stuck in a library.
    thread.detach();
}

}  // namespace

void Post(Task task) {
    std::lock_guard lock(queue.mutex);
    queue.tasks.push_back(std::move(task));
    // A task after a Stop that has not got through yet keeps the thread on.
    queue.stopping = false;
    EnsureRunning();
    queue.wake.notify_all();
}

void SetAlarm(Alarm alarm, Clock::time_point when, Task task) {
    alarms[static_cast<std::size_t>(alarm)] = Timed{when, std::move(task)};
}

void ClearAlarm(Alarm alarm) {
    alarms[static_cast<std::size_t>(alarm)].reset();
}

bool Stop(Task last, std::chrono::milliseconds bound) {
    std::unique_lock lock(queue.mutex);
    if (!queue.running) {
        return true;  // nothing ever started, or it ended already
    }
    queue.tasks.push_back(std::move(last));
    queue.stopping = true;
    queue.wake.notify_all();
    return queue.ended.wait_for(lock, bound, [] { return !queue.running; });
}

}  // namespace host::sdl::platform
