#!/usr/bin/python3
"""Proposals in the chat's answers, as a writer decides on them against the stand-in program.

    chat_proposals_test.py decide ORLITH ORLITH_STANDIN

The demo project's pages are given two paragraphs, the first with filler words. "Rewrite this
page" and Enter: the answer proposes a tighter first sentence; "Apply" changes the page, which is
saved to the stand-in without its filler, and the card offers "Apply" no more. "Replace harbour
with port" and Enter: the answer proposes the replacement; "Dismiss" reaches the stand-in once, and
the pages keep "harbour". Keys and clicks go in through XTEST, where the window's accessibility
tree says the controls are.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from chat_journey import send  # noqa: E402
from journey import check, click, kept_in_service, named, open_page  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The lantern maker really worked very late into the night."
SECOND = "Outside the harbour slept. The boats rocked."
TIGHTER = "The lantern maker worked late into the night."


def decide(session, screen, xtest):
    if open_page(screen, xtest, PROJECT) is None:
        return
    if not click(screen, xtest, named("Chat", "push button"), "the page's header offers the chat"):
        return
    if not send(screen, xtest, "Rewrite this page"):
        return
    if not click(screen, xtest, named("Apply", "push button"), "the answer proposes an edit to apply", seconds=60):
        return
    check(screen.pump(lambda: kept_in_service(session, TIGHTER), 60), "the page is saved with the tighter sentence")
    check(screen.pump(lambda: screen.find(named("Apply", "push button"), 0) is None, 30), "the applied card offers Apply no more")

    if not send(screen, xtest, "Replace harbour with port"):
        return
    if not click(screen, xtest, named("Dismiss", "push button"), "the answer proposes a replacement to dismiss", seconds=60):
        return
    deadline = time.monotonic() + 30
    while not session.received("POST", "/api/v1/proposals/dismiss") and time.monotonic() < deadline:
        time.sleep(0.25)
    check(len(session.received("POST", "/api/v1/proposals/dismiss")) == 1, "the dismissal reaches the stand-in once")
    check(kept_in_service(session, "harbour"), "a dismissed replacement changes no page")


def main():
    return journey.run_on_pages(PROJECT, [FIRST, SECOND], {"decide": decide}.get)


if __name__ == "__main__":
    sys.exit(main())
