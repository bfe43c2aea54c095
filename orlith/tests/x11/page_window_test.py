#!/usr/bin/python3
"""The window around an open page, as a writer meets it: minimal mode, zoom, undo and About.

    page_window_test.py CASE ORLITH ORLITH_STANDIN

Each case signs in to the stand-in program and opens a page; keys and clicks go in through XTEST,
where the window's accessibility tree says the controls are.

CASE "minimal_mode": the page options' Minimal Mode shows the page alone with the way out of it,
which lies clear of the window's own buttons; pressing it brings the frame back with the window
still open; entered again, Escape leaves it.

CASE "zoom": Ctrl+=, Ctrl+0, the View menu's Zoom In and Ctrl+- change the page on screen at once,
compared with goldens at the two levels.

CASE "undo_steps": a run typed with a pause in it and a new paragraph after it is undone by
Ctrl+Z in those steps (the stand-in's kept page shows each), and Ctrl+Y and Ctrl+Shift+Z redo.

CASE "about": About Orlith from the menu button shows its box over the window, and Escape closes it
with the window still open.

CASE "about_light", "about_dark": the About box under a desktop of that colour scheme, its panel
compared with its golden: drawn in the theme's dialog colours, never white on a dark window.

CASE "wheel": on the 100,000-word page, wheel steps down and back up show the page moved: the window
keeps what stays in view and draws only the band each step uncovers, and what it shows then is, pixel
for pixel, what it draws afresh when the server has it draw everything again (xrefresh).

CASE "maximised": told by the desktop that the window is maximised (its state, then the resize a
window manager makes), the window's own maximise button offers to restore it instead; told that it
no longer is, to maximise it again.
"""

import ctypes
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import Session, check, open_page, type_at_end  # noqa: E402
from library_commands_test import blank_of_sidebar, brightness, prompt_dims  # noqa: E402
from page_appearance_test import click, named, page_shot  # noqa: E402
import shots  # noqa: E402

PROJECT = "The Salt Road"
LONG_PROJECT = "The Long Winter"


def extents(screen, node):
    return node.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def alive(session):
    return session.app_process is not None and session.app_process.poll() is None


def with_page(case, portal_theme=None, project=PROJECT):
    """`case(session, screen, xtest, manuscript)` once the demo has signed in and opened the
    project's page."""
    def on_page(session, screen, xtest):
        manuscript = open_page(screen, xtest, project)
        if manuscript is not None:
            case(session, screen, xtest, manuscript)
    return journey.signed_in(on_page, portal_theme=portal_theme)


def exit_control(screen, seconds):
    return screen.find(named("Exit minimal mode", "push button"), seconds)


def enter_minimal_mode(screen, xtest):
    if not click(screen, xtest, named("Page options", "push button"), "the page header has its options button"):
        return False
    if not click(screen, xtest, named("Minimal Mode"), "the page options offer Minimal Mode"):
        return False
    return check(exit_control(screen, 20) is not None, "minimal mode shows the way out of it")


def minimal_mode(session, screen, xtest, manuscript):
    if not enter_minimal_mode(screen, xtest):
        return
    check(screen.pump(lambda: screen.named("Go to library", seconds=0) is None, 20), "minimal mode hides the sidebar")
    way_out = exit_control(screen, 5)
    buttons = [screen.find(named(name, "push button"), 5) for name in ("Minimize", "Maximize", "Close")]
    check(all(b is not None for b in buttons), "the window's own buttons are drawn")
    for button in filter(None, buttons):
        check(not overlaps(extents(screen, way_out), extents(screen, button)),
              f"the way out of minimal mode keeps clear of {button.name}: {extents(screen, way_out)} "
              f"and {extents(screen, button)}")

    xtest.click_at(*screen.middle(way_out))
    check(screen.named("Go to library", seconds=20) is not None, "pressing the way out brings the sidebar back")
    check(exit_control(screen, 0) is None, "outside minimal mode its way out is gone")
    check(alive(session), "the window is still open after leaving minimal mode by its button")

    # Entered again while writing: Escape leaves it.
    if not enter_minimal_mode(screen, xtest):
        return
    xtest.click_at(*screen.middle(manuscript))
    time.sleep(0.3)
    xtest.key("Escape")
    check(screen.named("Go to library", seconds=20) is not None, "Escape leaves minimal mode")
    check(exit_control(screen, 0) is None, "after Escape the way out is gone")
    check(alive(session), "the window is still open after leaving minimal mode by Escape")


def settled_shot(screen, xtest, manuscript, name):
    """The page's shot once it has stopped changing, matched with golden `name`."""
    shot = page_shot(screen, xtest, manuscript)
    if shot is None:
        return None
    matched, why = shots.matches_golden(name, shot)
    check(matched, f"the page matches golden {name}: {why}")
    return shot


def zoom(session, screen, xtest, manuscript):
    before = settled_shot(screen, xtest, manuscript, "page_zoom_1_light")
    if before is None:
        return
    xtest.key("equal", (xtest.control,))
    # The next frame shows it: a few frames' time, and no restart.
    zoomed = None
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        zoomed = shots.grab(xtest, *before_region(screen, manuscript))
        if shots.differing(before, zoomed, 8) != 0:
            break
        time.sleep(0.1)
    check(shots.differing(before, zoomed, 8) != 0, "Ctrl+= changes the page on screen at once")
    settled_shot(screen, xtest, manuscript, "page_zoom_1.1_light")

    xtest.key("0", (xtest.control,))
    settled_shot(screen, xtest, manuscript, "page_zoom_1_light")

    for step, test, found in [(named("Menu", "push button"), None, "the title bar has the menu button"),
                              (named("View"), None, "the menu button opens the application menus"),
                              (lambda n: (n.name or "").startswith("Zoom In"), None, "the View menu lists Zoom In")]:
        if not click(screen, xtest, step, found):
            return
        time.sleep(0.3)
    settled_shot(screen, xtest, manuscript, "page_zoom_1.1_light")

    xtest.key("minus", (xtest.control,))
    settled_shot(screen, xtest, manuscript, "page_zoom_1_light")


def wheel_steps(session, screen, xtest, manuscript):
    # The page options take the focus and give it back to the workspace: no caret blinks in the shots.
    if page_shot(screen, xtest, manuscript) is None:
        return
    x, y, width, height = extents(screen, manuscript)
    left, top = max(x, 0), max(y, 0)
    region = (left, top, min(x + width, 1600) - left, min(y + height, 1000) - top)
    before = shots.steady(xtest, region)
    xtest.move(left + region[2] // 2, top + region[3] // 2)
    # Each step a frame of its own: the first ones copy the page up, the last ones down.
    for down, steps in ((True, 12), (False, 5)):
        for _ in range(steps):
            xtest.wheel(1, down)
            time.sleep(0.15)
    # The scrollbar the wheel showed fades a second after the last step.
    time.sleep(2)
    moved = shots.steady(xtest, region)
    check(shots.differing(before, moved, 0) != 0, "the wheel moves the page")
    subprocess.run(["xrefresh", "-display", session.display], check=True, timeout=30)
    time.sleep(0.5)
    drawn_afresh = shots.steady(xtest, region)
    differing = shots.differing(moved, drawn_afresh, 0)
    if differing:
        print(f"after the wheel: {shots.keep_for_looking('page_wheel_moved', moved)}; drawn afresh: "
              f"{shots.keep_for_looking('page_wheel_afresh', drawn_afresh)}", flush=True)
    check(differing == 0, f"the page the wheel moved is the page drawn afresh, pixel for pixel ({differing} differ)")


def before_region(screen, manuscript):
    x, y, width, height = extents(screen, manuscript)
    return x, y, min(width, 560), min(height, 360)


def kept_paragraphs(session):
    """The paragraphs' texts of the stand-in's kept page that holds the typed run; none before it
    is kept."""
    for text in journey.kept_texts(session) or []:
        if "Rain kept" in text:
            # The document itself may be kept as text.
            document = json.loads(text)["content"]
            if isinstance(document, str):
                document = json.loads(document)
            return [block_text(block) for block in document.get("content", [])]
    return None


def block_text(block):
    return block.get("text", "") + "".join(block_text(child) for child in block.get("content", []))


def undo_steps(session, screen, xtest, manuscript):
    def ends_with(*paragraphs):
        return lambda: (kept_paragraphs(session) or [])[-len(paragraphs):] == list(paragraphs)

    type_at_end(screen, xtest, manuscript, "Rain kept the lamps")
    # A pause ends a step of typing. It is timed from when the window has taken the run (the page
    # has saved it), not from when the keys were sent, which a busy window may take later.
    if not check(screen.pump(ends_with("Rain kept the lamps"), 60),
                 f"the stand-in keeps the run before the pause: {(kept_paragraphs(session) or [])[-3:]}"):
        return
    time.sleep(1.5)
    xtest.type(" lit")
    xtest.key("Return")
    xtest.type("By morning")
    if not check(screen.pump(ends_with("Rain kept the lamps lit", "By morning"), 60), "the stand-in keeps what was typed"):
        return
    steps = [
        ("z", (xtest.control,), ("Rain kept the lamps lit", ""), "Ctrl+Z undoes the new paragraph's words alone"),
        ("z", (xtest.control,), ("Rain kept the lamps lit",), "Ctrl+Z then undoes the new paragraph"),
        ("z", (xtest.control,), ("Rain kept the lamps",), "Ctrl+Z then undoes what was typed after the pause"),
        ("y", (xtest.control,), ("Rain kept the lamps lit",), "Ctrl+Y redoes it"),
        ("z", (xtest.control, xtest.shift), ("Rain kept the lamps lit", ""), "Ctrl+Shift+Z redoes the new paragraph"),
        ("y", (xtest.control,), ("Rain kept the lamps lit", "By morning"), "Ctrl+Y redoes its words"),
    ]
    for key, held, paragraphs, what in steps:
        xtest.key(key, held)
        if not check(screen.pump(ends_with(*paragraphs), 60), f"{what}: {(kept_paragraphs(session) or [])[-3:]}"):
            return


def open_about(screen, xtest):
    """About Orlith from the menu button; false when a step fails."""
    # The application menu's first row, not the window, which bears the same name.
    steps = [(named("Menu", "push button"), "the title bar has the menu button"),
             (lambda n: n.name == "Orlith" and n.getRoleName() != "frame", "the menu button opens the application menus"),
             (lambda n: (n.name or "").startswith("About Orlith"), "the Orlith menu lists About Orlith")]
    for step, found in steps:
        if not click(screen, xtest, step, found):
            return False
        time.sleep(0.3)
    return True


def about(session, screen, xtest, manuscript):
    region = blank_of_sidebar(screen)
    ground = brightness(xtest, region)
    if not open_about(screen, xtest):
        return
    if not prompt_dims(screen, xtest, region, ground, "About Orlith"):
        return
    xtest.key("Escape")
    check(screen.pump(lambda: brightness(xtest, region) > ground - 5, 20), "Escape closes the About box")
    check(alive(session), "the window is still open after Escape")


def about_shot(theme):
    """The About box from the menu button, its panel compared with the golden about_box_<theme>."""
    def case(session, screen, xtest, manuscript):
        if not open_about(screen, xtest):
            return
        box = screen.find(lambda n: n.name == "Orlith" and n.getRoleName() == "dialog", 20)
        if not check(box is not None, "About Orlith shows its box"):
            return
        x, y, width, height = extents(screen, box)
        # Inside the panel alone: the page dimmed behind it is not what this compares.
        region = (x + width // 2 - 60, y + height // 2 - 60, 120, 120)
        matched, why = shots.settles_to_golden(xtest, f"about_box_{theme}", region, 1)
        check(matched, f"the About box matches its golden: {why}")
        xtest.key("Escape")
        check(screen.pump(lambda: screen.find(lambda n: n.name == "Orlith" and n.getRoleName() == "dialog", 0) is None, 20),
              "Escape closes the About box")
    return case


def maximised(session, screen, xtest, manuscript):
    env = {**os.environ, "DISPLAY": session.display}
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(session.app_process.pid)], env=env,
                           capture_output=True, text=True, timeout=30)
    windows = found.stdout.split()
    if not check(len(windows) == 1, f"the application's one window is found by its process: {windows}"):
        return
    window = windows[0]

    def told(states, width, height):
        # The state a window manager sets (a list of atoms, which xprop cannot write), then the
        # resize it makes.
        x11 = xtest.x11
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        atoms = (ctypes.c_long * max(1, len(states)))(*[x11.XInternAtom(xtest.display, state.encode(), 0) for state in states])
        x11.XChangeProperty(xtest.display, int(window, 0), x11.XInternAtom(xtest.display, b"_NET_WM_STATE", 0), 4, 32, 0,
                            ctypes.cast(atoms, ctypes.c_void_p), len(states))
        x11.XFlush(xtest.display)
        subprocess.run(["xdotool", "windowsize", window, str(width), str(height)], env=env, check=True, timeout=30)

    check(screen.find(named("Maximize", "push button"), 10) is not None, "a window left as it opened offers to maximise")
    told(["_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"], 1500, 950)
    check(screen.find(named("Restore", "push button"), 20) is not None, "a maximised window offers to restore")
    check(screen.named("Maximize", seconds=0) is None, "and no longer to maximise")
    told([], 1400, 900)
    check(screen.find(named("Maximize", "push button"), 20) is not None, "restored, it offers to maximise again")
    check(alive(session), "the window is still open")


def main():
    case, orlith, standin = sys.argv[1], sys.argv[2], sys.argv[3]
    # The zoom's goldens are shot as the page's look is, under a light desktop with no window
    # buttons over the page's header.
    cases = {"minimal_mode": with_page(minimal_mode), "zoom": with_page(zoom, "light"),
             "undo_steps": with_page(undo_steps), "about": with_page(about),
             "about_light": with_page(about_shot("light"), "light"), "about_dark": with_page(about_shot("dark"), "dark"),
             "maximised": with_page(maximised), "wheel": with_page(wheel_steps, project=LONG_PROJECT)}
    return journey.run_case(cases[case], Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
