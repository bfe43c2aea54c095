#!/usr/bin/python3
"""The project chat beside the open page, as a writer uses it against the stand-in program.

    chat_test.py turn|composer|interrupted ORLITH ORLITH_STANDIN

The demo project's pages are given two paragraphs. turn: the header's "Chat" shows the panel,
titled "New chat", with the prompts of an empty chat; "How many words are on this page?" and
Enter: the stand-in makes a session with the project's id alone, gets the "chat_request" with
the session's id, and the answer ends with the page's counts; "Copy response" puts the answer on
the clipboard, which xclip reads, ending with the page's counts; "Helpful" leaves the vote with the
stand-in. composer: Orlith Quill 2 and
"Effort" High from the model control, "@cr" and Enter for a Critic chip: the next "chat_request"
carries the model, its "chat_settings" and a lens turn of the Critic with the page's snapshot.
interrupted: with the
chat stream dropped, the panel says "The answer was interrupted. Try again.". Keys and clicks go
in through XTEST, where the window's accessibility tree says the controls are.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from chat_journey import answered, open_chat, send  # noqa: E402
from journey import check, click, named  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The lantern maker worked late into the night."
SECOND = "Outside the harbour slept. The boats rocked."
QUESTION = "How many words are on this page?"
# The stand-in's counting rule over the two paragraphs.
COUNTS = "has 15 words in 2 paragraphs and 3 sentences."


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
    deadline = time.monotonic() + 60
    while not session.frames("chat_request") and time.monotonic() < deadline:
        time.sleep(0.25)
    created = session.received("POST", "/api/v1/chat/sessions")
    check(len(created) == 1, f"the stand-in makes one session: {created}")
    sent = session.frames("chat_request")
    check(bool(sent) and sent[-1].get("message") == QUESTION and sent[-1].get("chat_session_id"),
          f"the stand-in gets the message in the new session: {sent[-1] if sent else None}")
    check(screen.pump(lambda: answered(screen), 60), "the answer is written to its end")

    if not click(screen, xtest, named("Copy response", "push button"), "the answer can be copied"):
        return
    time.sleep(1)
    copied = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=session.app_environment(),
                            capture_output=True, text=True, timeout=10).stdout
    check(copied.endswith(COUNTS), f"the clipboard holds the answer: {copied!r}")

    # The answer's rating is read first; its votes take a click once it is.
    operation = sent[-1].get("operation_id") if sent else None
    helpful = screen.find(lambda n: n.name == "Helpful" and n.getRoleName() == "push button" and n.getState().contains(screen.pyatspi.STATE_ENABLED),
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
    draft = screen.find(named("Chat message", "text"), 30)
    if not check(draft is not None, "the composer takes a message"):
        return
    xtest.click_at(*screen.middle(draft))
    xtest.type("@cr")
    time.sleep(0.5)
    xtest.key("Return")
    if not check(screen.find(named("Remove Critic persona", "push button"), 10) is not None,
                 "\"@cr\" and Enter give the composer a Critic chip"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return
    xtest.type("How does this page read?")
    xtest.key("Return")
    deadline = time.monotonic() + 60
    while not session.frames("chat_request") and time.monotonic() < deadline:
        time.sleep(0.25)
    sent = session.frames("chat_request")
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


def main():
    cases = {"turn": turn, "composer": composer, "interrupted": interrupted}
    return journey.run_on_pages(PROJECT, [FIRST, SECOND], cases.get,
                                lambda case: ("--fail-stream", "chat_request drop") if case == "interrupted" else ())


if __name__ == "__main__":
    sys.exit(main())
