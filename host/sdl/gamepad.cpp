// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/sdl/gamepad.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "host/sdl/pad_library.h"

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
// A mappings file of SDL's own community database is well under this.
constexpr off_t kMaxMappings = 4 << 20;

struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> node;
    int x = 0, y = 0;  // the left stick
    std::optional<Input> stick;
};

struct Held {
    Input input;
    SDL_JoystickID pad;
};

struct State {
    Listener listener;
    std::string mappingsFile;
    std::string devices = kDevices, sysfs = kSysfs;
    int repeatDelay = kRepeatDelay, repeatInterval = kRepeatInterval, settle = kSettle;

    int inotify = -1;
    bool watchingParent = false;
    std::unique_ptr<QSocketNotifier> changes;
    const PadLibrary* lib = nullptr;
    bool started = false;
    std::vector<std::unique_ptr<Pad>> pads;
    std::unique_ptr<QTimer> poll, settleTimer, repeat;
    int settleLeft = 0;
    std::optional<Held> held;
    long pumps = 0;
};

State state;
// Set by the tests' knobs, applied at each Start.
std::string testDevices = kDevices, testSysfs = kSysfs;
int testRepeatDelay = kRepeatDelay, testRepeatInterval = kRepeatInterval, testSettle = kSettle;

void Pump();
void Added(int deviceIndex);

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

// The extra mappings, when the file is a regular file of a bounded size;
// a byte 0 ends a line, so that SDL reads plain lines only.
void AddMappings() {
    if (state.mappingsFile.empty()) {
        return;
    }
    // Non-blocking, so that a pipe in the file's place cannot hold the program.
    const int fd = open(state.mappingsFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    std::string text;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxMappings) {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = read(fd, text.data() + got, text.size() - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    close(fd);
    if (text.empty()) {
        return;
    }
    std::replace(text.begin(), text.end(), '\0', '\n');
    if (SDL_RWops* rw = state.lib->SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()))) {
        state.lib->SDL_GameControllerAddMappingsFromRW(rw, 1);
    }
}

void StartSdl() {
    if (state.started) {
        return;
    }
    state.lib = LoadPadLibrary();
    if (state.lib == nullptr) {
        return;
    }
    // SDL's event subsystem, which the pads need, would otherwise take
    // SIGINT and SIGTERM for itself and ignore them.
    state.lib->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Pads through the kernel's drivers only: their device nodes report
    // changes alone, while SDL's own USB drivers read raw reports that some
    // pads send hundreds of times a second even at rest.
    state.lib->SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    if (state.lib->SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return;
    }
    state.started = true;
    AddMappings();
    // The pads there already: SDL announces those it knew before the extra
    // mappings, not those that became pads through them.
    for (int i = 0; i < state.lib->SDL_NumJoysticks(); ++i) {
        if (state.lib->SDL_IsGameController(i)) {
            Added(i);
        }
    }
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

void Press(Input input, SDL_JoystickID pad) {
    StopRepeat();  // as with keys, a new press ends the repeat of the one before
    if (input == Input::Left || input == Input::Right || input == Input::Down) {
        state.held = Held{input, pad};
        state.repeat->start(state.repeatDelay);
    }
    if (state.listener) {
        state.listener(input);
    }
}

void Release(Input input, SDL_JoystickID pad) {
    if (state.held && state.held->input == input && state.held->pad == pad) {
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

void WatchNode(Pad& pad) {
    const char* path = state.lib->SDL_GameControllerPath != nullptr
                           ? state.lib->SDL_GameControllerPath(pad.controller)
                           : nullptr;
    if (path == nullptr || std::string(path).rfind("/dev/", 0) != 0) {
        return;
    }
    pad.fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (pad.fd < 0) {
        return;
    }
    pad.node = std::make_unique<QSocketNotifier>(pad.fd, QSocketNotifier::Read);
    Pad* p = &pad;
    QObject::connect(pad.node.get(), &QSocketNotifier::activated, [p] { NodeReadable(p); });
}

void ClosePad(Pad& pad) {
    DropNode(pad);
    state.lib->SDL_GameControllerClose(pad.controller);
}

void Added(int deviceIndex) {
    SDL_GameController* controller = state.lib->SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    const SDL_JoystickID id =
        state.lib->SDL_JoystickInstanceID(state.lib->SDL_GameControllerGetJoystick(controller));
    if (FindPad(id) != nullptr) {
        state.lib->SDL_GameControllerClose(controller);  // reported twice; open once
        return;
    }
    auto pad = std::make_unique<Pad>();
    pad->controller = controller;
    pad->id = id;
    WatchNode(*pad);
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
    ClosePad(**it);
    state.pads.erase(it);
}

std::optional<Input> ButtonInput(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Input::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Input::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Input::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Input::Down;
        case SDL_CONTROLLER_BUTTON_A:
            return Input::South;
        case SDL_CONTROLLER_BUTTON_B:
            return Input::East;
        case SDL_CONTROLLER_BUTTON_START:
            return Input::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Input::Back;
        default:
            return std::nullopt;
    }
}

// The direction the stick stands in: the one held so far while it stays
// past the release mark and no other axis leads, else the axis pushed
// furthest, once past the press mark.
std::optional<Input> StickDirection(const Pad& pad) {
    const int ax = std::abs(pad.x), ay = std::abs(pad.y);
    if (pad.stick) {
        const bool horizontal = *pad.stick == Input::Left || *pad.stick == Input::Right;
        const int along = horizontal ? (*pad.stick == Input::Left ? -pad.x : pad.x)
                                     : (*pad.stick == Input::Up ? -pad.y : pad.y);
        if (along >= kStickRelease && along >= (horizontal ? ay : ax)) {
            return pad.stick;
        }
    }
    if (std::max(ax, ay) < kStickPress) {
        return std::nullopt;
    }
    if (ax >= ay) {
        return pad.x < 0 ? Input::Left : Input::Right;
    }
    return pad.y < 0 ? Input::Up : Input::Down;
}

void StickMoved(Pad& pad) {
    const std::optional<Input> now = StickDirection(pad);
    if (now == pad.stick) {
        return;
    }
    if (pad.stick) {
        Release(*pad.stick, pad.id);
    }
    pad.stick = now;
    if (now) {
        Press(*now, pad.id);
    }
}

void Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Added(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Removed(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (FindPad(e.cbutton.which) != nullptr) {
                if (const auto input = ButtonInput(e.cbutton.button)) {
                    if (e.cbutton.state == SDL_PRESSED) {
                        Press(*input, e.cbutton.which);
                    } else {
                        Release(*input, e.cbutton.which);
                    }
                }
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = FindPad(e.caxis.which)) {
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                    pad->x = e.caxis.value;
                    StickMoved(*pad);
                } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    pad->y = e.caxis.value;
                    StickMoved(*pad);
                }
            }
            break;
        default:
            break;
    }
}

// Reads every event SDL has (reading updates the pads). A listener may stop
// everything, so the state is looked at afresh after each event.
void Pump() {
    if (!state.started) {
        return;
    }
    ++state.pumps;
    SDL_Event e;
    while (state.started && state.lib->SDL_PollEvent(&e) == 1) {
        Handle(e);
    }
    if (state.started) {
        UpdatePolling();
    }
}

// --- the device directory ----------------------------------------------------

void WatchDirectory() {
    const uint32_t changes = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM;
    state.watchingParent = false;
    if (inotify_add_watch(state.inotify, state.devices.c_str(), changes | IN_ONLYDIR) >= 0) {
        return;
    }
    // No input devices at all yet: the directory's parent tells when it comes.
    const std::string parent = state.devices.substr(0, state.devices.find_last_of('/'));
    if (inotify_add_watch(state.inotify, parent.empty() ? "/" : parent.c_str(),
                          IN_CREATE | IN_MOVED_TO | IN_ONLYDIR) >= 0) {
        state.watchingParent = true;
    }
}

void DevicesChanged() {
    alignas(inotify_event) char buffer[4096];
    while (read(state.inotify, buffer, sizeof buffer) > 0) {
    }
    if (state.watchingParent) {
        WatchDirectory();  // the directory may be there now; watching it twice is harmless
    }
    if (!state.started && MayHavePad()) {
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
    state.listener = std::move(listener);
    state.mappingsFile = mappingsFile;
    state.devices = testDevices;
    state.sysfs = testSysfs;
    state.repeatDelay = testRepeatDelay;
    state.repeatInterval = testRepeatInterval;
    state.settle = testSettle;
    state.pumps = 0;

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
            state.listener(state.held->input);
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
        Pump();
    }
}

void Stop() {
    if (state.started) {
        for (auto& pad : state.pads) {
            ClosePad(*pad);
        }
        state.lib->SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    state.pads.clear();
    state.started = false;
    state.changes.reset();
    if (state.inotify >= 0) {
        close(state.inotify);
        state.inotify = -1;
    }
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

}  // namespace host::sdl::pad
