// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The platform as the game sees it: clock, random numbers, event pump, the
// program's directories, the windowing operations of its forms, the block
// transfer between device contexts, and the wave and music calls.
//
// The rules, the form logic, the files and the sound decisions reach the
// platform only through this interface. The real program plugs in the Qt and
// SDL implementation; tests plug in the scripted host with a virtual clock.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// A device-context handle as the game keeps it. Handle 0 names nothing: a
// block transfer from or to it draws nothing.
using DC = std::int16_t;

enum class Form { Pulzan, Splash, Pics, Options, HighScore, About, Instruct };

// Window states of a form.
inline constexpr int kNormal = 0;
inline constexpr int kMinimised = 1;
inline constexpr int kMaximised = 2;

enum class MenuItem { NewGame, Pause, EndGame, HighScore, Options, Exit, Instruct, About };

// Labels whose captions the program writes. The indexed ones take an index:
// HighName and HighScore 1..5 (frmHighScore); the others ignore it.
enum class Label { Score, Level, Lines, HighName, HighScore };

// Picture boxes with a device context: the eight tiles Fandol0..Fandol7 of the
// picture bank, the visible well picBoard and its buffer picBoard2.
enum class Picture { Fandol0 = 0, Fandol7 = 7, Board = 8, Buffer = 9 };
inline constexpr Picture TilePicture(int k) {
    return static_cast<Picture>(k);
}

// Controls of the options dialog.
enum class Control { StartingLevel, FillLines, PlaySounds, SkipIntro, SplashOk };

// Check box values.
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;
inline constexpr int kGrayed = 2;

// Key codes the main window receives.
inline constexpr int kKeyClear = 12;  // keypad 5 with Num Lock off
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyP = 80;

// Flags of the wave call: play in the background and return at once.
inline constexpr unsigned kSndAsync = 1;

class Host {
  public:
    virtual ~Host() = default;

    // --- runtime services -------------------------------------------------
    // Seconds since local midnight; rises during a wait, falls to 0 at midnight.
    virtual float Timer() = 0;
    // Uniform in [0, 1).
    virtual float Rnd() = 0;
    // Seeds the random sequence afresh from the clock.
    virtual void Randomize() = 0;
    // Runs every pending window event, each by its handler, then returns.
    // Handlers may change any game variable and show modal dialogs.
    virtual void DoEvents() = 0;
    // Sleeps until a window event is pending or maxSeconds have passed,
    // whichever comes first (with maxSeconds infinite, only an event ends
    // it); the events that end the sleep may already run their handlers
    // inside it. Never spins.
    virtual void WaitForEvents(double maxSeconds) = 0;
    // The directory that holds the program, without a trailing separator
    // except at the root; "" when it cannot be found. Directories are the
    // bytes of the file system's names.
    virtual std::string AppPath() = 0;
    // Where the settings file lives ($XDG_CONFIG_HOME, else ~/.config); ""
    // when there is no home directory.
    virtual std::string ConfigDir() = 0;
    // The user's own data directory for this game, used when the program
    // directory cannot be written ($XDG_DATA_HOME/Pulzan32, else
    // ~/.local/share/Pulzan32); "" when there is no home directory.
    virtual std::string UserDataDir() = 0;
    // Ends the program at once with status 0: no later statement runs.
    [[noreturn]] virtual void End() = 0;

    // --- forms ------------------------------------------------------------
    // Loads a form without showing it; runs its load step the first time only.
    virtual void Load(Form form) = 0;
    // Shows a form; modal shows return when the form is hidden again.
    virtual void Show(Form form, bool modal) = 0;
    virtual void Hide(Form form) = 0;
    virtual std::string Caption(Form form) = 0;
    virtual void SetCaption(Form form, const std::string& text) = 0;
    virtual int WindowState(Form form) = 0;

    // --- controls ---------------------------------------------------------
    virtual void SetLabel(Label label, int index, const std::string& text) = 0;
    virtual void SetMenuEnabled(MenuItem item, bool enabled) = 0;
    // Text boxes (txtStartingLevel) read and written.
    virtual std::string Text(Control control) = 0;
    virtual void SetText(Control control, const std::string& text) = 0;
    // Check boxes: kUnchecked, kChecked or kGrayed.
    virtual int Value(Control control) = 0;
    virtual void SetValue(Control control, int value) = 0;
    // Buttons (the splash's cmdOk).
    virtual void SetEnabled(Control control, bool enabled) = 0;

    // --- modal boxes ------------------------------------------------------
    // A message with an OK button alone; returns when it is closed.
    virtual void MsgBox(const std::string& text, const std::string& title) = 0;
    // A prompt with an empty text field; the typed text, or "" when cancelled.
    virtual std::string InputBox(const std::string& prompt, const std::string& title) = 0;

    // --- pictures ---------------------------------------------------------
    // The preview picNext takes the picture Next(kind) of the picture bank;
    // kind 0 clears it.
    virtual void SetNextPicture(int kind) = 0;
    virtual bool AutoRedraw(Picture picture) = 0;
    virtual void SetAutoRedraw(Picture picture, bool on) = 0;
    virtual DC HDC(Picture picture) = 0;
    // Copies the w x h block at (sx, sy) of src onto dst at (x, y). Handle 0
    // on either side draws nothing. A copy onto picBoard shows at once.
    virtual void BitBlt(DC dst, int x, int y, int w, int h, DC src, int sx, int sy) = 0;

    // --- sound ------------------------------------------------------------
    // Plays a wave file in the background, cutting off the one still
    // playing; a file that cannot be played gives the default sound.
    virtual void SndPlaySound(const std::string& path, unsigned flags) = 0;
    // "open ", "play " or "close " followed by the tune's path. A failing
    // or unknown command changes nothing.
    virtual void MciSendString(const std::string& command) = 0;
};

// The host the program runs on. Set once at start-up (or by a test).
Host& Get();
void Set(Host* host);

}  // namespace host
