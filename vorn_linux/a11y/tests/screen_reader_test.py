#!/usr/bin/python3
"""A screen reader's view of a framework window.

Starts an X server, a session bus of its own (the accessibility bus launcher and the registry are
started by it on demand, as on a desktop) and the window example, then reads and drives the window
through pyatspi, the AT-SPI client screen readers are written with. Keys are typed through XTEST.

    screen_reader_test.py CASE WINDOW_EXAMPLE

CASE is "screen_reader" (the whole conversation) or "no_bus" (a desktop without an accessibility
bus: the window still works and says so once).
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "x11"))
from desktop import Xtest, start_x_server, write_session_bus_config  # noqa: E402

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}", flush=True)


def start_session_bus(directory):
    config = write_session_bus_config(directory)
    started = subprocess.run(["dbus-daemon", f"--config-file={config}", "--fork", "--print-address=1",
                              "--print-pid=1"], capture_output=True, text=True, check=True)
    address, pid = started.stdout.split("\n")[:2]
    return address.strip(), int(pid)


def environment_for(display, bus_address, runtime_dir):
    env = dict(os.environ)
    env.update({"DISPLAY": display, "DBUS_SESSION_BUS_ADDRESS": bus_address, "XDG_RUNTIME_DIR": runtime_dir,
                "GSETTINGS_BACKEND": "memory", "NO_AT_BRIDGE": "1"})
    env.pop("AT_SPI_BUS_ADDRESS", None)
    env.pop("DBUS_SYSTEM_BUS_ADDRESS", None)
    return env


def no_bus(example):
    directory = tempfile.mkdtemp(prefix="vorn-atspi-")
    server, display = start_x_server()
    try:
        env = environment_for(display, f"unix:path={directory}/no-bus-here", directory)
        env["ORLITH_LOG"] = "info"
        run = subprocess.run([example, "--quit-after", "3"], env=env, capture_output=True, text=True, timeout=60)
        check(run.returncode == 0, f"the window runs without an accessibility bus (status {run.returncode})")
        said = [line for line in run.stderr.splitlines() if "accessibility bus" in line]
        check(len(said) == 1, f"one line says there is no accessibility bus: {said}")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(directory, ignore_errors=True)


def screen_reader(example):
    directory = tempfile.mkdtemp(prefix="vorn-atspi-")
    server, display = start_x_server()
    bus_address, bus_pid = start_session_bus(directory)
    env = environment_for(display, bus_address, directory)
    os.environ.clear()
    os.environ.update(env)
    log = open(os.path.join(directory, "example.log"), "w")
    app_process = None
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib, Gio
        import pyatspi

        heard = []

        def on_event(event):
            try:
                name = event.source.name
            except Exception:
                name = None
            heard.append((event.type, name, event.detail1, event.detail2, event.any_data))

        # Listening is what tells applications a screen reader is here.
        for kind in ["object:text-changed:insert", "object:text-changed:delete", "object:text-caret-moved",
                     "object:state-changed:focused", "focus:", "object:property-change:accessible-name",
                     "object:children-changed"]:
            pyatspi.Registry.registerEventListener(on_event, kind)

        context = GLib.MainContext.default()

        def pump(until, seconds=10.0):
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                while context.iteration(False):
                    pass
                if until():
                    return True
                time.sleep(0.02)
            return until()

        app_process = subprocess.Popen([example], env=env, stdout=log, stderr=log)

        def find_app():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == "window_example":
                    return app
            return None

        check(pump(lambda: find_app() is not None, 20), "the application appears on the desktop")
        app = find_app()
        if app is None:
            return
        check(app.getRoleName() == "application", f"the application's role: {app.getRoleName()}")
        check(app.get_toolkit_name() == "Vorn", f"toolkit name: {app.get_toolkit_name()}")
        check(app.childCount == 1, f"one window: {app.childCount}")
        frame = app.getChildAtIndex(0)

        def named(root):
            found = {}
            pending = [root]
            while pending:
                node = pending.pop()
                found.setdefault(node.name, node)
                pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
            return found

        # The whole tree arrives with the first frame after activation.
        check(pump(lambda: "Keep line" in named(frame), 10), "the window's tree reaches the client")
        nodes = named(frame)
        S = pyatspi
        table = [
            # name, role, states it has, states it has not
            ("Orlith", S.ROLE_FRAME, [S.STATE_ENABLED, S.STATE_VISIBLE, S.STATE_SHOWING], [S.STATE_FOCUSED]),
            ("First line", S.ROLE_ENTRY,
             [S.STATE_FOCUSABLE, S.STATE_FOCUSED, S.STATE_EDITABLE, S.STATE_SINGLE_LINE, S.STATE_ENABLED,
              S.STATE_SENSITIVE, S.STATE_SHOWING], [S.STATE_MULTI_LINE]),
            ("Keep line", S.ROLE_PUSH_BUTTON, [S.STATE_FOCUSABLE, S.STATE_ENABLED, S.STATE_SHOWING],
             [S.STATE_FOCUSED, S.STATE_EDITABLE]),
            ("Nothing kept yet", S.ROLE_LABEL, [S.STATE_ENABLED, S.STATE_SHOWING], [S.STATE_FOCUSABLE]),
        ]
        for name, role, has, has_not in table:
            node = nodes.get(name)
            check(node is not None, f"a node named {name!r}")
            if node is None:
                continue
            check(node.getRole() == role, f"{name!r} has role {node.getRoleName()}")
            states = node.getState()
            for state in has:
                check(states.contains(state), f"{name!r} is {state}")
            for state in has_not:
                check(not states.contains(state), f"{name!r} is not {state}")
        check(frame.name == "Orlith" and frame.getIndexInParent() == 0, "the frame is the application's child")
        entry, button, status = nodes.get("First line"), nodes.get("Keep line"), nodes.get("Nothing kept yet")
        if not (entry and button and status):
            return
        check(entry.parent.parent == frame or entry.parent == frame, "the entry's parent chain reaches the frame")

        # Extents: the screen rectangle of each node is where it is drawn.
        xtest = Xtest(display)
        page = 0xf4f1ea
        for node, edge in [(entry, 0x4a7bd0), (button, 0x4a7bd0)]:
            x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            wx, wy, _, _ = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            check(width > 20 and height > 20, f"{node.name!r} has a size: {width}x{height}")
            check((x - wx, y - wy) == (40, 40), f"screen and window extents differ by the window's place: "
                                                f"{(x, y)} vs {(wx, wy)}")
            middle = x + width // 2
            check(xtest.pixel(middle, y + 1) == edge, f"{node.name!r} is drawn from its top edge "
                                                       f"({xtest.pixel(middle, y + 1):06x})")
            check(xtest.pixel(middle, y - 3) == page, f"above {node.name!r} is the page ({xtest.pixel(middle, y - 3):06x})")
            check(xtest.pixel(middle, y + height - 2) == edge, f"{node.name!r} is drawn to its bottom edge")
            check(xtest.pixel(middle, y + height + 2) == page, f"below {node.name!r} is the page")
            inside = frame.queryComponent().getAccessibleAtPoint(middle, y + 2, pyatspi.DESKTOP_COORDS)
            check(inside is not None and inside.name == node.name, f"the frame's node at a point inside {node.name!r}")

        # Typing through XTEST: the text arrives as insertions and the caret follows.
        xtest.move(400, 300)
        heard.clear()
        xtest.type("rain on")
        typed = lambda: "".join(e[4] for e in heard if e[0] == "object:text-changed:insert" and e[1] == "First line")
        check(pump(lambda: typed() == "rain on"), f"text-changed:insert carries what was typed: {typed()!r}")
        check(pump(lambda: any(e[0] == "object:text-caret-moved" and e[2] == 7 for e in heard)),
              "the caret moves to the end of the typing")
        text = entry.queryText()
        check(text.getText(0, -1) == "rain on", f"the entry's text: {text.getText(0, -1)!r}")
        check(text.characterCount == 7 and text.caretOffset == 7, f"count and caret: {text.characterCount}, "
                                                                   f"{text.caretOffset}")
        check(text.getText(2, 4) == "in", "a range of the text")
        word = text.getStringAtOffset(1, pyatspi.TEXT_GRANULARITY_WORD)
        check(tuple(word) == ("rain ", 0, 5), f"the word at offset 1: {word}")
        word = text.getTextAtOffset(6, pyatspi.TEXT_BOUNDARY_WORD_START)
        check(tuple(word) == ("on", 5, 7), f"the word at offset 6: {word}")

        # Tab moves the focus to the button, and the client hears it.
        heard.clear()
        xtest.key("Tab")
        check(pump(lambda: any(e[0] == "object:state-changed:focused" and e[1] == "Keep line" and e[2] == 1
                               for e in heard)), "focus moves to the button")
        check(any(e[0].startswith("focus") and e[1] == "Keep line" for e in heard), "a focus event names the button")
        check(pump(lambda: button.getState().contains(S.STATE_FOCUSED)), "the button is focused")
        check(not entry.getState().contains(S.STATE_FOCUSED), "the entry is no longer focused")

        # The button's click reaches its handler: the status says a line was kept.
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check("click" in names, f"the button's actions: {names}")
        heard.clear()
        action.doAction(names.index("click"))
        check(pump(lambda: any(e[0] == "object:property-change:accessible-name" and e[1] == "1 line kept"
                               for e in heard)), "the click is announced by the status's new name")
        check("1 line kept" in named(frame), "the status reads the kept line")

        # Calls a client gets wrong are answered with an error, and the application goes on.
        a11y_bus = Gio.DBusConnection.new_for_address_sync(
            Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(
                "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None, 0, -1, None).unpack()[0],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        def raw(name, path, interface, method, args=None):
            return a11y_bus.call_sync(name, path, interface, method, args, None, 0, 5000, None).unpack()

        def raw_name(name, path):
            return raw(name, path, "org.freedesktop.DBus.Properties", "Get",
                       GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")))[0]

        # The objects' addresses, read from the bus as any client finds them: desktop, application,
        # window, nodes.
        apps = raw("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible",
                   "GetChildren")[0]
        app_bus_name, app_path = next((n, p) for n, p in apps if raw_name(n, p) == "window_example")
        paths = {}
        pending = [app_path]
        while pending:
            path = pending.pop()
            paths.setdefault(raw_name(app_bus_name, path), path)
            pending.extend(p for _, p in raw(app_bus_name, path, "org.a11y.atspi.Accessible", "GetChildren")[0])
        entry_path, button_path = paths["First line"], paths["Keep line"]

        def error_of(path, interface, method, args):
            try:
                a11y_bus.call_sync(app_bus_name, path, interface, method, args, None, 0, 5000, None)
            except GLib.Error as error:
                return Gio.DBusError.get_remote_error(error)
            return None

        bad_calls = [
            (entry_path.rsplit("/", 1)[0] + "/424242", "org.a11y.atspi.Accessible", "GetRole", None,
             "org.freedesktop.DBus.Error.UnknownObject"),
            ("/org/a11y/atspi/accessible/77/0", "org.a11y.atspi.Accessible", "GetRole", None,
             "org.freedesktop.DBus.Error.UnknownObject"),
            (entry_path, "org.a11y.atspi.Text", "GetText", GLib.Variant("(ii)", (0, 99)),
             "org.freedesktop.DBus.Error.InvalidArgs"),
            (entry_path, "org.a11y.atspi.Text", "GetStringAtOffset", GLib.Variant("(iu)", (-3, 1)),
             "org.freedesktop.DBus.Error.InvalidArgs"),
            (entry_path, "org.a11y.atspi.Accessible", "GetChildAtIndex", GLib.Variant("(i)", (5,)),
             "org.freedesktop.DBus.Error.InvalidArgs"),
            (button_path, "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (9,)),
             "org.freedesktop.DBus.Error.InvalidArgs"),
        ]
        for path, interface, method, args, expected in bad_calls:
            got = error_of(path, interface, method, args)
            check(got == expected, f"{method} on {path}: {got}")
        check(app_process.poll() is None, "the application still runs")
        check(text.getText(0, -1) == "rain on", "and still answers")

        # A screen reader's keystroke listener hears each key before the application, which does
        # not act on a key the listener consumed: here "x", a key of the reader's own.
        keys = []
        entry.queryComponent().grabFocus()
        check(pump(lambda: entry.getState().contains(S.STATE_FOCUSED)), "the entry has the focus back")

        def on_key(event):
            keys.append((event.type, event.event_string))
            return event.event_string == "x"

        kinds = (pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT)
        pyatspi.Registry.registerKeystrokeListener(on_key, mask=[0], kind=kinds)
        pump(lambda: False, 1.0)
        xtest.type("xs")
        check(pump(lambda: text.getText(0, -1) == "rain ons"), f"only the key not consumed is typed: "
                                                                f"{text.getText(0, -1)!r}")
        pressed = [k for t, k in keys if t == pyatspi.KEY_PRESSED_EVENT]
        check(pressed == ["x", "s"], f"the listener heard both presses first: {keys}")
        pyatspi.Registry.deregisterKeystrokeListener(on_key, mask=[0], kind=kinds)
        pump(lambda: False, 1.0)
        xtest.type("x")
        check(pump(lambda: text.getText(0, -1) == "rain onsx"), f"with the listener gone the key is typed: "
                                                                 f"{text.getText(0, -1)!r}")
    finally:
        if app_process is not None:
            app_process.terminate()
            app_process.wait(timeout=20)
        log.close()
        # The bus launcher and its bus end with the session bus.
        os.kill(bus_pid, signal.SIGTERM)
        server.terminate()
        server.wait()
        if failures:
            print(open(os.path.join(directory, "example.log")).read()[-4000:])
        shutil.rmtree(directory, ignore_errors=True)


def main():
    case, example = sys.argv[1], sys.argv[2]
    {"screen_reader": screen_reader, "no_bus": no_bus}[case](example)
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
