#!/usr/bin/python3
"""The companion using the writer's other applications through the computer-use driver, as a
writer sees it against the stand-in.

    vael_computer_test.py list|none|off ORLITH ORLITH_STANDIN CUA_DRIVER_DOUBLE

orlith runs as a hard link in a folder of its own, so that what lies beside it is the test's.
list: the driver's double lies beside it as `cua-driver` and the writer allows the companion in
when the first workspace asks; "list apps" reaches the double as the driver's handshake, its
session and the tool, and the receipt says the apps were listed; "screenshot" brings the double's
PNG of the desktop back as a JPEG data URL. none: no driver lies beside it,
and the call is refused as unsupported. off: the writer declines, and the call is refused with
apps_off before any driver is started. Keys and clicks go in through XTEST, where the window's
accessibility tree says the controls are.
"""

import base64
import json
import os
import shutil
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import check, open_page  # noqa: E402
import vael_test  # noqa: E402
from vael_files_test import asked  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The lantern maker worked late into the night."
SECOND = "Outside the harbour slept. The boats rocked."
LISTED = "Listed the apps and windows (list_apps)."
CASE, DOUBLE = sys.argv[1], sys.argv[4]


def driver_home(session):
    return os.path.join(session.directory, "orlith", "cua-driver")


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
    got = asked(screen, xtest, "list apps", session, LISTED)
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


def not_installed(session, screen, xtest):
    if open_page(screen, xtest, PROJECT) is None:
        return
    got = asked(screen, xtest, "list apps", session,
                "Vael couldn't reach the writer's apps: Cua Driver isn't installed with Orlith.")
    check(got is not None and got["outcome"] == "failed" and got["result"].get("error_code") == "unsupported",
          f"refused as unsupported: {got}")


def off(session, screen, xtest):
    if open_page(screen, xtest, PROJECT) is None:
        return
    got = asked(screen, xtest, "list apps", session, "The writer turned Any app off in Settings › Vael › Computer use.")
    check(got is not None and got["result"].get("error_code") == "apps_off", f"refused while apps are off: {got}")
    check(not os.path.exists(os.path.join(driver_home(session), "lines")), "no driver was started")


def beside_a_driver(session, folder):
    """orlith as a hard link in `folder`, with the deployment settings that lie beside it and, but
    for "none", the double as its driver."""
    built = session.orlith
    os.makedirs(folder)
    os.link(built, os.path.join(folder, "orlith"))
    settings = os.path.join(os.path.dirname(built), "orlith-environment.json")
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
        session.computer_use = "Don't Allow" if CASE == "off" else "Allow"
        beside_a_driver(session, folder)
        if CASE == "list":
            scripted_screenshot(session)

    cases = {"list": listed, "none": not_installed, "off": off}
    try:
        return journey.run_on_pages(PROJECT, [FIRST, SECOND], lambda case: lambda s, sc, x, _: cases[case](s, sc, x),
                                    prepare=prepared)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
