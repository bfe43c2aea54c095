#!/usr/bin/python3
"""The page's look changed from its options, as a writer would change it, on a fresh machine.

    page_appearance_test.py light|dark ORLITH ORLITH_STANDIN

Signs in to the stand-in program, opens a page, and from the page options' Appearance chooses the
Font "Courier New" and the Size "20" through XTEST, clicking where the window's accessibility tree
says the controls are. The page is compared with goldens before and after (in the light or the
dark palette); the local store then holds "settings:font" "mono" and "settings:fontSize" "20", and
after a restart the page is drawn as it was left. A desktop portal on the test's bus gives the
colour scheme, light or dark, which Orlith follows.
"""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import Session, check, kept_setting, named, open_page, shown  # noqa: E402
import shots  # noqa: E402


def page_shot(screen, xtest, manuscript):
    """The page's text column as it is drawn now, once it has stopped changing.

    The page options are opened and closed with Escape first: they give the focus back to the
    workspace, so that no caret blinks in the page while it is shot."""
    if not click(screen, xtest, named("Page options", "push button"), "the page header has its options button"):
        return None
    check(screen.named("Editor options", seconds=20) is not None, "the options button opens the page options")
    xtest.key("Escape")
    check(screen.pump(lambda: screen.named("Editor options", seconds=0) is None, 20), "Escape closes the page options")
    x, y, width, height = manuscript.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
    # The top of the column: the title and the first paragraphs, clear of the menu's place.
    return shots.steady(xtest, (x, y, min(width, 560), min(height, 360)))


def click(screen, xtest, what, found):
    node = screen.find(what, 30)
    if not check(node is not None, found):
        seen = shots.keep_for_looking("screen", shots.grab(xtest, 0, 0, 1600, 1000))
        print(f"the screen then: {seen}", flush=True)
        return False
    xtest.click_at(*screen.middle(node))
    return True


def change_look(screen, xtest):
    """Options, Appearance, Font "Courier New", Size "20"; then Escape closes the panel and the menu."""
    steps = [
        (named("Page options", "push button"), "the page header has its options button"),
        (named("Appearance", "menu item"), "the page options offer Appearance"),
        (lambda n: (n.name or "").startswith("Font: "), "the appearance panel shows the Font select"),
        (named("Courier New", "radio menu item"), "the Font list offers Courier New"),
        (lambda n: (n.name or "").startswith("Size: "), "the appearance panel shows the Size select"),
        (named("20", "radio menu item"), "the Size list offers 20"),
    ]
    for test, found in steps:
        if not click(screen, xtest, test, found):
            return False
        time.sleep(0.3)
    xtest.key("Escape")
    time.sleep(0.2)
    xtest.key("Escape")
    return check(screen.pump(lambda: screen.named("Appearance settings", seconds=0) is None, 20),
                 "Escape closes the panel, then the menu")


def page_appearance(session, screen, xtest, theme):
    project = "The Salt Road"
    manuscript = open_page(screen, xtest, project)
    if manuscript is None:
        return
    before = page_shot(screen, xtest, manuscript)
    if before is None:
        return
    matched, why = shots.matches_golden(f"page_appearance_before_{theme}", before)
    check(matched, f"the page before the change matches its golden: {why}")

    if not change_look(screen, xtest):
        return
    after = page_shot(screen, xtest, manuscript)
    check(shots.differing(before, after, 0) != 0, "the page is drawn again in the new look")
    matched, why = shots.matches_golden(f"page_appearance_after_{theme}", after)
    check(matched, f"the page after the change matches its golden: {why}")
    check(screen.pump(lambda: kept_setting(session, "settings:font") == "mono", 20),
          f"the store keeps the font: {kept_setting(session, 'settings:font')!r}")
    check(kept_setting(session, "settings:fontSize") == "20",
          f"the store keeps the size: {kept_setting(session, 'settings:fontSize')!r}")

    # The look is the one kept: a restart draws the page as it was left.
    check(session.stop_app(signal.SIGTERM) == 0, "orlith ends on SIGTERM")
    session.start_app()
    check(shown(xtest), "the window shows after the restart")
    manuscript = open_page(screen, xtest, project)
    if manuscript is None:
        return
    matched, why = shots.matches_golden(f"page_appearance_after_{theme}", page_shot(screen, xtest, manuscript))
    check(matched, f"after the restart the page is drawn in the kept look: {why}")
    check(session.stop_app(signal.SIGTERM) == 0, "orlith ends on SIGTERM")


def main():
    theme, orlith, standin = sys.argv[1], sys.argv[2], sys.argv[3]
    case = journey.signed_in(lambda session, screen, xtest: page_appearance(session, screen, xtest, theme), portal_theme=theme)
    return journey.run_case(case, Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
