#!/usr/bin/python3
"""The companion's figure beside the page, as a writer sees it against the stand-in program.

    vael_figure_test.py pops_light|pops_dark|rides ORLITH ORLITH_STANDIN

The companion is offered (the deployment enables it). pops_light, pops_dark: a page opened, the
figure pops in beside the text, 44 px right of the column or 64 px inside
the editor, half-way down it, and at rest it looks as its golden in the desktop's light or dark
scheme. rides: with the stand-in streaming a word a frame, add "…" drafts a sentence at the end
of the page, and while it is typed the figure leaves its rest and rides over the draft's line,
inside the text column. Clicks go in through XTEST, where the window's accessibility tree says the
controls are.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import shots  # noqa: E402
from journey import check, open_page  # noqa: E402
import vael_test  # noqa: E402
from vael_test import PROJECT, figure_at_rest, offered  # noqa: E402

# Long enough that a word a frame types it for about two seconds.
DRAFTED = ("The harbour bells rang twice across the water, and every lantern along the quay "
           "flickered as the tide came slowly in over the stones.")


def extents(screen, node):
    return node.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)


def resting(screen, manuscript):
    """Where the middle of the figure's hit area is at rest beside the page: the figure's anchor 44
    px right of the column but at least 64 px inside the editor, half-way down it; the hit area's
    middle lies 10 px right of and 7 px below the anchor."""
    x, y, width, height = extents(screen, manuscript)
    return x + width - 64 + 10, y + height // 2 + 7


def pops(theme):
    def case(session, screen, xtest):
        manuscript = open_page(screen, xtest, PROJECT)
        if manuscript is None:
            return
        # It settles where it rests.
        at = figure_at_rest(screen, 30)
        if not check(at is not None, "the figure pops in beside the page"):
            return
        x, y, width, height = extents(screen, manuscript)
        most_right, middle = resting(screen, manuscript)
        check(x + width // 2 < at[0] <= most_right and abs(at[1] - middle) <= 3,
              f"it rests right of the text, half-way down the page: {at} in {(x, y, width, height)}")
        # The figure's box reaches 11 px above and 25 px below its anchor, its glow 24 px further.
        region = (at[0] - 10 - 34, at[1] - 7 - 40, 80, 100)
        matched, why = shots.matches_golden(f"vael_figure_{theme}", shots.steady(xtest, region))
        check(matched, f"the figure at rest looks as it should in {theme}: {why}")
    return case


def rides(session, screen, xtest):
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None:
        return
    node = journey.resting(screen, journey.named("Vael", "image"), 30)
    if node is None:
        return
    rest = screen.middle(node)
    text = manuscript.queryText()
    # The draft goes after the page's last character, a line or more below it.
    last = text.getCharacterExtents(text.characterCount - 1, screen.pyatspi.DESKTOP_COORDS)
    x, y, width, height = extents(screen, manuscript)
    if not vael_test.write(screen, xtest, f"add \"{DRAFTED}\""):
        return
    # The figure's place is read from its node alone, many times a second, while the draft types.
    seen = []
    deadline = time.monotonic() + 20

    def written():
        # The page's node can be made anew while the draft comes in; a read of the old one then gets
        # no reply, and the new one is read instead.
        nonlocal text
        try:
            return DRAFTED in text.getText(0, -1)
        except Exception:
            found = screen.find(journey.named("Manuscript", "text"), 2)
            if found is not None:
                text = found.queryText()
            return False

    while time.monotonic() < deadline and not written():
        try:
            seen.append(screen.middle(node))
        except Exception:  # the node went while the tree changed: find it again
            node = screen.find(journey.named("Vael", "image"), 2) or node
        time.sleep(0.02)
    riding = [at for at in seen if x < at[0] < x + width - 80 and last[1] < at[1] < last[1] + last[3] + 120]
    check(riding, f"while the draft types the figure rides over its line inside the column, below {last}: "
                  f"rest {rest}, seen {seen[::max(1, len(seen) // 12)]}")
    check(written(), "the drafted sentence is written into the page")


def main():
    session = journey.Session(sys.argv[2], sys.argv[3])
    offered(session)
    if sys.argv[1] == "rides":
        return journey.run_case(journey.signed_in(rides, standin_args=("--pace", "1")), session)
    theme = sys.argv[1][len("pops_"):]
    return journey.run_case(journey.signed_in(pops(theme), portal_theme=theme), session)


if __name__ == "__main__":
    sys.exit(main())
