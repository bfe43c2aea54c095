#!/usr/bin/python3
"""Orlith on a fresh machine, from the first sign-in to a kept sentence, as a writer would run it.

On an X server, a session bus and a GNOME Keyring of the test's own, starts the stand-in service
program on a fresh data folder and the orlith executable pointed at it (the environment scripts/run
sets). Keys and clicks go in through XTEST; where to click is read from the window's own
accessibility tree through pyatspi, so the test follows the layout rather than fixed coordinates.

    fresh_machine_test.py CASE ORLITH ORLITH_STANDIN

CASE "fresh_machine": the demo's e-mail and password, as the stand-in prints them, sign in by
password; the library home's continue row opens a page; a typed sentence reaches the stand-in's
kept file, and the SVG renderer's module was never loaded on the way (the sign-in's, the library's
and the page's icons and pictures are carried already drawn). Orlith is stopped with SIGTERM and
started again: it resumes signed in from the keyring, and the page it opens still holds the
sentence. Ctrl-= zooms in and the level is kept; ctrl-Q then ends it.

CASE "offline_quit": the service goes away while the writer types; the failed save says the edits
are kept on this computer; Ctrl+Q says on screen that they are kept while it waits, and ends
Orlith once the closing bound has passed, with the edits kept on this computer.

CASE "sign_up": a new writer signs up with the code the stand-in sends, answers the set-up's
questions and reaches the workspace.

CASE "menus_and_place": the title bar's menu button opens the application menus and a chosen item
runs its command; Orlith › Settings… opens Settings, which Escape leaves, and the Orlith menu offers
nothing that cannot act here (no hiding); the window is moved, and a restart resumes into the
workspace at the moved place.

CASE "scripted_failures": sending the e-mail's code fails with a 503, a dropped connection, a body that is
not JSON, and with no service at all; each time the sign-in screen says so and stays.
"""

import ctypes
import glob
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import (Session, check, drafts, into_workspace, keeps_session, kept_in_service, kept_setting,  # noqa: E402
                     mapped, open_page, run_case, shown, sign_in, sign_in_through_form, signed_in, start_window,
                     type_at_end, type_email)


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
    # The sign-in, the library and the page show only icons and pictures carried already drawn.
    drawn = [library for library in ("liborlith_svg.so", "librsvg", "libcairo") if mapped(session, library)]
    check(not drawn, f"no SVG is drawn on the way to the page: {drawn}")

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
    check(screen.pump(lambda: any("The ferry did not come that night." in draft for draft in drafts(session)), 30),
          "once the typing pauses the edits are kept on this computer")
    offline = "You're offline. Your edits are kept on this computer and save when you're back online."
    # The save status is a notification, which a screen reader speaks as it changes.
    status_bar = lambda: screen.find(lambda n: n.getRole() == screen.pyatspi.ROLE_NOTIFICATION and n.name == "Save failed", 0)
    check(screen.pump(lambda: status_bar() is not None and status_bar().description == offline, 30),
          f"the failed save says the edits are kept: {status_bar() and status_bar().description!r}")
    began = time.monotonic()
    xtest.key("q", (xtest.control,))
    waiting = "Orlith closes once your edits are saved. While the service is away, they are kept on this computer."
    check(screen.find(lambda n: n.name == waiting, 4) is not None, "while Ctrl+Q waits the window says the edits are kept")
    status = session.wait_app(60)
    took = time.monotonic() - began
    check(status == 0, f"orlith ends on Ctrl+Q with status 0 while the service is away: {status}")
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


def menu_item(screen, xtest, menu, item):
    """Opens `menu` of the application menus from the title bar's menu button; the node of its
    entry that starts with `item`, or None."""
    button = screen.named("Menu", seconds=20)
    if not check(button is not None, "the title bar has the menu button"):
        return None
    xtest.click_at(*screen.middle(button))
    opened = screen.find(lambda n: n.name == menu and n.getRoleName() in ("menu item", "menu"), 20)
    if not check(opened is not None, f"the menu button opens the application menus with {menu}"):
        return None
    xtest.click_at(*screen.middle(opened))
    found = screen.find(lambda n: (n.name or "").startswith(item), 20)
    check(found is not None, f"the {menu} menu lists {item}")
    return found


def menus_and_place(session):
    email, password = session.start_standin()
    signed_in = sign_in_through_form(session, email, password)
    if signed_in is None:
        return
    screen, xtest = signed_in
    # The menu button, then View, then Zoom In: the command runs and its level is kept.
    zoom_in = menu_item(screen, xtest, "View", "Zoom In")
    if zoom_in is None:
        return
    xtest.click_at(*screen.middle(zoom_in))
    check(screen.pump(lambda: kept_setting(session, "desktop:zoom") == "1.1", 20),
          f"Zoom In from the menu keeps the zoom 1.1: {kept_setting(session, 'desktop:zoom')!r}")

    # Orlith › Settings… opens Settings, and Escape goes back; nothing that cannot act here is offered.
    settings = menu_item(screen, xtest, "Orlith", "Settings\u2026")
    if settings is None:
        return
    offered = [n.name for n in screen.nodes() if n.getRoleName() == "menu item"]
    check(not any(name.startswith(("Hide", "Show All")) for name in offered),
          f"the Orlith menu offers nothing that cannot act on this desktop: {offered}")
    xtest.click_at(*screen.middle(settings))
    if not check(screen.named("Back to app", seconds=20) is not None,
                 f"Settings… opens Settings: {[n.name for n in screen.nodes() if n.name][:40]}"):
        return
    xtest.key("Escape")
    check(screen.pump(lambda: screen.named("Back to app", seconds=0) is None, 20), "Escape leaves Settings")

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
    signed_in = sign_in_through_form(session, email, password)
    if signed_in is None:
        return
    screen, xtest = signed_in
    account = screen.find(lambda n: n.getRoleName() == "push button"
                          and (n.name == "Account menu" or n.name.endswith(" profile menu")), 30)
    if not check(account is not None, "the sidebar shows the account menu's button"):
        return
    check(screen.pump(lambda: keeps_session(session), 30), "the signed-in session is kept in the keyring")
    xtest.click_at(*screen.middle(account))
    row = screen.named("Log out", seconds=30)
    if not check(row is not None, "the account menu offers Log out"):
        return
    xtest.click_at(*screen.middle(row))
    check(screen.named("Email address", seconds=60) is not None, "Log out shows the sign-in screen")
    check(screen.named("Go to library", seconds=1) is None, "the workspace is gone")
    # The keyring forgets the session on a thread of its own, after the sign-in screen shows;
    # stopped before it has, orlith would find the session again at the next start.
    check(screen.pump(lambda: not keeps_session(session), 30), "Log out takes the session out of the keyring")

    status = session.stop_app(signal.SIGTERM)
    check(status == 0, f"orlith ends on SIGTERM with status 0: {status}")
    session.start_app()
    check(shown(xtest), "the window shows again")
    check(screen.named("Email address", seconds=90) is not None, "after logging out a restart asks for the sign-in")
    check(screen.named("Go to library", seconds=1) is None, "a restart does not resume the logged-out session")


def main():
    case, orlith, standin = sys.argv[1], sys.argv[2], sys.argv[3]
    cases = {"fresh_machine": fresh_machine, "offline_quit": offline_quit, "sign_up": sign_up,
             "menus_and_place": menus_and_place, "scripted_failures": scripted_failures, "log_out": log_out}
    return run_case(cases[case], Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
