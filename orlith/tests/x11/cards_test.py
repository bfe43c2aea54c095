#!/usr/bin/python3
"""The Ask and Rewrite cards, opened from the writing tools beside a selection, against the
stand-in program.

    cards_test.py ask|rewrite ORLITH ORLITH_STANDIN

The demo project's pages are given one paragraph holding a filler word. ask: with the paragraph's
first sentence selected, "Ask" and a typed question send a "chat_request" of intent "ask" with the
passage among its "context_items" and the paragraph as "context"; the answer streams into the card,
and "Copy answer" puts it on the clipboard, which another X client (xclip) reads without the
Markdown's "**"; a follow-up asking for a link goes out with the question and the answer as its
history, and of the answer's two links only the https one reaches xdg-open (a recording one on
PATH), never the file: one. rewrite: Define, "Polish", "Tighten" open a Rewrite card whose version drops the
filler word; "Add versions" asks for two more from the second; "Apply" puts the version in the page
the stand-in saves, and one Ctrl+Z takes it back. Keys and clicks go in through XTEST, where the
window's accessibility tree says the controls are and where its text says the words are drawn.
"""

import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from chat_journey import only_the_web_link_opens  # noqa: E402
from journey import check, click, click_character, named, open_page, service  # noqa: E402

PROJECT = "The Salt Road"
SENTENCE = "The lantern maker worked very late into the night."
PARAGRAPH = f"{SENTENCE} Outside, the harbour slept."


def wait_for(what, seconds):
    deadline = time.monotonic() + seconds
    while not what() and time.monotonic() < deadline:
        time.sleep(0.25)
    return what()


def select_sentence(screen, xtest, manuscript):
    """Selects the paragraph's first sentence: a click before its first letter, then Shift and
    the right arrow over each of its characters."""
    text = manuscript.queryText()
    start = text.getText(0, -1).find(SENTENCE)
    if not check(start >= 0, "the manuscript reads the sentence"):
        return False
    click_character(screen, xtest, text, start)
    xtest.key("Home")
    for _ in SENTENCE:
        xtest.key("Right", (xtest.shift,))
    return check(screen.named("Writing tools", seconds=30) is not None, "a selected sentence shows the writing tools")


def saved_text(session):
    """The text of the pages the stand-in keeps, as one JSON string."""
    status, listed = service(session, "GET", "/api/v1/projects?limit=200&offset=0&include_archived=true")
    project = next((p["id"] for p in listed["projects"] if p["title"] == PROJECT), None) if status == 200 else None
    status, pages = service(session, "GET", f"/api/v1/pages?project_id={project}")
    texts = []
    for page in pages.get("pages", []) if status == 200 else []:
        status, content = service(session, "GET", f"/api/v1/pages/{page['id']}/content")
        if status == 200:
            texts.append(content["content"])
    return json.dumps(texts)


def ask(session, screen, xtest, record):
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None or not select_sentence(screen, xtest, manuscript):
        return
    if not click(screen, xtest, named("Ask", "push button"), "the toolbar offers Ask"):
        return
    field = screen.named("Question about the selection", seconds=10)
    if not check(field is not None, "the Ask composer has its field"):
        return
    xtest.type("What does it say?")
    if not click(screen, xtest, named("Send question", "push button"), "the composer can send"):
        return
    sent = wait_for(lambda: session.frames("chat_request"), 30)
    if not check(sent, "the stand-in gets the question"):
        return
    frame = sent[-1]
    check(frame.get("intent") == "ask", f"the question goes out as an ask: {frame.get('intent')!r}")
    check(any(SENTENCE in json.dumps(item) for item in frame.get("context_items", [])),
          f"the passage is among the context items: {frame.get('context_items')}")
    check(frame.get("context", "").endswith(f"\n{PARAGRAPH}"), f"the paragraph is the context: {frame.get('context')!r}")
    answer = screen.find(lambda n: n.name == "Ask answer", 60)
    check(answer is not None, "the answer streams into the card")
    # The card's buttons move down while the answer streams in above them.
    if not click(screen, xtest, named("Copy answer", "push button"), "the card offers to copy its answer", 60, settle=True):
        return
    check(screen.named("Copied", seconds=10) is not None, "the card says the answer was copied")
    read = journey.clipboard_text(session)
    check(read.strip() != "" and "**" not in read,
          f"another X client reads the answer without its Markdown: {read[:120]!r}")
    follow_up(session, screen, xtest, record)


def follow_up(session, screen, xtest, record):
    """A follow-up asking for a link goes out with the question and its answer as history; of
    the answer's two links only the web one reaches the desktop's opener."""
    if not click(screen, xtest, named("Ask follow-up", "push button"), "the answered card offers a follow-up", 30):
        return
    if not check(screen.named("Ask a follow-up", seconds=10) is not None, "the follow-up field opens"):
        return
    xtest.type("Is there a link about it?")
    if not click(screen, xtest, named("Send follow-up", "push button"), "the follow-up can be sent"):
        return
    sent = wait_for(lambda: len(session.frames("chat_request")) >= 2, 30)
    if not check(sent, "the stand-in gets the follow-up"):
        return
    history = session.frames("chat_request")[-1].get("history", [])
    check(len(history) == 2, f"the follow-up carries the question and its answer as history: {history!r}")
    only_the_web_link_opens(screen, xtest, record)


def rewrite(session, screen, xtest, record):
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None or not select_sentence(screen, xtest, manuscript):
        return
    for label in ("Define", "Polish", "Tighten"):
        if not click(screen, xtest, named(label), f"the toolbar leads to {label!r}", 20):
            return
    sent = wait_for(lambda: session.frames("rewrite_request"), 30)
    if not check(sent and sent[-1].get("operation_type") == "tighten", "the stand-in gets a tighten rewrite"):
        return
    tightened = SENTENCE.replace("very ", "")
    check(screen.find(named("Apply", "push button"), 60) is not None, "the card shows a version it can apply")
    if not click(screen, xtest, named("Add versions", "push button"), "the card offers more versions", 30):
        return
    more = wait_for(lambda: len(session.frames("rewrite_request")) >= 2, 30)
    if check(more, "Add versions asks the stand-in again"):
        again = session.frames("rewrite_request")[-1]
        check(again.get("num_versions") == 2 and again.get("start_version") == 2,
              f"two more versions from the second: {again.get('num_versions')}, {again.get('start_version')}")
    if not click(screen, xtest, named("Apply", "push button"), "the card can apply its version", 60):
        return
    applied = wait_for(lambda: tightened in saved_text(session), 60)
    check(applied, "Apply puts the tightened sentence in the page the stand-in keeps")
    xtest.click_at(*screen.middle(manuscript))
    xtest.key("z", (xtest.control,))
    undone = wait_for(lambda: SENTENCE in saved_text(session), 60)
    check(undone, "one Ctrl+Z takes the version back out of the kept page")


def main():
    cases = {"ask": ask, "rewrite": rewrite}
    return journey.run_on_pages(PROJECT, [PARAGRAPH], cases.get, prepare=journey.recording_opener)


if __name__ == "__main__":
    sys.exit(main())
