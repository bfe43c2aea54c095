"""The steps every chat journey takes: the chat opened beside a page, a message sent from its
composer, and the answer written to its end; and a sound server for the answers read aloud."""

import os
import re
import subprocess
import time

from journey import check, click, ends_with_test, named, open_page


def open_chat(screen, xtest, project):
    if open_page(screen, xtest, project) is None:
        return False
    if not click(screen, xtest, named("Chat", "push button"), "the page's header offers the chat"):
        return False
    return check(screen.named("Chat session: New chat", seconds=30) is not None, "the chat opens titled New chat")


def send(screen, xtest, text):
    draft = screen.find(named("Chat message", "text"), 30)
    if not check(draft is not None, "the composer takes a message"):
        return False
    xtest.click_at(*screen.middle(draft))
    xtest.type(text)
    xtest.key("Return")
    return True


def answered(screen):
    """The finished answer offers its actions; the drawn Markdown itself is not in the tree."""
    return screen.find(named("Copy response", "push button"), 0) is not None


def wheel_up(screen, xtest, node, notches):
    """Turns the wheel up `notches` steps over the middle of `node`."""
    xtest.move(*screen.middle(node))
    for _ in range(notches):
        xtest.xtst.XTestFakeButtonEvent(xtest.display, 4, 1, 0)
        xtest.xtst.XTestFakeButtonEvent(xtest.display, 4, 0, 0)
    xtest.x11.XFlush(xtest.display)


def sound_server(session):
    """A PulseAudio server of the test's own with one null sink, which the application plays into
    (PULSE_SERVER in its environment); gives back a function answering the application names of
    the streams playing into it."""
    folder = os.path.join(session.directory, "pulse")
    os.makedirs(folder)
    socket = os.path.join(folder, "native")
    with open(os.path.join(folder, "server.pa"), "w") as config:
        config.write(f"load-module module-native-protocol-unix auth-anonymous=1 socket={socket}\n"
                     "load-module module-null-sink rate=48000 channels=2 sink_name=journey\n"
                     "set-default-sink journey\n")
    env = {"HOME": folder, "XDG_RUNTIME_DIR": folder, "XDG_CONFIG_HOME": folder, "PATH": "/usr/bin:/bin"}
    subprocess.Popen(["pulseaudio", "--daemonize=no", "-n", f"--file={os.path.join(folder, 'server.pa')}",
                      "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr", "--log-level=error"],
                     env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=ends_with_test)
    address = f"unix:{socket}"
    deadline = time.monotonic() + 15
    while not os.path.exists(socket) and time.monotonic() < deadline:
        time.sleep(0.05)
    session.env["PULSE_SERVER"] = address

    def playing():
        listed = subprocess.run(["pactl", "--server", address, "list", "sink-inputs"], capture_output=True, text=True,
                                timeout=10).stdout
        return re.findall(r'application\.name = "([^"]*)"', listed)
    return playing
