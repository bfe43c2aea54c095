#!/usr/bin/python3
"""The companion's caption cards over its figure, as a writer sees them against the stand-in program.

    vael_cards_test.py answer_light|answer_dark|problem_light|problem_dark ORLITH ORLITH_STANDIN

The companion is offered (the deployment enables it). answer_*: "how many words?" sent from the dock,
the caption shows the stand-in's answer with its row of actions, against its golden in the
desktop's light or dark scheme. problem_*: the stand-in fails the companion's run, and the caption
shows the failure as its problem card, against its golden. Clicks and keys go in through XTEST,
where the window's accessibility tree says the controls are.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import shots  # noqa: E402
from journey import check, named, open_page  # noqa: E402
from vael_test import PROJECT, QUESTION, figure, figure_at_rest, offered, write  # noqa: E402

def tree(screen):
    return [(n.name, n.getRoleName()) for n in screen.nodes() if n.name]


def card(kind, theme, shown, width, height):
    """A case: a message sent from the dock, `shown(session, screen)` waited for, then the caption
    beside the figure resting right of the page (from 440 px left of it, `width` px wide; from 200
    px above it, `height` px high: the card with its shadow, but not the field under the card with
    its blinking caret) against the golden of `kind` in `theme`."""
    def case(session, screen, xtest):
        if open_page(screen, xtest, PROJECT) is None or not write(screen, xtest, QUESTION):
            return
        if not check(shown(session, screen) and figure(screen, 10) is not None, f"the caption shows the {kind}"):
            print(f"the window's tree then: {tree(screen)}", flush=True)
            return
        # Past the words' reveal.
        at = figure_at_rest(screen, 5)
        matched, why = shots.settles_to_golden(xtest, f"vael_{kind}_{theme}", (at[0] - 440, at[1] - 200, width, height), 3)
        check(matched, f"the {kind} card looks as it should in {theme}: {why}")
    return case


def answered(session, screen):
    return screen.find(named("Copy answer", "push button"), 30) is not None


def failed(session, screen):
    # The run is asked for and fails.
    return screen.pump(lambda: session.frames("vael2_start"), 30)


def main():
    kind, theme = sys.argv[1].split("_")
    session = journey.Session(sys.argv[2], sys.argv[3])
    offered(session)
    if kind == "answer":
        # Not the figure, whose breathing look never rests.
        case = card("answer", theme, answered, 400, 315)
        return journey.run_case(journey.signed_in(case, portal_theme=theme), session)
    case = card("problem", theme, failed, 480, 240)
    return journey.run_case(journey.signed_in(case, ("--fail-stream", "vael2_start error"), portal_theme=theme), session)


if __name__ == "__main__":
    sys.exit(main())
