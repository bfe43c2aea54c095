#!/usr/bin/python3
"""The project chat beside the open page, as a writer uses it against the stand-in program.

    chat_test.py turn|composer|interrupted|aloud|following|quote|links ORLITH ORLITH_STANDIN

The demo project's pages are given two paragraphs. turn: the header's "Chat" shows the panel,
titled "New chat", with the prompts of an empty chat; "How many words are on this page?" and
Enter: the stand-in makes a session with the project's id alone, gets the "chat_request" with
the session's id, and the answer ends with the page's counts; "Copy response" puts the answer on
the clipboard, which xclip reads, ending with the page's counts; "Helpful" leaves the vote with the
stand-in. composer: Orlith Quill 2 and
"Effort" High from the model control, "@cr" and Enter for a Critic chip: the next "chat_request"
carries the model, its "chat_settings" and a lens turn of the Critic with the page's snapshot.
interrupted: with the
chat stream dropped, the panel says "The answer was interrupted. Try again.", and its "Try again"
sends the question once more, which is answered. aloud: on a long page
the summary's "Read aloud" plays Orlith's stream into the test's own sound server, and "Stop
reading" ends it. following: while the summary streams slowly, the transcript follows its end;
the wheel turned up a notch at a time holds the view where it was left while the answer goes on.
quote: a word selected on the page and dragged onto the chat becomes the composer's quote, which
the next "chat_request" carries with its page. links: "Is there a link about it?" answers with a search link
and a file: link to the writer's notes; of the two only the https one reaches xdg-open (a recording
one on PATH). Keys and clicks go in through XTEST, where the window's
accessibility tree says the controls are.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from chat_journey import answered, chat_requests, critic_chip, only_the_web_link_opens, open_chat, send, sound_server, wheel_up  # noqa: E402
from journey import check, click, click_character, named  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The lantern maker worked late into the night."
SECOND = "Outside the harbour slept. The boats rocked."
QUESTION = "How many words are on this page?"
# The stand-in's counting rule over the two paragraphs.
COUNTS = "has 15 words in 2 paragraphs and 3 sentences."
# A page long enough that its summary, a line a paragraph, overflows the transcript and takes a
# while to read aloud.
HARBOUR = ["gulls", "nets", "ropes", "sails", "lamps", "boats", "crabs", "bells", "masts", "oars"]
LONG = [f"The {thing} of the harbour counted {n} nights before the tide came back. Nobody spoke of it."
        for n in range(1, 31) for thing in [HARBOUR[n % len(HARBOUR)]]]
SUMMARY = "Summarize this page"


def first_answer(screen, wait=0):
    """The answer drawn in the transcript, read as its plain text."""
    return screen.find(lambda n: n.getRoleName() == "label" and n.name.startswith("Page ") and ", one line per paragraph:" in n.name, wait)


def extents(screen, node):
    return node.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)


def turn(session, screen, xtest):
    if not open_chat(screen, xtest, PROJECT):
        return
    check(screen.find(lambda n: n.name in ("Find weak spots on this page", "Suggest ways to improve this page",
                                           "Give me ideas for what could happen next", "Summarize what is working on this page",
                                           "Help me make this page more engaging", "Point out anything confusing on this page",
                                           "Suggest a stronger opening for this page", "Give me revision priorities for this page",
                                           "Help me brainstorm the next scene", "Give me character conflict ideas",
                                           "Help me raise the stakes", "Suggest a twist that still feels earned"), 20) is not None,
          "an empty chat offers its prompts")
    if not send(screen, xtest, QUESTION):
        return
    sent = chat_requests(session)
    created = session.received("POST", "/api/v1/chat/sessions")
    check(len(created) == 1, f"the stand-in makes one session: {created}")
    check(bool(sent) and sent[-1].get("message") == QUESTION and sent[-1].get("chat_session_id"),
          f"the stand-in gets the message in the new session: {sent[-1] if sent else None}")
    check(screen.pump(lambda: answered(screen), 60), "the answer is written to its end")

    if not click(screen, xtest, named("Copy response", "push button"), "the answer can be copied"):
        return
    copied = journey.clipboard_text(session)
    check(copied.endswith(COUNTS), f"the clipboard holds the answer: {copied!r}")

    # The answer's rating is read first; its votes take a click once it is.
    operation = sent[-1].get("operation_id") if sent else None
    helpful = screen.find(lambda n: named("Helpful", "push button")(n) and n.getState().contains(screen.pyatspi.STATE_ENABLED),
                          30)
    if not check(helpful is not None, "the answer can be rated"):
        return
    xtest.click_at(*screen.middle(helpful))
    voted = lambda: journey.service(session, "GET", f"/api/v1/ai-result-ratings?operation_id={operation}&result_version=1")  # noqa: E731
    check(screen.pump(lambda: (voted()[1] or {}).get("rating") not in (None, "withdrawn"), 20),
          f"the stand-in holds the vote: {voted()}")



def composer(session, screen, xtest):
    """The composer inside the panel: a model with its effort, and a reader lens by mention."""
    if not open_chat(screen, xtest, PROJECT):
        return
    model = lambda n: n.name.startswith("Chat model:") and n.getRoleName() == "push button"  # noqa: E731
    for what, found in ((model, "the composer shows its model"),
                        (named("Orlith Quill 2"), "the model menu lists the catalog's chat models")):
        if not click(screen, xtest, what, found):
            return
    for what, found in ((model, "the model control opens its menu again"),
                        (named("Effort"), "a model that reasons offers its effort"),
                        (named("High"), "the effort menu offers High")):
        if not click(screen, xtest, what, found):
            return
    check(screen.find(named("Chat model: Orlith Quill 2, effort: High", "push button"), 10) is not None,
          "the control names the model and its effort")
    # A radio choice leaves its menu open; Escape closes the submenu, then the menu.
    for _ in range(3):
        if screen.find(named("Effort"), 1) is None:
            break
        xtest.key("Escape")
    check(screen.find(named("Effort"), 1) is None, "Escape closes the model menu")
    if not critic_chip(screen, xtest):
        return
    xtest.type("How does this page read?")
    xtest.key("Return")
    sent = chat_requests(session)
    if not check(bool(sent), "the stand-in gets the message"):
        return
    frame = sent[-1]
    check(frame.get("model") == "orlith-quill-2", f"the chosen model is sent: {frame.get('model')!r}")
    check(frame.get("chat_settings") == {"reasoningEffort": "high"}, f"its effort is sent: {frame.get('chat_settings')!r}")
    mode = frame.get("turn_mode") or {}
    check(mode.get("personas") == ["critic"], f"the Critic reads the page: {mode.get('personas')!r}")
    check(bool(mode.get("editor_snapshot")), "the lens turn carries the page's snapshot")


def interrupted(session, screen, xtest):
    if not open_chat(screen, xtest, PROJECT) or not send(screen, xtest, QUESTION):
        return
    check(screen.named("The answer was interrupted. Try again.", seconds=60) is not None,
          "a dropped stream says the answer was interrupted")
    # Only the first stream drops: "Try again" asks the same question once more, and it is answered.
    if not click(screen, xtest, named("Try again", "push button"), "the interrupted answer offers Try again"):
        return
    check(screen.pump(lambda: [f.get("message") for f in session.frames("chat_request")] == [QUESTION, QUESTION], 30),
          f"Try again sends the question again: {[f.get('message') for f in session.frames('chat_request')]}")
    check(screen.pump(lambda: answered(screen), 60), "the question asked again is answered")


def aloud(session, screen, xtest, playing):
    if not open_chat(screen, xtest, PROJECT) or not send(screen, xtest, SUMMARY):
        return
    if not check(screen.pump(lambda: answered(screen), 90), "the summary is written to its end"):
        return
    check(playing() == [], f"nothing plays before the answer is read: {playing()}")
    if not click(screen, xtest, named("Read aloud", "push button"), "the answer can be read aloud"):
        return
    check(screen.pump(lambda: "Orlith" in playing(), 60), f"Orlith's stream plays into the sound server: {playing()}")
    if not click(screen, xtest, named("Stop reading", "push button"), "the reading answer offers to stop"):
        return
    check(screen.pump(lambda: "Orlith" not in playing(), 20), f"stopping ends Orlith's stream: {playing()}")
    check(screen.find(named("Read aloud", "push button"), 10) is not None, "the answer offers to read aloud again")


def following(session, screen, xtest):
    if not open_chat(screen, xtest, PROJECT) or not send(screen, xtest, SUMMARY):
        return
    transcript = screen.find(named("Chat messages"), 30)
    if not check(transcript is not None, "the chat shows its transcript"):
        return
    bottom = lambda: sum(extents(screen, transcript)[1::2])  # noqa: E731
    # Followed, the growing answer's top climbs once its end reaches the transcript's bottom.
    overflowing = lambda: (a := first_answer(screen)) is not None and sum(extents(screen, a)[1::2]) >= bottom() - 60  # noqa: E731
    if not check(screen.pump(overflowing, 90), "the streamed answer fills the transcript"):
        return
    top = extents(screen, first_answer(screen))[1]
    check(screen.pump(lambda: extents(screen, first_answer(screen))[1] < top, 20),
          "the transcript follows the answer's end while it streams")
    # A notch at a time, each drawn before the next: a single notch is less than the distance within
    # which the transcript follows, and the wheel must still leave the bottom.
    for _ in range(5):
        wheel_up(screen, xtest, transcript, 1)
        time.sleep(0.2)
    time.sleep(1)
    # The tree is read again after the wheel, which a loaded machine may not have caught up with.
    answer = first_answer(screen, 10)
    if not check(answer is not None, "the answer stays in the transcript after the wheel"):
        return
    held, said = extents(screen, answer)[1], answer.name
    check(not answered(screen), "the answer still streams after the wheel")
    time.sleep(3)
    answer = first_answer(screen)
    check(len(answer.name) > len(said), "the answer goes on streaming")
    check(extents(screen, answer)[1] == held, f"the view holds where the wheel left it: {held} then {extents(screen, answer)[1]}")
    check(screen.pump(lambda: answered(screen), 120), "the summary is written to its end")
    check(extents(screen, first_answer(screen))[1] == held, "the finished answer leaves the view where it was")


def quote(session, screen, xtest):
    if not open_chat(screen, xtest, PROJECT):
        return
    manuscript = screen.named("Manuscript", seconds=30)
    text = manuscript.queryText()
    at = text.getText(0, -1).index("lantern")
    click_character(screen, xtest, text, at + 2, clicks=2)
    x, y, width, height = text.getCharacterExtents(at + 3, screen.pyatspi.DESKTOP_COORDS)
    transcript = screen.find(named("Chat messages"), 30)
    if not check(transcript is not None, "the chat shows its transcript"):
        return
    target = screen.middle(transcript)
    xtest.move(x + width // 2, y + height // 2)
    time.sleep(0.3)
    xtest.xtst.XTestFakeButtonEvent(xtest.display, 1, 1, 0)
    xtest.x11.XFlush(xtest.display)
    for step in range(1, 13):
        xtest.move(x + (target[0] - x) * step / 12, y + (target[1] - y) * step / 12)
        time.sleep(0.08)
    time.sleep(0.3)
    xtest.xtst.XTestFakeButtonEvent(xtest.display, 1, 0, 0)
    xtest.x11.XFlush(xtest.display)
    if not check(screen.find(named("Text quote attachment"), 20) is not None, "the dropped selection becomes a quote"):
        return
    if not send(screen, xtest, "What does the quote say?"):
        return
    sent = chat_requests(session)
    if not check(bool(sent), "the stand-in gets the message"):
        return
    frame = sent[-1]
    items = frame.get("context_items")
    check(items == [{"kind": "text_quote", "text": "lantern", "source_page": frame.get("page_number")}],
          f"the request carries the quote with its page: {items!r}")


def links(session, screen, xtest, record):
    if not open_chat(screen, xtest, PROJECT) or not send(screen, xtest, "Is there a link about it?"):
        return
    if check(screen.find(named("Copy response", "push button"), 60) is not None, "the answer ends"):
        only_the_web_link_opens(screen, xtest, record)


def main():
    cases = {"turn": turn, "composer": composer, "interrupted": interrupted, "aloud": aloud, "following": following,
             "quote": quote, "links": links}
    case = sys.argv[1]
    standin = {"interrupted": ("--fail-stream", "chat_request drop"), "following": ("--pace", "1")}
    prepare = {"aloud": sound_server, "links": journey.recording_opener}.get(case)
    return journey.run_on_pages(PROJECT, LONG if case in ("aloud", "following") else [FIRST, SECOND], cases.get,
                                lambda case: standin.get(case, ()), prepare)


if __name__ == "__main__":
    sys.exit(main())
