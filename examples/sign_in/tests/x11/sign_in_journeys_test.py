#!/usr/bin/python3
"""The sign-in window's journeys as a writer goes through them, read as a screen reader reads them.

On an X server, a session bus and an accessibility bus of the test's own, starts the sign-in probe
(the sign-in window against a stand-in of its own) with a recording xdg-open first on PATH. Keys
and clicks go in through XTEST at the places the window's accessibility tree gives; refusals are
read from the tree's alert; what reached the stand-in is asked of the probe.

    sign_in_journeys_test.py CASE SIGN_IN_PROBE

CASE is one of the functions named in `cases` below.
"""

import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import http.client
import ssl

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(root, "vorn_linux", "tests", "x11"))
sys.path.insert(0, os.path.join(root, "orlith", "tests", "x11"))
from desktop import Xtest, ends_with_test, start_x_server  # noqa: E402
from journey import Screen, check, failures, start_accessibility, start_session_bus  # noqa: E402

SETUP = "/api/v1/me/setup-onboarding"
PROFILE = "/api/v1/me/profile"
TICKET_SENTENCE = "This sign-in link is invalid or has expired. Sign in again."


RECORDING_XDG_OPEN = """#!/bin/sh
# What the desktop's opener was asked to open, one line each, instead of a browser.
printf '%s\\n' "$*" >> "$(dirname "$0")/opened"
"""


class Probe:
    """The probe program, its lines, and the desk it runs on."""

    def __init__(self, program, guarded=False):
        self.program = program
        self.directory = tempfile.mkdtemp(prefix="orlith-sign-in-")
        self.server, self.display = start_x_server("1000x760")
        runtime = os.path.join(self.directory, "run")
        os.makedirs(runtime, mode=0o700)
        tools = os.path.join(self.directory, "tools")
        os.makedirs(tools)
        opener = os.path.join(tools, "xdg-open")
        with open(opener, "w") as out:
            out.write(RECORDING_XDG_OPEN)
        os.chmod(opener, 0o755)
        self.opened_file = os.path.join(tools, "opened")
        env = dict(os.environ)
        env.update({"DISPLAY": self.display, "XDG_RUNTIME_DIR": runtime, "HOME": self.directory,
                    "PATH": tools + os.pathsep + env.get("PATH", "/usr/bin:/bin"),
                    "GSETTINGS_BACKEND": "memory", "NO_AT_BRIDGE": "1", "ORLITH_LOG": "info",
                    # The birthday is asked month first, as in the United States.
                    "LANG": "en_US.UTF-8", "MESA_SHADER_CACHE_DISABLE": "true"})
        for name in ["AT_SPI_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS", "LANGUAGE", "LC_ALL", "LC_TIME"]:
            env.pop(name, None)
        bus_address, self.bus = start_session_bus(runtime, env)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus_address
        self.env = env
        os.environ.clear()
        os.environ.update(env)
        start_accessibility(env)
        self.folder = os.path.join(self.directory, "instance")
        self.log = open(os.path.join(self.directory, "probe.log"), "w")
        arguments = [program, "--folder", self.folder] + (["--guarded"] if guarded else [])
        self.process = subprocess.Popen(arguments, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.log, text=True, preexec_fn=ends_with_test)
        self.said = []
        self.lines = queue.Queue()
        threading.Thread(target=self.read_lines, daemon=True).start()
        ready = self.wait_for("ready: ", 60)
        self.bundle, self.origin = ready[len("ready: "):].split(" ") if ready else (None, None)

    def read_lines(self):
        for text in self.process.stdout:
            self.lines.put(text.rstrip("\n"))

    def line(self, seconds):
        """The probe's next line, or None once `seconds` have passed."""
        try:
            return self.lines.get(timeout=seconds)
        except queue.Empty:
            return None

    def wait_for(self, start, seconds=30):
        for said in self.said:
            if said.startswith(start):
                return said
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            said = self.line(max(0.0, deadline - time.monotonic()))
            if said is None:
                continue
            self.said.append(said)
            if said.startswith(start):
                return said
        return None

    def wait_for_next(self, start, seconds=10):
        """The next line starting with `start` from now on; earlier ones are passed over."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            said = self.line(max(0.0, deadline - time.monotonic()))
            if said is None:
                continue
            if said.startswith(start):
                return said
            self.said.append(said)
        return None

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def bodies(self, method, path):
        self.ask(f"bodies {method} {path}")
        found = []
        while True:
            said = self.line(10)
            if said is None or said == "end":
                return found
            if said.startswith("body: "):
                found.append(said[len("body: "):])
            else:
                self.said.append(said)

    def opened(self, seconds=10):
        """The addresses the recording xdg-open was asked to open."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if os.path.exists(self.opened_file):
                with open(self.opened_file) as kept:
                    lines = [line.strip() for line in kept if line.strip()]
                if lines:
                    return lines
            time.sleep(0.1)
        return []

    def launch_again(self, link):
        """A second launch with `link`, as the desktop starts the application for a callback."""
        return subprocess.run([self.program, "--folder", self.folder, link], env=self.env, capture_output=True,
                              text=True, timeout=60)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.bus.terminate()
        self.bus.wait()
        self.server.terminate()
        self.server.wait()
        self.log.close()
        if failures:
            with open(os.path.join(self.directory, "probe.log")) as log:
                print(log.read()[-6000:])
        shutil.rmtree(self.directory, ignore_errors=True)


class Window(Screen):
    """The probe's window as a screen reader reads it."""

    def __init__(self):
        super().__init__("sign_in_probe")

    def role(self, name):
        return getattr(self.pyatspi, name)

    def alerts(self):
        return [n.name for n in self.every(lambda n: n.getRole() == self.pyatspi.ROLE_ALERT)]

    def alert(self, sentence, seconds=20):
        return self.pump(lambda: sentence in self.alerts(), seconds)

    def entry(self, name=None, seconds=30):
        return self.find(lambda n: n.getRole() == self.pyatspi.ROLE_ENTRY and (name is None or n.name == name), seconds)

    def password(self, name, seconds=30):
        """A field whose characters are not shown: a screen reader reads it as one."""
        return self.find(lambda n: n.getRole() == self.pyatspi.ROLE_PASSWORD_TEXT and n.name == name, seconds)

    def starting(self, text, seconds=30):
        return self.find(lambda n: n.name.startswith(text), seconds)


def click(screen, xtest, node):
    xtest.click_at(*screen.middle(node))
    time.sleep(0.3)


def type_into(screen, xtest, node, text):
    click(screen, xtest, node)
    xtest.type(text)


def press(screen, xtest, name, what):
    node = screen.named(name, screen.pyatspi.ROLE_PUSH_BUTTON)
    if not check(node is not None, what):
        return False
    click(screen, xtest, node)
    return True


def enter_address(screen, xtest, email):
    field = screen.entry("Email address", 60)
    if not check(field is not None, "the window opens on the entry screen"):
        return False
    type_into(screen, xtest, field, email)
    xtest.key("Return")
    return True


def enter_code(screen, xtest, code="123456"):
    """Types the code the stand-in mailed into the code screen's field."""
    field = screen.entry("Verification code")
    if not check(field is not None, "the code screen opens"):
        return False
    type_into(screen, xtest, field, code)
    xtest.key("Return")
    return True


def answer_setup(screen, xtest, probe):
    """The four questions, with a rejected empty name first; then what the stand-in received."""
    name = screen.entry("What\u2019s your name?", 60)
    if not check(name is not None, "the set-up asks for the writer's name"):
        return
    click(screen, xtest, name)
    xtest.key("Return")
    check(screen.alert("Enter your name to continue.") is not None, "an empty name is refused with its alert")
    xtest.type("Ada Lovelace")
    xtest.key("Return")
    birthday = screen.entry("When is your birthday?")
    if not check(birthday is not None, "the name leads to the birthday"):
        return
    type_into(screen, xtest, birthday, "04171990")
    xtest.key("Return")
    card = screen.starting("Creative writing")
    if not check(card is not None, "the birthday leads to the kind of writing"):
        return
    click(screen, xtest, card)
    if not press(screen, xtest, "Continue", "the writing step has its Continue"):
        return
    card = screen.starting("Finishing a piece")
    if not check(card is not None, "the kind of writing leads to where help is wanted"):
        return
    click(screen, xtest, card)
    if not press(screen, xtest, "Continue", "the help step has its Continue"):
        return
    check(probe.wait_for("set-up: finished", 30) is not None, "the last answer finishes the set-up")
    check(probe.bodies("PATCH", PROFILE) == ['{"full_name":"Ada Lovelace","preferred_name":"Ada"}'],
          f"the name is saved as typed: {probe.bodies('PATCH', PROFILE)}")
    saved = probe.bodies("PATCH", SETUP)
    entry = '{"entry_source":"joined","inviter_name":null,"inviter_user_id":null}'
    check(sorted(saved[:2]) == sorted(['{"birth_date":"1990-04-17"}', entry]),
          f"the birthday goes out with the entry: {saved[:2]}")
    check(saved[2:] == ['{"writing_type":"Creative writing"}',
                        '{"entry_source":"joined","inviter_name":null,"inviter_user_id":null,'
                        '"writing_type":"Creative writing","help_area":"Finishing a piece","completed":true}'],
          f"the writing type, then the whole record completed: {saved[2:]}")


def sign_up_by_code(probe, screen, xtest):
    if not enter_address(screen, xtest, "new@example.com"):
        return
    if not enter_code(screen, xtest):
        return
    check(probe.wait_for("signed in: new@example.com") is not None, "the code signs the new writer in")
    answer_setup(screen, xtest, probe)


def sign_up_with_password(probe, screen, xtest):
    if not enter_address(screen, xtest, "new@example.com"):
        return
    if not press(screen, xtest, "Continue with password", "the code screen offers the password"):
        return
    field = screen.password("Password")
    if not check(field is not None, "a new address is asked for a password"):
        return
    type_into(screen, xtest, field, "Horse battery 9")
    xtest.key("Return")
    if not enter_code(screen, xtest):
        return
    check(probe.wait_for("signed in: new@example.com") is not None, "the code ends the sign-up")
    answer_setup(screen, xtest, probe)


def returning_by_code(probe, screen, xtest):
    probe.ask("account writer@example.com correct-horse-1")
    if not enter_address(screen, xtest, "writer@example.com"):
        return
    if not enter_code(screen, xtest):
        return
    check(probe.wait_for("signed in: writer@example.com") is not None, "the code signs the returning writer in")


def returning_by_password(probe, screen, xtest):
    probe.ask("account writer@example.com correct-horse-1")
    if not enter_address(screen, xtest, "writer@example.com"):
        return
    if not press(screen, xtest, "Continue with password", "the code screen offers the password"):
        return
    field = screen.password("Password")
    if not check(field is not None, "the password screen opens"):
        return
    type_into(screen, xtest, field, "correct-horse-2")
    xtest.key("Return")
    check(screen.alert("Invalid email or password. Please check your credentials and try again.") is not None,
          "a mistyped password is refused with its alert")
    click(screen, xtest, field)
    xtest.key("BackSpace")
    xtest.type("1")
    xtest.key("Return")
    check(probe.wait_for("signed in: writer@example.com") is not None, "the password signs the returning writer in")


def forgot_password(probe, screen, xtest):
    probe.ask("account writer@example.com correct-horse-1")
    if not enter_address(screen, xtest, "writer@example.com"):
        return
    if not press(screen, xtest, "Continue with password", "the code screen offers the password"):
        return
    if not press(screen, xtest, "Forgot password?", "the password screen offers a reset"):
        return
    if not press(screen, xtest, "Send reset link", "the reset screen sends a link"):
        return
    gone = screen.pump(lambda: screen.named("Back", seconds=0) is not None
                       and screen.named("Send reset link", seconds=0) is None, 20)
    check(gone, "once the link went out the reset screen offers only the way back")
    check(probe.bodies("POST", "/api/v1/auth/password-reset/send") == ['{"email":"writer@example.com"}'],
          "the link goes to the address the writer gave")


def provider_click(probe, screen, xtest):
    """Clicks "Continue with Google"; the sign-in page address xdg-open was given."""
    button = screen.named("Continue with Google", screen.pyatspi.ROLE_PUSH_BUTTON, 60)
    if not check(button is not None, "the entry screen offers Google"):
        return None
    click(screen, xtest, button)
    opened = probe.opened()
    if not check(len(opened) == 1, f"one address goes to the browser: {opened}"):
        return None
    return opened[0]


def play_browser(probe, address):
    """The browser at the sign-in page: the writer signs in there and is sent on to the callback."""
    parsed = urllib.parse.urlsplit(address)
    context = ssl.create_default_context(cafile=probe.bundle)
    connection = http.client.HTTPSConnection(parsed.hostname, parsed.port, context=context, timeout=20)
    connection.request("GET", parsed.path + ("?" + parsed.query if parsed.query else ""))
    reply = connection.getresponse()
    location = reply.getheader("Location")
    connection.close()
    return location


def exchanges(probe):
    return probe.bodies("POST", "/api/v1/desktop/auth/exchange")


def browser_sign_in(probe, screen, xtest):
    address = provider_click(probe, screen, xtest)
    if address is None:
        return
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(address).query)
    check(query.get("provider") == ["google"] and len(query.get("state", [""])[0]) >= 22,
          f"the page is asked for Google with a fresh state: {address}")
    link = play_browser(probe, address)
    if not check(link is not None and link.startswith("orlith://auth/callback?"), f"the page sends the browser back: {link}"):
        return
    handed = probe.launch_again(link)
    check(handed.returncode == 0 and "handed over" in handed.stdout,
          f"the second launch hands the link to the running window: {handed.stdout} {handed.stderr}")
    check(probe.wait_for("signed in: writer@example.com") is not None, "the handed-over link signs the writer in")
    check(exchanges(probe) == ['{"ticket":"browser-ticket-1"}'], "the ticket is exchanged once")


def refused_links(probe, screen, xtest):
    # Nothing pending: the link of a page the writer never asked for.
    forged = "orlith://auth/callback?ticket=browser-ticket-1"
    handed = probe.launch_again(forged)
    check(handed.returncode == 0, f"the owner takes the link: {handed.stdout}")
    check(screen.alert(TICKET_SENTENCE) is not None, "a link with nothing pending is refused on screen")
    check(exchanges(probe) == [], "and no ticket is exchanged")

    address = provider_click(probe, screen, xtest)
    if address is None:
        return
    link = play_browser(probe, address)
    if not check(link is not None, "the page sends the browser back"):
        return
    state = urllib.parse.parse_qs(urllib.parse.urlsplit(link).query)["state"][0]
    other = link.replace("state=" + urllib.parse.quote(state, safe=""), "state=" + ("A" * len(state)))
    check(other != link, "the test made a link with another state")
    handed = probe.launch_again(other)
    check(handed.returncode == 0, f"the owner takes the other link: {handed.stdout}")
    time.sleep(1.0)
    check(screen.alert(TICKET_SENTENCE) is not None, "a link with another state is refused on screen")
    check(exchanges(probe) == [], "and still no ticket is exchanged")
    check(not any(s.startswith("signed in") for s in probe.said), "nobody is signed in")


def guarded_code_flow(probe, screen, xtest):
    # The proxy turns away a request that carries no pass, so the flow below shows the pass carried.
    origin = urllib.parse.urlsplit(probe.origin)
    connection = http.client.HTTPSConnection(origin.hostname, origin.port, timeout=20,
                                             context=ssl.create_default_context(cafile=probe.bundle))
    connection.request("POST", "/api/v1/auth/email-code/send", body='{"email":"new@example.com"}',
                       headers={"Content-Type": "application/json"})
    check(connection.getresponse().status == 403, "without the proxy's pass the code is not sent")
    connection.close()
    if not enter_address(screen, xtest, "new@example.com"):
        return
    if not enter_code(screen, xtest):
        return
    check(probe.wait_for("signed in: new@example.com") is not None,
          "behind the access proxy, the code flow carries the proxy's pass and signs in")


def texture(probe):
    """Whether the texture's frame loop runs, and its scene time."""
    probe.ask("texture")
    said = probe.wait_for_next("texture: ")
    if said is None:
        return None, 0.0
    _, state, time_text = said.split(" ")
    return state == "moving", float(time_text)


def settles(probe, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        moving, _ = texture(probe)
        if moving is False:
            return True
        time.sleep(0.2)
    return False


def texture_settles(probe, screen, xtest):
    if not check(screen.entry("Email address", 60) is not None, "the window opens on the entry screen"):
        return
    check(settles(probe, 10), "the texture is still before the pointer comes")
    _, before = texture(probe)
    # A sweep across the left of the window, away from the card, then a press.
    moved = False
    for step in range(13):
        xtest.move(40 + 20 * step, 200 + 15 * step)
        time.sleep(0.03)
        moved = moved or texture(probe)[0]
    xtest.click_at(300, 400)
    moved = moved or texture(probe)[0]
    check(moved, "pointer moves and a press start the frame loop")
    check(settles(probe, 20), "the loop ends once the pushes and the ripple have faded")
    _, after = texture(probe)
    check(after - before > 0.5, f"the scene ran at its frame rate meanwhile ({before:.3f} s to {after:.3f} s)")
    time.sleep(0.5)
    check(texture(probe)[0] is False, "a still pointer leaves it still")
    xtest.move(120, 420)
    deadline = time.monotonic() + 2
    again = False
    while not again and time.monotonic() < deadline:
        again = texture(probe)[0]
    check(again, "the next move starts it again")


cases = {f.__name__: f for f in [sign_up_by_code, sign_up_with_password, returning_by_code, returning_by_password,
                                 forgot_password, browser_sign_in, refused_links, guarded_code_flow, texture_settles]}


def main():
    case, program = sys.argv[1], sys.argv[2]
    probe = Probe(program, guarded=case == "guarded_code_flow")
    try:
        if check(probe.bundle is not None, "the probe starts"):
            screen = Window()
            xtest = Xtest(probe.display)
            cases[case](probe, screen, xtest)
    finally:
        probe.close()
    if failures:
        print(f"{len(failures)} check(s) failed")
        sys.exit(1)
    print("passed")


if __name__ == "__main__":
    main()
