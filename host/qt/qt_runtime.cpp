// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/qt/qt_runtime.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/directories.h"
#include "host/end_signals.h"

namespace host::qt {
namespace {

std::string EnvDir(const char* name) {
    const char* v = std::getenv(name);
    return (v != nullptr && v[0] == '/') ? std::string(v) : std::string();
}

}  // namespace

QtRuntime::QtRuntime() : random_(std::random_device{}()) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
}

QtRuntime::~QtRuntime() {
    if (endSignals_) {
        ReleaseEndSignals();
    }
}

float QtRuntime::Timer() {
    // Local midnight is worked out again only when the minute changes (the
    // offset from UTC may change with daylight saving), so the clock costs
    // no look at the time zone files on every reading.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec < minuteStart_ || now.tv_sec >= minuteStart_ + 60) {
        tm local{};
        localtime_r(&now.tv_sec, &local);
        minuteStart_ = now.tv_sec - local.tm_sec;
        midnight_ = now.tv_sec - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    }
    const double seconds =
        static_cast<double>(now.tv_sec - midnight_) + static_cast<double>(now.tv_nsec) * 1e-9;
    return static_cast<float>(seconds);
}

float QtRuntime::Rnd() {
    // 24 random bits: every value is exact in a float and below 1.
    return static_cast<float>(random_() >> 8) / 16777216.0f;
}

void QtRuntime::Randomize() {
    const float t = Timer();
    std::uint32_t seed;
    std::memcpy(&seed, &t, sizeof seed);
    random_.seed(seed);
}

void QtRuntime::DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtRuntime::WaitForEvents(double maxSeconds) {
    if (!(maxSeconds > 0)) {
        return;
    }
    // Sleeps in the event loop until something arrives or the timer wakes it.
    const double ms = std::ceil(std::min(maxSeconds, 3600.0) * 1000.0);
    wake_.start(static_cast<int>(ms));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake_.stop();
}

// The directory from the program's own path as bytes: Qt's directory of the
// program goes through text and comes back empty for a name that is not
// UTF-8.
std::string QtRuntime::AppPath() {
    return ProgramDir();
}

std::string QtRuntime::ConfigDir() {
    const std::string dir = EnvDir("XDG_CONFIG_HOME");
    return dir.empty() ? JoinPath(HomeDir(), ".config") : dir;
}

std::string QtRuntime::UserDataDir() {
    const std::string dir = EnvDir("XDG_DATA_HOME");
    return JoinPath(dir.empty() ? JoinPath(HomeDir(), ".local/share") : dir, "Pulzan32");
}

void QtRuntime::OnEndSignal(std::function<void()> step) {
    onEndSignal_ = std::move(step);
    if (endSignals_) {
        return;
    }
    const int fd = CatchEndSignals();
    if (fd < 0) {
        return;
    }
    TakeEndSignal();  // one that came for an earlier runtime of the same process is done with
    endSignals_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(endSignals_.get(), &QSocketNotifier::activated, [this] {
        if (TakeEndSignal() && onEndSignal_) {
            onEndSignal_();
        }
    });
}

void QtRuntime::End() {
    std::fflush(nullptr);
    if (atEnd_) {
        atEnd_();
    }
    // At once: no handler, destructor or message of the toolkit runs after this.
    _exit(0);
}

}  // namespace host::qt
