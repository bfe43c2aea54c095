#!/usr/bin/python3
"""The journey fixture: the machine a writer sits at, for every end-to-end journey of Orlith.

A `Session` starts an X server, a session bus with the accessibility bus and a GNOME Keyring of the
test's own, the stand-in service program on a fresh data folder and the orlith executable pointed
at it (the environment scripts/run sets). Keys and clicks go in through XTEST; where to click is
read from the window's own accessibility tree through pyatspi (`Screen`), so a journey follows the
layout rather than fixed coordinates. `check` records a failed expectation with what the window
showed; `run_case` runs one journey in its session and gives the process's exit status.

A journey starts signed in (`into_workspace`, `signed_in`, `run_on_pages`): the fixture signs in
to the stand-in by password and keeps that session in the keyring, and orlith resumes it as it
resumes the session of an earlier run. The journeys about signing in go through the sign-in
screens instead (`sign_in_through_form`).

Each journey script imports what it needs from here and names its cases.
"""

import contextlib
import glob
import json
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
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "vorn_linux", "tests", "x11"))
from desktop import Xtest, ends_with_test, start_x_server, write_session_bus_config  # noqa: E402
import window_tree  # noqa: E402
from gi.repository import GLib  # noqa: E402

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
    return keyring


def wait_for_keyring(env):
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        owned = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                "string:org.freedesktop.secrets"], env=env, capture_output=True, text=True)
        if "boolean true" in owned.stdout:
            return
        time.sleep(0.05)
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
    # On a heavily loaded machine the registry has been seen to give up at its start ("Cannot open
    # default display") and leave the bus without it; the next call starts it again.
    for _ in range(3):
        asked = subprocess.run(["dbus-send", f"--bus={address}", slow, "--print-reply", "--dest=org.a11y.atspi.Registry",
                                "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible.GetChildren"], env=env,
                               capture_output=True, text=True)
        if asked.returncode == 0:
            return
        print(f"the accessibility registry did not answer: {asked.stderr.strip()}", flush=True)
        time.sleep(0.2)
    raise RuntimeError("the accessibility registry did not start")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# The web key of the stand-in's identity service, which every sign-in request names.
STANDIN_WEB_KEY = "AIzaStandInKeyStandInKeyStandInKey00000"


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
                    # The software renderer compiles its shaders at every start, over a second of
                    # the sanitized application's CPU; the journeys share what it compiled, in the
                    # build tree beside the executable rather than in the test's folder, which
                    # nothing may write into once it has been removed.
                    "MESA_SHADER_CACHE_DIR": os.path.join(os.path.dirname(os.path.abspath(orlith)),
                                                          "journey-shader-cache")})
        for name in ["AT_SPI_BUS_ADDRESS", "MESA_SHADER_CACHE_DISABLE", "DBUS_SYSTEM_BUS_ADDRESS", "LANGUAGE", "LC_ALL", "LC_TIME"] + [k for k in env if k.startswith("ORLITH_")
                                                                         and k != "ORLITH_LOG"]:
            env.pop(name, None)
        self.bus_address, self.bus = start_session_bus(runtime, env)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        self.env = env
        os.environ.clear()
        os.environ.update(env)
        # The keyring and the accessibility bus are independent services of the session bus: the
        # one comes up while the other is started.
        self.keyring = start_keyring(env)
        start_accessibility(env)
        wait_for_keyring(env)
        self.port = free_port()
        self.service_data = os.path.join(self.directory, "service")
        self.request_log = os.path.join(self.directory, "requests.log")
        self.standin_process = None
        self.app_process = None
        # Once the application has been told the stand-in's port, the stand-in keeps it: the
        # application's local store is named after it.
        self.app_started = False
        self.app_log = os.path.join(self.directory, "orlith.log")
        # How the writer answers the companion's first-run questions about this computer; None
        # leaves them for the case to answer.
        self.computer_use = "Escape"

    def start_standin(self, *extra):
        """Starts the stand-in and gives the demo's sign-in (e-mail, password) once it serves."""
        self.launch_standin(*extra)
        return self.standin_sign_in()

    def launch_standin(self, *extra):
        """Starts the stand-in without waiting for it; `standin_sign_in` waits."""
        self.standin_extra = extra
        self.standin_process = subprocess.Popen(
            [self.standin, "--port", str(self.port), "--data-dir", self.service_data,
             "--request-log", self.request_log, *extra], env=self.env,
            stdout=subprocess.PIPE, stderr=open(os.path.join(self.directory, "standin.log"), "w"), text=True,
            preexec_fn=ends_with_test)

    def standin_sign_in(self):
        """The demo's e-mail and password, once the launched stand-in has printed them."""
        said = ""
        while "password" not in said:
            line = self.standin_process.stdout.readline()
            if not line:
                if not self.port_taken_first():
                    raise RuntimeError("the stand-in ended before it printed the demo's sign-in")
                # The port was free when it was chosen and another test's program took it since.
                self.port = free_port()
                self.launch_standin(*self.standin_extra)
                said = ""
                continue
            said += line
        found = re.search(r'e-mail "([^"]+)" and password "([^"]+)"', said)
        return found.group(1), found.group(2)

    def port_taken_first(self):
        """Whether the stand-in just ended because its port was taken before the application was
        told of it, so that another port serves as well."""
        self.standin_process.wait(timeout=20)
        if self.app_started:
            return False
        with open(os.path.join(self.directory, "standin.log")) as log:
            return "could not be taken" in log.read()

    def received(self, method, path):
        """The targets (path and query) of the requests of `method` to `path` the stand-in has
        received, in order; it writes them down every 50 ms."""
        lines = [line.split(" ", 1) for line in self.logged()]
        return [target for sent, target in (line for line in lines if len(line) == 2)
                if sent == method and target.split("?", 1)[0] == path]

    def frames(self, type):
        """The realtime frames of `type` the stand-in has received, read as JSON, in order."""
        read = [json.loads(line[len("FRAME "):]) for line in self.logged() if line.startswith("FRAME {")]
        return [frame for frame in read if frame.get("type") == type]

    def logged(self):
        """The request log's whole lines. The stand-in's writes go through a buffer that a long
        frame overflows, so a read can meet the first part of a line whose end is not written yet:
        that part is left for the next read."""
        if not os.path.exists(self.request_log):
            return []
        with open(self.request_log) as log:
            return [line[:-1] for line in log if line.endswith("\n")]

    def stop_standin(self):
        self.standin_process.terminate()
        self.standin_process.wait(timeout=20)

    def api_url(self):
        """The stand-in's API address, as orlith is given it and names its keyring item by it."""
        return f"http://127.0.0.1:{self.port}/api/v1"

    def app_environment(self):
        origin = f"http://127.0.0.1:{self.port}"
        env = dict(self.env)
        env.update({"ORLITH_DATA_DIR": os.path.join(self.directory, "orlith"),
                    "ORLITH_API_URL": self.api_url(),
                    "ORLITH_REALTIME_URL": f"ws://127.0.0.1:{self.port}/realtime/v1",
                    "ORLITH_COLLAB_URL": f"ws://127.0.0.1:{self.port}/collab",
                    "ORLITH_SIGN_IN_URL": f"{origin}/auth/desktop?protocol=orlith",
                    "ORLITH_FIREBASE_API_KEY": STANDIN_WEB_KEY,
                    "ORLITH_IDENTITY_URL": f"{origin}/",
                    # The stand-in is the service's image host for pictures in chat answers.
                    "ORLITH_ANSWER_IMAGE_HOSTS": "127.0.0.1,lh3.googleusercontent.com,pub-orlith-images.r2.dev"})
        return env

    def start_app(self):
        log = open(self.app_log, "a")
        self.app_started = True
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
        # Every process is told to end before any is waited for: each takes a moment to go (a
        # sanitized program unmaps its shadow memory), and one after another those moments add up.
        if self.app_process is not None and self.app_process.poll() is None:
            self.app_process.kill()
        # The accessibility bus and its registry end with the session bus.
        ending = [process for process in [self.standin_process, self.keyring, self.bus, self.server]
                  if process is not None and process.poll() is None]
        for process in ending:
            process.terminate()
        if self.app_process is not None:
            self.app_process.wait()
            self.app_process = None
        for process in ending:
            process.wait(timeout=20)
        if failures:
            with open(self.app_log) as log:
                print(log.read()[-6000:])
        shutil.rmtree(self.directory, ignore_errors=True)


class Screen:
    """The window of `application` (orlith's, unless named) as a screen reader reads it."""

    def __init__(self, application="orlith"):
        self.application = application
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import GLib
        import pyatspi
        self.pyatspi = pyatspi
        self.reader = window_tree.Reader()
        self.context = GLib.MainContext.default()
        # Listening is what tells the application that assistive technology is here.
        for kind in ["object:children-changed", "object:state-changed:focused", "object:text-changed:insert",
                     "object:property-change:accessible-name", "object:property-change:accessible-description"]:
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
            if app is not None and app.name == self.application and app.childCount > 0:
                return app.getChildAtIndex(0)
        return None

    def nodes(self):
        """Every node of the window, each asking the application whenever it is read."""
        tree = self.reader.read(self.application)
        return tree.nodes() if tree is not None else []

    def look(self, through):
        """`through(nodes)` over one read of the window, the nodes answering from that read while
        it looks; what it gives back asks the application again."""
        tree = self.reader.read(self.application)
        if tree is None:
            return through([])
        tree.looking = True
        try:
            return through(tree.nodes())
        finally:
            tree.looking = False

    def every(self, test):
        """The nodes of the window that pass `test` now."""
        return self.look(lambda nodes: [n for n in nodes if test(n)])

    def find(self, test, seconds=30):
        return self.pump(lambda: self.look(lambda nodes: next((n for n in nodes if test(n)), None)), seconds)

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


def kept_settings(session, pattern):
    """The (key, value) pairs Orlith keeps in its store on this computer under keys matching the
    SQL LIKE `pattern`."""
    found = []
    for path in glob.glob(os.path.join(session.directory, "orlith", "*", "orlith.sqlite")):
        try:
            with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=2) as kept:
                found += kept.execute("SELECT key, value FROM settings WHERE key LIKE ?", (pattern,)).fetchall()
        except sqlite3.Error:
            continue
    return found


def kept_setting(session, key):
    """The value Orlith keeps under `key` in its store on this computer, none when there is none."""
    return next((value for kept, value in kept_settings(session, key) if kept == key), None)


def mapped(session, library):
    """Whether the application maps a file whose name holds `library`."""
    with open(f"/proc/{session.app_process.pid}/maps") as maps:
        return any(library in line for line in maps)


def open_page(screen, xtest, project):
    """Opens `project`'s last page from its continue row on the library home; the manuscript."""
    row = (lambda n: n.name == f"Open {project}" and n.getRoleName() == "push button"
           and n.parent is not None and n.parent.getRoleName() == "list item")
    if not click(screen, xtest, row, f"the library home shows a continue row for {project!r}", 60):
        return None
    manuscript = screen.named("Manuscript", seconds=60)
    check(manuscript is not None, "the continue row opens the project's page in the editor")
    return manuscript


def shown(xtest, seconds=120):
    """Whether the window has drawn in the middle of the screen within `seconds`."""
    deadline = time.monotonic() + seconds
    while not xtest.drawn_at(800, 500):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


# The sign-in's fields are plain text fields that act on nothing but Return: their keys can come
# as fast as the X server queues them, where the page's typing keeps a writer's pace.
SIGN_IN_PAUSE = 0.005


def type_email(screen, xtest, email, found="a fresh machine opens on the sign-in screen"):
    """Types `email` into the first screen's field, once that screen shows; false when it does not."""
    if not click(screen, xtest, named("Email address"), found, 90):
        return False
    xtest.type(email, SIGN_IN_PAUSE)
    return True


def sign_in(screen, xtest, email, password):
    """Signs in by password from the first screen: the e-mail leads to the code screen, which
    offers the password instead."""
    if not type_email(screen, xtest, email):
        return False
    xtest.key("Return")
    if not click(screen, xtest, named("Continue with password"), "the e-mail leads to the code screen with a way to the password"):
        return False
    if not click(screen, xtest, named("Password"), "the password screen opens"):
        return False
    xtest.type(password, SIGN_IN_PAUSE)
    xtest.key("Return")

    return True


def start_window(session):
    """Starts orlith; the screen and the input once its window shows."""
    xtest = Xtest(session.display)
    session.start_app()
    return first_screen(xtest), xtest


def first_screen(xtest):
    """The started orlith's screen, once its window shows."""
    # Assistive technology arrives once the window shows: a registry that asks a program still
    # starting (seconds under the sanitizers) can stall past its clients' call timeout.
    check(shown(xtest), "the window shows")
    return Screen()


def into_workspace(session, email, password):
    """Starts orlith already signed in by password, as a writer finds it after an earlier run; the
    screen and the input once the workspace shows, else None."""
    return start_signed_in(session, lambda: (email, password))


def start_signed_in(session, credentials):
    """`into_workspace` with the (e-mail, password) that `credentials()` gives once the stand-in
    serves; None from it stops here. The sign-in is kept in the keyring before orlith starts, so
    orlith resumes it as it resumes any kept session, without the sign-in screens."""
    given = credentials()
    if given is None or not keep_session(session, *given):
        return None
    xtest = Xtest(session.display)
    session.start_app()
    return workspace_shown(session, first_screen(xtest), xtest, "the kept session opens the workspace")


def sign_in_through_form(session, email, password):
    """Starts orlith and signs in by password through the sign-in screens; the screen and the input
    once the workspace shows, else None. For the journeys about signing in: the others start
    `into_workspace`."""
    xtest = Xtest(session.display)
    session.start_app()
    screen = first_screen(xtest)
    if not sign_in(screen, xtest, email, password):
        return None
    return workspace_shown(session, screen, xtest, "the sign-in opens the workspace")


def workspace_shown(session, screen, xtest, what):
    """The screen and the input once the workspace shows (checked as `what`) and the companion's
    questions about this computer are answered as the session says; else None."""
    if not check(screen.named("Go to library", seconds=90) is not None, what):
        return None
    if session.env.get("ORLITH_VAEL_ENABLED") == "true" and session.computer_use is not None:
        answer_computer_use(screen, xtest, session.computer_use)
    return screen, xtest


def keep_session(session, email, password):
    """Signs in to the stand-in's identity service by password, as the sign-in screen does, and
    keeps that session in the test's keyring as orlith keeps its own: the item of the service's
    address holding the user id, the e-mail and the refresh token. So the session is one the
    stand-in issued and checks as any other. False, with the check failed, when either refuses."""
    origin = f"http://127.0.0.1:{session.port}"
    request = urllib.request.Request(f"{origin}/identity/v1/accounts:signInWithPassword?key={STANDIN_WEB_KEY}",
                                     data=json.dumps({"email": email, "password": password,
                                                      "returnSecureToken": True}).encode(),
                                     headers={"Content-Type": "application/json"}, method="POST")
    try:
        with urllib.request.urlopen(request, timeout=20) as reply:
            signed = json.loads(reply.read())
        user_id, refresh_token = signed["localId"], signed["refreshToken"]
    except (urllib.error.URLError, ValueError, KeyError) as refusal:
        check(False, f"the stand-in signs {email} in by password: {refusal}")
        return False
    server = session.api_url()
    kept = json.dumps({"user_id": user_id, "email": email, "refresh_token": refresh_token}, separators=(",", ":"))
    # The secret goes in on standard input, never on a command line.
    stored = subprocess.run(["secret-tool", "store", f"--label={server}", "xdg:schema", "org.gnome.keyring.NetworkPassword",
                             "server", server, "user", user_id], input=kept, text=True, env=session.env,
                            capture_output=True, timeout=20)
    return check(stored.returncode == 0, f"the keyring keeps the session: {stored.stderr.strip()}")


def keeps_session(session):
    """Whether the test's keyring holds a session for the stand-in's service (the item
    `keep_session` writes, and orlith's own sign-in too)."""
    # Found, the secret is printed: it is read here and never shown.
    found = subprocess.run(["secret-tool", "lookup", "server", session.api_url()], env=session.env,
                           capture_output=True, text=True, timeout=20)
    return found.returncode == 0 and found.stdout != ""


# The companion's first-run questions about using this computer, in the order they are asked.
COMPUTER_USE_QUESTIONS = ("Let Vael find and read your documents?", "Let Vael use the other apps on this computer?")


def answer_computer_use(screen, xtest, answer):
    """Answers each of the first workspace's questions about computer use with `answer`: a press on
    "Allow" or "Not now", or "Escape", which declines; waits until the last one is gone."""
    for question in COMPUTER_USE_QUESTIONS:
        if not check(screen.named(question, seconds=60) is not None, f"the first workspace asks “{question}”"):
            return False
        if answer == "Escape":
            xtest.key("Escape")
        elif not click(screen, xtest, named(answer, "push button"), f"the question offers “{answer}”"):
            return False
        gone = screen.pump(lambda: not screen.every(lambda n: n.name == question), 30)
        if not check(gone, f"“{question}” goes once answered"):
            return False
    return True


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
    """A case that runs `case(session, screen, xtest)` once orlith has started signed in as the demo
    to the stand-in (started with `standin_args`), under the desktop portal of `portal_theme`."""
    def run(session):
        session.launch_standin(*standin_args)
        with desktop_portal(session, portal_theme):
            opened = start_signed_in(session, session.standin_sign_in)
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


def run_on_pages(project, paragraphs, case_of, standin_args=lambda case: (), prepare=None, portal_theme=None):
    """The exit status of the case named on the command line (`<journey> CASE ORLITH
    ORLITH_STANDIN`): the stand-in started with `standin_args(case)`, the project's pages given
    `paragraphs`, the writer signed in under the desktop portal of `portal_theme`, then
    `case_of(case)(session, screen, xtest)`. `prepare`, when given, runs first on the session, and
    what it gives back goes to the case as a last argument."""
    case = sys.argv[1]
    session = Session(sys.argv[2], sys.argv[3])

    def run(session):
        prepared = () if prepare is None else (prepare(session),)
        session.launch_standin(*standin_args(case))

        def sign_in_to_pages():
            # The pages take their text before orlith starts, so the first page it reads holds it.
            email, password = session.standin_sign_in()
            return (email, password) if give_pages(session, project, paragraphs) else None

        with desktop_portal(session, portal_theme):
            opened = start_signed_in(session, sign_in_to_pages)
            if opened is not None:
                case_of(case)(session, *opened, *prepared)

    return run_case(run, session)


def type_at_end(screen, xtest, manuscript, sentence):
    """Types `sentence` as a new paragraph at the end of the page."""
    xtest.click_at(*screen.middle(manuscript))
    xtest.key("End", (xtest.control,))
    xtest.key("Return")
    xtest.type(sentence)


# A button that is on or off (Chat, Show outline, Checks, a theme choice) is a toggle button to a
# screen reader; a journey that presses it by name presses it whichever kind it is.
PRESSED = ("push button", "toggle button")


def named(name, role=None):
    """A test of an accessibility node: its name, and its role when one is given (a "push button"
    also matches a toggle button)."""
    roles = PRESSED if role == "push button" else (role,)
    return lambda n: n.name == name and (role is None or n.getRoleName() in roles)


def settled(screen, what, seconds=30):
    """The node `what` finds, once its place has held for a moment (at most five seconds after it
    showed): a control that has just shown may still be sliding in, or be pushed along by an answer
    streaming in above it, and a click at where it was a moment ago misses it. None when none shows."""
    node = screen.find(what, seconds)
    if node is None:
        return None
    return resting(screen, what, seconds=5, still_for=0.3) or screen.find(what, 0) or node


def place(screen, node, what, seconds=30):
    """The middle of `node`, which `what` found; when it went before its place was read (the
    window drew its control anew, or took it away and showed it again), the middle of the node
    `what` finds now. None when none shows within `seconds`."""
    def middle():
        try:
            return screen.middle(node)
        except GLib.Error:
            again = screen.find(what, 0)
            return None if again is None else screen.middle(again)
    return screen.pump(middle, seconds)


def click(screen, xtest, what, found, seconds=30, settle=False):
    """Clicks the middle of the node `what` finds (once its place has held, with `settle`); false,
    with the window's tree, when none shows."""
    node = settled(screen, what, seconds) if settle else screen.find(what, seconds)
    at = None if node is None else place(screen, node, what, seconds)
    if not check(at is not None, found):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return False
    xtest.click_at(*at)
    time.sleep(0.3)
    return True


def service(session, method, path, body=None):
    """The stand-in's answer to a request of our own, as (status, JSON or text); any non-empty
    bearer token is one it accepts."""
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(f"http://127.0.0.1:{session.port}{path}", data=data, method=method,
                                     headers={"Authorization": "Bearer journey", "Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(request, timeout=10) as reply:
            text = reply.read().decode()
            status = reply.status
    except urllib.error.HTTPError as refusal:
        return refusal.code, refusal.read().decode()
    try:
        return status, json.loads(text) if text else None
    except ValueError:
        return status, text


def give_pages(session, project, paragraphs):
    """Every page of `project` in the stand-in holds `paragraphs` (texts, or block nodes of the
    document as they are), so the page that opens does; false, with the check failed, when the
    stand-in does not list them."""
    status, listed = service(session, "GET", "/api/v1/projects?limit=200&offset=0&include_archived=true")
    if not check(status == 200, "the stand-in lists the projects"):
        return False
    project_id = next((p["id"] for p in listed["projects"] if p["title"] == project), None)
    status, pages = service(session, "GET", f"/api/v1/pages?project_id={project_id}")
    if not check(status == 200 and pages["pages"], f"the stand-in lists the pages of {project!r}"):
        return False
    document = {"type": "doc", "content": [text if isinstance(text, dict) else
                                           {"type": "paragraph", "content": [{"type": "text", "text": text}]}
                                           for text in paragraphs]}
    for page in pages["pages"]:
        status, content = service(session, "GET", f"/api/v1/pages/{page['id']}/content")
        if status != 200:
            continue
        status, _ = service(session, "PUT", f"/api/v1/pages/{page['id']}/content",
                            {"project_id": project_id, "content": json.dumps({"content": document}),
                             "expected_revision": content["revision"]})
        check(status == 200, f"the page {page['title']!r} takes the text")
    return True


def click_character(screen, xtest, text, offset, clicks=1):
    """Clicks the middle of the character at `offset` of an accessible text (the manuscript's),
    where its extents say it is drawn; twice selects its word."""
    x, y, width, height = text.getCharacterExtents(offset, screen.pyatspi.DESKTOP_COORDS)
    xtest.click_at(x + width // 2, y + height // 2, clicks)
    time.sleep(0.3)


def recording_opener(session):
    """Puts an xdg-open first on the application's PATH that writes each address it is given to
    a file, one per line, instead of opening it; gives back that file's path."""
    record = os.path.join(session.directory, "opened.txt")
    bin_dir = os.path.join(session.directory, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w") as script:
        script.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> {record}\n")
    os.chmod(opener, 0o755)
    session.env["PATH"] = bin_dir + os.pathsep + session.env.get("PATH", "")
    return record


def addresses_opened(record):
    """The addresses the recording xdg-open was given, in order."""
    if not os.path.exists(record):
        return []
    with open(record) as lines:
        return [line.rstrip("\n") for line in lines if line.strip()]



def resting(screen, what, seconds=10, still_for=0.75):
    """The node `what` finds once its place on the screen has held, within a pixel, for `still_for`
    seconds (past the 0.64 s the companion's figure takes to pop in); None when it does not come to
    rest within `seconds`."""
    held = {"place": None, "since": 0.0}

    def still():
        node = screen.find(what, 0)
        place = None if node is None else node.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
        now = time.monotonic()
        last = held["place"]
        if place is None or last is None or any(abs(a - b) > 1 for a, b in zip(place, last)):
            held["place"], held["since"] = place, now
            return None
        return node if now - held["since"] >= still_for else None
    return screen.pump(still, seconds)


def clipboard_text(session, unlike="", seconds=10):
    """The clipboard's text, read through xclip, once it holds something other than `unlike`; what
    it holds after `seconds` otherwise."""
    deadline = time.monotonic() + seconds
    while True:
        held = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=session.app_environment(),
                              capture_output=True, text=True, timeout=10).stdout
        if held != unlike or time.monotonic() > deadline:
            return held
        time.sleep(0.1)


def drafts(session):
    """The page drafts Orlith keeps on this computer, as their stored contents."""
    found = []
    for path in glob.glob(os.path.join(session.directory, "orlith", "*", "orlith.sqlite")):
        try:
            with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=2) as kept:
                found += [row[0] for row in kept.execute("SELECT content FROM drafts")]
        except sqlite3.Error:
            continue
    return found
