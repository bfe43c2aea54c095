#!/usr/bin/python3
"""Orlith on a fresh machine, from the first sign-in to a kept sentence, as a writer would run it.

On an X server, a session bus and a GNOME Keyring of the test's own, starts the stand-in service
program on a fresh data folder and the orlith executable pointed at it (the environment scripts/run
sets). Keys and clicks go in through XTEST; where to click is read from the window's own
accessibility tree through pyatspi, so the test follows the layout rather than fixed coordinates.

    fresh_machine_test.py CASE ORLITH ORLITH_STANDIN

CASE "fresh_machine": the demo's e-mail and password, as the stand-in prints them, sign in by
password; the library home's continue row opens a page; a typed sentence reaches the stand-in's
kept file. Orlith is stopped with SIGTERM and started again: it resumes signed in from the keyring,
and the page it opens still holds the sentence. Ctrl-= zooms in and the level is kept; ctrl-Q then
ends it.

CASE "offline_quit": the service goes away while the writer types; SIGTERM still ends Orlith, once
the closing bound has passed, with the edits kept on this computer.

CASE "sign_up": a new writer signs up with the code the stand-in sends, answers the set-up's
questions and reaches the workspace.

CASE "menus_and_place": the title bar's menu button opens the application menus and a chosen item
runs its command; the window is moved, and a restart resumes into the workspace at the moved place.

CASE "scripted_failures": sending the e-mail's code fails with a 503, a dropped connection, a body that is
not JSON, and with no service at all; each time the sign-in screen says so and stays.
"""

import contextlib
import ctypes
import glob
import os
import re
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "vorn_linux", "tests", "x11"))
from desktop import Xtest, ends_with_test, start_x_server, write_session_bus_config  # noqa: E402

failures = []

# The window being read, so that a failed check can say what the window showed.
screens_read = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}", flush=True)
        for screen in screens_read:
            try:
                print("  the window read: " + repr([(n.getRoleName(), n.name) for n in screen.nodes() if n.name]))
            except Exception:
                pass
    return condition


def start_session_bus(directory, env):
    # The keyring is started by the test itself, unlocked.
    config = write_session_bus_config(directory)
    # The services it starts get its environment: the test's home, so that the accessibility bus's
    # socket (under the home's cache) is the test's own.
    bus = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address=1"], env=env,
                           stdout=subprocess.PIPE, text=True, preexec_fn=ends_with_test)
    return bus.stdout.readline().strip(), bus


def start_keyring(env):
    # The login keyring is made and unlocked with the password read from standard input.
    keyring = subprocess.Popen(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
                               env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, preexec_fn=ends_with_test)
    keyring.stdin.write(b"test")
    keyring.stdin.close()
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        owned = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                "string:org.freedesktop.secrets"], env=env, capture_output=True, text=True)
        if "boolean true" in owned.stdout:
            return keyring
        time.sleep(0.1)
    raise RuntimeError("GNOME Keyring did not come up on the private bus")


def start_accessibility(env):
    """Starts the accessibility bus and its registry before anyone needs them: started on demand
    by the first caller on a loaded machine, they can take longer than that caller waits."""
    slow = "--reply-timeout=120000"
    got = subprocess.run(["dbus-send", "--session", slow, "--print-reply=literal", "--dest=org.a11y.Bus",
                          "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=env, capture_output=True, text=True)
    address = got.stdout.strip()
    if got.returncode != 0 or not address:
        raise RuntimeError(f"the accessibility bus did not start: {got.stderr}")
    subprocess.run(["dbus-send", f"--bus={address}", slow, "--print-reply", "--dest=org.a11y.atspi.Registry",
                    "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible.GetChildren"], env=env,
                   capture_output=True, check=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Session:
    """The machine the writer sits at: X server, session bus, keyring, and the two programs."""

    def __init__(self, orlith, standin):
        self.orlith, self.standin = orlith, standin
        self.directory = tempfile.mkdtemp(prefix="orlith-fresh-")
        self.server, self.display = start_x_server("1600x1000")
        runtime = os.path.join(self.directory, "run")
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ)
        env.update({"DISPLAY": self.display, "XDG_RUNTIME_DIR": runtime, "HOME": self.directory,
                    "XDG_DATA_HOME": os.path.join(self.directory, "data"),
                    "XDG_CONFIG_HOME": os.path.join(self.directory, "config"),
                    "XDG_CACHE_HOME": os.path.join(self.directory, "cache"),
                    "GSETTINGS_BACKEND": "memory", "NO_AT_BRIDGE": "1", "ORLITH_LOG": "info",
                    # The birthday is asked month first, as in the United States.
                    "LANG": "en_US.UTF-8",
                    # Nothing may write into the test's folder once it has been removed.
                    "MESA_SHADER_CACHE_DISABLE": "true"})
        for name in ["AT_SPI_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS", "LANGUAGE", "LC_ALL", "LC_TIME"] + [k for k in env if k.startswith("ORLITH_")
                                                                         and k != "ORLITH_LOG"]:
            env.pop(name, None)
        self.bus_address, self.bus = start_session_bus(runtime, env)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        self.env = env
        os.environ.clear()
        os.environ.update(env)
        self.keyring = start_keyring(env)
        start_accessibility(env)
        self.port = free_port()
        self.service_data = os.path.join(self.directory, "service")
        self.standin_process = None
        self.app_process = None
        self.app_log = os.path.join(self.directory, "orlith.log")

    def start_standin(self, *extra):
        self.standin_process = subprocess.Popen(
            [self.standin, "--port", str(self.port), "--data-dir", self.service_data, *extra], env=self.env,
            stdout=subprocess.PIPE, stderr=open(os.path.join(self.directory, "standin.log"), "w"), text=True,
            preexec_fn=ends_with_test)
        said = ""
        while "password" not in said:
            line = self.standin_process.stdout.readline()
            if not line:
                raise RuntimeError("the stand-in ended before it printed the demo's sign-in")
            said += line
        found = re.search(r'e-mail "([^"]+)" and password "([^"]+)"', said)
        return found.group(1), found.group(2)

    def stop_standin(self):
        self.standin_process.terminate()
        self.standin_process.wait(timeout=20)

    def app_environment(self):
        origin = f"http://127.0.0.1:{self.port}"
        env = dict(self.env)
        env.update({"ORLITH_DATA_DIR": os.path.join(self.directory, "orlith"),
                    "ORLITH_API_URL": f"{origin}/api/v1",
                    "ORLITH_REALTIME_URL": f"ws://127.0.0.1:{self.port}/realtime/v1",
                    "ORLITH_COLLAB_URL": f"ws://127.0.0.1:{self.port}/collab",
                    "ORLITH_SIGN_IN_URL": f"{origin}/auth/desktop?protocol=orlith",
                    "ORLITH_FIREBASE_API_KEY": "AIzaStandInKeyStandInKeyStandInKey00000",
                    "ORLITH_IDENTITY_URL": f"{origin}/"})
        return env

    def start_app(self):
        log = open(self.app_log, "a")
        self.app_process = subprocess.Popen([self.orlith], env=self.app_environment(), stdout=log, stderr=log,
                                            preexec_fn=ends_with_test)

    def stop_app(self, how=signal.SIGTERM, limit=30):
        if self.app_process is None:
            return None
        if self.app_process.poll() is None:
            self.app_process.send_signal(how)
        try:
            status = self.app_process.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            self.app_process.kill()
            status = self.app_process.wait()
        self.app_process = None
        return status

    def wait_app(self, limit=30):
        """The application's exit status once it has ended by itself; it is stopped after `limit`."""
        try:
            self.app_process.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            pass
        return self.stop_app(signal.SIGKILL)

    def close(self):
        self.stop_app(signal.SIGKILL)
        for process in [self.standin_process, self.keyring]:
            if process is not None and process.poll() is None:
                process.terminate()
                process.wait(timeout=20)
        # The accessibility bus and its registry end with the session bus.
        self.bus.terminate()
        self.bus.wait()
        self.server.terminate()
        self.server.wait()
        if failures:
            with open(self.app_log) as log:
                print(log.read()[-6000:])
        shutil.rmtree(self.directory, ignore_errors=True)


class Screen:
    """The window as a screen reader reads it."""

    def __init__(self):
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import GLib
        import pyatspi
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        # Listening is what tells the application that assistive technology is here.
        for kind in ["object:children-changed", "object:state-changed:focused", "object:text-changed:insert",
                     "object:property-change:accessible-name"]:
            pyatspi.Registry.registerEventListener(lambda event: None, kind)
        screens_read.append(self)

    def pump(self, until, seconds):
        deadline = time.monotonic() + seconds
        while True:
            while self.context.iteration(False):
                pass
            try:
                found = until()
            except Exception:
                # A node went away while it was read: the screen is changing; look again.
                found = None
            if found or time.monotonic() > deadline:
                return found
            time.sleep(0.1)

    def frame(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "orlith" and app.childCount > 0:
                return app.getChildAtIndex(0)
        return None

    def nodes(self):
        frame = self.frame()
        found = []
        pending = [frame] if frame is not None else []
        while pending:
            node = pending.pop()
            if node is None:
                continue
            found.append(node)
            pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        return found

    def find(self, test, seconds=30):
        return self.pump(lambda: next((n for n in self.nodes() if test(n)), None), seconds)

    def named(self, name, role=None, seconds=30):
        return self.find(lambda n: n.name == name and (role is None or n.getRole() == role), seconds)

    def middle(self, node):
        x, y, width, height = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return x + width // 2, y + height // 2


def kept_texts(session):
    """The pages' texts in the stand-in's kept file, each {"content": <document>}; none before the
    file is there."""
    path = os.path.join(session.service_data, "standin", "service.sqlite")
    try:
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=2) as kept:
            return [row[0] for row in kept.execute("SELECT text FROM contents")]
    except sqlite3.Error:
        return None


def kept_in_service(session, *sentences):
    """Whether one page's text in the stand-in's kept file holds `sentences`, in this order."""
    return any(re.search(".*".join(map(re.escape, sentences)), text, re.S) for text in kept_texts(session) or [])


def kept_setting(session, key):
    """The value Orlith keeps under `key` in its store on this computer, none when there is none."""
    for path in glob.glob(os.path.join(session.directory, "orlith", "*", "orlith.sqlite")):
        try:
            with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=2) as kept:
                row = kept.execute("SELECT value FROM settings WHERE key = ?", (key,)).fetchone()
        except sqlite3.Error:
            continue
        if row:
            return row[0]
    return None


def open_page(screen, xtest, project):
    """Opens `project`'s last page from its continue row on the library home; the manuscript."""
    row = screen.find(lambda n: n.name == f"Open {project}" and n.getRoleName() == "push button"
                      and n.parent is not None and n.parent.getRoleName() == "list item", 60)
    if not check(row is not None, f"the library home shows a continue row for {project!r}"):
        return None
    xtest.click_at(*screen.middle(row))
    manuscript = screen.named("Manuscript", seconds=60)
    check(manuscript is not None, "the continue row opens the project's page in the editor")
    return manuscript


def shown(xtest, seconds=120):
    """Whether the window has drawn in the middle of the screen within `seconds`."""
    deadline = time.monotonic() + seconds
    while not xtest.drawn_at(800, 500):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.2)
    return True


def type_email(screen, xtest, email, found="a fresh machine opens on the sign-in screen"):
    """Types `email` into the first screen's field, once that screen shows; false when it does not."""
    field = screen.named("Email address", seconds=90)
    if not check(field is not None, found):
        return False
    xtest.click_at(*screen.middle(field))
    xtest.type(email)
    return True


def sign_in(screen, xtest, email, password):
    """Signs in by password from the first screen: the e-mail leads to the code screen, which
    offers the password instead."""
    if not type_email(screen, xtest, email):
        return False
    xtest.key("Return")
    button = screen.named("Continue with password")
    if not check(button is not None, "the e-mail leads to the code screen with a way to the password"):
        return False
    xtest.click_at(*screen.middle(button))
    field = screen.named("Password")
    if not check(field is not None, "the password screen opens"):
        return False
    xtest.click_at(*screen.middle(field))
    xtest.type(password)
    xtest.key("Return")

    return True


def start_window(session):
    """Starts orlith; the screen and the input once its window shows."""
    xtest = Xtest(session.display)
    session.start_app()
    # Assistive technology arrives once the window shows: a registry that asks a program still
    # starting (seconds under the sanitizers) can stall past its clients' call timeout.
    check(shown(xtest), "the window shows")
    return Screen(), xtest


def into_workspace(session, email, password):
    """Starts orlith and signs in by password; the screen and the input once the workspace shows,
    else None."""
    screen, xtest = start_window(session)
    if not sign_in(screen, xtest, email, password):
        return None
    if not check(screen.named("Go to library", seconds=90) is not None, "the sign-in opens the workspace"):
        return None
    return screen, xtest


@contextlib.contextmanager
def desktop_portal(session, theme):
    """The desktop's portal on the test's bus while the block runs: its colour scheme, light or
    dark, and no window buttons at the top right, where the window's own buttons would lie over
    the page header's. No portal at all without a theme: the window's buttons then sit at the
    default place."""
    if theme is None:
        yield None
        return
    settings = ["org.gnome.desktop.wm.preferences", "button-layout", "s", ":",
                "org.freedesktop.appearance", "color-scheme", "u", "1" if theme == "dark" else "2"]
    portal = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "desktop_portal.py"),
                               *settings], env=session.env, stdout=subprocess.PIPE, text=True, preexec_fn=ends_with_test)
    check(portal.stdout.readline().strip() == "ready", "the desktop portal is on the session bus")
    try:
        yield portal
    finally:
        portal.terminate()
        portal.wait(timeout=20)


def signed_in(case, standin_args=(), portal_theme=None):
    """A case that runs `case(session, screen, xtest)` once the demo has signed in by password to
    the stand-in (started with `standin_args`), under the desktop portal of `portal_theme`."""
    def run(session):
        email, password = session.start_standin(*standin_args)
        with desktop_portal(session, portal_theme):
            opened = into_workspace(session, email, password)
            if opened is not None:
                case(session, *opened)
    return run


def run_case(case, session):
    """Runs one case in `session` and closes it; the process's exit status."""
    try:
        case(session)
    finally:
        session.close()
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    print("all checks passed")
    return 0


def fresh_machine(session):
    email, password = session.start_standin()
    check(email == "demo@example.com" and len(password) >= 12, f"the stand-in prints the demo's sign-in: {email}")
    screen, xtest = start_window(session)

    if not sign_in(screen, xtest, email, password):
        return
    project = "The Salt Road"
    manuscript = open_page(screen, xtest, project)
    if manuscript is None:
        return
    first = "Rain kept the lamps lit along the harbour wall."
    type_at_end(screen, xtest, manuscript, first)
    check(screen.pump(lambda: kept_in_service(session, first), 60),
          "the stand-in's kept file holds the typed sentence")

    # The next start resumes the session kept in the keyring. The page it opens still holds the
    # first sentence: a second one typed at its end is saved after it, not in its place.
    status = session.stop_app(signal.SIGTERM)
    check(status == 0, f"orlith ends on SIGTERM with status 0: {status}")
    session.start_app()
    check(shown(xtest), "the window shows again")
    check(screen.named("Go to library", seconds=90) is not None, "a restart resumes into the workspace")
    check(screen.named("Email address", seconds=1) is None, "a restart does not ask for the sign-in again")
    manuscript = open_page(screen, xtest, project)
    if manuscript is None:
        return
    second = "By morning the boats were back."
    type_at_end(screen, xtest, manuscript, second)
    check(screen.pump(lambda: kept_in_service(session, first, second), 60),
          "after the restart the page holds the first sentence and the second after it")
    # Ctrl-= zooms in one step, and the level is kept on this computer.
    xtest.key("equal", (xtest.control,))
    check(screen.pump(lambda: kept_setting(session, "desktop:zoom") == "1.1", 20),
          f"ctrl-= keeps the zoom 1.1: {kept_setting(session, 'desktop:zoom')!r}")
    xtest.key("q", (xtest.control,))
    status = session.wait_app()
    check(status == 0, f"ctrl-q ends orlith with status 0: {status}")


def offline_quit(session):
    email, password = session.start_standin()
    screen, xtest = start_window(session)
    if not sign_in(screen, xtest, email, password):
        return
    manuscript = open_page(screen, xtest, "The Salt Road")
    if manuscript is None:
        return
    # The service goes away while the writer types: the page cannot save, and its edits are kept
    # on this computer once the typing pauses.
    session.stop_standin()
    type_at_end(screen, xtest, manuscript, "The ferry did not come that night.")
    time.sleep(3)
    began = time.monotonic()
    status = session.stop_app(signal.SIGTERM, limit=60)
    took = time.monotonic() - began
    check(status == 0, f"orlith ends on SIGTERM with status 0 while the service is away: {status}")
    check(4.5 <= took < 30, f"the close waited for the save for the closing bound, and no longer: {took:.1f} s")
    with open(session.app_log) as log:
        said = log.read()
    check("its edits are kept on this computer" in said, "the close says the edits are kept on this computer")


def sign_up(session):
    session.start_standin("--open-setup")
    screen, xtest = start_window(session)
    if not type_email(screen, xtest, "nell@example.com"):
        return
    xtest.key("Return")
    field = screen.named("Verification code")
    if not check(field is not None, "a new address is sent a code"):
        return
    xtest.click_at(*screen.middle(field))
    # The stand-in sends every address the same code.
    xtest.type("123456")
    xtest.key("Return")
    answered = []
    for name, text in [("What’s your name?", "Nell"), ("When is your birthday?", "04171990")]:
        # The field, not the step's heading of the same name: a click there takes the focus from it.
        field = screen.named(name, screen.pyatspi.ROLE_ENTRY, seconds=60)
        if not check(field is not None, f"the set-up asks {name!r}"):
            return
        xtest.click_at(*screen.middle(field))
        xtest.type(text)
        xtest.key("Return")
        answered.append(name)
    for question in ["writing type", "help area"]:
        card = screen.find(lambda n: n.getRoleName() == "push button" and ", " in (n.name or ""), 60)
        if not check(card is not None, f"the set-up offers the {question} as cards"):
            return
        chosen = card.name
        xtest.click_at(*screen.middle(card))
        go_on = screen.named("Continue", seconds=10)
        if go_on is not None:
            xtest.click_at(*screen.middle(go_on))
        screen.pump(lambda: screen.named(chosen, seconds=0) is None, 20)
    check(screen.named("Go to library", seconds=90) is not None, "the answered set-up leads to the workspace")
    status = session.stop_app(signal.SIGTERM)
    check(status == 0, f"orlith ends on SIGTERM with status 0: {status}")


def main_window_id(session):
    """Orlith's X window, as xwininfo lists the root's children, found by its class: its name
    leads with the place shown ("Library — Orlith"), which xwininfo may not write out."""
    listed = subprocess.run(["xwininfo", "-root", "-children", "-display", session.display], capture_output=True,
                            text=True, errors="replace").stdout
    for line in listed.splitlines():
        found = re.match(r'\s*(0x[0-9a-f]+) .*: \("app\.orlith\.desktop"', line)
        if found:
            return int(found.group(1), 16)
    print(f"xwininfo listed:\n{listed}", flush=True)
    return None


def window_origin(session, window):
    said = subprocess.run(["xwininfo", "-id", hex(window), "-display", session.display], capture_output=True,
                          text=True).stdout
    x = re.search(r"Absolute upper-left X:\s+(-?\d+)", said)
    y = re.search(r"Absolute upper-left Y:\s+(-?\d+)", said)
    return (int(x.group(1)), int(y.group(1))) if x and y else None


def kept_placement(session):
    for path in glob.glob(os.path.join(session.directory, "orlith", "*", "orlith.sqlite")):
        try:
            with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=2) as kept:
                row = kept.execute("SELECT x, y, width, height FROM window_placement WHERE id = 1").fetchone()
        except sqlite3.Error:
            continue
        if row:
            return tuple(int(v) for v in row)
    return None


def menus_and_place(session):
    email, password = session.start_standin()
    signed_in = into_workspace(session, email, password)
    if signed_in is None:
        return
    screen, xtest = signed_in
    # The menu button, then View, then Zoom In: the command runs and its level is kept.
    button = screen.named("Menu", seconds=20)
    if not check(button is not None, "the title bar has the menu button"):
        return
    xtest.click_at(*screen.middle(button))
    view = screen.named("View", seconds=20)
    if not check(view is not None, "the menu button opens the application menus"):
        return
    xtest.click_at(*screen.middle(view))
    zoom_in = screen.find(lambda n: (n.name or "").startswith("Zoom In"), 20)
    if not check(zoom_in is not None, "the View menu lists Zoom In"):
        return
    xtest.click_at(*screen.middle(zoom_in))
    check(screen.pump(lambda: kept_setting(session, "desktop:zoom") == "1.1", 20),
          f"Zoom In from the menu keeps the zoom 1.1: {kept_setting(session, 'desktop:zoom')!r}")

    # Moved as a window manager would move it; the window keeps where it went.
    window = main_window_id(session)
    if not check(window is not None, "the main window is on the X server"):
        return
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XMoveWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(session.display.encode())
    x11.XMoveWindow(connection, window, 140, 60)
    x11.XFlush(connection)
    x11.XCloseDisplay(connection)
    check(screen.pump(lambda: (kept_placement(session) or (None,))[:2] == (140, 60), 20),
          f"the moved place is kept: {kept_placement(session)}")
    xtest.key("q", (xtest.control,))
    status = session.wait_app()
    check(status == 0, f"ctrl-q ends orlith with status 0: {status}")

    session.start_app()
    check(screen.named("Go to library", seconds=90) is not None, "a restart resumes into the workspace")
    window = main_window_id(session)
    check(window is not None and window_origin(session, window) == (140, 60),
          f"the restart opens the window at the moved place: {window and window_origin(session, window)}")
    status = session.stop_app(signal.SIGTERM)
    check(status == 0, f"orlith ends on SIGTERM with status 0: {status}")


def scripted_failures(session):
    # The entry screen's first request sends the code; the look-up only follows when mail cannot
    # be delivered, and its own failures are passed over by design.
    send = "POST /api/v1/auth/email-code/send"
    email, _ = session.start_standin("--fail", f"{send} 503", "--fail", f"{send} drop", "--fail", f"{send} garbage")
    screen, xtest = start_window(session)
    if not type_email(screen, xtest, email):
        return

    def refused(kind, sentence):
        xtest.key("Return")
        alert = screen.find(lambda n: n.getRoleName() == "alert" and n.name == sentence, 30)
        check(alert is not None, f"a code request that fails with {kind} says {sentence!r}")
        check(screen.named("Continue with password", seconds=1) is None, f"after {kind} the screen stays on the e-mail")
        time.sleep(0.5)

    # Each sentence differs from the one before it, so each is the reply to its own request.
    unreachable = "Unable to connect. Please check your internet connection and try again."
    for kind, sentence in [("a 503", "Authentication service temporarily unavailable. Please try again."),
                           ("a dropped connection", unreachable),
                           ("a body that is not JSON", "Something went wrong. Please try again.")]:
        refused(kind, sentence)
    xtest.key("Return")
    check(screen.named("Continue with password", seconds=30) is not None, "once the service answers, sign-in goes on")

    # No service at all: the same screen says it cannot be reached.
    session.stop_standin()
    status = session.stop_app(signal.SIGTERM)
    check(status == 0, f"orlith ends on SIGTERM with status 0: {status}")
    shutil.rmtree(os.path.join(session.directory, "orlith"), ignore_errors=True)
    session.start_app()
    if not type_email(screen, xtest, email, "without a service the sign-in screen still opens"):
        return
    refused("no service", unreachable)


def log_out(session):
    """A signed-in writer logs out from the account menu: the sign-in screen shows, and a restart
    no longer resumes the session."""
    email, password = session.start_standin()
    signed_in = into_workspace(session, email, password)
    if signed_in is None:
        return
    screen, xtest = signed_in
    account = screen.find(lambda n: n.getRoleName() == "push button"
                          and (n.name == "Account menu" or n.name.endswith(" profile menu")), 30)
    if not check(account is not None, "the sidebar shows the account menu's button"):
        return
    xtest.click_at(*screen.middle(account))
    row = screen.named("Log out", seconds=30)
    if not check(row is not None, "the account menu offers Log out"):
        return
    xtest.click_at(*screen.middle(row))
    check(screen.named("Email address", seconds=60) is not None, "Log out shows the sign-in screen")
    check(screen.named("Go to library", seconds=1) is None, "the workspace is gone")

    status = session.stop_app(signal.SIGTERM)
    check(status == 0, f"orlith ends on SIGTERM with status 0: {status}")
    session.start_app()
    check(shown(xtest), "the window shows again")
    check(screen.named("Email address", seconds=90) is not None, "after logging out a restart asks for the sign-in")
    check(screen.named("Go to library", seconds=1) is None, "a restart does not resume the logged-out session")


def type_at_end(screen, xtest, manuscript, sentence):
    """Types `sentence` as a new paragraph at the end of the page."""
    xtest.click_at(*screen.middle(manuscript))
    xtest.key("End", (xtest.control,))
    xtest.key("Return")
    xtest.type(sentence)


def main():
    case, orlith, standin = sys.argv[1], sys.argv[2], sys.argv[3]
    cases = {"fresh_machine": fresh_machine, "offline_quit": offline_quit, "sign_up": sign_up,
             "menus_and_place": menus_and_place, "scripted_failures": scripted_failures, "log_out": log_out}
    return run_case(cases[case], Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
