#!/usr/bin/python3
"""The companion using another application through the built `cua-driver`, as a writer sees it
against the stand-in.

    vael_driver_test.py zenity ORLITH ORLITH_STANDIN

The driver lies beside orlith as the build puts it. The writer allows the companion in when the
first workspace asks and zenity asks for a word: "type tide into Zenity" reaches zenity by the pid
the request says it runs as, "look at Zenity" brings back its window's elements and a JPEG of it,
"press Return in Zenity" ends its question, and zenity prints the word; each receipt says where
Vael acted. "click in Orlith" is refused as Orlith itself before the
driver hears of it. Keys and clicks go in through XTEST, where the window's accessibility tree says
the controls are.
"""

import ctypes
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import check, open_page  # noqa: E402
import vael_test  # noqa: E402
from vael_files_test import asked  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The lantern maker worked late into the night."
SECOND = "Outside the harbour slept. The boats rocked."


def driver_log(session):
    path = os.path.join(session.directory, "orlith", "cua-driver", "driver.log")
    return open(path).read() if os.path.exists(path) else ""


def keyboard_back_to_pointer(session):
    """The keyboard follows the pointer again, as it does on this window-manager-less display
    before the driver hands it to the app it acts in; with a window manager, the writer's click on
    Orlith would do this."""
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(session.env["DISPLAY"].encode())
    pointer_root = 1
    x.XSetInputFocus(display, pointer_root, pointer_root, 0)
    x.XCloseDisplay(display)


def zenity_journey(session, screen, xtest):
    if open_page(screen, xtest, PROJECT) is None:
        return
    # Zenity registers on the session's accessibility bus, as apps on a writer's desktop do.
    zenity_env = {k: v for k, v in session.env.items() if k != "NO_AT_BRIDGE"}
    zenity = subprocess.Popen(["zenity", "--entry", "--title", "Tide", "--text", "Which word?"], env=zenity_env,
                              stdout=subprocess.PIPE, text=True, preexec_fn=journey.ends_with_test)
    try:
        typed = asked(screen, xtest, "type tide into Zenity", session, "Acted in Zenity (type_text).")
        request = next((f.get("request", {}) for f in session.frames("vael2_start")
                        if f.get("request", {}).get("text") == "type tide into Zenity"), {})
        open_apps = [(a.get("name"), a.get("pid")) for a in request.get("computer", [])]
        check(("Zenity", zenity.pid) in open_apps, f"the request says zenity is open, with its pid: {open_apps}")
        check(typed is not None and typed["outcome"] == "succeeded"
              and typed["result"].get("tool", {}).get("text") == "Typed 4 characters at the caret.",
              f"the driver typed the word at the caret of zenity's field: {typed}")
        keyboard_back_to_pointer(session)

        looked = asked(screen, xtest, "look at Zenity", session, "Looked in Zenity (get_window_state).")
        tool = looked["result"].get("tool", {}) if looked else {}
        check(looked is not None and looked["outcome"] == "succeeded" and '"Tide"' in tool.get("text", "")
              and "tide" in tool.get("text", ""),
              f"the driver read zenity's window with the typed word in its field: {str(tool)[:300]}")
        check(tool.get("screenshot", "").startswith("data:image/jpeg;base64,/9j/"),
              f"the window's picture comes back as a JPEG: {str(tool)[:200]}")
        keyboard_back_to_pointer(session)

        pressed = asked(screen, xtest, "press Return in Zenity", session, "Acted in Zenity (press_key).")
        check(pressed is not None and pressed["outcome"] == "succeeded", f"the driver pressed Return: {pressed}")
        try:
            printed, _ = zenity.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            printed = None
        check(printed == "tide\n", f"zenity took the word: {printed!r}")
        keyboard_back_to_pointer(session)

        calls = [line for line in driver_log(session).splitlines() if line.startswith("cua-driver: ")]
        refused = asked(screen, xtest, "click in Orlith", session,
                        "That is Orlith itself; use Orlith's own actions there.")
        check(refused is not None and refused["outcome"] == "failed" and refused["result"].get("error_code") == "orlith_itself",
              f"Orlith itself is refused: {refused}")
        after = [line for line in driver_log(session).splitlines() if line.startswith("cua-driver: ")]
        check(calls[-3:] == ["cua-driver: type_text", "cua-driver: get_window_state", "cua-driver: press_key"] and after == calls,
              f"the driver was called for the three asks and not for Orlith: {after}")
    finally:
        if zenity.poll() is None:
            zenity.kill()
            zenity.wait()


def main():
    def prepared(session):
        vael_test.offered(session)
        session.computer_use = "Allow"

    return journey.run_on_pages(PROJECT, [FIRST, SECOND], lambda case: lambda s, sc, x, _: zenity_journey(s, sc, x),
                                prepare=prepared)


if __name__ == "__main__":
    sys.exit(main())
