#!/usr/bin/python3
"""The companion's figure beside the page, as a writer sees it against the stand-in program.

    vael_figure_test.py pops_light|pops_dark ORLITH ORLITH_STANDIN

The companion is offered (the deployment enables it). pops_light, pops_dark: a page opened, the
figure pops in beside the text, 44 px right of the column or 64 px inside
the editor, half-way down it, and at rest it looks as its golden in the desktop's light or dark
scheme. Clicks go in through XTEST, where the window's accessibility tree says the controls are.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import shots  # noqa: E402
from journey import check, open_page  # noqa: E402
from vael_test import PROJECT, figure, offered  # noqa: E402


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
        at = figure(screen)
        if not check(at is not None, "the figure pops in beside the page"):
            return
        # It settles where it rests.
        time.sleep(1.5)
        at = figure(screen, 5)
        x, y, width, height = extents(screen, manuscript)
        most_right, middle = resting(screen, manuscript)
        check(x + width // 2 < at[0] <= most_right and abs(at[1] - middle) <= 3,
              f"it rests right of the text, half-way down the page: {at} in {(x, y, width, height)}")
        # The figure's box reaches 11 px above and 25 px below its anchor, its glow 24 px further.
        region = (at[0] - 10 - 34, at[1] - 7 - 40, 80, 100)
        matched, why = shots.matches_golden(f"vael_figure_{theme}", shots.steady(xtest, region))
        check(matched, f"the figure at rest looks as it should in {theme}: {why}")
    return case


def main():
    theme = sys.argv[1][len("pops_"):]
    session = journey.Session(sys.argv[2], sys.argv[3])
    offered(session)
    return journey.run_case(journey.signed_in(pops(theme), portal_theme=theme), session)


if __name__ == "__main__":
    sys.exit(main())
