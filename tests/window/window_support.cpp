// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_support.h"

#include "support/places.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

// Read by MergedEnv to copy the test process's own environment into each child.
extern char** environ;

namespace wintest {

std::string GameBinary() {
    return places::kGame;
}
std::string GrabBinary() {
    return places::kGrab;
}
std::string CloseBinary() {
    return places::kClose;
}
std::string WestonSeatModule() {
    return places::kWestonSeat;
}
namespace fs = std::filesystem;

// Empty PATH entries are skipped rather than taken as the current directory, "/usr/bin:/bin" is
// searched when PATH is unset, and the first executable match wins.
std::string Which(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string full = dir + "/" + name;
        if (!dir.empty() && access(full.c_str(), X_OK) == 0) {
            return full;
        }
    }
    return "";
}

namespace {

// The parent's environment with the given NAME=value entries put over it.
std::vector<std::string> MergedEnv(const std::vector<std::string>& extra) {
    // Example: a parent HOME=/root with extra HOME=/tmp/x gives only HOME=/tmp/x. An extra such as
    // "DISPLAY=" therefore sets the variable to empty rather than removing it.
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool overridden = false;
        for (const std::string& x : extra) {
            overridden = overridden || x.substr(0, x.find('=')) == name;
        }
        if (!overridden) {
            out.push_back(entry);
        }
    }
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

// The pointers point into v's strings, so v must outlive the result and stay unchanged. The
// trailing null is the terminator execve needs.
std::vector<char*> CStrings(std::vector<std::string>& v) {
    std::vector<char*> out;
    for (std::string& s : v) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

// Forks and execs; in the child, stdout goes to outFd (or the log file), and
// keepFd, when given, is passed on as descriptor 3.
pid_t ForkExec(std::vector<std::string> argv, const std::vector<std::string>& env, int outFd,
               const std::string& logFile, int keepFd = -1) {
    // Everything is built before fork, so the child does no allocation and only duplicates
    // descriptors and calls execve.
    std::vector<std::string> envs = MergedEnv(env);
    std::vector<char*> cargv = CStrings(argv);
    std::vector<char*> cenv = CStrings(envs);
    const pid_t pid = fork();
    if (pid == 0) {
        // The child leads a process group of its own.
        setpgid(0, 0);
        // Standard input comes from /dev/null, so a child never reads the test's terminal.
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        int log =
            logFile.empty() ? devnull : open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Standard output goes to the caller's descriptor (Run's pipe) when one is given,
        // otherwise to the log. Standard error always goes to the log, or to /dev/null when there
        // is no log file.
        dup2(outFd >= 0 ? outFd : log, 1);
        dup2(log, 2);
        if (keepFd >= 0) {
            // Xvfb's -displayfd 3 writes its display number to this descriptor.
            dup2(keepFd, 3);
        }
        execve(cargv[0], cargv.data(), cenv.data());
        // _exit skips the atexit handlers copied from the test process. The parent sees status 127
        // when execve fails.
        _exit(127);
    }
    return pid;
}

}  // namespace

Child Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& logFile) {
    // Passing no output descriptor sends the child's standard output to the log file as well.
    return {ForkExec(argv, env, -1, logFile), logFile};
}

// When pipe fails, nothing is run and the result is empty.
std::string Run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                int* status) {
    int fds[2];
    if (pipe(fds) != 0) {
        return "";
    }
    const pid_t pid = ForkExec(argv, env, fds[1], "");
    // The parent's write end must be closed, or read would never see end of file after the child
    // ends.
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    // Interrupted reads are retried, and the loop stops at end of file or at any other error.
    while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
        }
    }
    close(fds[0]);
    int st = 0;
    // The child is reaped only after its output is drained. status receives the raw wait status,
    // not the exit code.
    waitpid(pid, &st, 0);
    if (status != nullptr) {
        *status = st;
    }
    return out;
}

// Polls without blocking every 50 ms, so the default 100 tries wait about 5 s. A child killed by a
// signal reports 128 plus the signal number, so SIGKILL gives 137. A success reaps the child, so
// callers set the pid to -1 before TearDown's Kill.
std::optional<int> WaitExit(pid_t pid, int tries) {
    for (int i = 0; i < tries; ++i) {
        int st = 0;
        const pid_t r = waitpid(pid, &st, WNOHANG);
        if (r == pid) {
            return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        }
        Pause(50);
    }
    return std::nullopt;
}

void Kill(pid_t pid) {
    // Pids of 0 or below are ignored, so an unset Child (-1) never becomes kill(-1), which would
    // signal every process. A successful kill is followed by reaping.
    if (pid > 0 && kill(pid, SIGKILL) == 0) {
        waitpid(pid, nullptr, 0);
    }
}

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The predicate is tried before the first pause, so one that already holds costs no wait.
bool Poll(const std::function<bool()>& pred, int tries) {
    for (int i = 0; i < tries; ++i) {
        if (pred()) {
            return true;
        }
        Pause(50);
    }
    return false;
}

double CpuSeconds(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The last ')' is used because the command name between the parentheses may itself contain
    // spaces or parentheses. Skipping ") " leaves field 3 first.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int f = 3; f <= 15 && in >> field; ++f) {
        if (f == 14) {
            utime = std::stod(field);
        } else if (f == 15) {
            stime = std::stod(field);
        }
    }
    // Clock ticks become seconds. Example: utime 150 and stime 50 at 100 ticks per second give
    // 2.0.
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// --- GameTest ---------------------------------------------------------------

void GameTest::SetUp() {
    // FAIL() returns from SetUp, so a machine without these tools fails the test rather than
    // skipping it.
    if (Which("Xvfb").empty() || Which("xdotool").empty()) {
        FAIL() << "Xvfb or xdotool is not installed: the window tests need both "
                  "(./test installs them)";
    }
    char pattern[] = "/tmp/pulzan-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    tmp_ = pattern;
    appDir_ = tmp_ + "/app";
    configDir_ = tmp_ + "/config";
    dataDir_ = tmp_ + "/data";
    for (const std::string& d : {appDir_, configDir_, dataDir_, tmp_ + "/runtime"}) {
        fs::create_directories(d);
    }
    // Owner-only access (0700) is the mode the XDG base directory specification requires for
    // XDG_RUNTIME_DIR.
    fs::permissions(tmp_ + "/runtime", fs::perms::owner_all);
    // Running a copy keeps anything the game writes beside its binary inside this test's
    // directory.
    fs::copy_file(GameBinary(), appDir_ + "/pulzan32");

    // Xvfb picks a free display itself and tells its number on descriptor 3.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // fds[1] becomes descriptor 3 in Xvfb. With -noreset the server keeps its state when its last
    // client leaves.
    xvfb_ = ForkExec({Which("Xvfb"), "-displayfd", "3", "-screen", "0", screen_ + "x24",
                      "-nolisten", "tcp", "-noreset"},
                     {}, -1, tmp_ + "/xvfb.log", fds[1]);
    // With the parent's copy closed, the read below ends when Xvfb dies before writing, instead of
    // blocking.
    close(fds[1]);
    std::string number;
    char c;
    // Example: Xvfb writes "1\n", and the display becomes ":1".
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << ReadFile(tmp_ + "/xvfb.log");
    display_ = ":" + number;
}

void GameTest::TearDown() {
    Kill(game_.pid);
    Kill(xvfb_);
    // The directory is deleted after a passing test and kept, with its logs, after a failing one.
    if (!tmp_.empty() && !HasFailure()) {
        std::error_code ec;
        fs::remove_all(tmp_, ec);
    } else if (!tmp_.empty()) {
        std::cerr << "kept for a look: " << tmp_ << "\n";
    }
}

std::vector<std::string> GameTest::Env() const {
    // QT_QPA_PLATFORM=xcb keeps the game on the X display, and turning automatic scaling off
    // leaves scale_ as the only scale factor.
    return {"DISPLAY=" + display_,
            "XDG_CONFIG_HOME=" + configDir_,
            "XDG_DATA_HOME=" + dataDir_,
            "XDG_RUNTIME_DIR=" + tmp_ + "/runtime",
            "HOME=" + tmp_,
            "QT_QPA_PLATFORM=xcb",
            "QT_SCALE_FACTOR=" + scale_,
            "QT_AUTO_SCREEN_SCALE_FACTOR=0",
            "LC_ALL=C.UTF-8"};
}

void GameTest::StartGame(const std::string& settings) {
    // With empty settings any Pulzan32.ini already in the configuration directory stays as it is.
    if (!settings.empty()) {
        WriteFile(configDir_ + "/Pulzan32.ini", settings);
    }
    game_ = Spawn({appDir_ + "/pulzan32"}, Env(), tmp_ + "/game.log");
    ASSERT_GT(game_.pid, 0);
}

std::string GameTest::X(std::vector<std::string> args) {
    // Runs with Env(), so xdotool talks to this test's display.
    args.insert(args.begin(), Which("xdotool"));
    return wintest::Run(args, Env());
}

std::vector<std::string> GameTest::Windows(const std::string& titleRegex) {
    std::istringstream in(X({"search", "--onlyvisible", "--name", titleRegex}));
    std::vector<std::string> out;
    for (std::string id; in >> id;) {
        out.push_back(id);
    }
    return out;
}

// Returns the first matching window other than except, or "" once Poll's default of about 5 s runs
// out.
std::string GameTest::WaitWindow(const std::string& titleRegex, const std::string& except) {
    std::string found;
    Poll([&] {
        for (const std::string& w : Windows(titleRegex)) {
            if (w != except) {
                found = w;
                return true;
            }
        }
        return false;
    });
    return found;
}

std::string GameTest::Title(const std::string& window) {
    std::string t = X({"getwindowname", window});
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) {
        t.pop_back();
    }
    return t;
}

// Parses the KEY=value lines of xdotool's --shell output. Keys that never appear stay 0.
QRect GameTest::Geometry(const std::string& window) {
    std::istringstream in(X({"getwindowgeometry", "--shell", window}));
    int x = 0, y = 0, w = 0, h = 0;
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        const std::string k = line.substr(0, eq);
        const int v = std::atoi(line.c_str() + eq + 1);
        if (k == "X") {
            x = v;
        } else if (k == "Y") {
            y = v;
        } else if (k == "WIDTH") {
            w = v;
        } else if (k == "HEIGHT") {
            h = v;
        }
    }
    return {x, y, w, h};
}

void GameTest::Key(const std::string& keys) {
    // Example: "Left Down" becomes xdotool key --delay 30 Left Down, with 30 ms between the keys.
    std::vector<std::string> args = {"key", "--delay", "30"};
    std::istringstream in(keys);
    for (std::string k; in >> k;) {
        args.push_back(k);
    }
    X(args);
}

void GameTest::Focus(const std::string& window) {
    X({"windowfocus", window});
    // Waits at most 20 polls (about 1 s) for the focus to arrive; a focus that never arrives is
    // not reported.
    Poll(
        [&] {
            std::string f = X({"getwindowfocus"});
            while (!f.empty() && f.back() == '\n') {
                f.pop_back();
            }
            return f == window;
        },
        20);
}

QImage GameTest::Screenshot() {
    const std::string file = tmp_ + "/shot.png";
    // The old file is removed first, so a failed grab yields a null image rather than the previous
    // picture.
    std::remove(file.c_str());
    wintest::Run({GrabBinary(), file}, Env());
    QImage img(QString::fromStdString(file));
    return img.convertToFormat(QImage::Format_RGB32);
}

}  // namespace wintest
