// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A host for tests: a virtual clock that moves only when the program waits or
// a test moves it, scripted events delivered by the event pump at given clock
// times, scripted answers for modal dialogs and boxes, and a record of every
// call the program makes, so that a whole game plays in milliseconds and the
// same way every time.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace host {

// Thrown by End(): the program has ended. A test that drives the unload step
// catches it.
struct ProgramEnded {};

// Thrown when the virtual clock passes the time limit, so that a game that
// never ends fails its test instead of hanging it.
struct ScriptTimeout {};

class ScriptedHost : public Host {
  public:
    // Creates a fresh temporary directory with app/ (the program directory)
    // and config/ inside it; user data goes to data/Pulzan32, created by
    // whoever writes there. The tree is removed with the host.
    ScriptedHost();
    ~ScriptedHost() override;
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    // --- what a test sets -------------------------------------------------
    // Seconds since midnight; may run past 86400, and Timer() wraps it.
    double now = 10 * 3600.0;
    // Virtual seconds after which waiting throws ScriptTimeout.
    double timeLimit = 10 * 3600.0 + 4 * 3600.0;
    std::string root, appPath, configDir, userDataDir;
    int windowState = kNormal;  // of frmPulzan
    // Scripted answers. A modal form stays shown until onModal returns; by
    // default it is hidden at once. InputBox answers "" by default.
    std::function<void(Form)> onModal;
    // Runs the load step of a form, the first time it is loaded.
    std::function<void(Form)> onLoad;
    std::function<void(const std::string& text, const std::string& title)> onMsgBox;
    std::function<std::string(const std::string& prompt, const std::string& title)> onInputBox;

    // Runs action from the event pump once the clock has reached time.
    void At(double time, std::function<void()> action);
    // Moves the clock forward, without running events.
    void Advance(double seconds) { now += seconds; }
    bool EventsPending() const { return !events_.empty(); }

    // --- what a test reads ------------------------------------------------
    struct Entry {
        double time;
        std::string text;
    };
    // Every call in order, as text: "BitBlt dst x y w h src sx sy",
    // "Caption Pulzan|text", "Label Score 0|text", "Menu NewGame 1",
    // "MsgBox text|title", "InputBox prompt|title", "Next k", "Wave path",
    // "Mci command", "Load Form", "Show Form modal", "Hide Form",
    // "Text txtStartingLevel|text", "Value chkFillLines 1", "Enabled cmdOk 1",
    // "AutoRedraw Fandol3 1", "End".
    std::vector<Entry> log;
    // The longest sleep each WaitForEvents was allowed, in order (infinity:
    // until the next event).
    std::vector<double> sleeps;
    // The texts of the entries that start with prefix, in order.
    std::vector<std::string> Calls(std::string_view prefix) const;
    // The position of the first entry at or after from that starts with
    // prefix; log.size() when there is none.
    std::size_t Find(std::string_view prefix, std::size_t from = 0) const;
    void ClearLog();

    // Typed views of the drawing and the sound calls. Those that take a
    // range read the log entries [from, to): positions are log sizes noted
    // earlier, or what Find returns.
    static constexpr std::size_t kEnd = std::numeric_limits<std::size_t>::max();
    // A tile copied into the buffer at a cell of the well: column 1..10, row
    // 1..18 and the kind of the tile (0 is the empty one).
    struct TileCopy {
        int column, row, kind;
        bool operator==(const TileCopy&) const = default;
    };
    std::vector<TileCopy> TileCopies(std::size_t from = 0, std::size_t to = kEnd) const;
    // The clock time of each copy of the whole buffer onto the board, the
    // step that shows a redraw.
    std::vector<double> BoardCopies(std::size_t from = 0, std::size_t to = kEnd) const;
    // The path of each wave sound played, and the clock times one was played.
    std::vector<std::string> Waves() const;
    std::vector<double> WaveTimes(const std::string& path) const;
    // Each music command sent ("open <tune>", "play <tune>", "close <tune>"),
    // and the clock times one was sent.
    std::vector<std::string> MusicCommands() const;
    std::vector<double> MusicTimes(const std::string& command) const;

    // The last caption, label text, menu state, text and value set.
    std::map<Form, std::string> captions;
    std::map<std::pair<Label, int>, std::string> labels;
    std::map<MenuItem, bool> menus;
    // Controls by their names ("txtStartingLevel", "chkFillLines", "cmdOk").
    std::map<std::string, std::string> texts;
    std::map<std::string, int> values;
    std::map<std::string, bool> enabled;
    std::map<Form, bool> visible;
    int nextPicture = 0;

    // What the screen and the buffer show, cell by cell: the handle of the
    // tile last copied there, 0 for the buffer's background. Column 1..10,
    // row 1..18. The screen changes only by the buffer copy.
    int BufferTile(int c, int r) const { return buffer_[c][r]; }
    int ScreenTile(int c, int r) const { return screen_[c][r]; }

    // Handles the host gives out: tile k is kTileBase + k.
    static constexpr DC kTileBase = 1;
    static constexpr DC kBoardDC = 20;
    static constexpr DC kBufferDC = 21;

    // --- the four roles: runtime, forms, canvas, audio ----------------------
    float Timer() override;
    float Rnd() override;
    void Randomize() override;
    void DoEvents() override;
    void WaitForEvents(double maxSeconds) override;
    std::string AppPath() override { return appPath; }
    std::string ConfigDir() override { return configDir; }
    std::string UserDataDir() override { return userDataDir; }
    [[noreturn]] void End() override;
    void Load(Form form) override;
    void Show(Form form, bool modal) override;
    void Hide(Form form) override;
    std::string Caption(Form form) override { return captions[form]; }
    void SetCaption(Form form, const std::string& text) override;
    int WindowState(Form form) override { return form == Form::Pulzan ? windowState : kNormal; }
    void SetLabel(Label label, int index, const std::string& text) override;
    void SetMenuEnabled(MenuItem item, bool on) override;
    std::string Text(Control control) override { return texts[control.name]; }
    void SetText(Control control, const std::string& text) override;
    int Value(Control control) override { return values[control.name]; }
    void SetValue(Control control, int value) override;
    void SetEnabled(Control control, bool on) override;
    void MsgBox(const std::string& text, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title) override;
    void SetNextPicture(int kind) override;
    bool AutoRedraw(Picture picture) override { return autoRedraw_[picture]; }
    void SetAutoRedraw(Picture picture, bool on) override;
    DC HDC(Picture picture) override;
    void BitBlt(DC dst, int x, int y, int w, int h, DC src, int sx, int sy) override;
    void SndPlaySound(const std::string& path, unsigned flags) override;
    void MciSendString(const std::string& command) override;

  private:
    void Record(std::string text);
    // A block transfer, beside its log entry.
    struct Blit {
        std::size_t entry;
        DC dst;
        int x, y, w, h;
        DC src;
        int sx, sy;
    };
    static bool IsTileCopy(const Blit& b);
    static bool IsBoardCopy(const Blit& b);
    // A wave or music command, beside its log entry.
    struct Sent {
        std::size_t entry;
        std::string what;
    };
    static std::vector<std::string> WhatOf(const std::vector<Sent>& sent);
    std::vector<double> TimesOf(const std::vector<Sent>& sent, const std::string& what) const;
    std::vector<Blit> blits_;
    std::vector<Sent> waves_;
    std::vector<Sent> music_;
    struct Event {
        double time;
        long order;
        std::function<void()> action;
    };
    std::vector<Event> events_;
    long order_ = 0;
    std::mt19937 random_{12345};
    std::map<Picture, bool> autoRedraw_;
    std::map<Form, bool> loaded_;
    int buffer_[11][19] = {};
    int screen_[11][19] = {};
};

// For readable test failures: "(column, row) kind k".
std::ostream& operator<<(std::ostream& os, const ScriptedHost::TileCopy& t);

// Names of the enumerations as the log writes them.
const char* Name(Form form);
const char* Name(MenuItem item);
const char* Name(Label label);
const char* Name(Picture picture);

}  // namespace host
