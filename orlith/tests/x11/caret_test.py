#!/usr/bin/python3
"""The continuation at the caret, as a writer asks for it against the stand-in program.

    caret_test.py accept|revise|dismiss|error|settings ORLITH ORLITH_STANDIN

The demo project's pages are given two paragraphs. The writer clicks after the full stop that ends
the first, waits out the quiet time after the click and nudges the pointer by the caret: the
trigger "Open writing suggestions" appears; a click opens "Writing suggestions" on the set of a
paragraph's edge, and Enter on its first row, "Continue from here", sends the stand-in one
"caret_assist_request" with "intent" "start_new_paragraph" at "positionType" "paragraph-end".
The stand-in's assistant chains the page's own words; they stream into the page as a proposal.
accept: "Accept" adds the paragraph, which the page the stand-in keeps holds and the writing record
is told of; one Ctrl+Z takes it out again. revise: "Revise", then "Shorter", sends a second
request revising the first continuation with "shorter", count 1. dismiss: "Dismiss" leaves the page
as it was. error: the stand-in fails the stream, and "Couldn't generate. Try again." shows by the
caret. settings: the menu's "Settings" opens Voice & Style; with "Long", "Literary" and a model
chosen there, the next request carries them and the accepted continuation holds 32 words. Keys
and clicks go in through XTEST, where the window's accessibility tree says the controls are.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import check, click, kept_in_service, named, open_page  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The tide came in over the stones and the boats rose with it."
SECOND = "Mara watched the boats rise and the gulls turn over the harbour wall."


def paragraphs(manuscript):
    return [p for p in manuscript.queryText().getText(0, -1).split("\n") if p.strip()]


def rest_by_caret(screen, xtest, manuscript):
    """Clicks right after the first paragraph's full stop and rests the pointer there until the
    trigger shows; the trigger's node, or None."""
    text = manuscript.queryText()
    end = text.getText(0, -1).find(FIRST) + len(FIRST) - 1
    x, y, width, height = text.getCharacterExtents(end, screen.pyatspi.DESKTOP_COORDS)
    xtest.click_at(x + width - 1, y + height // 2)
    xtest.key("End")
    # A click keeps the trigger away for a moment, and a still pointer brings nothing back.
    time.sleep(0.6)
    caret_x, caret_y = x + width, y + height // 2
    for step in range(3):
        xtest.move(caret_x + 3 + step, caret_y)
        time.sleep(0.1)
    return screen.find(named("Open writing suggestions", "push button"), 10)


def ask(session, screen, xtest, manuscript):
    """Opens the intents menu and chooses its first row; the request the stand-in got, or None."""
    trigger = rest_by_caret(screen, xtest, manuscript)
    if not check(trigger is not None, "resting the pointer by the caret shows 'Open writing suggestions'"):
        return None
    xtest.click_at(*screen.middle(trigger))
    menu = screen.find(named("Writing suggestions"), 10)
    if not check(menu is not None, "the trigger opens 'Writing suggestions'"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return None
    # Opening the menu asks for the writing settings again when they may have changed.
    time.sleep(1.0)
    rows = [child.name for child in menu if child is not None and child.getRoleName() == "menu item"]
    check(rows[:6] == ["Continue from here", "Extend paragraph", "Add transition", "Add scene detail", "Start dialogue",
                       "Expand beat"], f"after a sentence at a paragraph's end the menu offers the paragraph set: {rows}")
    xtest.key("Return")
    if not check(screen.pump(lambda: session.frames("caret_assist_request"), 20), "Enter on the first row sends one request"):
        return None
    request = session.frames("caret_assist_request")[-1]
    check(request.get("intent") == "start_new_paragraph" and request["cursor_context"].get("positionType") == "paragraph-end",
          f"the request asks for a new paragraph at a paragraph's end: {request.get('intent')}, "
          f"{request['cursor_context'].get('positionType')}")
    return request


def proposed(screen):
    return screen.find(named("Accept", "menu item"), 30)


def accept(session, screen, xtest):
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None or ask(session, screen, xtest, manuscript) is None:
        return
    row = proposed(screen)
    if not check(row is not None, "the streamed continuation comes with Accept"):
        return
    xtest.click_at(*screen.middle(row))
    added = screen.pump(lambda: paragraphs(manuscript)[1:2] if len(paragraphs(manuscript)) == 3 else None, 10)
    if not check(added, f"Accept adds a paragraph after the first: {paragraphs(manuscript)}"):
        return
    continuation = added[0]
    check(all(word in (FIRST + " " + SECOND).split() for word in continuation.split()),
          f"the continuation is made of the page's own words: {continuation!r}")
    check(screen.pump(lambda: kept_in_service(session, FIRST, continuation, SECOND), 60),
          "the page the stand-in keeps holds the accepted paragraph")
    check(screen.pump(lambda: session.received("POST", "/api/v1/provenance/events"), 30),
          "the writing record is told of the accepted continuation")
    xtest.key("z", (xtest.control,))
    check(screen.pump(lambda: paragraphs(manuscript) == [FIRST, SECOND], 10), "one Ctrl+Z takes the paragraph out")


def revise(session, screen, xtest):
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None or ask(session, screen, xtest, manuscript) is None:
        return
    if not proposed(screen) or not click(screen, xtest, named("Revise", "menu item"), "the proposal offers Revise"):
        return
    if not click(screen, xtest, named("Shorter", "menu item"), "Revise lists Shorter"):
        return
    check(screen.pump(lambda: len(session.frames("caret_assist_request")) == 2, 20), "Shorter sends a second request")
    second = session.frames("caret_assist_request")[-1]
    check(second.get("revision_command") == "shorter" and second.get("revision_count") == 1 and second.get("previous_suggestion"),
          f"the second request revises the first with 'shorter', count 1: {second.get('revision_command')}, "
          f"{second.get('revision_count')}")


def dismiss(session, screen, xtest):
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None or ask(session, screen, xtest, manuscript) is None:
        return
    if not proposed(screen) or not click(screen, xtest, named("Dismiss", "menu item"), "the proposal offers Dismiss"):
        return
    check(screen.pump(lambda: screen.find(named("Accept", "menu item"), 0) is None, 10), "Dismiss takes the proposal away")
    check(paragraphs(manuscript) == [FIRST, SECOND], f"the page is as it was: {paragraphs(manuscript)}")


def error(session, screen, xtest):
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None or ask(session, screen, xtest, manuscript) is None:
        return
    check(screen.named("Couldn't generate. Try again.", seconds=20) is not None, "a failed stream says so by the caret")
    check(paragraphs(manuscript) == [FIRST, SECOND], "the page is as it was")


def settings(session, screen, xtest):
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None:
        return
    trigger = rest_by_caret(screen, xtest, manuscript)
    if not check(trigger is not None, "resting the pointer by the caret shows the trigger"):
        return
    xtest.click_at(*screen.middle(trigger))
    if not click(screen, xtest, named("Settings", "menu item"), "the intents menu ends with Settings"):
        return
    from voice_settings_test import choices  # noqa: E402
    if not check(screen.find(lambda n: n.name == "Voice & Style" and n.getRoleName() == "heading", 20) is not None,
                 "Settings opens Voice & Style"):
        return
    if not choices(session, screen, xtest):
        return
    xtest.key("Escape")
    manuscript = screen.named("Manuscript", seconds=5)
    if manuscript is None:
        click(screen, xtest, named("Back", "push button"), "the settings can be left with Back")
        manuscript = screen.named("Manuscript", seconds=30)
    if not check(manuscript is not None, "the page shows again after the settings"):
        return
    request = ask(session, screen, xtest, manuscript)
    if request is None:
        return
    check(request.get("length_preset") == "long" and request.get("base_style") == "literary"
          and request.get("model") == "orlith-quill-2",
          f"the request carries the chosen settings: {request.get('length_preset')}, {request.get('base_style')}, "
          f"{request.get('model')}")
    row = proposed(screen)
    if not check(row is not None, "the continuation comes with Accept"):
        return
    xtest.click_at(*screen.middle(row))
    added = screen.pump(lambda: paragraphs(manuscript)[1:2] if len(paragraphs(manuscript)) == 3 else None, 10)
    check(added and len(added[0].split()) == 32, f"a long continuation holds 32 words: {added}")


def main():
    cases = {"accept": accept, "revise": revise, "dismiss": dismiss, "error": error, "settings": settings}
    return journey.run_on_pages(PROJECT, [FIRST, SECOND], cases.get,
                                lambda case: ("--fail-stream", "caret_assist_request error") if case == "error" else ())


if __name__ == "__main__":
    sys.exit(main())
