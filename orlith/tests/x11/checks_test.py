#!/usr/bin/python3
"""The editorial checks, as a writer runs them against the stand-in program.

    checks_test.py score|error|partial|card|held ORLITH ORLITH_STANDIN

The demo project's pages are given one paragraph holding "teh", "the the", a sentence of 41 words
and "very". score: "Checks" opens the panel; each row runs its check alone, the rows read
"completed" and, after all five, the writing quality reads 78 out of 100 (an error 10, a warning
6 and two suggestions 3 each). error: the stand-in is scripted to fail the analysis, and the
panel's "checks-error" alert shows its message. partial: the stand-in ends the check partial, and
the panel says so, keeping what was found. card: after "Fix critical mistakes", a click on "teh"
(found on the screen by its characters' extents) opens its card, and "Accept" corrects the page the
stand-in keeps; after "Improve accuracy and clarity", the long sentence's "Rewrite for me", then
"Helpful", puts a positive vote on the stand-in, and again withdraws it. held: the stand-in holds the run back before its
first issue; the writer leaves for another page and comes back, and the run goes on where it was:
the stand-in lets the rest of a held stream go only to a recovery of the same operation. Keys and clicks go in through XTEST, where the
window's accessibility tree says the controls are.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import check, click, click_character, kept_in_service, named, open_page, service  # noqa: E402

PROJECT = "The Salt Road"
LONG = ("The gray sea rose over the stone harbor wall and the gray sea rose over the old stone harbor wall, and the gray sea rose over the old stone harbor wall and the gray sea rose over the stone harbor wall.")
TEXT = f"Tie teh knot. It was the the end. {LONG} It was very late."
CHECKS = ["Fix critical mistakes", "Improve accuracy and clarity", "Tighten word choice",
          "Smooth dialogue transitions", "Clarify character perspectives"]


def open_checks(session, screen, xtest):
    if open_page(screen, xtest, PROJECT) is None:
        return False
    return click(screen, xtest, named("Checks", "push button"), "the page has the Checks button beside it")


def score(session, screen, xtest):
    if not open_checks(session, screen, xtest):
        return
    check(screen.named("Writing quality not fully analyzed", seconds=20) is not None, "before any run there is no score")
    for label in CHECKS:
        if not click(screen, xtest, named(label, "push button"), f"the panel offers {label!r}", 60):
            return
        # The rows cannot be pressed while a run is under way: the next waits for this one's end.
        screen.pump(lambda: screen.find(named(label, "push button"), 0) is not None, 30)
        time.sleep(1.0)
    check(screen.named("78 out of 100", seconds=60) is not None, "after all five checks the writing quality reads 78")


def card(session, screen, xtest):
    if not open_checks(session, screen, xtest):
        return
    if not click(screen, xtest, named("Fix critical mistakes", "push button"), "the panel offers the first check"):
        return
    screen.pump(lambda: screen.find(named("Fix critical mistakes", "push button"), 0) is not None, 30)
    # The stand-in writes down what it received every 50 ms.
    analyses = screen.pump(lambda: session.frames("checks_analyze"), 10) or []
    check(len(analyses) == 1 and TEXT in analyses[0].get("content", "") and analyses[0].get("checks") == ["critical_mistakes"],
          f"the stand-in gets one analysis of the page's text for the critical mistakes: {analyses}")
    manuscript = screen.named("Manuscript")
    text = manuscript.queryText()
    offset = text.getText(0, -1).find("teh")
    if not check(offset >= 0, "the page reads out 'teh'"):
        return
    manuscript_box = manuscript.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
    x, y, width, height = text.getCharacterExtents(offset + 1, screen.pyatspi.DESKTOP_COORDS)
    check(width < manuscript_box.width // 4, "the letter's box is the letter's, not the page's")
    click_character(screen, xtest, text, offset + 1)
    if not click(screen, xtest, named("Accept", "push button"), "a click on the marked word opens its card with Accept"):
        return
    corrected = screen.pump(lambda: kept_in_service(session, "Tie the knot."), 60)
    check(corrected, "Accept corrects the page the stand-in keeps")

    # The long sentence's advice: the stand-in rewrites it, and the writer's vote reaches it.
    if not click(screen, xtest, named("Improve accuracy and clarity", "push button"), "the panel offers the clarity check"):
        return
    screen.pump(lambda: screen.find(named("Improve accuracy and clarity", "push button"), 0) is not None, 30)
    click_character(screen, xtest, text, text.getText(0, -1).find(LONG) + 5)
    if not click(screen, xtest, named("Rewrite for me", "push button"), "the long sentence's card offers a rewrite"):
        return
    if not click(screen, xtest, named("Helpful", "push button"), "the rewrite's card asks whether it helped", 60):
        return
    fixes = session.frames("checks_fix")
    check(len(fixes) == 1 and LONG in fixes[0].get("current_rewrite_target", ""),
          f"the stand-in gets one fix request for the long sentence: {fixes}")
    reads = screen.pump(lambda: session.received("GET", "/api/v1/ai-result-ratings"), 30)
    if not check(reads, "the card reads the rewrite's rating from the stand-in"):
        return
    query = reads[-1].split("?", 1)[1]

    def rating():
        status, kept = service(session, "GET", f"/api/v1/ai-result-ratings?{query}")
        return kept.get("rating") if status == 200 else None
    check(screen.pump(lambda: rating() == "positive", 30), "Helpful puts a positive vote on the stand-in")
    if click(screen, xtest, named("Helpful", "push button"), "the vote can be taken back"):
        check(screen.pump(lambda: rating() == "withdrawn", 30), "Helpful again withdraws the vote on the stand-in")


def held(session, screen, xtest):
    if not open_checks(session, screen, xtest):
        return
    heading = screen.find(lambda n: n.getRoleName() == "heading", 30)
    if not check(heading is not None, "the page shows its title"):
        return
    page = heading.name
    if not click(screen, xtest, named("Fix critical mistakes", "push button"), "the panel offers the first check"):
        return
    time.sleep(2.0)
    other = "Chapter One: The Harbour" if page != "Chapter One: The Harbour" else "Chapter Two: Lanterns"
    if not click(screen, xtest, named(other, "list item"), f"the sidebar lists {other!r}"):
        return
    if not check(screen.find(lambda n: n.getRoleName() == "heading" and n.name == other, 60) is not None, "the other page opens"):
        return
    if not click(screen, xtest, named(page, "list item"), "the sidebar lists the page the run was left on"):
        return
    manuscript = screen.find(lambda n: n.name == "Manuscript" and n.getRoleName() == "text", 60)
    if not check(manuscript is not None, "the page the run was left on opens again"):
        return
    text = manuscript.queryText()
    if screen.find(named("Fix critical mistakes", "push button"), 2) is None:
        click(screen, xtest, named("Checks", "push button"), "the page has the Checks button beside it")

    def card_opens():
        click_character(screen, xtest, text, text.getText(0, -1).find("teh") + 1)
        return screen.find(named("Accept", "push button"), 2) is not None
    check(screen.pump(card_opens, 60), "the run goes on after the return: the misspelling's card opens")
    analyses = session.frames("checks_analyze")
    check(len(analyses) >= 2 and analyses[-1].get("recovery_only") is True
          and analyses[-1].get("operation_id") == analyses[0].get("operation_id"),
          f"the return follows the same operation again: {[(a.get('operation_id'), a.get('recovery_only')) for a in analyses]}")


# What the panel says when the stand-in is scripted to end the first check so.
ENDINGS = {
    "error": ("The writing could not be generated.", "the stand-in's error shows in the panel's alert"),
    "partial": ("Fix critical mistakes: partial. Completed advice is retained. Retry starts a new analysis.",
                "a check the stand-in ended partial is named in the panel's notice"),
}


def scripted_ending(case):
    def run(session, screen, xtest):
        if not open_checks(session, screen, xtest):
            return
        if not click(screen, xtest, named("Fix critical mistakes", "push button"), "the panel offers the first check"):
            return
        text, what = ENDINGS[case]
        check(screen.find(lambda n: n.name == text, 60) is not None, what)
    return run


def main():
    cases = {"score": score, "card": card, "held": held}
    return journey.run_on_pages(PROJECT, [TEXT], lambda case: cases.get(case, scripted_ending(case)),
                                lambda case: ("--fail-stream", f"checks_analyze {'hold' if case == 'held' else case}")
                                if case in ENDINGS or case == "held" else ())


if __name__ == "__main__":
    sys.exit(main())
