#!/usr/bin/python3
"""The companion guiding the writer to a feature, as a writer sees it against the stand-in program.

    vael_guide_test.py appearance_light|appearance_dark ORLITH ORLITH_STANDIN

The companion is offered. "guide me to Appearance" sent from the dock; the run ends with its
guidance, and the caption says to open Options while the companion points at it, ringed, against
its golden in the desktop's light or dark scheme; each of the writer's own clicks (Options, then
Appearance) moves the instruction on, to Appearance and then to the Font control. Clicks and keys
go in through XTEST, where the accessibility tree says the controls are.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import shots  # noqa: E402
from journey import check, click, named, open_page  # noqa: E402
from vael_test import PROJECT, figure, offered, write  # noqa: E402

STEPS = [
    ("Open Options, then Appearance.", named("Page options", "push button"), "the page header has its options button"),
    ("Open Appearance to find the writing display controls.", named("Appearance", "menu item"), "the page options offer Appearance"),
    ("Choose your font, size, alignment, and text width here. These preferences change the editor\u2019s appearance.", None, None),
]


def says(screen, sentence, seconds=30):
    return screen.find(lambda n: (n.name or "") == sentence, seconds)


def looks(screen, xtest, control, theme):
    """The first instruction: the ringed Options control, the figure at it and the caption beside."""
    node = screen.find(control, 10)
    at = figure(screen, 10)
    if not check(node is not None and at is not None, "the control and the figure are on screen"):
        return
    x, y, width, height = node.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
    xtest.move(2, 2)
    left, top = min(x, at[0]) - 440, min(y, at[1]) - 40
    # Down to the caption, not the follow-up field under it with its blinking caret.
    right, bottom = max(x + width, at[0]) + 60, max(y + height, at[1]) + 50
    # Past the figure's flight and the caption's entrance.
    matched, why = shots.settles_to_golden(xtest, f"vael_guide_{theme}", (left, top, right - left, bottom - top), 3)
    check(matched, f"the companion points at Options with its instruction, in {theme}: {why}")


def appearance(session, screen, xtest, theme):
    if open_page(screen, xtest, PROJECT) is None or not write(screen, xtest, "guide me to Appearance"):
        return
    check(screen.pump(lambda: session.frames("vael2_start"), 30), "the message goes as a run")
    for step, (sentence, control, found) in enumerate(STEPS):
        if not check(says(screen, sentence) is not None, f"the companion says: {sentence}"):
            print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
            return
        if step == 0:
            looks(screen, xtest, control, theme)
        if control is not None and not click(screen, xtest, control, found):
            return


def main():
    theme = sys.argv[1].split("_")[1]
    session = journey.Session(sys.argv[2], sys.argv[3])
    offered(session)
    case = journey.signed_in(lambda session, screen, xtest: appearance(session, screen, xtest, theme), portal_theme=theme)
    return journey.run_case(case, session)


if __name__ == "__main__":
    sys.exit(main())
