#!/usr/bin/python3
"""Characters the keymap lacks, typed as xdotool, text expanders and on-screen keyboards type them.

    typed_characters_test.py page|card|newline ORLITH ORLITH_STANDIN

Such a program maps a spare key to the character, presses it and maps the key back a few
milliseconds later; the window reads the press after that. page: `xdotool type` writes
" Xé—“q”" at the end of the page's paragraph, and the stand-in keeps the paragraph with every one
of them. card: on the canvas, the body of the card "Harbour of Vell", clicked once it is selected,
takes "Café owner — quiet and sure." from `xdotool type`, and the stand-in keeps the body so.
newline: `xdotool type` with line feeds in the text, at its own pace and at a typist's, starts a new
paragraph at each of them (xdotool presses the Linefeed key for one, not Return), and the stand-in
keeps the page's paragraphs so, while the header's word count follows the words typed.
"""

import json

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from canvas_test import card, extents, open_canvas, title_point, wait_for  # noqa: E402
from journey import check, named, open_page  # noqa: E402

PROJECT = "The Salt Road"
PARAGRAPH = "The ferry came late."
TYPED = " X\u00e9\u2014\u201cq\u201d"
BODY = "Caf\u00e9 owner \u2014 quiet and sure."


def xdotool_type(session, text):
    # xdotool reads its text in the locale's encoding. It maps each key back about half its delay
    # after the press: at 100 ms the window's own thread, busy drawing, still reads the press after
    # that, while the keymap's recording thread has time to read the key even on a loaded machine.
    subprocess.run(["xdotool", "type", "--delay", "100", text],
                   env={**os.environ, "DISPLAY": session.display, "LC_ALL": "C.UTF-8"}, check=True, timeout=60)


def at_page_end(screen, xtest):
    """The caret at the end of the project's page; false when the page does not open."""
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None:
        return False
    xtest.click_at(*screen.middle(manuscript))
    xtest.key("End", (xtest.control,))
    time.sleep(0.3)
    return True


def page(session, screen, xtest):
    if not at_page_end(screen, xtest):
        return
    xdotool_type(session, TYPED)
    check(screen.pump(lambda: journey.kept_in_service(session, PARAGRAPH + TYPED), 30),
          f"the stand-in keeps every character typed: {journey.kept_texts(session)}")


def paragraphs_kept(session):
    """The paragraphs of the stand-in's kept page that holds the typed text, or None."""
    for text in journey.kept_texts(session) or []:
        if "Night fell." not in text:
            continue
        document = json.loads(text)["content"]
        if isinstance(document, str):
            document = json.loads(document)
        return ["".join(node.get("text", "") for node in block.get("content", [])) for block in document.get("content", [])]
    return None


def word_count(screen, seconds=10):
    """The count the page's header says, as assistive technology reads its label; None when no
    label says one."""
    label = screen.find(lambda n: re.fullmatch(r"\d+ words?", n.name or "") is not None, seconds)
    return int(label.name.split()[0]) if label is not None else None


def newline(session, screen, xtest):
    if not at_page_end(screen, xtest):
        return
    before = word_count(screen)
    if not check(before is not None, "the header says the page's words"):
        return
    subprocess.run(["xdotool", "type", "\nThe tide turned.\nGulls rose."],
                   env={**os.environ, "DISPLAY": session.display, "LC_ALL": "C.UTF-8"}, check=True, timeout=60)
    xdotool_type(session, "\nNight fell.")
    expected = [PARAGRAPH, "The tide turned.", "Gulls rose.", "Night fell."]
    check(screen.pump(lambda: paragraphs_kept(session) == expected, 30),
          f"each typed newline starts a paragraph: {paragraphs_kept(session)}")
    # Seven words typed: the header's count follows each of them, drawn alone or with the header.
    check(screen.named(f"{before + 7} words", seconds=10) is not None,
          f"the header counts the typed words: {before} before, {word_count(screen, 1)} now")


def card_body(session, screen, xtest):
    if open_canvas(screen, xtest) is None:
        return
    vell = screen.named("Harbour of Vell", seconds=20)
    if not check(vell is not None, "the canvas shows Harbour of Vell"):
        return
    xtest.click_at(*title_point(screen, vell))
    # Past the double-click time: the next click is a click of its own, just below the title row.
    time.sleep(0.8)
    x, y, width, height = extents(screen, vell)
    xtest.click_at(x + width // 2, y + min(height - 8, 52))
    if not check(screen.find(named("Card body"), 20) is not None, f"a click on the selected card's body edits it: {extents(screen, vell)}"):
        return
    xtest.key("a", (xtest.control,))
    xdotool_type(session, BODY)
    # The body is stored as the writer leaves it.
    xtest.key("Escape")
    check(wait_for(lambda: BODY in (card(session, "Harbour of Vell") or {}).get("body", ""), 20),
          f"the stand-in keeps the body with every character: {(card(session, 'Harbour of Vell') or {}).get('body')!r}")


def main():
    cases = {"page": page, "card": card_body, "newline": newline}
    return journey.run_on_pages(PROJECT, [PARAGRAPH], cases.get)


if __name__ == "__main__":
    sys.exit(main())
