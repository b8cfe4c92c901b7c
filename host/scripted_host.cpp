// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/scripted_host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>

namespace host {

namespace fs = std::filesystem;

// Each Name function gives the word the log writes for a value; one outside the listed cases falls
// out of the switch and gives "?".
const char* Name(Form form) {
    switch (form) {
        case Form::Pulzan:
            return "Pulzan";
        case Form::Splash:
            return "Splash";
        case Form::Pics:
            return "Pics";
        case Form::Options:
            return "Options";
        case Form::HighScore:
            return "HighScore";
        case Form::About:
            return "About";
        case Form::Instruct:
            return "Instruct";
    }
    return "?";
}

const char* Name(MenuItem item) {
    switch (item) {
        case MenuItem::NewGame:
            return "NewGame";
        case MenuItem::Pause:
            return "Pause";
        case MenuItem::EndGame:
            return "EndGame";
        case MenuItem::HighScore:
            return "HighScore";
        case MenuItem::Options:
            return "Options";
        case MenuItem::Exit:
            return "Exit";
        case MenuItem::Instruct:
            return "Instruct";
        case MenuItem::About:
            return "About";
    }
    return "?";
}

const char* Name(Label label) {
    switch (label) {
        case Label::Score:
            return "Score";
        case Label::Level:
            return "Level";
        case Label::Lines:
            return "Lines";
        case Label::HighName:
            return "HighName";
        case Label::HighScore:
            return "HighScore";
    }
    return "?";
}

// The table is read by the enumerator's integer value, so value 0 gives "Fandol0" and value 9
// gives "Buffer"; anything outside 0..9 gives "?".
const char* Name(Picture picture) {
    static const char* const names[] = {"Fandol0", "Fandol1", "Fandol2", "Fandol3", "Fandol4",
                                        "Fandol5", "Fandol6", "Fandol7", "Board",   "Buffer"};
    const int i = static_cast<int>(picture);
    return i >= 0 && i < 10 ? names[i] : "?";
}

ScriptedHost::ScriptedHost() {
    // mkdtemp overwrites the trailing XXXXXX of a writable, null-terminated buffer with a unique
    // name, so the pattern is copied out of the string into a vector first.
    std::string pattern = (fs::temp_directory_path() / "pulzan-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // A failure aborts the process at once, before any path member is set or any directory made.
    if (mkdtemp(buf.data()) == nullptr) {
        std::abort();
    }
    root = buf.data();
    appPath = root + "/app";
    configDir = root + "/config";
    userDataDir = root + "/data/Pulzan32";
    fs::create_directories(appPath);
    fs::create_directories(configDir);
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
ScriptedHost::~ScriptedHost() {
    std::error_code ec;
    fs::remove_all(root, ec);
}

// Each entry is stamped with the virtual clock, which BoardCopies and TimesOf read back by entry
// position.
void ScriptedHost::Record(std::string text) {
    log.push_back({now, std::move(text)});
}

// substr clips at the text's length, so a prefix longer than the text simply fails to match; an
// empty prefix matches every entry.
std::vector<std::string> ScriptedHost::Calls(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const Entry& e : log) {
        if (std::string_view(e.text).substr(0, prefix.size()) == prefix) {
            out.push_back(e.text);
        }
    }
    return out;
}

// Returning log.size() when nothing matches lets the result serve directly as the end of a [from,
// to) range.
std::size_t ScriptedHost::Find(std::string_view prefix, std::size_t from) const {
    for (std::size_t i = from; i < log.size(); ++i) {
        if (std::string_view(log[i].text).substr(0, prefix.size()) == prefix) {
            return i;
        }
    }
    return log.size();
}

// The typed views hold positions into log, so they must be emptied with it or BoardCopies would
// index past the cleared log; the cells in buffer_ and screen_, scheduled events and the clock are
// kept.
void ScriptedHost::ClearLog() {
    log.clear();
    sleeps.clear();
    blits_.clear();
    waves_.clear();
    music_.clear();
}

// The copy of one tile to its cell's place in the buffer, whose cell (c, r)
// starts at pixel (16 c - 15, 16 r - 15).
bool ScriptedHost::IsTileCopy(const Blit& b) {
    // Worked example: x 17, y 33 gives c 2 and r 3, and 17 % 16 is 1; x 161 gives c 11 and is
    // rejected; a negative x fails the remainder test, since -15 % 16 is -15.
    const bool isTile = b.src >= kTileBase && b.src < kTileBase + 8;
    const int c = (b.x - 1) / 16 + 1;
    const int r = (b.y - 1) / 16 + 1;
    return b.dst == kBufferDC && isTile && b.w == 16 && b.h == 16 && b.sx == 0 && b.sy == 0 &&
           b.x % 16 == 1 && b.y % 16 == 1 && c >= 1 && c <= 10 && r >= 1 && r <= 18;
}

// The buffer's inside (its one-pixel frame left out) onto the whole board.
bool ScriptedHost::IsBoardCopy(const Blit& b) {
    // 160 is 10 columns of 16 pixels and 288 is 18 rows of 16; the source offset (1, 1) skips the
    // buffer's frame.
    return b.dst == kBoardDC && b.src == kBufferDC && b.x == 0 && b.y == 0 && b.w == 160 &&
           b.h == 288 && b.sx == 1 && b.sy == 1;
}

std::vector<ScriptedHost::TileCopy> ScriptedHost::TileCopies(std::size_t from,
                                                             std::size_t to) const {
    std::vector<TileCopy> out;
    for (const Blit& b : blits_) {
        if (b.entry >= from && b.entry < to && IsTileCopy(b)) {
            // The kind is the source handle less kTileBase, so handle 1 gives kind 0.
            out.push_back({(b.x - 1) / 16 + 1, (b.y - 1) / 16 + 1, b.src - kTileBase});
        }
    }
    return out;
}

std::vector<double> ScriptedHost::BoardCopies(std::size_t from, std::size_t to) const {
    std::vector<double> out;
    for (const Blit& b : blits_) {
        if (b.entry >= from && b.entry < to && IsBoardCopy(b)) {
            // The time is that of the BitBlt's own log entry.
            out.push_back(log[b.entry].time);
        }
    }
    return out;
}

std::vector<std::string> ScriptedHost::WhatOf(const std::vector<Sent>& sent) {
    std::vector<std::string> out;
    for (const Sent& s : sent) {
        out.push_back(s.what);
    }
    return out;
}

std::vector<double> ScriptedHost::TimesOf(const std::vector<Sent>& sent,
                                          const std::string& what) const {
    std::vector<double> out;
    for (const Sent& s : sent) {
        if (s.what == what) {
            out.push_back(log[s.entry].time);
        }
    }
    return out;
}

std::vector<std::string> ScriptedHost::Waves() const {
    return WhatOf(waves_);
}

std::vector<double> ScriptedHost::WaveTimes(const std::string& path) const {
    return TimesOf(waves_, path);
}

std::vector<std::string> ScriptedHost::MusicCommands() const {
    return WhatOf(music_);
}

std::vector<double> ScriptedHost::MusicTimes(const std::string& command) const {
    return TimesOf(music_, command);
}

std::ostream& operator<<(std::ostream& os, const ScriptedHost::TileCopy& t) {
    return os << "(" << t.column << ", " << t.row << ") kind " << t.kind;
}

// order_ breaks ties in DoEvents, so two events at the same time run in the order At was called.
void ScriptedHost::At(double time, std::function<void()> action) {
    events_.push_back({time, order_++, std::move(action)});
}

// The clock may run past a day and is wrapped here: now 90000 gives 3600.
float ScriptedHost::Timer() {
    return static_cast<float>(std::fmod(now, 86400.0));
}

// random_ starts from a fixed seed, so a test that never calls Randomize sees the same sequence on
// every run.
float ScriptedHost::Rnd() {
    // 24 random bits make every float in [0, 1) at that step reachable and
    // never round up to 1.
    return static_cast<float>(random_() >> 8) / 16777216.0f;
}

// The seed is the float's bit pattern rather than its truncated value, so times a fraction of a
// second apart give different seeds; the clock being virtual, a script gives the same seed each
// run.
void ScriptedHost::Randomize() {
    float t = Timer();
    std::uint32_t seed;
    std::memcpy(&seed, &t, sizeof seed);
    random_.seed(seed);
}

void ScriptedHost::DoEvents() {
    // Runs every event that is due, earliest first; an event may pump again.
    for (;;) {
        auto due =
            std::min_element(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
                return a.time < b.time || (a.time == b.time && a.order < b.order);
            });
        // An event due later stays queued; one that an action adds at a time not after now runs
        // within this same call.
        if (due == events_.end() || due->time > now) {
            return;
        }
        // The action is moved out and erased before it runs, because it may call At, whose
        // push_back would invalidate due, or pump again and find itself still due.
        std::function<void()> action = std::move(due->action);
        events_.erase(due);
        action();
    }
}

// The raw maxSeconds is recorded; only the clock move clamps it. This method moves the clock and
// runs nothing: a later DoEvents runs what is due.
void ScriptedHost::WaitForEvents(double maxSeconds) {
    sleeps.push_back(maxSeconds);
    // An event that is already due ends the sleep at once, as would a
    // window event waiting in the queue.
    double until = now + std::max(0.0, maxSeconds);
    for (const Event& e : events_) {
        // An overdue event is clamped to now so the clock never goes back. Example: now 100,
        // maxSeconds 5, an event at 102 moves now to 102; with maxSeconds infinite and no events,
        // now becomes infinite and the check below throws.
        until = std::min(until, std::max(e.time, now));
    }
    now = until;
    // The clock has already moved when the timeout is thrown.
    if (now > timeLimit) {
        throw ScriptTimeout{};
    }
}

// The entry is written before throwing so the log shows the end; unwinding stands in for leaving
// the process.
void ScriptedHost::End() {
    Record("End");
    throw ProgramEnded{};
}

// Every call is logged, but onLoad runs only the first time; loaded_ is never reset, not even by
// ClearLog.
void ScriptedHost::Load(Form form) {
    Record(std::string("Load ") + Name(form));
    if (!loaded_[form]) {
        loaded_[form] = true;
        if (onLoad) {
            onLoad(form);
        }
    }
}

// An unloaded form is loaded first, so its "Load" entry comes before "Show".
void ScriptedHost::Show(Form form, bool modal) {
    if (!loaded_[form]) {
        Load(form);
    }
    Record(std::string("Show ") + Name(form) + (modal ? " modal" : ""));
    visible[form] = true;
    // onModal runs while the form counts as visible; afterwards it is marked hidden without a
    // "Hide" entry in the log.
    if (modal) {
        if (onModal) {
            onModal(form);
        }
        visible[form] = false;
    }
}

void ScriptedHost::Hide(Form form) {
    Record(std::string("Hide ") + Name(form));
    visible[form] = false;
}

void ScriptedHost::SetCaption(Form form, const std::string& text) {
    Record(std::string("Caption ") + Name(form) + "|" + text);
    captions[form] = text;
}

// Labels are kept per index, so each element of a label array has its own text.
void ScriptedHost::SetLabel(Label label, int index, const std::string& text) {
    Record(std::string("Label ") + Name(label) + " " + std::to_string(index) + "|" + text);
    labels[{label, index}] = text;
}

void ScriptedHost::SetMenuEnabled(MenuItem item, bool on) {
    Record(std::string("Menu ") + Name(item) + (on ? " 1" : " 0"));
    menus[item] = on;
}

void ScriptedHost::SetText(Control control, const std::string& text) {
    Record(std::string("Text ") + control.name + "|" + text);
    texts[control.name] = text;
}

void ScriptedHost::SetValue(Control control, int value) {
    Record(std::string("Value ") + control.name + " " + std::to_string(value));
    values[control.name] = value;
}

void ScriptedHost::SetEnabled(Control control, bool on) {
    Record(std::string("Enabled ") + control.name + (on ? " 1" : " 0"));
    enabled[control.name] = on;
}

void ScriptedHost::MsgBox(const std::string& text, const std::string& title) {
    Record("MsgBox " + text + "|" + title);
    if (onMsgBox) {
        onMsgBox(text, title);
    }
}

// Without a handler the answer is an empty string.
std::string ScriptedHost::InputBox(const std::string& prompt, const std::string& title) {
    Record("InputBox " + prompt + "|" + title);
    return onInputBox ? onInputBox(prompt, title) : std::string();
}

void ScriptedHost::SetNextPicture(int kind) {
    Record("Next " + std::to_string(kind));
    nextPicture = kind;
}

void ScriptedHost::SetAutoRedraw(Picture picture, bool on) {
    Record(std::string("AutoRedraw ") + Name(picture) + (on ? " 1" : " 0"));
    autoRedraw_[picture] = on;
}

// Any other picture gets kTileBase plus its enumerator value, which IsTileCopy accepts as a tile
// only for values 0..7.
DC ScriptedHost::HDC(Picture picture) {
    switch (picture) {
        case Picture::Board:
            return kBoardDC;
        case Picture::Buffer:
            return kBufferDC;
        default:
            return static_cast<DC>(kTileBase + static_cast<int>(picture));
    }
}

void ScriptedHost::BitBlt(DC dst, int x, int y, int w, int h, DC src, int sx, int sy) {
    Record("BitBlt " + std::to_string(dst) + " " + std::to_string(x) + " " + std::to_string(y) +
           " " + std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(src) + " " +
           std::to_string(sx) + " " + std::to_string(sy));
    // entry is the position of the BitBlt record just appended.
    const Blit b{log.size() - 1, dst, x, y, w, h, src, sx, sy};
    blits_.push_back(b);
    if (IsTileCopy(b)) {
        // The cell takes the source handle, not the kind, so the empty tile shows as 1 while an
        // untouched cell stays 0.
        buffer_[(x - 1) / 16 + 1][(y - 1) / 16 + 1] = src;
    } else if (IsBoardCopy(b)) {
        // Both arrays have the same shape, so one copy moves every cell to the screen. A blit that
        // matches neither pattern is logged and listed but changes no cell.
        std::memcpy(screen_, buffer_, sizeof screen_);
    }
}

void ScriptedHost::SndPlaySound(const std::string& path, unsigned flags) {
    // Only flags other than kSndAsync are written into the entry.
    Record("Wave " + path + (flags == kSndAsync ? "" : " flags=" + std::to_string(flags)));
    waves_.push_back({log.size() - 1, path});
}

void ScriptedHost::MciSendString(const std::string& command) {
    // The command is logged and kept exactly as sent, without parsing.
    Record("Mci " + command);
    music_.push_back({log.size() - 1, command});
}

}  // namespace host
