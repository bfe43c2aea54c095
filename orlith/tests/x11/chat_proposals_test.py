#!/usr/bin/python3
"""Proposals in the chat's answers, as a writer decides on them against the stand-in program.

    chat_proposals_test.py decide|insert|replace|card ORLITH ORLITH_STANDIN

The demo project's pages are given two paragraphs, the first with filler words. "Tighten the
longest sentence" and Enter: the answer proposes a tighter first sentence; "Apply" changes the page,
which is saved to the stand-in without its filler, the card says "Applied" instead of offering
"Apply", and the stand-in gets the applied text as a provenance event. "Replace harbour
with port" and Enter: the answer proposes the replacement; "Dismiss" reaches the stand-in once, the
pages keep "harbour" and the card says "Dismissed"; the chat closed, opened again and the session
chosen from its menu, the two cards say "Applied" and "Dismissed". insert: "Quote the opening passage" answers with the first paragraph in
its passage box; its "Insert" writes it into the page at the caret, and the stand-in gets the save.
replace: "Replace lantern with lamp", "Apply": the stand-in's pages change and the open page is read
again with "lamp". card: "Card for Mara", "Save card": the card is on the stand-in's canvas, and the
card says so. Keys and clicks go in through XTEST, where the window's accessibility tree says the
controls are.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from chat_journey import send  # noqa: E402
from chat_sessions_test import open_menu  # noqa: E402
from journey import check, click, kept_in_service, kept_texts, named, open_page, service  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The lantern maker really worked very late into the night."
SECOND = "Outside the harbour slept. The boats rocked."
TIGHTER = "The lantern maker worked late into the night."
MARA = "Mara kept the harbour lamps. Mara counted the boats at dawn."
CANVAS = "/api/v1/projects/project-salt-road/workspace"
PROVENANCE = "/api/v1/provenance/events"


def decide(session, screen, xtest):
    if open_page(screen, xtest, PROJECT) is None:
        return
    if not click(screen, xtest, named("Chat", "push button"), "the page's header offers the chat"):
        return
    if not send(screen, xtest, "Tighten the longest sentence"):
        return
    if not click(screen, xtest, named("Apply", "push button"), "the answer proposes an edit to apply", seconds=60):
        return
    check(screen.pump(lambda: kept_in_service(session, TIGHTER), 60), "the page is saved with the tighter sentence")
    check(screen.pump(lambda: screen.find(named("Apply", "push button"), 0) is None, 30), "the applied card offers Apply no more")
    check(screen.find(named("Applied"), 30) is not None, "the card says the edit was applied")
    check(screen.pump(lambda: session.received("POST", PROVENANCE), 60),
          "the applied edit reaches the stand-in as a provenance event")

    if not send(screen, xtest, "Replace harbour with port"):
        return
    if not click(screen, xtest, named("Dismiss", "push button"), "the answer proposes a replacement to dismiss", seconds=60):
        return
    deadline = time.monotonic() + 30
    while not session.received("POST", "/api/v1/proposals/dismiss") and time.monotonic() < deadline:
        time.sleep(0.25)
    check(len(session.received("POST", "/api/v1/proposals/dismiss")) == 1, "the dismissal reaches the stand-in once")
    check(kept_in_service(session, "harbour"), "a dismissed replacement changes no page")
    check(screen.find(named("Dismissed"), 30) is not None, "the card says the replacement was dismissed")

    # A new chat read from the stand-in shows both decisions again, from the notes the turn kept.
    if not click(screen, xtest, named("Close chat", "push button"), "the chat can be closed"):
        return
    if not click(screen, xtest, named("Chat", "push button"), "the page's header offers the chat again"):
        return
    if not open_menu(screen, xtest, "New chat") or not click(screen, xtest, named("Untitled"), "the menu lists the session"):
        return
    check(screen.find(named("Applied"), 30) is not None and screen.find(named("Dismissed"), 5) is not None,
          "the reopened session says Applied and Dismissed")


def open_chat_beside_page(screen, xtest):
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None:
        return None
    if not click(screen, xtest, named("Chat", "push button"), "the page's header offers the chat"):
        return None
    return manuscript


def insert(session, screen, xtest):
    """Inserts the answer's passage at the page's end; whether it reached the stand-in's page."""
    manuscript = open_chat_beside_page(screen, xtest)
    if manuscript is None:
        return False
    # The caret at the page's end, where the passage goes.
    xtest.click_at(*screen.middle(manuscript))
    xtest.key("End", (xtest.control,))
    if not send(screen, xtest, "Quote the opening passage"):
        return False
    # The passage's button is drawn while the answer still streams in and moves as it grows: press
    # it once the answer has ended and its actions show.
    if not check(screen.find(named("Copy response", "push button"), 60) is not None, "the answer ends"):
        return False
    if not click(screen, xtest, named("Insert this passage into your document", "push button"), "the answer's passage offers Insert",
                 seconds=60):
        return False
    return check(screen.pump(lambda: kept_in_service(session, FIRST, SECOND, FIRST), 60),
                 f"the stand-in gets the page with the passage inserted at the caret: {kept_texts(session)}")


def replace(session, screen, xtest):
    manuscript = open_chat_beside_page(screen, xtest)
    if manuscript is None or not send(screen, xtest, "Replace lantern with lamp"):
        return
    if not click(screen, xtest, named("Apply", "push button"), "the answer proposes the replacement", seconds=60):
        return
    check(screen.pump(lambda: kept_in_service(session, "The lamp maker"), 60), "the stand-in's pages change")
    check(screen.pump(lambda: "The lamp maker" in screen.named("Manuscript", seconds=5).queryText().getText(0, -1), 60),
          "the open page is read again with the replacement")


def card(session, screen, xtest):
    if open_chat_beside_page(screen, xtest) is None or not send(screen, xtest, "Card for Mara"):
        return
    if not click(screen, xtest, named("Save card", "push button"), "the answer proposes a card", seconds=60):
        return
    cards = lambda: service(session, "GET", f"{CANVAS}/cards?include_archived=true")[1] or {}  # noqa: E731
    titled = lambda: [c for c in cards().get("cards", []) if c.get("title") == "Mara"]  # noqa: E731
    check(screen.pump(titled, 30), f"the card is on the stand-in's canvas: {cards()}")
    check(screen.find(named("Saved"), 30) is not None, "the card says it was saved")


def main():
    cases = {"decide": decide, "insert": insert, "replace": replace, "card": card}
    return journey.run_on_pages(PROJECT, [FIRST, SECOND, MARA] if sys.argv[1] == "card" else [FIRST, SECOND], cases.get)


if __name__ == "__main__":
    sys.exit(main())
