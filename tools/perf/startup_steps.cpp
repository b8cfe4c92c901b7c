// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's start-up, step by step, on the monotonic clock: runs the
// program's own start (the application, the Qt platform, the splash and its
// activation) over forms that note the time at each step, and ends once
// the main window has painted itself for the first time.
//     pulzan_startup_steps          prints the timeline, one line:
//         "exec_ms <ms> exec_cpu <ms> app_ms <ms> app_cpu <ms> ..."
//         for each step the wall time since the step before it and the CPU
//         time the process spent in it (all threads; exec's is from exec);
//     pulzan_startup_steps --parts  after the application, builds the
//         parts of the Qt platform one by one in its order (the main
//         window, the splash, the tiles and the empty preview), and the
//         program's icon once more (the application built it already),
//         prints their times the same way and ends;
//     pulzan_startup_steps --reference  the same timeline of the window
//         with a menu bar and a line of text (tools/perf/empty_window.cpp):
//         steps exec, app, window, main_shown, to_paint and painted.
// The program runs itself again at once, so that the first figure is the
// time from exec to main(): loading and linking the libraries and running
// their static constructors. Run it on an X display with the settings and
// data directories a measurement wants (see tools/perf/startup_steps.sh).
#include <unistd.h>

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "ui/qt/application.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/main_window.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_platform.h"

namespace {

constexpr const char* kStartVariable = "PULZAN_STEPS_EXEC_NS";

long long NowNs(clockid_t clock = CLOCK_MONOTONIC) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Timeline {
    long long last = 0;
    long long lastCpu = 0;
    std::string line;

    // The wall time of the step and the CPU time all threads spent in it.
    void Mark(const char* step) {
        const long long now = NowNs();
        const long long cpu = NowNs(CLOCK_PROCESS_CPUTIME_ID);
        char cell[96];
        std::snprintf(cell, sizeof cell, "%s%s_ms %.2f %s_cpu %.2f", line.empty() ? "" : " ", step,
                      static_cast<double>(now - last) / 1e6, step,
                      static_cast<double>(cpu - lastCpu) / 1e6);
        line += cell;
        last = now;
        lastCpu = cpu;
    }
    [[noreturn]] void Print() {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        _exit(0);
    }
};

Timeline timeline;

// The Qt forms with a note of the time at the steps of the start-up sequence:
// the splash's captions mark the start of its activation, the settings read
// and the forms loaded; the main window's load step reads the score file.
class StepForms : public ui::qt::QtForms {
  public:
    void SetCaption(host::Form form, const std::string& text) override {
        if (form == host::Form::Splash) {
            static const char* const kSteps[] = {"activate", "settings", "forms"};
            if (captions_ < 3) {
                timeline.Mark(kSteps[captions_++]);
            }
        }
        QtForms::SetCaption(form, text);
    }
    void Load(host::Form form) override {
        if (form == host::Form::Pulzan && !Loaded(form)) {
            timeline.Mark("other_forms");
            QtForms::Load(form);
            timeline.Mark("main_load");
            return;
        }
        QtForms::Load(form);
    }
    void Show(host::Form form, bool modal) override {
        if (form == host::Form::Pulzan && !shown_) {
            shown_ = true;
            timeline.Mark("splash_hidden");
            QtForms::Show(form, modal);
            timeline.Mark("main_shown");
            return;
        }
        QtForms::Show(form, modal);
    }

  private:
    int captions_ = 0;
    bool shown_ = false;
};

// Notes the main window's first paint and, once that paint has reached the
// display (the next turn of the event loop), ends the run.
class FirstPaint : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            timeline.Mark("to_paint");
            QMetaObject::invokeMethod(
                this,
                [] {
                    timeline.Mark("painted");
                    timeline.Print();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

[[noreturn]] void Parts() {
    ui::qt::MainWindow main;
    timeline.Mark("main_window");
    ui::qt::SplashForm splash;
    timeline.Mark("splash_form");
    // The canvas draws the eight tiles at once and, at start, the empty
    // preview; the previews of the pieces wait for their first spawn.
    std::vector<QImage> pictures;
    for (int k = 0; k < 8; ++k) {
        pictures.push_back(ui::qt::pics::Tile(k));
    }
    pictures.push_back(ui::qt::pics::Preview(0));
    timeline.Mark("pictures");
    (void)ui::qt::pics::ProgramIcon();
    timeline.Mark("icon_again");
    timeline.Print();
}

// The reference window, built as tools/perf/empty_window.cpp builds it.
[[noreturn]] void Reference(int& argc, char** argv) {
    QApplication app(argc, argv);
    timeline.Mark("app");
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Archivu"));
    window.setCentralWidget(new QLabel(QStringLiteral("Puntuación: 0")));
    window.setWindowTitle(QStringLiteral("Baleru"));
    window.resize(288, 324);
    timeline.Mark("window");
    FirstPaint paint;
    window.installEventFilter(&paint);
    window.show();
    timeline.Mark("main_shown");
    QApplication::exec();
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    const char* started = std::getenv(kStartVariable);
    if (started == nullptr) {
        const std::string now = std::to_string(NowNs());
        setenv(kStartVariable, now.c_str(), 1);
        execv("/proc/self/exe", argv);
        std::perror("pulzan_startup_steps: exec");
        return 1;
    }
    timeline.last = std::atoll(started);
    timeline.Mark("exec");
    unsetenv(kStartVariable);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--reference") {
        Reference(argc, argv);
    }
    const bool parts = mode == "--parts";

    const auto app = ui::qt::MakeApplication(argc, argv);
    timeline.Mark("app");
    if (parts) {
        Parts();
    }
    // The program's platform, with the forms above in place of its own.
    host::qt::QtRuntime runtime;
    runtime.AtEnd(host::sdl::Shutdown);
    StepForms forms;
    ui::qt::QtCanvas canvas(forms.Main());
    host::sdl::SdlAudio audio;
    host::Set(host::Platform{&runtime, &forms, &canvas, &audio});
    timeline.Mark("host");
    FirstPaint paint;
    forms.Main().installEventFilter(&paint);
    forms.Start();
    timeline.Mark("splash");
    QApplication::exec();
    return 1;  // the run ends in FirstPaint
}
