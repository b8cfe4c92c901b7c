# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads the running game over AT-SPI, as a screen reader does, and plays it
with key presses sent through the X server: the values are named with their
captions, the well is named, focused and described, the level box of the
options is labelled, a scoring drop changes the focused well's description,
and the end of a game shows an alert whose button takes the focus.

Started by screen_reader_test.sh inside its private session, with the file for
the game's messages and the command that starts the game. As a screen reader
of a desktop session would be, it is listening before the game starts: the
game asks the registry once at its start which events are listened to, and a
listener that registers while the game starts up may never be told to it.
Every wait is a bounded poll."""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

failures = []
events = []


def fail(message):
    failures.append(message)
    print("FAILED: " + message, flush=True)


def on_event(event):
    try:
        source = event.source
        events.append((event.type, source.get_role(), source.get_name() or "",
                       source.get_description() or ""))
    except GLib.Error:
        pass  # an object that went away meanwhile


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def poll(predicate, tries=200):
    """predicate's value once true, looking every 0.05 s; None if never."""
    for _ in range(tries):
        value = predicate()
        if value:
            return value
        pump(0.05)
    return None


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def find(node, role, name=None):
    """The first object of the role (and name) below node, depth first. Roles
    are compared as values: their names differ between AT-SPI versions
    ("push button" became "button")."""
    for child in children(node):
        if child is None:
            continue
        if child.get_role() == role and (name is None or child.get_name() == name):
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def game(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def focused(node):
    return node.get_state_set().contains(Atspi.StateType.FOCUSED)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=False, capture_output=True,
                          text=True).stdout


def press(window, keys):
    xdotool("windowfocus", "--sync", window)
    xdotool("key", *keys.split())


def open_options(app, window):
    """The options dialog, opened from the menu as a player would: Alt+A,
    then O once the menu has had time to open. A busy machine may open the
    menu after the O has gone by; the menu is then closed and tried again."""
    for _ in range(5):
        press(window, "alt+a")
        pump(0.3)
        xdotool("key", "o")
        options = poll(lambda: find(app, Atspi.Role.DIALOG, "Pulzan32 Opciones"), tries=60)
        if options is not None:
            return options
        xdotool("key", "Escape")
        pump(0.3)
    return None


LISTENED = ("object:property-change:accessible-description", "object:state-changed:focused",
            "window:activate")


def registered_events():
    """The event names the accessibility registry tells applications of;
    none while the accessibility bus or its registry is still starting."""
    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                    "GetAddress", None, GLib.VariantType("(s)"),
                                    Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        try:
            reply = bus.call_sync(Atspi.DBUS_NAME_REGISTRY, Atspi.DBUS_PATH_REGISTRY,
                                  Atspi.DBUS_INTERFACE_REGISTRY, "GetRegisteredEvents", None,
                                  None, Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        finally:
            bus.close_sync(None)
    except GLib.Error:
        return set()
    return {event for _, event in reply}


def plain(event):
    """An event name as the registry and the listener both spell it:
    "Window:Activate:" and "window:activate" are one event."""
    return "".join(c for c in event.lower() if c.isalnum())


def listen():
    """Registers the listener and waits until the registry holds it; the
    listener must stay referenced for as long as events are wanted."""
    listener = Atspi.EventListener.new(on_event)
    for kind in LISTENED:
        listener.register(kind)
    if not poll(lambda: {plain(k) for k in LISTENED} <= {plain(e) for e in registered_events()}):
        fail(f"the registry does not hold the listener: {sorted(registered_events())}")
        return None
    return listener


def main(pid):
    app = poll(lambda: game(pid), tries=400)
    if app is None:
        fail("the game never showed on the accessibility bus")
        return
    frame = poll(lambda: find(app, Atspi.Role.FRAME, "Pulzan32"))
    window = poll(lambda: xdotool("search", "--onlyvisible", "--name", "^Pulzan32$").split())
    if frame is None or not window:
        fail("the main window never showed")
        return
    window = window[0]

    # Each value is read with its caption; the well is a named picture
    # that says all three.
    for name in ("Puntuación: 0", "Llínias: 0", "Nivel: 0"):
        if find(frame, Atspi.Role.LABEL, name) is None:
            fail(f"no label named {name!r}")
    if find(frame, Atspi.Role.IMAGE, "Prósima pieza") is None:
        fail("no picture named 'Prósima pieza'")
    well = find(frame, Atspi.Role.IMAGE, "Pozu")
    if well is None:
        fail("no picture named 'Pozu'")
        return
    if well.get_description() != "Puntuación: 0, Llínias: 0, Nivel: 0":
        fail(f"the well's description is {well.get_description()!r}")
    xdotool("windowfocus", "--sync", window)
    if not poll(lambda: focused(well)):
        fail("the well does not hold the focus of the active window")

    # The options' level box is named and labelled by its caption.
    options = open_options(app, window)
    if options is None:
        fail("the options did not open")
        return
    box = poll(lambda: find(options, Atspi.Role.TEXT))
    if box is None or box.get_name() != "Nivel (0 - 9):":
        fail(f"the level box is named {box.get_name() if box else None!r}")
    else:
        labels = [r for r in box.get_relation_set()
                  if r.get_relation_type() == Atspi.RelationType.LABELLED_BY]
        targets = [r.get_target(i).get_name() for r in labels for i in range(r.get_n_targets())]
        if targets != ["Nivel (0 - 9):"]:
            fail(f"the level box is labelled by {targets!r}")
    dialog_window = poll(lambda: xdotool("search", "--onlyvisible", "--name",
                                         "^Pulzan32 Opciones$").split())
    if dialog_window:
        press(dialog_window[0], "Tab Tab Tab Tab Tab Return")  # Encaboxar
    if not poll(lambda: not xdotool("search", "--onlyvisible", "--name",
                                    "^Pulzan32 Opciones$").split()):
        fail("the options did not close")
        return

    # A game played by dropping every piece: each drop scores, and the
    # focused well's description says so; then the well fills up and the
    # game ends with an alert whose button has the focus.
    events.clear()
    press(window, "F2")
    ended = None
    for _ in range(60):
        press(window, "Down")
        ended = poll(lambda: find(app, Atspi.Role.ALERT), tries=20)
        if ended is not None:
            break
    if ended is None:
        fail("the game did not end after 60 drops")
        return
    pump(0.5)
    described = [e[3] for e in events
                 if e[0] == "object:property-change:accessible-description" and e[2] == "Pozu"]
    if not any(d.startswith("Puntuación: ") and not d.startswith("Puntuación: 0,")
               for d in described):
        fail(f"no score reached the well's description: {described!r}")
    names = [c.get_name() for c in children(find(frame, Atspi.Role.IMAGE, "Pozu").get_parent())
             if c.get_role() == Atspi.Role.LABEL]
    values = [n for n in names if n.split(":")[0] in ("Puntuación", "Llínias", "Nivel")
              and n.endswith(tuple("0123456789"))]
    now = find(frame, Atspi.Role.IMAGE, "Pozu").get_description()
    if now != ", ".join(values):
        fail(f"the well says {now!r} while the values are {values!r}")
    if find(ended, Atspi.Role.LABEL, "Xuegu Fináu") is None:
        fail("the alert does not say 'Xuegu Fináu'")
    activated = [e for e in events if e[0] == "window:activate" and e[1] == Atspi.Role.ALERT]
    if not activated:
        fail("the alert never became the active window")
    button = find(ended, Atspi.Role.PUSH_BUTTON, "Aceutar")
    if button is None or not poll(lambda: focused(button)):
        fail("the alert's button does not hold the focus")


if __name__ == "__main__":
    listener = listen()
    if listener is not None:
        with open(sys.argv[1], "wb") as log:
            game_process = subprocess.Popen(sys.argv[2:], stdout=log, stderr=subprocess.STDOUT)
        try:
            main(game_process.pid)
        finally:
            game_process.terminate()
            game_process.wait()
    if failures:
        sys.exit(1)
    print("every check held")
