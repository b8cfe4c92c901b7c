// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A private sound server for tests, as players hear the game, in a runtime
// directory and home of its own, with a null sink named "null" as its
// default sink, and a recorder of that sink's monitor, which holds every
// sample a client played. Two kinds, as desktops have them: PulseAudio
// (no autospawn, no D-Bus, no module but the socket and the sink), and
// PipeWire with WirePlumber and pipewire-pulse (on a private D-Bus session
// bus, which WirePlumber needs), whose null sink is loaded through its
// PulseAudio protocol. Either way the game's clients speak that protocol on
// the same socket. The server can be started, killed, started again on the
// same socket, stopped (SIGSTOP) and continued, as a desktop's may be.
//
// A client of the test process reaches it through the environment that
// UseForClients sets; a child process inherits that.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/file_helpers.h"
#include "support/raw_samples.h"

namespace pulse_test {

namespace fs = std::filesystem;
using ::Samples;

// The monitor is recorded as one channel of 16-bit samples at this rate.
constexpr int kMonitorRate = 44100;

// Starts `argv` with `env` ("NAME=value" each) in place of those names in
// this process's environment, its output into `log`; the child's pid, or -1.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const fs::path& log) {
    std::vector<std::string> environ_copy;
    for (char** e = ::environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& added : env) {
            replaced = replaced || added.rfind(name, 0) == 0;
        }
        if (!replaced) {
            environ_copy.push_back(entry);
        }
    }
    for (const std::string& e : env) {
        environ_copy.push_back(e);
    }
    std::vector<char*> args, envp;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    for (const std::string& e : environ_copy) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    const std::string logPath = log.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) {
            ::dup2(null, 0);
        }
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// Runs `argv` to its end; true when it exits with status 0.
inline bool RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const fs::path& log) {
    const pid_t pid = Spawn(argv, env, log);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Ends a child for good and reaps it.
inline void KillChild(pid_t& pid) {
    if (pid > 0) {
        ::kill(pid, SIGCONT);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

enum class Kind { PulseAudio, PipeWire };

inline const char* Name(Kind kind) {
    return kind == Kind::PulseAudio ? "PulseAudio" : "PipeWire";
}

class Server {
  public:
    Server(const fs::path& dir, Kind kind) : dir_(dir), kind_(kind) {
        fs::create_directories(dir_ / "run");
        fs::create_directories(dir_ / "home");
        ::chmod((dir_ / "run").c_str(), 0700);
        // A client that finds no server must not start one of its own.
        WriteFile(dir_ / "client.conf", "autospawn = no\n");
    }
    ~Server() {
        Kill();
        KillChild(bus_);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    fs::path Socket() const { return dir_ / "run" / "pulse" / "native"; }

    // Points the sound clients of this process (and its children) at this
    // server, whether it runs yet or not, through SDL's PulseAudio or
    // PipeWire driver; which one, the program chooses, as it does for a
    // player who names none.
    void UseForClients() const {
        ::setenv("PULSE_SERVER", ("unix:" + Socket().string()).c_str(), 1);
        ::setenv("PULSE_CLIENTCONFIG", (dir_ / "client.conf").c_str(), 1);
        ::setenv("PIPEWIRE_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
        ::unsetenv("SDL_AUDIODRIVER");
    }

    // Starts the server and waits until it takes connections; false when it
    // does not within a generous bound (its log says why).
    bool Start() {
        Kill();
        const fs::path log = dir_ / "server.log";
        if (kind_ == Kind::PulseAudio) {
            pids_.push_back(
                Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                       "--use-pid-file=no", "--log-target=stderr", "-L",
                       "module-native-protocol-unix", "-L", "module-null-sink sink_name=null"},
                      Environment(), log));
            return WaitUntil([this] { return Answers(Socket()); });
        }
        if (bus_ <= 0) {
            bus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                          "--address=unix:path=" + (dir_ / "run" / "bus").string()},
                         Environment(), dir_ / "bus.log");
            if (!WaitUntil([this] { return Answers(dir_ / "run" / "bus"); })) {
                return false;
            }
        }
        pids_.push_back(Spawn({"pipewire"}, Environment(), log));
        if (!WaitUntil([this] { return Answers(dir_ / "run" / "pipewire-0"); })) {
            return false;
        }
        pids_.push_back(Spawn({"wireplumber"}, Environment(), log));
        pids_.push_back(Spawn({"pipewire-pulse"}, Environment(), log));
        // While WirePlumber is still starting, pipewire-pulse may turn these
        // down: each is tried again until it is done.
        bool loaded = false;
        return WaitUntil([this] { return Answers(Socket()); }) && WaitUntil([&] {
                   return loaded = loaded || RunToEnd({"pactl", "load-module", "module-null-sink",
                                                       "sink_name=null"},
                                                      Environment(), log);
               }) &&
               WaitUntil([&] {
                   return RunToEnd({"pactl", "set-default-sink", "null"}, Environment(), log);
               });
    }

    // Kills the server, as a crash would: its clients lose their streams.
    void Kill() {
        StopRecording();
        for (pid_t& pid : pids_) {
            KillChild(pid);
        }
        pids_.clear();
    }
    // Stops and continues the server, as a debugger or a frozen system would.
    void Pause() const {
        for (pid_t pid : pids_) {
            ::kill(pid, SIGSTOP);
        }
    }
    void Resume() const {
        for (pid_t pid : pids_) {
            ::kill(pid, SIGCONT);
        }
    }

    std::string Log() const { return ReadFile(dir_ / "server.log"); }

    // Records the null sink's monitor into a fresh file, from now on; false
    // when the recorder does not start.
    bool Record() {
        StopRecording();
        recording_ = dir_ / ("monitor" + std::to_string(++recordings_) + ".raw");
        WriteFile(recording_, "");
        recorder_ = Spawn(
            {"parecord", "--server=unix:" + Socket().string(), "--device=null.monitor", "--raw",
             "--format=s16le", "--channels=1", "--rate=" + std::to_string(kMonitorRate),
             "--latency-msec=20", recording_.string()},
            Environment(), dir_ / "recorder.log");
        // The null sink's monitor gives silence while nothing plays: the file
        // grows once the recorder is connected.
        for (int k = 0; k < 400 && recorder_ > 0; ++k) {
            if (Recorded().size() > 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    // Ends the recording; the file stays.
    void StopRecording() { KillChild(recorder_); }

    // The samples recorded so far.
    Samples Recorded() const { return ReadSamples(recording_); }

  private:
    std::vector<std::string> Environment() const {
        return {"XDG_RUNTIME_DIR=" + (dir_ / "run").string(),
                "PIPEWIRE_RUNTIME_DIR=" + (dir_ / "run").string(),
                "HOME=" + (dir_ / "home").string(),
                "XDG_CONFIG_HOME=" + (dir_ / "home" / ".config").string(),
                "XDG_STATE_HOME=" + (dir_ / "home" / ".state").string(),
                "PULSE_CLIENTCONFIG=" + (dir_ / "client.conf").string(),
                // The private bus for PipeWire's; PulseAudio looks for none.
                "DBUS_SESSION_BUS_ADDRESS=" + (kind_ == Kind::PipeWire
                                                   ? "unix:path=" + (dir_ / "run" / "bus").string()
                                                   : std::string("disabled:")),
                "PULSE_SERVER=unix:" + Socket().string()};
    }

    // Polls `ready` for a generous while, giving up early when a process
    // of the server has ended; false when it never holds.
    bool WaitUntil(const std::function<bool()>& ready) {
        for (int k = 0; k < 400; ++k) {
            if (ready()) {
                return true;
            }
            for (pid_t& pid : pids_) {
                if (pid <= 0 || ::waitpid(pid, nullptr, WNOHANG) == pid) {
                    pid = -1;
                    return false;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    // True when the socket at `path` takes a connection.
    static bool Answers(const fs::path& socketPath) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return false;
        }
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = socketPath.string();
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    fs::path dir_, recording_;
    Kind kind_;
    std::vector<pid_t> pids_;  // the server's processes
    pid_t bus_ = -1, recorder_ = -1;
    int recordings_ = 0;
};

// Where the first sample louder than a whisper lies at or after `from`;
// the size when none.
inline std::size_t FirstAudible(const Samples& s, std::size_t from = 0) {
    while (from < s.size() && std::abs(s[from]) <= 64) {
        ++from;
    }
    return from;
}

}  // namespace pulse_test
