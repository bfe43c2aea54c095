#!/usr/bin/python3
"""The companion playing a feature itself, as a writer sees it against the stand-in program.

    vael_demonstration_test.py {minimal,appearance,rename}_{light,dark}|stop ORLITH ORLITH_STANDIN

The companion is offered. "show me Minimal Mode" sent from the dock; the run ends with its
guidance and the companion plays it: its captions at Options, at Minimal Mode and at Minimal
Mode's way out, the last two ringed against their goldens in the desktop's light or dark scheme,
with Minimal Mode on and then off again. Keys typed and a click on the page meanwhile change
nothing: the page in the window and in the stand-in holds what it held. Before that, writing in
the dock's field pauses the demonstration on the sentence it was saying, and "continue" resumes
it. Clicks and keys go in through XTEST, where the accessibility tree says the controls are.
"appearance" plays the writing
appearance recipe through its captions, the open font list ringed against its golden, and checks
that no font was chosen; "rename" points at the page's title, ringed, and at its entry in the
page list, and the stand-in's pages keep their titles. "stop": Escape ends a demonstration, the
caption's Stop ends the next, the page taking no key meanwhile; Escape ends guide mode too.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import shots  # noqa: E402
from journey import check, click, kept_settings, kept_texts, named, open_page  # noqa: E402
from vael_test import PROJECT, figure_at_rest, offered, write  # noqa: E402

OPTIONS = "The Options menu holds your writing view, appearance, import, and export controls. I\u2019ll open it."
MINIMAL = ("Minimal Mode clears the surrounding interface so you can focus on your writing. I\u2019ll switch it on briefly "
           "to show you how to get back.")
EXIT = ("This small control brings the normal workspace back. Your writing stays in place. I\u2019ll use it now so you "
        "can see the way out.")
BACK = "You\u2019re back in the regular workspace. Minimal Mode is always available from Options when you want a quieter view."
OPTIONS_BUTTON = named("Page options", "push button")


def says(screen, sentence, seconds=60):
    return screen.find(lambda n: (n.name or "") == sentence, seconds)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def ringed(screen, xtest, caption, name, theme):
    """The caption with the figure beside it and the ringed control, against its golden, once the
    figure rests and the ring is drawn."""
    at = figure_at_rest(screen, 10)
    if not check(at is not None, "the figure is on screen"):
        return
    x, y, width, height = caption.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
    xtest.move(2, 2)
    # Down to the caption, not the follow-up field under it with its blinking caret.
    left, top = min(x, at[0]) - 80, min(y, at[1]) - 60
    right, bottom = max(x + width, at[0]) + 60, max(y + height, at[1]) + 8
    matched, why = shots.settles_to_golden(xtest, f"vael_demonstration_{name}_{theme}",
                                           (left, top, right - left, bottom - top), 1.5)
    check(matched, f"the companion's caption at {name} with its ring, in {theme}: {why}")


def minimal(session, screen, xtest, theme):
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None:
        return
    before, kept_before = text_of(manuscript), kept_texts(session)
    if not write(screen, xtest, "show me Minimal Mode"):
        return
    check(screen.pump(lambda: session.frames("vael2_start"), 30), "the message goes as a run")
    if not check(says(screen, OPTIONS) is not None, "the companion says why it opens Options"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return
    # The dock is the writer's way to the companion: its field takes the press and the keys, and
    # writing there pauses the demonstration on the sentence it was saying.
    if not click(screen, xtest, named("Message Vael"), "the dock offers its field while the companion plays"):
        return
    xtest.type("w")
    time.sleep(6)
    check(says(screen, OPTIONS, 2) is not None, "paused, the companion keeps the sentence it was saying")
    check(says(screen, MINIMAL, 1) is None, "and plays no further")
    xtest.key("BackSpace")
    runs = len(session.frames("vael2_start"))
    xtest.type("continue")
    xtest.key("Return")
    check(screen.pump(lambda: len(session.frames("vael2_start")) > runs, 30), "the writer asks the companion to go on")

    caption = says(screen, MINIMAL)
    if not check(caption is not None, "resumed, the companion opens Options and says what Minimal Mode does"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return
    # Held back while the companion plays: the press would close the menu it points into, and the
    # keys would reach the page.
    xtest.click_at(*screen.middle(manuscript))
    xtest.type("qqq")
    ringed(screen, xtest, caption, "minimal", theme)
    caption = says(screen, EXIT)
    if not check(caption is not None, "Minimal Mode goes on and the companion points at its way out"):
        return
    # One look, not a wait for the button to stay away: the companion reads this sentence for under
    # five seconds before it presses, and a two-second wait here left too little of them for the
    # shot under load.
    check(screen.find(OPTIONS_BUTTON, 0) is None, "the page stands alone in Minimal Mode")
    ringed(screen, xtest, caption, "exit", theme)
    check(says(screen, BACK) is not None, "the companion leaves Minimal Mode and says where it is kept")
    check(screen.find(OPTIONS_BUTTON, 10) is not None, "the workspace is back around the page")
    time.sleep(2)
    check(text_of(manuscript) == before, "the keys typed meanwhile left the page as it was")
    check(kept_texts(session) == kept_before, "and the stand-in's page holds what it held")


FONTS = "Pick a font here to update the editor\u2019s appearance. This affects your reading and writing view, not the words in your manuscript."
APPEARANCE_CAPTIONS = [
    "The Options menu holds your writing view, appearance, import, and export controls. I\u2019ll open it.",
    "Appearance changes how your writing looks in the editor. I\u2019ll open the font, size, and layout controls.",
    "Choose the typeface you find comfortable to write in. I\u2019ll open the list without changing your current font.",
    FONTS,
    "Size changes how large your writing appears. You can also adjust alignment below it.",
    "Width controls the length of the writing lines. Choose the width that feels comfortable. All these controls use your "
    "normal appearance preferences.",
]


def plays(screen, captions, at=None):
    """Each caption in turn; `at(caption, node)` runs as each shows."""
    for caption in captions:
        node = says(screen, caption)
        if not check(node is not None, f"the companion says: {caption}"):
            print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
            return False
        if at is not None:
            at(caption, node)
    return True


def appearance(session, screen, xtest, theme):
    """Writing appearance: Options, Appearance, the font list opened (ringed against its golden) and
    closed, then size and width; the page's font stays as it was."""
    if open_page(screen, xtest, PROJECT) is None or not write(screen, xtest, "show me the writing appearance"):
        return
    kept_before = kept_settings(session, "%font%")

    def at(caption, node):
        if caption == FONTS:
            ringed(screen, xtest, node, "fonts", theme)

    if plays(screen, APPEARANCE_CAPTIONS, at):
        time.sleep(3)
        check(kept_settings(session, "%font%") == kept_before, "the demonstration chose no font")


PAGE_TITLE = ("This is the page\u2019s title. Select it to edit, type the new title, then press Enter or click away to save. "
              "Escape keeps the current title.")
RENAME_CAPTIONS = [
    PAGE_TITLE,
    "You can also rename a page from the page list: open the page\u2019s menu and choose Rename. I haven\u2019t renamed anything.",
]


def pages(session):
    status, listed = journey.service(session, "GET", "/api/v1/pages?project_id=project-salt-road")
    return sorted((p["id"], p["title"]) for p in listed["pages"]) if status == 200 else None


def rename(session, screen, xtest, theme):
    """The page's title ringed against its golden, then its entry in the page list: the stand-in's
    pages keep their titles."""
    if open_page(screen, xtest, PROJECT) is None:
        return
    before = pages(session)
    if not write(screen, xtest, "show me how to rename this page"):
        return

    def at(caption, node):
        if caption == PAGE_TITLE:
            ringed(screen, xtest, node, "page_title", theme)

    if plays(screen, RENAME_CAPTIONS, at):
        time.sleep(3)
        check(pages(session) == before, "the demonstration renamed nothing")


def send(screen, xtest, message):
    """Sends `message` from the dock's field, opening it when it is not open."""
    field = screen.find(named("Message Vael"), 2)
    if field is None:
        return write(screen, xtest, message)
    xtest.click_at(*screen.middle(field))
    xtest.type(message)
    xtest.key("Return")
    return True


def gone(screen, sentence, seconds=10):
    return screen.pump(lambda: says(screen, sentence, 0) is None, seconds)


def stop(session, screen, xtest, _):
    """Escape ends a demonstration, and so does the caption's Stop; neither lets the page take
    keys meanwhile. Escape also ends guide mode."""
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None:
        return
    before = text_of(manuscript)
    first, second = APPEARANCE_CAPTIONS[0], APPEARANCE_CAPTIONS[1]
    if not send(screen, xtest, "show me the writing appearance") or not check(says(screen, first) is not None,
                                                                            f"the companion says: {first}"):
        return
    xtest.key("Escape")
    check(gone(screen, first), "Escape ends the demonstration: its caption goes")
    check(says(screen, second, 8) is None, "and it plays no further")

    if not send(screen, xtest, "show me the writing appearance") or not check(says(screen, first) is not None,
                                                                            "the demonstration starts again"):
        return
    if not click(screen, xtest, named("Stop", "push button"), "the caption offers Stop"):
        return
    check(gone(screen, first), "Stop ends the demonstration: its caption goes")
    check(says(screen, second, 8) is None, "and it plays no further")
    check(text_of(manuscript) == before, "the page took none of the keys")

    guide = "Open Options, then Appearance."
    if not send(screen, xtest, "guide me to Appearance") or not check(says(screen, guide) is not None, f"the companion says: {guide}"):
        return
    xtest.key("Escape")
    check(gone(screen, guide), "Escape ends guide mode: its instruction goes")


CASES = {"minimal": minimal, "appearance": appearance, "rename": rename, "stop": stop}


def main():
    theme = (sys.argv[1].split("_") + ["light"])[1]
    session = journey.Session(sys.argv[2], sys.argv[3])
    offered(session)
    play = CASES[sys.argv[1].split("_")[0]]
    case = journey.signed_in(lambda session, screen, xtest: play(session, screen, xtest, theme), portal_theme=theme)
    return journey.run_case(case, session)


if __name__ == "__main__":
    sys.exit(main())
