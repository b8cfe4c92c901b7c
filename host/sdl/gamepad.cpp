// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/sdl/gamepad.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "host/sdl/pad_bindings.h"
#include "host/sdl/platform_thread.h"
#include "host/sdl/sdl_library.h"
#include "host/text_file.h"

// Two halves. The window's half runs on the thread of the Qt event loop:
// it watches the device directory and the pads' device nodes, repeats a
// held direction and calls the listener. The SDL half runs on the platform
// thread (platform_thread.h), which alone calls SDL: it loads SDL, starts
// and stops its game-controller subsystem, adds the mappings, opens and
// closes the pads and reads their events. The window's half only posts work
// to it, and the SDL half sends what it found back as a report through an
// inbox, which the window's half takes in its own event loop. Neither ever
// waits for the other, and the platform thread never calls Qt.

namespace host::sdl::pad {
namespace {

constexpr char kDevices[] = "/dev/input";
constexpr char kSysfs[] = "/sys/class/input";

// A held direction repeats like a held key on a usual desktop.
constexpr int kRepeatDelay = 500;
constexpr int kRepeatInterval = 40;
// After a device comes or goes, SDL learns of it once udev has set the
// device up, which takes a moment: SDL is read a few times a second until
// then. Bounded, and only when a device changes.
constexpr int kSettle = 3000;
constexpr int kSettleStep = 250;
// Pads without a device node are read at the pace of the screen.
constexpr int kPollInterval = 16;
// The stick counts as pushed past half its travel and as let go below a
// third of it, so that a stick resting near the edge does not chatter.
constexpr int kStickPress = 16384;
constexpr int kStickRelease = 10923;
// A mappings file of SDL's own community database is well under this, in
// bytes and in the lines for this system. SDL adds each mapping in a time
// that grows with the number it has, so the lines are bounded too: at this
// many, a few tenths of a second on the platform thread.
constexpr std::size_t kMaxMappings = 4 << 20;
constexpr int kMaxMappingLines = 4000;

// What the SDL half tells the window's half.
struct Event {
    enum Kind { Added, Removed, Pressed, Released } kind;
    SDL_JoystickID pad = -1;
    const Binding* binding = nullptr;  // Pressed, Released: what was
    std::string node;                  // Added: the pad's device node, when SDL names one
};

struct Report {
    long session = 0;   // the Start it answers
    bool pump = false;  // the answer to a read of SDL's events
    bool started = false;
    std::vector<Event> events;

    void Tell(Event::Kind kind, SDL_JoystickID pad, const Binding* binding = nullptr,
              std::string node = {}) {
        events.push_back(Event{kind, pad, binding, std::move(node)});
    }
};

// --- the window's half -------------------------------------------------------

struct Pad {
    SDL_JoystickID id = -1;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> node;
};

struct Held {
    const Binding* binding;
    SDL_JoystickID pad;
};

struct State {
    Listener listener;
    std::string mappingsFile;
    std::string devices = kDevices, sysfs = kSysfs;
    int repeatDelay = kRepeatDelay, repeatInterval = kRepeatInterval, settle = kSettle;

    long session = 0;  // counts the Starts, to tell a report of an earlier one
    bool active = false;
    int inotify = -1;
    int directoryWatch = -1;  // the device directory's watch, while it is there
    int parentWatch = -1;     // its parent's, while it is missing
    std::unique_ptr<QSocketNotifier> changes;
    bool sdlAsked = false;   // the SDL half was asked to start
    bool started = false;    // and has
    bool reading = false;    // a read of SDL's events is on its way
    bool readAgain = false;  // another was asked for meanwhile
    std::vector<std::unique_ptr<Pad>> pads;
    std::unique_ptr<QTimer> poll, settleTimer, repeat;
    int settleLeft = 0;
    std::optional<Held> held;
    long pumps = 0;
    long nodeWakes = 0;
};

State state;
// Set by the tests' knobs, applied at each Start.
std::string testDevices = kDevices, testSysfs = kSysfs;
int testRepeatDelay = kRepeatDelay, testRepeatInterval = kRepeatInterval, testSettle = kSettle;

// The reports on their way from the SDL half to the window's half: put in
// under the lock, which is held for nothing else, and told through an
// eventfd that the window's event loop watches. Neither is ever freed: a
// report may be on its way at the end.
struct Inbox {
    std::mutex mutex;
    std::vector<Report> reports;
    int wake = -1;                        // the eventfd
    QSocketNotifier* notifier = nullptr;  // on the thread of the first Start
};
Inbox& inbox = *new Inbox;

void TakeAll();

// --- the SDL half, on the platform thread ------------------------------------

struct SdlPad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    int x = 0, y = 0;  // the left stick
    std::optional<Stick> stick;
};

struct Sdl {
    const PadLibrary* lib = nullptr;
    bool started = false;
    std::vector<SdlPad> pads;
};

// Touched on the platform thread only. Never destroyed: the thread may
// still run when the process ends.
Sdl& sdlHalf = *new Sdl;

// Sends a report to the window's half, in its event loop.
void Send(Report report) {
    {
        std::lock_guard lock(inbox.mutex);
        inbox.reports.push_back(std::move(report));
    }
    const std::uint64_t one = 1;
    while (write(inbox.wake, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

// --- looking for a pad without SDL -------------------------------------------

// Whether the key capabilities a device lists in sysfs (hexadecimal words of
// the kernel's long, the highest first) hold a joystick's or a gamepad's
// buttons: the same test udev makes for a joystick.
bool HasPadButtons(const std::string& capabilities) {
    std::istringstream words(capabilities);
    std::vector<std::string> list;
    for (std::string w; words >> w;) {
        list.push_back(w);
    }
    constexpr int kBits = sizeof(long) * 8;
    auto bit = [&](int code) {
        const std::size_t word = static_cast<std::size_t>(code / kBits);
        if (word >= list.size()) {
            return false;
        }
        const unsigned long value = std::strtoul(list[list.size() - 1 - word].c_str(), nullptr, 16);
        return ((value >> (code % kBits)) & 1UL) != 0;
    };
    for (int code = BTN_JOYSTICK; code < BTN_DIGI; ++code) {
        if (bit(code)) {
            return true;
        }
    }
    for (int code = BTN_TRIGGER_HAPPY; code <= BTN_TRIGGER_HAPPY40; ++code) {
        if (bit(code)) {
            return true;
        }
    }
    return false;
}

// Whether a pad may be attached: an event device whose buttons are a pad's,
// or one whose capabilities cannot be read (SDL then decides).
bool MayHavePad() {
    DIR* dir = opendir(state.devices.c_str());
    if (dir == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind("event", 0) != 0) {
            continue;
        }
        std::ifstream caps(state.sysfs + "/" + name + "/device/capabilities/key");
        std::string line;
        if (!caps || !std::getline(caps, line) || HasPadButtons(line)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// --- SDL ---------------------------------------------------------------------

// The extra mappings, when the file is a regular file of a bounded size:
// at most kMaxMappingLines lines for this system, in SDL's own format. A
// byte 0 ends a line, so that SDL reads plain lines only; comments, blank
// lines and other systems' lines are left out before SDL sees them.
void AddMappings(const std::string& file) {
    if (file.empty()) {
        return;
    }
    // Opened without waiting, so that a pipe in the file's place cannot
    // hold the thread.
    std::string text = host::ReadWholeFile(file, kMaxMappings).bytes;
    std::replace(text.begin(), text.end(), '\0', '\n');
    std::string kept;
    int lines = 0;
    for (std::size_t at = 0; at < text.size() && lines < kMaxMappingLines;) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        const std::size_t platform = line.find("platform:");
        if (line.empty() || line[0] == '#' ||
            (platform != std::string_view::npos && line.substr(platform + 9, 5) != "Linux")) {
            continue;
        }
        kept.append(line).push_back('\n');
        ++lines;
    }
    if (kept.empty()) {
        return;
    }
    const PadLibrary& lib = *sdlHalf.lib;
    if (SDL_RWops* rw = lib.SDL_RWFromConstMem(kept.data(), static_cast<int>(kept.size()))) {
        lib.SDL_GameControllerAddMappingsFromRW(rw, 1);
    }
}

SdlPad* FindSdlPad(SDL_JoystickID id) {
    for (auto& pad : sdlHalf.pads) {
        if (pad.id == id) {
            return &pad;
        }
    }
    return nullptr;
}

void SdlAdded(int deviceIndex, Report& report) {
    const PadLibrary& lib = *sdlHalf.lib;
    SDL_GameController* controller = lib.SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    const SDL_JoystickID id =
        lib.SDL_JoystickInstanceID(lib.SDL_GameControllerGetJoystick(controller));
    if (FindSdlPad(id) != nullptr) {
        lib.SDL_GameControllerClose(controller);  // reported twice; open once
        return;
    }
    SdlPad& pad = sdlHalf.pads.emplace_back();
    pad.controller = controller;
    pad.id = id;
    const char* path =
        lib.SDL_GameControllerPath != nullptr ? lib.SDL_GameControllerPath(controller) : nullptr;
    report.Tell(Event::Added, id, nullptr, path != nullptr ? path : "");
}

void SdlRemoved(SDL_JoystickID id, Report& report) {
    auto it = std::find_if(sdlHalf.pads.begin(), sdlHalf.pads.end(),
                           [id](const SdlPad& pad) { return pad.id == id; });
    if (it == sdlHalf.pads.end()) {
        return;
    }
    sdlHalf.lib->SDL_GameControllerClose(it->controller);
    sdlHalf.pads.erase(it);
    report.Tell(Event::Removed, id);
}

// The direction the stick stands in: the one held so far while it stays
// past the release mark and no other axis leads, else the axis pushed
// furthest, once past the press mark.
std::optional<Stick> StickDirection(const SdlPad& pad) {
    const int ax = std::abs(pad.x), ay = std::abs(pad.y);
    if (pad.stick) {
        const bool horizontal = *pad.stick == Stick::Left || *pad.stick == Stick::Right;
        const int along = horizontal ? (*pad.stick == Stick::Left ? -pad.x : pad.x)
                                     : (*pad.stick == Stick::Up ? -pad.y : pad.y);
        if (along >= kStickRelease && along >= (horizontal ? ay : ax)) {
            return pad.stick;
        }
    }
    if (std::max(ax, ay) < kStickPress) {
        return std::nullopt;
    }
    if (ax >= ay) {
        return pad.x < 0 ? Stick::Left : Stick::Right;
    }
    return pad.y < 0 ? Stick::Up : Stick::Down;
}

void StickMoved(SdlPad& pad, Report& report) {
    const std::optional<Stick> now = StickDirection(pad);
    if (now == pad.stick) {
        return;
    }
    if (const Binding* was = pad.stick ? BindingOf(kStick, pad.stick) : nullptr) {
        report.Tell(Event::Released, pad.id, was);
    }
    pad.stick = now;
    if (const Binding* is = now ? BindingOf(kStick, now) : nullptr) {
        report.Tell(Event::Pressed, pad.id, is);
    }
}

void Handle(const SDL_Event& e, Report& report) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            SdlAdded(e.cdevice.which, report);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            SdlRemoved(e.cdevice.which, report);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (FindSdlPad(e.cbutton.which) != nullptr) {
                if (const Binding* binding =
                        BindingOf(static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
                    report.Tell(e.cbutton.state == SDL_PRESSED ? Event::Pressed : Event::Released,
                                e.cbutton.which, binding);
                }
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (SdlPad* pad = FindSdlPad(e.caxis.which)) {
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                    pad->x = e.caxis.value;
                    StickMoved(*pad, report);
                } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    pad->y = e.caxis.value;
                    StickMoved(*pad, report);
                }
            }
            break;
        default:
            break;
    }
}

// Loads SDL and starts its game-controller subsystem with the extra
// mappings, and opens the pads there already.
void SdlStart(long session, const std::string& mappingsFile) {
    Report report;
    report.session = session;
    if (!sdlHalf.started && (sdlHalf.lib = LoadPadLibrary()) != nullptr) {
        const PadLibrary& lib = *sdlHalf.lib;
        // SDL's event subsystem, which the pads need, would otherwise take
        // SIGINT and SIGTERM for itself and ignore them.
        lib.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Pads through the kernel's drivers only: their device nodes report
        // changes alone, while SDL's own USB drivers read raw reports that
        // some pads send hundreds of times a second even at rest.
        lib.SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        if (lib.SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            sdlHalf.started = true;
            AddMappings(mappingsFile);
            // The pads there already: SDL announces those it knew before the
            // extra mappings, not those that became pads through them.
            for (int i = 0; i < lib.SDL_NumJoysticks(); ++i) {
                if (lib.SDL_IsGameController(i)) {
                    SdlAdded(i, report);
                }
            }
        }
    }
    report.started = sdlHalf.started;
    Send(std::move(report));
}

// Reads every event SDL has (reading updates the pads).
void SdlPump(long session) {
    Report report;
    report.session = session;
    report.pump = true;
    SDL_Event e;
    while (sdlHalf.started && sdlHalf.lib->SDL_PollEvent(&e) == 1) {
        Handle(e, report);
    }
    report.started = sdlHalf.started;
    Send(std::move(report));
}

// Closes the pads and SDL's game-controller subsystem.
void SdlStop() {
    if (!sdlHalf.started) {
        return;
    }
    for (const SdlPad& pad : sdlHalf.pads) {
        sdlHalf.lib->SDL_GameControllerClose(pad.controller);
    }
    sdlHalf.pads.clear();
    sdlHalf.lib->SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    sdlHalf.started = false;
}

// --- the window's half again -------------------------------------------------

void StartSdl() {
    if (state.sdlAsked || inbox.notifier == nullptr) {
        return;  // asked already, or no way to hear back
    }
    state.sdlAsked = true;
    platform::Post(
        [session = state.session, file = state.mappingsFile] { SdlStart(session, file); });
}

// Asks for SDL's events to be read; one read at a time is on its way, and
// one more is asked for when something came meanwhile.
void Pump() {
    if (!state.started) {
        return;
    }
    if (state.reading) {
        state.readAgain = true;
        return;
    }
    state.reading = true;
    platform::Post([session = state.session] { SdlPump(session); });
}

Pad* FindPad(SDL_JoystickID id) {
    for (auto& pad : state.pads) {
        if (pad->id == id) {
            return pad.get();
        }
    }
    return nullptr;
}

void UpdatePolling() {
    const bool need = std::any_of(state.pads.begin(), state.pads.end(),
                                  [](const auto& pad) { return pad->node == nullptr; });
    if (need && !state.poll->isActive()) {
        state.poll->start(kPollInterval);
    } else if (!need) {
        state.poll->stop();
    }
}

void StopRepeat() {
    state.held.reset();
    state.repeat->stop();
}

void Press(const Binding& binding, SDL_JoystickID pad) {
    StopRepeat();  // as with keys, a new press ends the repeat of the one before
    if (binding.repeats) {
        state.held = Held{&binding, pad};
        state.repeat->start(state.repeatDelay);
    }
    if (state.listener) {
        state.listener(binding.key);
    }
}

void Release(const Binding& binding, SDL_JoystickID pad) {
    if (state.held && state.held->binding == &binding && state.held->pad == pad) {
        StopRepeat();
    }
}

// Ends the watch of a pad's node. Deleted later, as this may run from the
// notifier's own signal.
void DropNode(Pad& pad) {
    if (pad.node) {
        pad.node->setEnabled(false);
        pad.node.release()->deleteLater();
    }
    if (pad.fd >= 0) {
        close(pad.fd);
        pad.fd = -1;
    }
}

// The node is readable: its events are SDL's too (every open file of an
// event device gets its own copy), so they are only drained here and SDL
// reads its own. A node that fails has gone; SDL reports the removal.
void NodeReadable(Pad* pad) {
    ++state.nodeWakes;
    char buffer[1024];
    for (;;) {
        const ssize_t n = read(pad->fd, buffer, sizeof buffer);
        if (n > 0) {
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0 || errno != EAGAIN) {
            DropNode(*pad);
            UpdatePolling();  // read until SDL sees it go
        }
        break;
    }
    Pump();
}

// Reads the pad on its own device node, when SDL names one in the device
// directory (a virtual pad has none, and is polled).
void WatchNode(Pad& pad, const std::string& path) {
    if (path.rfind(state.devices + "/", 0) != 0) {
        return;
    }
    pad.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (pad.fd < 0) {
        return;
    }
    pad.node = std::make_unique<QSocketNotifier>(pad.fd, QSocketNotifier::Read);
    Pad* p = &pad;
    QObject::connect(pad.node.get(), &QSocketNotifier::activated, [p] { NodeReadable(p); });
}

void Added(const Event& e) {
    if (FindPad(e.pad) != nullptr) {
        return;
    }
    auto pad = std::make_unique<Pad>();
    pad->id = e.pad;
    WatchNode(*pad, e.node);
    state.pads.push_back(std::move(pad));
}

void Removed(SDL_JoystickID id) {
    auto it = std::find_if(state.pads.begin(), state.pads.end(),
                           [id](const auto& pad) { return pad->id == id; });
    if (it == state.pads.end()) {
        return;
    }
    if (state.held && state.held->pad == id) {
        StopRepeat();
    }
    DropNode(**it);
    state.pads.erase(it);
}

// A report of the SDL half, in the window's event loop. A listener may stop
// everything, so the state is looked at afresh after each event.
void Take(const Report& report) {
    if (!state.active || report.session != state.session) {
        return;  // for a Start since stopped
    }
    state.started = report.started;
    if (!report.pump && !report.started) {
        state.sdlAsked = false;  // SDL did not start: the next device change tries again
    }
    if (report.pump) {
        state.reading = false;
        ++state.pumps;
    }
    const long session = state.session;
    for (const Event& e : report.events) {
        if (!state.active || state.session != session) {
            return;
        }
        switch (e.kind) {
            case Event::Added:
                Added(e);
                break;
            case Event::Removed:
                Removed(e.pad);
                break;
            case Event::Pressed:
                Press(*e.binding, e.pad);
                break;
            case Event::Released:
                Release(*e.binding, e.pad);
                break;
        }
    }
    if (!state.active || state.session != session) {
        return;
    }
    UpdatePolling();
    if (!report.pump || std::exchange(state.readAgain, false)) {
        Pump();  // what came while SDL started or was read
    }
}

// Takes in every report that has come.
void TakeAll() {
    std::uint64_t count = 0;
    while (read(inbox.wake, &count, sizeof count) < 0 && errno == EINTR) {
    }
    std::vector<Report> reports;
    {
        std::lock_guard lock(inbox.mutex);
        reports.swap(inbox.reports);
    }
    for (const Report& report : reports) {
        Take(report);
    }
}

// --- the device directory ----------------------------------------------------

void WatchDirectory() {
    const uint32_t changes = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM |
                             IN_DELETE_SELF | IN_MOVE_SELF;
    state.directoryWatch =
        inotify_add_watch(state.inotify, state.devices.c_str(), changes | IN_ONLYDIR);
    if (state.directoryWatch >= 0) {
        if (state.parentWatch >= 0) {
            inotify_rm_watch(state.inotify, state.parentWatch);
            state.parentWatch = -1;
        }
        return;
    }
    // No input devices at all yet, or none any more: the directory's parent
    // tells when it comes (again).
    if (state.parentWatch < 0) {
        const std::string parent = state.devices.substr(0, state.devices.find_last_of('/'));
        state.parentWatch = inotify_add_watch(state.inotify, parent.empty() ? "/" : parent.c_str(),
                                              IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
    }
}

void DevicesChanged() {
    alignas(inotify_event) char buffer[4096];
    bool lost = false;
    for (ssize_t n; (n = read(state.inotify, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->wd == state.directoryWatch &&
                (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
                lost = true;  // the directory went, or moved away
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    if (lost) {
        inotify_rm_watch(state.inotify, state.directoryWatch);  // if moved, it is still watched
        state.directoryWatch = -1;
    }
    if (state.directoryWatch < 0) {
        WatchDirectory();  // the directory may be there (again) now
    }
    if (!state.sdlAsked && MayHavePad()) {
        StartSdl();
    }
    if (state.started) {
        state.settleLeft = state.settle / kSettleStep;
        state.settleTimer->start(std::min(kSettleStep, state.settle));
        Pump();
    }
}

}  // namespace

void Start(Listener listener, const std::string& mappingsFile) {
    Stop();
    if (inbox.notifier == nullptr && (inbox.wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) >= 0) {
        inbox.notifier = new QSocketNotifier(inbox.wake, QSocketNotifier::Read);
        QObject::connect(inbox.notifier, &QSocketNotifier::activated, [] { TakeAll(); });
    }
    state.active = true;
    ++state.session;
    state.listener = std::move(listener);
    state.mappingsFile = mappingsFile;
    state.devices = testDevices;
    state.sysfs = testSysfs;
    state.repeatDelay = testRepeatDelay;
    state.repeatInterval = testRepeatInterval;
    state.settle = testSettle;
    state.pumps = 0;
    state.nodeWakes = 0;

    state.poll = std::make_unique<QTimer>();
    QObject::connect(state.poll.get(), &QTimer::timeout, [] { Pump(); });
    state.settleTimer = std::make_unique<QTimer>();
    QObject::connect(state.settleTimer.get(), &QTimer::timeout, [] {
        if (--state.settleLeft <= 0) {
            state.settleTimer->stop();
        }
        Pump();
    });
    state.repeat = std::make_unique<QTimer>();
    QObject::connect(state.repeat.get(), &QTimer::timeout, [] {
        state.repeat->setInterval(state.repeatInterval);
        if (state.held && state.listener) {
            state.listener(state.held->binding->key);
        }
    });

    state.inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (state.inotify >= 0) {
        WatchDirectory();
        state.changes = std::make_unique<QSocketNotifier>(state.inotify, QSocketNotifier::Read);
        QObject::connect(state.changes.get(), &QSocketNotifier::activated,
                         [] { DevicesChanged(); });
    }
    if (MayHavePad()) {
        StartSdl();
    }
}

void Stop() {
    if (state.sdlAsked) {
        platform::Post(SdlStop);
    }
    state.active = false;
    for (auto& pad : state.pads) {
        DropNode(*pad);
    }
    state.pads.clear();
    state.sdlAsked = state.started = state.reading = state.readAgain = false;
    state.changes.reset();
    if (state.inotify >= 0) {
        close(state.inotify);
        state.inotify = -1;
    }
    state.directoryWatch = state.parentWatch = -1;
    state.poll.reset();
    state.settleTimer.reset();
    state.repeat.reset();
    state.held.reset();
    state.listener = nullptr;
}

Watching Watched() {
    Watching w;
    w.directory = state.changes != nullptr;
    w.sdl = state.started;
    w.pads = static_cast<int>(state.pads.size());
    w.nodes = static_cast<int>(std::count_if(state.pads.begin(), state.pads.end(),
                                             [](const auto& pad) { return pad->node != nullptr; }));
    w.polling = state.poll && state.poll->isActive();
    w.settling = state.settleTimer && state.settleTimer->isActive();
    w.repeating = state.repeat && state.repeat->isActive();
    w.pumps = state.pumps;
    w.nodeWakes = state.nodeWakes;
    return w;
}

void SetDirectoriesForTesting(const char* devices, const char* sysfs) {
    testDevices = devices != nullptr ? devices : kDevices;
    testSysfs = sysfs != nullptr ? sysfs : kSysfs;
}

void SetTimingForTesting(int repeatDelay, int repeatInterval, int settle) {
    testRepeatDelay = repeatDelay >= 0 ? repeatDelay : kRepeatDelay;
    testRepeatInterval = repeatInterval >= 0 ? repeatInterval : kRepeatInterval;
    testSettle = settle >= 0 ? settle : kSettle;
}

void AddPadForTesting(int id, const std::string& node) {
    Report report;
    report.session = state.session;
    report.started = state.started;
    report.Tell(Event::Added, id, nullptr, node);
    Send(std::move(report));
}

}  // namespace host::sdl::pad
