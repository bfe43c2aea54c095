#!/usr/bin/python3
"""The companion guiding the writer to a feature, as a writer sees it against the stand-in program.

    vael_guide_test.py appearance ORLITH ORLITH_STANDIN

The companion is offered. appearance: "guide me to Appearance" sent from the dock; the run ends
with its guidance, and the caption says to open Options while the companion points at it; each of
the writer's own clicks (Options, then Appearance) moves the instruction on, to Appearance and then
to the Font control. Clicks and keys go in through XTEST, where the accessibility tree says the
controls are.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import check, click, named, open_page  # noqa: E402
from vael_test import PROJECT, offered, write  # noqa: E402

STEPS = [
    ("Open Options, then Appearance.", named("Page options", "push button"), "the page header has its options button"),
    ("Open Appearance to find the writing display controls.", named("Appearance", "menu item"), "the page options offer Appearance"),
    ("Choose your font, size, alignment, and text width here. These preferences change the editor\u2019s appearance.", None, None),
]


def says(screen, sentence, seconds=30):
    return screen.find(lambda n: (n.name or "") == sentence, seconds)


def appearance(session, screen, xtest):
    if open_page(screen, xtest, PROJECT) is None or not write(screen, xtest, "guide me to Appearance"):
        return
    check(screen.pump(lambda: session.frames("vael2_start"), 30), "the message goes as a run")
    for sentence, control, found in STEPS:
        if not check(says(screen, sentence) is not None, f"the companion says: {sentence}"):
            print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
            return
        if control is not None and not click(screen, xtest, control, found):
            return


def main():
    session = journey.Session(sys.argv[2], sys.argv[3])
    offered(session)
    return journey.run_case(journey.signed_in(appearance), session)


if __name__ == "__main__":
    sys.exit(main())
