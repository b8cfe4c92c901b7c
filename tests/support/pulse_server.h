// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A private PulseAudio sound server for tests, as players hear the game: a
// null sink as its default sink, in a runtime directory and home of its own
// (no autospawn, no D-Bus, no other module), and a recorder of that sink's
// monitor, which holds every sample a client played. The server can be
// started, killed, started again on the same socket, stopped (SIGSTOP) and
// continued, as a desktop's server may be.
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
#include <string>
#include <thread>
#include <vector>

#include "support/file_helpers.h"

namespace pulse_test {

namespace fs = std::filesystem;

using Samples = std::vector<std::int16_t>;

// The monitor is recorded as one channel of 16-bit samples at this rate.
constexpr int kMonitorRate = 44100;

// Starts `argv` with `env` added to this process's environment, its output
// into `log`; the child's pid, or -1.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const fs::path& log) {
    std::vector<std::string> environ_copy;
    for (char** e = ::environ; *e != nullptr; ++e) {
        environ_copy.emplace_back(*e);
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

// Ends a child for good and reaps it.
inline void KillChild(pid_t& pid) {
    if (pid > 0) {
        ::kill(pid, SIGCONT);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

class Server {
  public:
    explicit Server(const fs::path& dir) : dir_(dir) {
        fs::create_directories(dir_ / "run");
        fs::create_directories(dir_ / "home");
        ::chmod((dir_ / "run").c_str(), 0700);
        // A client that finds no server must not start one of its own.
        WriteFile(dir_ / "client.conf", "autospawn = no\n");
    }
    ~Server() {
        StopRecording();
        KillChild(pid_);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    fs::path Socket() const { return dir_ / "run" / "pulse" / "native"; }

    // Points the sound clients of this process (and its children) at this
    // server, whether it runs yet or not, through SDL's PulseAudio driver.
    void UseForClients() const {
        ::setenv("PULSE_SERVER", ("unix:" + Socket().string()).c_str(), 1);
        ::setenv("PULSE_CLIENTCONFIG", (dir_ / "client.conf").c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    }

    // Starts the server and waits until it takes connections; false when it
    // does not within a generous bound (its log says why).
    bool Start() {
        KillChild(pid_);
        pid_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                      "--use-pid-file=no", "--log-target=stderr", "-L",
                      "module-native-protocol-unix", "-L", "module-null-sink sink_name=null"},
                     Environment(), dir_ / "server.log");
        for (int k = 0; k < 400 && pid_ > 0; ++k) {
            if (Answers()) {
                return true;
            }
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    // Kills the server, as a crash would: its clients lose their streams.
    void Kill() {
        StopRecording();
        KillChild(pid_);
    }
    // Stops and continues the server, as a debugger or a frozen system would.
    void Pause() const { ::kill(pid_, SIGSTOP); }
    void Resume() const { ::kill(pid_, SIGCONT); }

    std::string Log() const { return ReadFile(dir_ / "server.log"); }

    // Records the null sink's monitor into a fresh file, from now on; false
    // when the recorder does not start.
    bool Record() {
        StopRecording();
        recording_ = dir_ / ("monitor" + std::to_string(++recordings_) + ".raw");
        WriteFile(recording_, "");
        recorder_ = Spawn({"parecord", "--server=unix:" + Socket().string(), "--device=null.monitor",
                           "--raw", "--format=s16le", "--channels=1",
                           "--rate=" + std::to_string(kMonitorRate), "--latency-msec=20",
                           recording_.string()},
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

    // The samples recorded so far.
    Samples Recorded() const {
        std::ifstream in(recording_, std::ios::binary | std::ios::ate);
        if (!in) {
            return {};
        }
        Samples s(static_cast<std::size_t>(in.tellg()) / 2);
        in.seekg(0);
        in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
        s.resize(static_cast<std::size_t>(in.gcount()) / 2);
        return s;
    }

  private:
    std::vector<std::string> Environment() const {
        return {"XDG_RUNTIME_DIR=" + (dir_ / "run").string(), "HOME=" + (dir_ / "home").string(),
                "PULSE_CLIENTCONFIG=" + (dir_ / "client.conf").string(),
                // No session bus: the server and its tools look for none.
                "DBUS_SESSION_BUS_ADDRESS=disabled:", "PULSE_SERVER=unix:" + Socket().string()};
    }

    // True when the server's socket takes a connection.
    bool Answers() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return false;
        }
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = Socket().string();
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    void StopRecording() { KillChild(recorder_); }

    fs::path dir_, recording_;
    pid_t pid_ = -1, recorder_ = -1;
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
