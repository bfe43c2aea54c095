#!/usr/bin/python3
"""The writing tools beside a selection, as a writer uses them against the stand-in program.

    writing_tools_test.py composers|menus|retry ORLITH ORLITH_STANDIN

The demo project's pages are given two paragraphs. composers: selecting "lantern" shows "Writing
tools" and, 600 ms later, the stand-in gets one "prompt_suggestions_request" with the
word and its paragraph as "context"; "Ask" lists the stand-in's questions and a click fills the
field; the Ask composer offers the catalog's "chat" models, and a chosen one goes out as "model";
Escape in a composer puts the caret back in the page. menus: Formatting, "Bold", "Text
alignment", "Center" reach the page the stand-in saves; Define, "Polish", "Tighten" open a
Rewrite card and the stand-in gets a "rewrite_request" of "tighten". retry: with the settings
read scripted to fail, Instruct shows "Writing settings unavailable. Retry before generating."
and "Retry loading settings" reads them again. Keys and clicks go in through XTEST, where the
window's accessibility tree says the controls are.
"""

import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import check, click, click_character, named, open_page, service  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The lantern maker worked late into the night."
SECOND = "Outside the harbour slept."
WORD = "lantern"


def select_word(screen, xtest, manuscript):
    """Double-clicks the word where the manuscript's accessible text says it is drawn."""
    text = manuscript.queryText()
    offset = text.getText(0, -1).find(WORD)
    if not check(offset >= 0, f"the manuscript reads {WORD!r}"):
        return False
    click_character(screen, xtest, text, offset + 2, clicks=2)
    return check(screen.named("Writing tools", seconds=30) is not None, "a selected word shows the writing tools")


def open_with_word(session, screen, xtest):
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None or not select_word(screen, xtest, manuscript):
        return None
    return manuscript


def field_text(node):
    return node.queryText().getText(0, -1)


def focused(node):
    import pyatspi
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def composers(session, screen, xtest):
    manuscript = open_with_word(session, screen, xtest)
    if manuscript is None:
        return
    deadline = time.monotonic() + 20
    while not session.frames("prompt_suggestions_request") and time.monotonic() < deadline:
        time.sleep(0.25)
    time.sleep(1.5)
    asked = session.frames("prompt_suggestions_request")
    check(len(asked) == 1, f"the settled selection is asked for once: {len(asked)} requests")
    if asked:
        check(asked[0].get("text") == WORD and asked[0].get("context") == FIRST,
              f"the request carries the word and its paragraph: {asked[0]}")

    # The stand-in asks about the selection's longest word.
    if not click(screen, xtest, named("Ask", "push button"), "the toolbar offers Ask"):
        return
    question = f"What does \u201c{WORD}\u201d add here?"
    if not click(screen, xtest, named(question), "the Ask composer lists the stand-in's questions", 30):
        return
    field = screen.named("Question about the selection", seconds=10)
    if not check(field is not None, "the Ask composer has its field"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return
    check(screen.pump(lambda: field_text(field) == question, 10), f"a suggestion fills the field: {field_text(field)!r}")

    # With text typed the model choice shows the chat feature's default; another model is sent.
    if not click(screen, xtest, named("Ask model: Orlith Quill 2", "push button"), "the Ask composer names the chat's default model"):
        return
    check(screen.named("Claude Sonnet 4.5", seconds=10) is not None, "the model menu lists the catalog's chat models")
    if not click(screen, xtest, named("Orlith Ledger 1"), "the model menu offers another chat model"):
        return
    check(screen.named("Ask model: Orlith Ledger 1", seconds=10) is not None, "the model choice names the pick")
    if not click(screen, xtest, named("Send question", "push button"), "the composer can send"):
        return
    deadline = time.monotonic() + 30
    while not session.frames("chat_request") and time.monotonic() < deadline:
        time.sleep(0.25)
    sent = session.frames("chat_request")
    check(sent and sent[-1].get("model") == "orlith-ledger-1", f"the chosen model is sent: {sent[-1] if sent else None}")

    # A new composer, and Escape: the caret goes back to the page.
    if not select_word(screen, xtest, manuscript):
        return
    if not click(screen, xtest, named("Instruct", "push button"), "the toolbar offers Instruct"):
        return
    field = screen.named("Inline edit instruction", seconds=10)
    check(field is not None and screen.pump(lambda: focused(field), 10), "the Instruct composer takes the focus")
    xtest.key("Escape")
    check(screen.pump(lambda: focused(manuscript), 10), "Escape in the composer puts the caret back in the page")


def saved_document(session):
    """The open page's stored document, as the stand-in keeps it: the page the prompts were asked
    for."""
    asked = session.frames("prompt_suggestions_request")
    if not asked:
        return None
    status, content = service(session, "GET", f"/api/v1/pages/{asked[0]['page_id']}/content")
    return json.loads(content["content"]) if status == 200 else None


def menus(session, screen, xtest):
    if open_with_word(session, screen, xtest) is None:
        return
    for label in ("Formatting", "Bold", "Text alignment", "Center"):
        if not click(screen, xtest, named(label), f"the toolbar leads to {label!r}", 20):
            return

    def both():
        document = saved_document(session)
        text = json.dumps(document) if document else ""
        return '"bold"' in text and '"center"' in text
    deadline = time.monotonic() + 40
    while not both() and time.monotonic() < deadline:
        time.sleep(0.5)
    check(both(), "the stand-in's saved page has the bold word and the centred paragraph")

    manuscript = screen.named("Manuscript", seconds=10)
    if manuscript is None or not select_word(screen, xtest, manuscript):
        return
    for label in ("Define", "Polish", "Tighten"):
        if not click(screen, xtest, named(label), f"the toolbar leads to {label!r}", 20):
            return
    deadline = time.monotonic() + 30
    while not session.frames("rewrite_request") and time.monotonic() < deadline:
        time.sleep(0.25)
    sent = session.frames("rewrite_request")
    check(sent and sent[-1].get("operation_type") == "tighten", f"the stand-in gets a tighten rewrite: {sent[-1] if sent else None}")
    check(screen.named("Rewrite card actions", seconds=30) is not None, "a Rewrite card opens under the selection")


def retry(session, screen, xtest):
    if open_with_word(session, screen, xtest) is None:
        return
    if not click(screen, xtest, named("Instruct", "push button"), "the toolbar offers Instruct"):
        return
    strip = screen.named("Writing settings unavailable. Retry before generating.", seconds=30)
    if not check(strip is not None, "a failed settings read shows the retry strip"):
        return
    reads = len(session.received("GET", "/api/v1/me/preferences"))

    def settled(node):
        """The node's extents once two reads half a second apart agree: the strip made the
        composer taller, and a composer above the selection grows upwards."""
        last = None
        for _ in range(20):
            now = node.queryComponent().getExtents(0)
            if now == last:
                return True
            last = now
            time.sleep(0.5)
        return False
    button = screen.find(named("Retry loading settings", "push button"), 10)
    if not check(button is not None and settled(button), "the strip offers a retry"):
        return
    xtest.click_at(*screen.middle(button))
    deadline = time.monotonic() + 20
    while len(session.received("GET", "/api/v1/me/preferences")) <= reads and time.monotonic() < deadline:
        time.sleep(0.25)
    check(len(session.received("GET", "/api/v1/me/preferences")) > reads, "the retry reads the settings again")
    check(screen.pump(lambda: screen.find(named("Writing settings unavailable. Retry before generating."), 0) is None, 20),
          "the strip goes once the settings are read")


# The settings are read as the page opens (for the continuation at the caret) and again as the
# composer opens after that read failed: both reads are refused.
REFUSED_READS = ("--fail", "GET /api/v1/me/preferences 503") * 2


def main():
    cases = {"composers": composers, "menus": menus, "retry": retry}
    return journey.run_on_pages(PROJECT, [FIRST, SECOND], cases.get, lambda case: REFUSED_READS if case == "retry" else ())


if __name__ == "__main__":
    sys.exit(main())
