// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Gamepads in the main window, on SDL's virtual joysticks: each button and
// stick direction through the real input path and its gate, pads plugged in
// and pulled out during a game, the watch that costs nothing while no pad is
// there, the extra mappings file, and a whole game played on a pad.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QInputDialog>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/options.h"
#include "game/pieces.h"
#include "host/keys.h"
#include "host/sdl/gamepad.h"
#include "host/sdl/pad_bindings.h"
#include "qt_fixture.h"
#include "support/falling_piece.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/main_window.h"
#include "ui/qt/pads.h"

namespace {

namespace fs = std::filesystem;
namespace pad = host::sdl::pad;
using game::Game;

// The key capabilities sysfs lists for a typical pad (BTN_SOUTH to
// BTN_THUMBR), and for a keyboard's first keys only.
constexpr char kPadKeys[] = "7fdb000000000000 0 0 0 0";
constexpr char kKeyboardKeys[] = "fffffffffffffffe";

class PadTest : public QtPlatformTest {
  protected:
    PadTest() {
        char pattern[] = "/tmp/pulzan-pads-XXXXXX";
        root_ = ::mkdtemp(pattern);
        fs::create_directories(root_ / "dev/input");
        fs::create_directories(root_ / "sys");
        fs::create_directories(root_ / "config");
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        pad::SetDirectoriesForTesting((root_ / "dev/input").c_str(), (root_ / "sys").c_str());
        // No repeat unless a test asks for it, so that a slow machine never
        // turns a tap into two.
        pad::SetTimingForTesting(1 << 30, 1 << 30, 50);
        game::PlaySounds = false;
    }
    ~PadTest() override {
        while (!joysticks_.empty()) {
            Unplug(joysticks_.begin()->first);
        }
        pad::SetDirectoriesForTesting(nullptr, nullptr);
        pad::SetTimingForTesting(-1, -1, -1);
        ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root_);
    }

    // Shows the main window, active, and waits for the pad watch to start.
    ui::qt::MainWindow& ShowWindow() {
        ui::qt::MainWindow& w = h.forms.Main();
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        // The watch starts once the loop waits after the window's first frame.
        EXPECT_TRUE(SpinUntil([] { return pad::Watched().directory; }));
        return w;
    }

    // An input device appearing in the device directory, with the key
    // capabilities given.
    void AddDevice(const std::string& name, const char* keys) {
        fs::create_directories(root_ / "sys" / name / "device/capabilities");
        std::ofstream(root_ / "sys" / name / "device/capabilities/key") << keys << "\n";
        std::ofstream(root_ / "dev/input" / name).put('\0');
    }

    // A virtual pad plugged in; SDL is started first by a pad device node
    // appearing, as it would be for a real pad.
    SDL_JoystickID Plug(int buttons = SDL_CONTROLLER_BUTTON_MAX,
                        Uint16 type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
        const int before = pad::Watched().pads;
        AddDevice("event" + std::to_string(nodes_++), kPadKeys);
        EXPECT_TRUE(QTest::qWaitFor([] { return pad::Watched().sdl; }))
            << "SDL did not start: is libSDL2-2.0.so.0 installed?";
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = type;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.name = "Pad de prueba";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        joysticks_[id] = joystick;
        // The device directory changes again, as when udev has set a pad up.
        ::chmod((root_ / "dev/input/event0").c_str(), 0600);
        EXPECT_TRUE(QTest::qWaitFor([before] { return pad::Watched().pads == before + 1; }));
        return id;
    }

    void Unplug(SDL_JoystickID id) {
        SDL_JoystickClose(joysticks_[id]);
        joysticks_.erase(id);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
            }
        }
        fs::remove(root_ / "dev/input" / ("event" + std::to_string(--nodes_)));
    }

    // Waits until the pads have been read anew: SDL reads them on a thread
    // of its own, so the read on its way may have begun before the change;
    // the one after it has not.
    static void NextRead() {
        const long pumps = pad::Watched().pumps;
        EXPECT_TRUE(QTest::qWaitFor([pumps] { return pad::Watched().pumps > pumps + 1; }));
    }

    void Button(SDL_JoystickID id, int button, bool down) {
        EXPECT_EQ(SDL_JoystickSetVirtualButton(joysticks_[id], button, down ? 1 : 0), 0)
            << SDL_GetError();
        NextRead();
    }
    void Axis(SDL_JoystickID id, int axis, int value) {
        SDL_JoystickSetVirtualAxis(joysticks_[id], axis, static_cast<Sint16>(value));
        NextRead();
    }
    void Tap(SDL_JoystickID id, int button) {
        Button(id, button, true);
        Button(id, button, false);
    }

    fs::path root_;
    std::map<SDL_JoystickID, SDL_Joystick*> joysticks_;
    int nodes_ = 0;
};

struct Look {
    int x = 5, state = 1;
    bool paused = false, dropping = false;
};

void ExpectLook(const Look& want) {
    EXPECT_EQ(Game.PieceX, want.x);
    EXPECT_EQ(Game.PieceState, want.state);
    EXPECT_EQ(game::Paused, want.paused);
    EXPECT_EQ(game::Dropping, want.dropping);
}

constexpr int kLeftX = SDL_CONTROLLER_AXIS_LEFTX;
constexpr int kLeftY = SDL_CONTROLLER_AXIS_LEFTY;

// What each key a pad may stand for does to a falling T in a running game,
// as the keyboard's key does. F2 is the New Game menu item's shortcut, which
// does nothing while a game runs.
Look KeyEffect(int key) {
    switch (key) {
        case host::kKeyLeft:
            return {.x = 4};
        case host::kKeyRight:
            return {.x = 6};
        case host::kKeyUp:
            return {.state = 2};
        case host::kKeyDown:
            return {.dropping = true};
        case host::kKeyP:
            return {.paused = true};
        case host::kKeyF2:
            return {};
        default:
            ADD_FAILURE() << "a pad control stands for key " << key
                          << ", which does nothing in the window";
            return {};
    }
}

// The axis and value that push the left stick toward a direction.
std::pair<int, int> StickPush(pad::Stick stick) {
    switch (stick) {
        case pad::Stick::Left:
            return {kLeftX, -32768};
        case pad::Stick::Right:
            return {kLeftX, 32767};
        case pad::Stick::Up:
            return {kLeftY, -32768};
        case pad::Stick::Down:
            return {kLeftY, 32767};
    }
    return {kLeftX, 0};
}

// Every control of the bindings table acts as its key does, and only while
// the main window is the active window; every button the table leaves out,
// the stick inside its dead zone and the right stick do nothing.
TEST_F(PadTest, EachButtonAndStickDirectionActsAsItsKeyWhileTheWindowIsActive) {
    ui::qt::MainWindow& w = ShowWindow();
    int newGames = 0;
    QObject::connect(w.Action(host::MenuItem::NewGame), &QAction::triggered, [&] { ++newGames; });
    w.Action(host::MenuItem::NewGame)->setEnabled(false);  // a game runs
    const SDL_JoystickID id = Plug();

    struct Case {
        std::string name;
        int button;       // or -1 for the stick
        int axis, value;  // the stick pushed so far, then let go
        Look want;
    };
    std::vector<Case> cases;
    for (const pad::Binding& b : pad::kBindings) {
        const auto [axis, value] = StickPush(b.stick);
        cases.push_back(b.button != pad::kStick ? Case{b.name, b.button, 0, 0, KeyEffect(b.key)}
                                                : Case{b.name, -1, axis, value, KeyEffect(b.key)});
    }
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        if (pad::BindingOf(static_cast<SDL_GameControllerButton>(button)) == nullptr) {
            cases.push_back({"unbound button " + std::to_string(button), button, 0, 0, {}});
        }
    }
    cases.push_back({"stick a little left, inside the dead zone", -1, kLeftX, -12000, {}});
    cases.push_back({"right stick", -1, SDL_CONTROLLER_AXIS_RIGHTX, -32768, {}});
    for (bool active : {true, false}) {
        QWidget other;
        if (!active) {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            ASSERT_FALSE(w.isActiveWindow());
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + (active ? "" : ", window inactive"));
            FallingT();
            if (c.button >= 0) {
                Tap(id, c.button);
            } else {
                Axis(id, c.axis, c.value);
                Axis(id, c.axis, 0);
            }
            ExpectLook(active ? c.want : Look{});
            if (game::Paused) {
                Tap(id, SDL_CONTROLLER_BUTTON_START);  // Start again resumes
                EXPECT_FALSE(game::Paused);
            }
        }
    }
    EXPECT_EQ(newGames, 0);
    // Pulled across, the stick counts as its furthest direction, once: left
    // a little up is left, then up once it leads.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    FallingT();
    Axis(id, kLeftY, -20000);
    EXPECT_EQ(Game.PieceState, 2);
    Axis(id, kLeftX, -30000);
    Axis(id, kLeftY, -12000);
    Axis(id, kLeftX, -28000);
    EXPECT_EQ(Game.PieceX, 4);
    EXPECT_EQ(Game.PieceState, 2);
}

// A held direction repeats like a held key; a held turn does not, and a
// release ends the repeat.
TEST_F(PadTest, AHeldDirectionRepeatsAHeldTurnDoesNot) {
    pad::SetTimingForTesting(0, 0, 50);
    ShowWindow();
    const SDL_JoystickID id = Plug();
    FallingT();
    Button(id, SDL_CONTROLLER_BUTTON_A, true);
    for (int i = 0; i < 5; ++i) {
        NextRead();
    }
    Button(id, SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(Game.PieceState, 2);
    EXPECT_FALSE(pad::Watched().repeating);

    Button(id, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_TRUE(QTest::qWaitFor([] { return Game.PieceX == 1; }));  // to the wall
    Button(id, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_FALSE(pad::Watched().repeating);
}

// A control the table marks as repeating sends its key again while held,
// like a held key; any other sends it once. A release ends the repeat.
TEST_F(PadTest, AHeldControlRepeatsAsTheTableSays) {
    pad::SetTimingForTesting(0, 0, 50);
    ShowWindow();
    std::vector<int> keys;
    pad::Start([&keys](int key) { keys.push_back(key); }, "");  // afresh, counting
    const SDL_JoystickID id = Plug();
    for (const pad::Binding& b : pad::kBindings) {
        SCOPED_TRACE(b.name);
        keys.clear();
        const auto [axis, value] = StickPush(b.stick);
        auto hold = [&](bool down) {
            if (b.button != pad::kStick) {
                Button(id, b.button, down);
            } else {
                Axis(id, axis, down ? value : 0);
            }
        };
        hold(true);
        if (b.repeats) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return keys.size() > 2; }));
        } else {
            for (int i = 0; i < 5; ++i) {
                NextRead();
            }
            EXPECT_EQ(keys.size(), 1u);
        }
        hold(false);
        EXPECT_FALSE(pad::Watched().repeating);
        EXPECT_TRUE(std::all_of(keys.begin(), keys.end(), [&](int k) { return k == b.key; }));
        EXPECT_FALSE(keys.empty());
    }
}

// With no pad, the watch is one inotify notifier: SDL is not loaded, nothing
// polls. A device that is no pad (a keyboard) changes nothing of that.
TEST_F(PadTest, WithoutAPadNothingButTheDeviceDirectoryIsWatched) {
    AddDevice("event0", kKeyboardKeys);
    ShowWindow();
    auto idle = [] {
        const pad::Watching w = pad::Watched();
        EXPECT_TRUE(w.directory);
        EXPECT_FALSE(w.sdl);
        EXPECT_EQ(w.pads, 0);
        EXPECT_FALSE(w.polling);
        EXPECT_FALSE(w.settling);
        EXPECT_FALSE(w.repeating);
        EXPECT_EQ(w.pumps, 0);
    };
    idle();
    AddDevice("event1", kKeyboardKeys);
    QTest::qWait(50);  // the change is seen; it is no pad
    idle();
}

// The device directory may go when the last input device goes, and come
// back with a pad: the watch follows it, and the pad starts SDL.
TEST_F(PadTest, TheWatchComesBackWithTheDeviceDirectory) {
    ShowWindow();
    fs::remove_all(root_ / "dev/input");
    QTest::qWait(50);  // the removal is seen
    fs::create_directories(root_ / "dev/input");
    QTest::qWait(50);  // and the directory's return
    EXPECT_FALSE(pad::Watched().sdl);
    AddDevice("event0", kPadKeys);
    EXPECT_TRUE(QTest::qWaitFor([] { return pad::Watched().sdl; }));
}

// A pad plugged in during a game plays at once; pulled out, it leaves the
// game as it is, and the polling for it stops.
TEST_F(PadTest, PlugAndUnplugDuringAGame) {
    ui::qt::MainWindow& w = ShowWindow();
    (void)w;
    FallingT();
    const SDL_JoystickID first = Plug();
    EXPECT_TRUE(pad::Watched().polling);  // a virtual pad has no device node
    // SDL's events came up without SDL's own SIGINT and SIGTERM handlers,
    // which would ignore the signals.
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        ::sigaction(signal, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << signal;
    }
    Tap(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(Game.PieceX, 4);
    const SDL_JoystickID second = Plug();
    Tap(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(Game.PieceX, 5);

    Button(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Unplug(first);  // pulled out with a direction held
    EXPECT_TRUE(QTest::qWaitFor([] { return pad::Watched().pads == 1; }));
    EXPECT_EQ(Game.PieceX, 4);
    EXPECT_FALSE(game::Paused);
    EXPECT_EQ(Game.GameRunning, -1);
    EXPECT_FALSE(pad::Watched().repeating);
    Tap(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(Game.PieceX, 5);

    Unplug(second);
    EXPECT_TRUE(QTest::qWaitFor([] { return pad::Watched().pads == 0; }));
    EXPECT_FALSE(game::Paused);
    EXPECT_TRUE(
        QTest::qWaitFor([] { return !pad::Watched().polling && !pad::Watched().settling; }));
    const SDL_JoystickID again = Plug();
    Tap(again, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(Game.PieceState, 2);
}

// A joystick that SDL has no mapping for becomes a pad through a line of the
// mappings file in the configuration directory; a file of the wrong kind or
// size, or of garbage, is passed over and the pads play on.
TEST_F(PadTest, ExtraMappingsComeFromTheConfigurationDirectory) {
    const fs::path file = root_ / "config" / ui::qt::kPadMappingsFile;
    // SDL's own subsystem, so that the joystick's identity is known before
    // the file is written.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.nbuttons = 4;
    desc.name = "Mandu ensin mapa";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    std::fill(guid + 4, guid + 8, '0');  // SDL matches mappings without the name's checksum
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    std::ofstream(file) << "# a comment\n\x01\x02 garbage,,,\n"
                        << guid << ",Mandu ensin mapa,a:b2,dpleft:b0,dpright:b1,platform:Linux,\n";
    ShowWindow();
    FallingT();
    AddDevice("event0", kPadKeys);
    ASSERT_TRUE(QTest::qWaitFor([] { return pad::Watched().pads == 1; }));
    SDL_JoystickSetVirtualButton(joystick, 0, 1);
    NextRead();
    SDL_JoystickSetVirtualButton(joystick, 0, 0);
    NextRead();
    SDL_JoystickSetVirtualButton(joystick, 2, 1);
    NextRead();
    EXPECT_EQ(Game.PieceX, 4);
    EXPECT_EQ(Game.PieceState, 2);
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(PadTest, ABadMappingsFileChangesNothing) {
    const fs::path file = root_ / "config" / ui::qt::kPadMappingsFile;
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a directory", [&] { fs::create_directory(file); }},
        {"a pipe nobody writes to", [&] { ::mkfifo(file.c_str(), 0600); }},
        {"unreadable",
         [&] {
             std::ofstream(file) << "x\n";
             fs::permissions(file, fs::perms::none);
         }},
        {"bytes 0 and garbage",
         [&] { std::ofstream(file) << std::string("\0\0,a:b0\n\xff\xfe,,", 12); }},
        {"too big",
         [&] {
             std::ofstream(file) << "x";
             fs::resize_file(file, 64 << 20);
         }},
    };
    ui::qt::MainWindow& w = ShowWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        c.make();
        pad::Start([&w](int key) { ui::qt::PadPressed(w, key); }, file);  // afresh
        const SDL_JoystickID id = Plug();
        FallingT();
        Tap(id, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        EXPECT_EQ(Game.PieceX, 6);
        Unplug(id);
    }
    fs::remove_all(file);
}

// A whole game on a pad: Back starts it, Start pauses and resumes, each
// piece is moved, turned and dropped from the pad until the well is full,
// and the end of the game comes as after keys.
TEST_F(PadTest, AWholeGamePlayedOnAPad) {
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ui::qt::MainWindow& w = ShowWindow();
    const SDL_JoystickID id = Plug();
    bool started = false, ended = false, sawPause = false;
    int pieces = 0;
    std::deque<std::function<void()>> script;
    auto tap = [&](int button) {
        script.push_back([&, button] { SDL_JoystickSetVirtualButton(joysticks_[id], button, 1); });
        script.push_back([&, button] { SDL_JoystickSetVirtualButton(joysticks_[id], button, 0); });
    };
    tap(SDL_CONTROLLER_BUTTON_BACK);
    long lastRead = -1;
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                EXPECT_EQ(box->text(), QStringLiteral("Xuegu Fináu"));
                ended = true;
                box->accept();
            } else if (auto* name = qobject_cast<QInputDialog*>(modal)) {
                name->reject();
            } else if (auto* table = qobject_cast<ui::qt::HighScoreForm*>(modal)) {
                table->cmdOk->click();
            }
            return;
        }
        started = started || Game.GameRunning != 0;
        if (pad::Watched().pumps == lastRead) {
            return;  // one change a read, so that none is lost
        }
        lastRead = pad::Watched().pumps;
        if (!script.empty()) {
            auto step = script.front();
            script.pop_front();
            step();
            return;
        }
        if (Game.GameRunning == 0 || game::NewPieceDue || game::Dropping || !w.isActiveWindow()) {
            return;
        }
        ++pieces;
        tap(pieces % 2 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        tap(SDL_CONTROLLER_BUTTON_B);
        if (pieces == 3) {
            tap(SDL_CONTROLLER_BUTTON_START);
            script.push_back([&] { sawPause = game::Paused; });
            tap(SDL_CONTROLLER_BUTTON_START);
        }
        tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    });
    player.start(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended && Game.GameRunning == 0; }, 300000));
    player.stop();
    EXPECT_TRUE(started);
    EXPECT_TRUE(sawPause);
    EXPECT_GE(pieces, 8);
    EXPECT_GT(Game.Score, 0);
    EXPECT_TRUE(w.Action(host::MenuItem::NewGame)->isEnabled());
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
