#!/usr/bin/python3
"""The companion's dock beside the page, as a writer uses it against the stand-in program.

    vael_test.py turn|failed_run|dictate|carry|stay_on_top|looks_light|looks_dark ORLITH ORLITH_STANDIN

The demo project's pages are given two paragraphs and the companion is offered (the deployment
enables it). turn: "Open Vael" turns the dock into the message field "Message Vael"; "how many
words?" and Enter: the stand-in gets the conversation's POST and one "vael2_start" in mode "act"
with the page's text; the caption answers with the page's count, and "Copy answer" puts it on the
clipboard, which xclip reads without the answer's bold marks; Escape in the follow-up field takes
the answer away; after a restart the next message reads the kept conversation and goes on in it.
failed_run: with the stand-in failing every run, "count the words" sent from the dock is answered
"The page could not be read." in the caption, and the message is in the field again, to send
once more. dictate: over a sound
server of the test's own, whose default source hears a tone played into its sink, "Dictate to Vael"
turns the dock into the dictation bar; "Send to Vael" posts the recording to the speech turn with
the voice and conversation ids, and its transcript goes as a run on the channel "voice". carry: the figure dragged by the pointer is put down where it was let go and
stays there. stay_on_top: "Stay on top" switched off from the figure's menu is kept on this
computer and still off after a restart. looks_light, looks_dark: the launcher and the figure's menu
against their goldens in the desktop's light and dark schemes. Keys and clicks go in through XTEST, where the window's accessibility tree says the controls are.
"""

import math
import os
import struct
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import shots  # noqa: E402
from journey import check, click, named, open_page  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The lantern maker worked late into the night."
SECOND = "Outside the harbour slept. The boats rocked."
QUESTION = "how many words?"
# The stand-in's page answer over the two paragraphs, as copied: the count's bold marks gone.
ANSWER = "This page has 15 words."


def offered(session):
    """The companion is on in the application the session starts."""
    session.env["ORLITH_VAEL_ENABLED"] = "true"


def sound_server(session):
    """A PulseAudio server of the session's own with one silent sink, whose monitor is the default
    source: the microphone the application records from. Its address goes into the session's
    environment; the process is given back."""
    folder = os.path.join(session.directory, "pulse")
    os.makedirs(folder, mode=0o700)
    socket_path = os.path.join(folder, "native")
    config = os.path.join(folder, "server.pa")
    with open(config, "w") as written:
        written.write(f"load-module module-native-protocol-unix auth-anonymous=1 socket={socket_path}\n"
                      "load-module module-null-sink rate=48000 channels=2 sink_name=journey\n"
                      "set-default-sink journey\nset-default-source journey.monitor\n")
    env = {"HOME": folder, "XDG_RUNTIME_DIR": folder, "XDG_CONFIG_HOME": folder, "PATH": "/usr/bin:/bin"}
    server = subprocess.Popen(["pulseaudio", "--daemonize=no", "-n", f"--file={config}", "--exit-idle-time=-1",
                               "--use-pid-file=no", "--log-target=stderr", "--log-level=error"], env=env,
                              preexec_fn=journey.ends_with_test)
    deadline = time.monotonic() + 20
    while not os.path.exists(socket_path) and time.monotonic() < deadline:
        time.sleep(0.05)
    session.env["PULSE_SERVER"] = f"unix:{socket_path}"
    return server


def tone(session, seconds):
    """Starts playing a 440 Hz tone at half scale into the session's sink, so that its monitor hears
    it; the player is given back. At that loudness every bar of the meter stands at full height."""
    samples = bytearray()
    for i in range(16000 * seconds):
        samples += struct.pack("<h", int(16384 * math.sin(2 * math.pi * 440 * i / 16000)))
    path = os.path.join(session.directory, "tone.raw")
    with open(path, "wb") as written:
        written.write(samples)
    with open(path, "rb") as played:
        return subprocess.Popen(["pacat", "--playback", "--raw", "--format=s16le", "--rate=16000", "--channels=1"],
                                env=session.app_environment(), stdin=played, stderr=subprocess.DEVNULL,
                                preexec_fn=journey.ends_with_test)


def prepare(session):
    """The companion offered; for dictation, a sound server to record from."""
    offered(session)
    return sound_server(session) if sys.argv[1] == "dictate" else None


def write(screen, xtest, message):
    """Opens the dock's message field, types `message` and sends it with Enter."""
    if not click(screen, xtest, named("Open Vael", "push button"), "the dock beside the page offers to write to Vael"):
        return False
    field = screen.find(named("Message Vael"), 20)
    if not check(field is not None, "the dock becomes the message field"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return False
    xtest.type(message)
    xtest.key("Return")
    return True


def ask(screen, xtest, asked):
    """Writes to Vael in the dock: through its opener, or in the message field a turn or a
    demonstration left open."""
    field = screen.find(named("Message Vael", "text"), 2)
    if field is None:
        return write(screen, xtest, asked)
    if not click(screen, xtest, named("Message Vael", "text"), "the dock's message field is still open"):
        return False
    xtest.type(asked)
    xtest.key("Return")
    return True


def turn(session, screen, xtest, _):
    if open_page(screen, xtest, PROJECT) is None:
        return
    if not write(screen, xtest, QUESTION):
        return
    check(screen.pump(lambda: session.frames("vael2_start"), 30), "Enter sends the message as a run")
    created = session.received("POST", "/api/v1/vael/conversations")
    check(len(created) == 1, f"the first message makes the conversation: {created}")
    starts = session.frames("vael2_start")
    request = starts[-1].get("request", {}) if starts else {}
    check(request.get("text") == QUESTION and request.get("mode") == "act",
          f"the run carries the message in mode act: {request.get('text')!r}, {request.get('mode')!r}")
    document = request.get("context", {}).get("document") or {}
    check(FIRST in document.get("text", ""), "the run carries the page's text")

    copy = screen.find(named("Copy answer", "push button"), 30)
    if not check(copy is not None, "the caption shows the answer with its actions"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return
    xtest.click_at(*screen.middle(copy))
    # "Copied" shows for two seconds; the button's own node is read, since a walk of the whole tree
    # can take longer than that on a loaded machine.
    check(screen.pump(lambda: copy.name == "Copied", 10), "the button says the answer was copied")
    copied = journey.clipboard_text(session)
    check(copied.startswith(ANSWER) and "**" not in copied, f"the clipboard holds the answer without bold marks: {copied!r}")

    # Escape in the follow-up field under the caption takes the answer away.
    field = screen.find(named("Message Vael"), 10)
    if not check(field is not None, "the message field stays under the caption"):
        return
    xtest.click_at(*screen.middle(field))
    screen.pump(lambda: field.getState().contains(screen.pyatspi.STATE_FOCUSED), 10)
    xtest.key("Escape")
    if not check(screen.pump(lambda: screen.find(named("Copy answer", "push button"), 0) is None
                             and screen.find(named("Copied", "push button"), 0) is None, 10),
                 "Escape takes the answer away"):
        print(f"focused: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.getState().contains(screen.pyatspi.STATE_FOCUSED)]}",
              f"field at {field.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)}", flush=True)

    # After a restart the next message goes on in the kept conversation, which is read, not made.
    conversation = starts[-1].get("request", {}).get("conversation_id") if starts else None
    session.stop_app()
    screen, xtest = journey.start_window(session)
    check(screen.named("Go to library", seconds=90) is not None, "the restart opens the workspace again")
    if open_page(screen, xtest, PROJECT) is None or not write(screen, xtest, QUESTION):
        return
    check(screen.pump(lambda: len(session.frames("vael2_start")) == 2, 30), "the message after the restart is sent")
    check(session.received("GET", f"/api/v1/vael/conversations/{conversation}") and
          len(session.received("POST", "/api/v1/vael/conversations")) == 1,
          "the restart reads the kept conversation and makes none")
    again = session.frames("vael2_start")[-1].get("request", {})
    check(again.get("conversation_id") == conversation, f"the run goes on in it: {again.get('conversation_id')!r}")


def failed_run(session, screen, xtest, _):
    message = "count the words"
    if open_page(screen, xtest, PROJECT) is None or not write(screen, xtest, message):
        return
    # The stand-in fails the run as the reading it asked for ("The page could not be read.", in the
    # caption's problem card).
    check(screen.pump(lambda: session.frames("vael2_start"), 30), "Enter sends the message as a run")

    def in_field():
        field = screen.find(named("Message Vael"), 0)
        return field.queryText().getText(0, -1) if field is not None else None
    check(screen.pump(lambda: in_field() == message, 20), f"the message is in the field again: {in_field()!r}")


def dictate(session, screen, xtest, sound):
    try:
        dictate_over(session, screen, xtest)
    finally:
        sound.terminate()
        sound.wait(timeout=20)


def dictate_over(session, screen, xtest):
    if open_page(screen, xtest, PROJECT) is None:
        return
    if not click(screen, xtest, named("Dictate to Vael", "push button"), "the launcher offers to dictate"):
        return
    send = screen.find(named("Send to Vael", "push button"), 30)
    if not check(send is not None, "the dock becomes the dictation bar, listening, once the microphone is open"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return
    player = tone(session, 4)
    # The bar grows to the left of its button: its sentence, the meter, then "Send to Vael"; the
    # meter stands at full height once the tone is heard.
    x, y, w, h = send.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
    matched, why = shots.settles_to_golden(xtest, "vael_dictation_listening_light", (x - 560, y - 14, w + 574, h + 28), 1.5)
    check(matched, f"the listening bar looks as it should: {why}")
    player.wait(timeout=30)
    xtest.click_at(*screen.middle(send))
    check(screen.pump(lambda: session.frames("vael2_start"), 60), "the transcript is sent to Vael")
    turns = session.received("POST", "/realtime/v1/vael/speech-turn")
    if not check(len(turns) == 1, f"the recording is posted to the speech turn once: {turns}"):
        return
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(turns[0]).query)
    voice = query.get("voice_id", [""])[0]
    check(len(voice) == 36, f"the recording carries a voice id: {voice!r}")
    starts = session.frames("vael2_start")
    request = starts[-1].get("request", {}) if starts else {}
    check(query.get("conversation_id", [None])[0] == request.get("conversation_id"),
          f"the recording names the conversation the run goes on in: {query}, {request.get('conversation_id')!r}")
    check(request.get("channel") == "voice" and request.get("text", "").startswith("I spoke for "),
          f"the transcript goes unchanged, as spoken: {request.get('channel')!r}, {request.get('text')!r}")
    check(session.received("DELETE", "/api/v1/vael/utterances/utterance-1"), "the service is told the transcript was taken up")


def figure(screen, seconds=30):
    """The middle of the companion's figure on the screen, once it has popped in; None when not."""
    node = screen.find(named("Vael", "image"), seconds)
    return None if node is None else screen.middle(node)


def figure_at_rest(screen, seconds=10):
    """The middle of the companion's figure once it has popped in and settles where it rests; None
    when it does not."""
    node = journey.resting(screen, named("Vael", "image"), seconds)
    return None if node is None else screen.middle(node)


def drag(xtest, start, end, steps=12):
    """Presses the left button at `start`, moves to `end` in steps and lets go there."""
    xtest.move(*start)
    time.sleep(0.2)
    xtest.xtst.XTestFakeButtonEvent(xtest.display, 1, 1, 0)
    xtest.x11.XFlush(xtest.display)
    for step in range(1, steps + 1):
        time.sleep(0.03)
        xtest.move(start[0] + (end[0] - start[0]) * step // steps, start[1] + (end[1] - start[1]) * step // steps)
    time.sleep(0.2)
    xtest.xtst.XTestFakeButtonEvent(xtest.display, 1, 0, 0)
    xtest.x11.XFlush(xtest.display)


def near(a, b, by=3):
    return a is not None and abs(a[0] - b[0]) <= by and abs(a[1] - b[1]) <= by


def carry(session, screen, xtest, _):
    if open_page(screen, xtest, PROJECT) is None:
        return
    # It settles where it rests before it is picked up.
    start = figure_at_rest(screen, 30)
    if not check(start is not None, "the figure pops in beside the page"):
        return
    end = (start[0] - 240, start[1] - 160)
    drag(xtest, start, end)
    check(screen.pump(lambda: near(figure(screen, 0), end), 10), f"the figure is put down where it was carried: {figure(screen, 0)}")
    time.sleep(4)
    check(near(figure(screen, 0), end), f"the dragged figure stays put: {figure(screen, 0)}")


def right_press(xtest, at):
    xtest.move(*at)
    time.sleep(0.2)
    xtest.xtst.XTestFakeButtonEvent(xtest.display, 3, 1, 0)
    xtest.xtst.XTestFakeButtonEvent(xtest.display, 3, 0, 0)
    xtest.x11.XFlush(xtest.display)


def stay_on_top_row(screen, xtest):
    """Opens the page, waits for the figure and opens its menu by a right press; the menu's
    "Stay on top" row, or None."""
    if open_page(screen, xtest, PROJECT) is None:
        return None
    # It settles where it rests before it is pressed.
    at = figure_at_rest(screen, 30)
    if not check(at is not None, "the figure pops in beside the page"):
        return None
    right_press(xtest, at)
    row = screen.find(named("Stay on top"), 10)
    if not check(row is not None, "a right press on the figure opens its menu with Stay on top"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
    return row


def stay_on_top(session, screen, xtest, _):
    """The menu's "Stay on top" switched off is kept on this computer, and a restart reads it."""
    row = stay_on_top_row(screen, xtest)
    if row is None:
        return
    check(journey.kept_setting(session, "desktop:vael-stays-on-top") is None, "nothing is kept at first: Stay on top is on")
    xtest.click_at(*screen.middle(row))
    check(screen.pump(lambda: journey.kept_setting(session, "desktop:vael-stays-on-top") == "off", 10),
          "switching it off is kept on this computer")
    session.stop_app()
    screen, xtest = journey.start_window(session)
    check(screen.named("Go to library", seconds=90) is not None, "the restart opens the workspace again")
    row = stay_on_top_row(screen, xtest)
    if row is None:
        return
    # The row flips the choice the restart read: from off, it turns it on.
    xtest.click_at(*screen.middle(row))
    check(screen.pump(lambda: journey.kept_setting(session, "desktop:vael-stays-on-top") == "on", 10),
          "after the restart Stay on top was still off, so the row turns it on")


def around(screen, nodes, margin):
    boxes = [node.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS) for node in nodes]
    left, top = min(b[0] for b in boxes) - margin, min(b[1] for b in boxes) - margin
    right, bottom = max(b[0] + b[2] for b in boxes) + margin, max(b[1] + b[3] for b in boxes) + margin
    return left, top, right - left, bottom - top


def looks(theme):
    """The launcher beside the page and the figure's menu, in the desktop's light or dark scheme."""
    def case(session, screen, xtest):
        if open_page(screen, xtest, PROJECT) is None:
            return
        at = figure(screen)
        if not check(at is not None, "the figure pops in beside the page"):
            return
        buttons = [screen.find(named(name, "push button"), 10) for name in ("Open Vael", "Dictate to Vael")]
        if not check(all(buttons), "the dock shows its launcher"):
            return
        # The pill reaches 0.25 rem around its buttons, its shadow 8 px further.
        matched, why = shots.matches_golden(f"vael_launcher_{theme}", shots.steady(xtest, around(screen, buttons, 12)))
        check(matched, f"the launcher looks as it should in {theme}: {why}")
        right_press(xtest, figure_at_rest(screen, 5))
        rows = [screen.find(named(name), 10) for name in ("Ask Vael", "Follow me", "Stay on top", "Memories", "Settings", "Hide Vael")]
        if not check(all(rows), "the figure's menu offers its rows"):
            return
        matched, why = shots.matches_golden(f"vael_menu_{theme}", shots.steady(xtest, around(screen, rows, 10)))
        check(matched, f"the figure's menu looks as it should in {theme}: {why}")
    return case


def main():
    if sys.argv[1].startswith("looks_"):
        theme = sys.argv[1][len("looks_"):]
        session = journey.Session(sys.argv[2], sys.argv[3])
        offered(session)
        return journey.run_case(journey.signed_in(looks(theme), portal_theme=theme), session)
    cases = {"turn": turn, "failed_run": failed_run, "dictate": dictate, "carry": carry, "stay_on_top": stay_on_top}
    failing = {"failed_run": ("--fail-stream", "vael2_start error")}
    return journey.run_on_pages(PROJECT, [FIRST, SECOND], cases.get, lambda case: failing.get(case, ()), prepare=prepare)


if __name__ == "__main__":
    sys.exit(main())
