#!/usr/bin/python3
"""The companion using the writer's other applications through the computer-use driver, as a
writer sees it against the stand-in.

    vael_computer_test.py list|stepdown|failing|none|off ORLITH ORLITH_STANDIN CUA_DRIVER_DOUBLE

orlith runs as a hard link in a folder of its own, so that what lies beside it is the test's.
list: the driver's double lies beside it as `cua-driver` and the writer allows the companion in
when the first workspace asks; "list apps" reaches the double as the driver's handshake, its
session and the tool, and the receipt says the apps were listed; "what is open" is answered on
screen with the two test clients' windows; "screenshot" brings the double's PNG of the desktop back
as a JPEG data URL. stepdown: the stand-in knows contracts up to 11 only, so "list apps" goes again
as a new run under 11 without what is open, and is carried out. failing: the double's daemon exits before its socket,
and the call is refused as the driver failing. none: no driver lies beside it,
and the call is refused as unsupported. off: the writer declines, and the call is refused with
apps_off before any driver is started. Keys and clicks go in through XTEST, where the window's
accessibility tree says the controls are.
"""

import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import check, named, open_page  # noqa: E402
import vael_test  # noqa: E402
from side_panel_test import ask_vael  # noqa: E402
from vael_files_test import asked  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The lantern maker worked late into the night."
SECOND = "Outside the harbour slept. The boats rocked."
LISTED = "Listed the apps and windows (list_apps)."
CASE, DOUBLE = sys.argv[1], sys.argv[4]


def driver_home(session):
    return os.path.join(session.directory, "orlith", "cua-driver")


# A test X client through libX11: one mapped window with its class, its title and the process's
# pid, until it is ended.
X_CLIENT = r"""
import ctypes, os, sys, time
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_void_p, ctypes.c_int]
x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 10, 10, 200, 100, 0, 0, 0xffffff)
atom = lambda name: x.XInternAtom(d, name, 0)
def put(name, kind, fmt, data, count):
    x.XChangeProperty(d, w, atom(name), atom(kind), fmt, 0, data, count)
instance, klass, title = (a.encode() for a in sys.argv[1:4])
put(b"WM_CLASS", b"STRING", 8, instance + b"\0" + klass + b"\0", len(instance) + len(klass) + 2)
put(b"_NET_WM_NAME", b"UTF8_STRING", 8, title, len(title))
pid = ctypes.c_long(os.getpid())
put(b"_NET_WM_PID", b"CARDINAL", 32, ctypes.byref(pid), 1)
x.XMapWindow(d, w)
x.XFlush(d)
print("mapped", flush=True)
time.sleep(3600)
"""


def x_clients(session):
    """Two test X clients, each with a window; the processes."""
    started = []
    for instance, klass, title in [("tidepad", "Tidepad", "Tide notes"), ("harbour", "Harbour", "Harbour map")]:
        client = subprocess.Popen([sys.executable, "-c", X_CLIENT, instance, klass, title], env=session.env,
                                  stdout=subprocess.PIPE, text=True, preexec_fn=journey.ends_with_test)
        check(client.stdout.readline().strip() == "mapped", f"the test client {klass} shows its window")
        started.append(client)
    return started


def copied_answer(session, screen, xtest):
    """What the caption's "Copy answer" copies now; empty while it shows none."""
    copy = screen.find(named("Copy answer", "push button"), 2)
    if copy is None:
        return ""
    xtest.click_at(*screen.middle(copy))
    time.sleep(0.5)
    return subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=session.app_environment(),
                          capture_output=True, text=True, timeout=10).stdout


def png(width, height):
    """A picture of the desktop: red, green and blue bands."""
    rows = b"".join(b"\0" + bytes([255 * (x * 3 // width == c) for x in range(width) for c in range(3)]) for _ in range(height))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def scripted_screenshot(session):
    """The double answers get_desktop_state with a text and a PNG of the desktop."""
    answers = os.path.join(driver_home(session), "answers")
    os.makedirs(answers)
    answer = {"jsonrpc": "2.0", "id": 0, "result": {"content": [
        {"type": "text", "text": "The desktop: Zenity in front."},
        {"type": "image", "data": base64.b64encode(png(60, 20)).decode(), "mimeType": "image/png"}]}}
    with open(os.path.join(answers, "get_desktop_state"), "w") as file:
        file.write(json.dumps(answer).replace('"id": 0', '"id": {id}') + "\n")


def listed(session, screen, xtest):
    if open_page(screen, xtest, PROJECT) is None:
        return
    clients = x_clients(session)
    got = asked(screen, xtest, "list apps", session, LISTED)
    request = next((f.get("request", {}) for f in session.frames("vael2_start") if f.get("request", {}).get("text") == "list apps"), {})
    check(request.get("client_protocol") == 12, f"the request offers the newest contract: {request.get('client_protocol')}")
    open_apps = [(a.get("name"), a.get("bundle_id"), a.get("pid"), [w.get("title") for w in a.get("windows", [])])
                 for a in request.get("computer", [])]
    check(sorted(open_apps) == sorted([("Harbour", "harbour", clients[1].pid, ["Harbour map"]),
                                       ("Tidepad", "tidepad", clients[0].pid, ["Tide notes"])]),
          f"what is open goes with it, the two clients and not Orlith: {open_apps}")
    # The companion's answer to "what is open" comes from that list, and the caption shows it: its
    # "Copy answer" copies what it shows.
    if check(ask_vael(screen, xtest, "what is open"), "the question is sent"):
        answers = []
        answered = lambda: answers.append(copied_answer(session, screen, xtest)) or answers[-1].startswith("Open on your computer: ")
        shown = screen.pump(answered, 60) and answers[-1]
        check(shown and "Tidepad (Tide notes)" in shown and "Harbour (Harbour map)" in shown,
              f"the caption names the clients' windows: {answers[-1:]}")
    for client in clients:
        client.terminate()
    check(got is not None and got["outcome"] == "succeeded" and got["result"].get("tool", {}).get("text") == "did list_apps",
          f"the tool's answer comes back: {got}")
    lines_file = os.path.join(driver_home(session), "lines")
    sent = [json.loads(line) for line in open(lines_file)] if os.path.exists(lines_file) else []
    called = [(m.get("id"), m["method"], m["params"].get("name")) for m in sent]
    check(called == [(1, "initialize", None), (None, "notifications/initialized", None), (2, "tools/call", "start_session"),
                     (3, "tools/call", "set_agent_cursor_enabled"), (4, "tools/call", "list_apps")],
          f"the double got the handshake, the session and the tool: {called}")
    check(sent[-1]["params"]["arguments"] == {"session": "vael"} if sent else False, f"the tool runs in Vael's session: {sent[-1:]}")

    looked = asked(screen, xtest, "screenshot", session, "Looked in your screen (get_desktop_state).")
    tool = looked["result"].get("tool", {}) if looked else {}
    check(tool.get("text") == "The desktop: Zenity in front." and tool.get("screenshot", "").startswith("data:image/jpeg;base64,/9j/"),
          f"the desktop's picture comes back as a JPEG: {str(tool)[:200]}")
    sent = [json.loads(line) for line in open(lines_file)]
    check(sent[-1]["params"]["arguments"] == {"max_image_dimension": 1280, "session": "vael"},
          f"the picture is asked for bounded: {sent[-1]}")


def stepped_down(session, screen, xtest):
    if open_page(screen, xtest, PROJECT) is None:
        return
    clients = x_clients(session)
    got = asked(screen, xtest, "list apps", session, LISTED)
    for client in clients:
        client.terminate()
    starts = [f for f in session.frames("vael2_start") if f.get("request", {}).get("text") == "list apps"]
    offered = [(f.get("operation_id"), f["request"].get("client_protocol"), "computer" in f["request"]) for f in starts]
    check(len(offered) == 2 and offered[0][1:] == (12, True) and offered[1][1:] == (11, False) and offered[0][0] != offered[1][0],
          f"refused under 12 with what is open, it goes again as a new run under 11 without it: {offered}")
    check(got is not None and got["outcome"] == "succeeded", f"and the older contract's run lists the apps: {got}")


def refused(summary, code):
    """A case where "list apps" is refused with `summary` and `code`."""
    def case(session, screen, xtest):
        if open_page(screen, xtest, PROJECT) is None:
            return
        got = asked(screen, xtest, "list apps", session, summary)
        check(got is not None and got["outcome"] == "failed" and got["result"].get("error_code") == code,
              f"refused as {code}: {got}")
        if code == "apps_off":
            check(not os.path.exists(os.path.join(driver_home(session), "lines")), "no driver was started")
    return case


def beside_a_driver(session, folder):
    """orlith as a hard link in `folder`, with the deployment settings and the modules that lie
    beside it and, but for "none", the double as its driver."""
    built = session.orlith
    os.makedirs(folder)
    os.link(built, os.path.join(folder, "orlith"))
    beside = os.path.dirname(built)
    for module in [name for name in os.listdir(beside) if name.startswith("liborlith_") and name.endswith(".so")]:
        os.link(os.path.realpath(os.path.join(beside, module)), os.path.join(folder, module))
    settings = os.path.join(beside, "orlith-environment.json")
    if os.path.exists(settings):
        shutil.copy(settings, folder)
    if CASE != "none":
        os.link(DOUBLE, os.path.join(folder, "cua-driver"))
    session.orlith = os.path.join(folder, "orlith")


def main():
    # Beside the build, so that the hard links stay on one file system.
    folder = os.path.join(os.path.dirname(sys.argv[2]), f"vael-computer-{os.getpid()}")

    def prepared(session):
        vael_test.offered(session)
        session.computer_use = "Not now" if CASE == "off" else "Allow"
        beside_a_driver(session, folder)
        if CASE == "list":
            scripted_screenshot(session)
        if CASE == "failing":
            os.makedirs(driver_home(session))
            with open(os.path.join(driver_home(session), "daemon"), "w") as file:
                file.write("exit")

    cases = {"list": listed,
             "stepdown": stepped_down,
             "failing": refused("Vael couldn't reach the writer's apps: Cua Driver stopped: "
                                "the daemon exited with exit status: 1 before opening its endpoint.", "driver_failed"),
             "none": refused("Vael couldn't reach the writer's apps: Cua Driver isn't installed with Orlith.", "unsupported"),
             "off": refused("The writer turned Any app off in Settings › Vael › Computer use.", "apps_off")}
    try:
        return journey.run_on_pages(PROJECT, [FIRST, SECOND], lambda case: lambda s, sc, x, _: cases[case](s, sc, x),
                                    standin_args=lambda case: ("--highest-protocol", "11") if case == "stepdown" else (),
                                    prepare=prepared)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
