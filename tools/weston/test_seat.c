/*
 * SPDX-FileCopyrightText: 2026 The Pulzan32 developers
 *
 * SPDX-License-Identifier: GPL-3.0-or-later
 */

/*
 * A weston module for tests on the headless backend, which has no input
 * device at all: it adds a seat with a keyboard and takes commands, one a
 * line, from the FIFO named in $PULZAN_WESTON_FIFO:
 *     down CODE   press the key with the evdev code CODE
 *     up CODE     release it
 *     close       ask the window with the keyboard focus to close, as a
 *                 close box does (xdg_toplevel.close)
 * The keys enter the compositor where a real keyboard's do (notify_key), so
 * weston applies its focus, its keymap and its modifiers, and the client gets
 * ordinary wl_keyboard events. A key should stay down until the client has
 * answered it: weston lets a menu (an xdg_popup) grab the keyboard only with
 * the serial of a key that is still down.
 *     weston --backend=headless-backend.so --modules=/path/test_seat.so ...
 */
#include <fcntl.h>
#include <libweston/libweston.h>
#include <libweston/version.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
/* Up to libweston 10 the desktop part was a library of its own. */
#if WESTON_VERSION_MAJOR >= 11
#include <libweston/desktop.h>
#else
#include <libweston-desktop/libweston-desktop.h>
#endif

/* The entry point weston calls in a module; declared by weston's own header,
 * which not every release installs. */
int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]);

/* Exported by libweston, declared only in its private backend header. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec,
                      const char* seat_name);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

struct test_seat {
    struct weston_seat seat;
    int fd;
    char line[256];
    size_t used;
};

static void send_key(struct test_seat* t, uint32_t code, enum wl_keyboard_key_state state) {
    struct timespec now;

    weston_compositor_get_time(&now);
    notify_key(&t->seat, &now, code, state, STATE_UPDATE_AUTOMATIC);
}

static void close_focus(struct test_seat* t) {
    struct weston_keyboard* keyboard = weston_seat_get_keyboard(&t->seat);
    struct weston_desktop_surface* surface;

    if (keyboard == NULL || keyboard->focus == NULL)
        return;
    surface = weston_surface_get_desktop_surface(keyboard->focus);
    if (surface != NULL)
        weston_desktop_surface_close(surface);
}

static void run(struct test_seat* t, const char* command) {
    unsigned code;

    if (sscanf(command, "down %u", &code) == 1) {
        send_key(t, code, WL_KEYBOARD_KEY_STATE_PRESSED);
    } else if (sscanf(command, "up %u", &code) == 1) {
        send_key(t, code, WL_KEYBOARD_KEY_STATE_RELEASED);
    } else if (strcmp(command, "close") == 0) {
        close_focus(t);
    } else {
        weston_log("test_seat: unknown command \"%s\"\n", command);
    }
}

static int on_readable(int fd, uint32_t mask, void* data) {
    struct test_seat* t = data;
    ssize_t n;
    char* end;

    (void)mask;
    n = read(fd, t->line + t->used, sizeof t->line - 1 - t->used);
    if (n <= 0)
        return 0;
    t->used += (size_t)n;
    t->line[t->used] = '\0';
    while ((end = strchr(t->line, '\n')) != NULL) {
        *end = '\0';
        run(t, t->line);
        t->used -= (size_t)(end + 1 - t->line);
        memmove(t->line, end + 1, t->used + 1);
    }
    if (t->used == sizeof t->line - 1)
        t->used = 0; /* a line too long for any command: dropped */
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    const char* path = getenv("PULZAN_WESTON_FIFO");
    struct test_seat* t;

    (void)argc;
    (void)argv;
    if (path == NULL) {
        weston_log("test_seat: PULZAN_WESTON_FIFO is not set\n");
        return -1;
    }
    t = calloc(1, sizeof *t);
    if (t == NULL)
        return -1;
    /* Opened for writing too, so that the FIFO never reads as ended when a
     * writer closes it. */
    t->fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (t->fd < 0) {
        weston_log("test_seat: cannot open %s\n", path);
        free(t);
        return -1;
    }
    weston_seat_init(&t->seat, compositor, "test-seat");
    if (weston_seat_init_keyboard(&t->seat, NULL) < 0) {
        weston_log("test_seat: no keyboard\n");
        return -1;
    }
    wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), t->fd,
                         WL_EVENT_READABLE, on_readable, t);
    return 0;
}
