// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts a program and times it until a top-level window with the given
// title is mapped on the X display in $DISPLAY; after a short look it asks
// that window to close (WM_DELETE_WINDOW, as a close box does) and reports
// the program's peak resident memory when the window was mapped and once it
// has ended:
//     pulzan_startup TITLE PROGRAM [ARGS...]
// prints "startup_ms <ms> mapped_kib <KiB> maxrss_kib <KiB> cpu_ms <ms>
// status <exit status>",
// cpu_ms being all the CPU time the program used (user and system), from its
// start to its end; on a busy machine it scatters less than the wall time.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r != nullptr ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return atom;
}

std::string Title(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netName, xcb_atom_t utf8) {
    for (const auto& [prop, type] :
         {std::pair{netName, utf8},
          std::pair{xcb_atom_t{XCB_ATOM_WM_NAME}, xcb_atom_t{XCB_ATOM_ANY}}}) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 256), nullptr);
        if (r != nullptr) {
            const int n = xcb_get_property_value_length(r);
            std::string s(static_cast<const char*>(xcb_get_property_value(r)),
                          static_cast<std::size_t>(n));
            std::free(r);
            if (n > 0) {
                return s;
            }
        }
    }
    return {};
}

// A process's peak resident memory so far, in KiB, from /proc; -1 when it
// cannot be read.
long PeakKiB(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) {
        return -1;
    }
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld", &kib) == 1) {
            break;
        }
    }
    std::fclose(f);
    return kib;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pulzan_startup TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string wanted = argv[1];
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "pulzan_startup: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    xcb_flush(c);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }

    xcb_window_t window = 0;
    while (window == 0) {
        xcb_generic_event_t* e = xcb_wait_for_event(c);
        if (e == nullptr) {
            std::fprintf(stderr, "pulzan_startup: lost the display\n");
            kill(pid, SIGKILL);
            return 1;
        }
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (Title(c, m->window, netName, utf8) == wanted) {
                window = m->window;
            }
        }
        std::free(e);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long mappedKiB = PeakKiB(pid);

    // Lets the window paint itself before it is closed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = Atom(c, "WM_PROTOCOLS");
    ev.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    xcb_flush(c);

    int status = 0;
    rusage usage{};
    for (int i = 0; i < 100; ++i) {
        const pid_t r = wait4(pid, &status, WNOHANG, &usage);
        if (r == pid) {
            const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
            std::printf("startup_ms %.1f mapped_kib %ld maxrss_kib %ld cpu_ms %.1f status %d\n", ms,
                        mappedKiB, usage.ru_maxrss, cpu,
                        WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            xcb_disconnect(c);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "pulzan_startup: the program did not end when asked to close\n");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
}
