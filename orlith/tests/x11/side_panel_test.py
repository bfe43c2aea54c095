#!/usr/bin/python3
"""The panel beside the page of The Salt Road, against the stand-in program.

    side_panel_test.py panel|vael|search|ask|applied ORLITH ORLITH_STANDIN

panel: the page header's chat button opens the chat and the stand-in lists its sessions; the
outline button swaps it for the outline at once; the chat button again lists the sessions anew;
with the sidebar closed, dragging the chat's resize edge 100 px left widens the chat by 100 px and Home on the edge gives
the natural width back; minimal mode closes the panel; a page of another project closes the
outline. vael: the writer asks Vael in the dock for a "new chat": the stand-in creates the session
the action names and the chat opens beside the page; "research the harbour": a new session opens
and the request is sent into it as a chat turn; the answer of "how many words?" goes on in the
chat with the answer row's "Continue in chat", which opens the session the stand-in made of the
turn. search: on a page of The Salt Road, the search palette's hit in the project's chat "Lantern
magic" opens that session in the chat beside the page. ask: an Ask card's "Continue in chat"
creates a session on the stand-in, titled by the card's question, which the chat beside the page
opens, and the card closes. applied: the chat's quoted passage inserted into the page reaches the
stand-in as a provenance event. Keys and clicks go in through XTEST, where the window's accessibility tree says the
controls are.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import cards_test  # noqa: E402
import chat_proposals_test  # noqa: E402
import vael_test  # noqa: E402
from chat_journey import chat_requests  # noqa: E402
from journey import check, click, named, open_page  # noqa: E402

PROJECT = "The Salt Road"
OTHER = "The Long Winter"
PARAGRAPHS = [
    "The harbour was very quiet before the boats came in. Ilse counted the gulls on the wall.",
    "Oren carried the lanterns up from the cellar one by one.",
]
SESSIONS = "/api/v1/chat/sessions"


def listings(session):
    return [r for r in session.received("GET", SESSIONS)]


def left_edge(screen, node):
    return node.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)[0]


def chat_shown(screen, seconds=30):
    return screen.find(lambda n: n.name.startswith("Chat session:") and n.getRoleName() == "push button", seconds)


def outline_shown(screen, seconds=30):
    return screen.find(named("Close outline", "push button"), seconds)


def drag(xtest, start, end):
    xtest.move(*start)
    time.sleep(0.2)
    xtest.xtst.XTestFakeButtonEvent(xtest.display, 1, 1, 0)
    xtest.x11.XFlush(xtest.display)
    for step in range(1, 11):
        xtest.move(start[0] + (end[0] - start[0]) * step / 10, start[1] + (end[1] - start[1]) * step / 10)
        time.sleep(0.05)
    time.sleep(0.3)
    xtest.xtst.XTestFakeButtonEvent(xtest.display, 1, 0, 0)
    xtest.x11.XFlush(xtest.display)
    time.sleep(0.5)


def panel(session, screen, xtest, _=None):
    if open_page(screen, xtest, PROJECT) is None:
        return
    before = len(listings(session))
    if not click(screen, xtest, named("Chat", "push button"), "the page's header offers the chat"):
        return
    if not check(chat_shown(screen) is not None, "the chat opens beside the page"):
        return
    check(screen.pump(lambda: len(listings(session)) > before, 20), "the stand-in lists the project's chat sessions")

    if not click(screen, xtest, named("Show outline", "push button"), "the page's header offers the outline"):
        return
    check(outline_shown(screen) is not None, "the outline takes the chat's place")
    check(screen.pump(lambda: chat_shown(screen, 0) is None, 5), "the chat is gone at once")

    listed = len(listings(session))
    if not click(screen, xtest, named("Chat", "push button"), "the header offers the chat again"):
        return
    check(chat_shown(screen) is not None, "the chat replaces the outline")
    check(screen.pump(lambda: len(listings(session)) > listed, 20), "the new chat lists the sessions anew")

    # Without the sidebar the chat may grow well past its natural width.
    if not click(screen, xtest, named("Close sidebar", "push button"), "the sidebar can be closed"):
        return
    time.sleep(1)
    edge = screen.find(named("Resize chat panel", "slider"), 20)
    if not check(edge is not None, "the chat offers its resize edge"):
        return
    natural = left_edge(screen, edge)
    x, y = screen.middle(edge)
    drag(xtest, (x, y), (x - 100, y))
    check(screen.pump(lambda: abs(left_edge(screen, edge) - (natural - 100)) <= 1, 10),
          f"dragging the edge 100 px left widens the chat by 100: {natural} to {left_edge(screen, edge)}")
    xtest.click_at(*screen.middle(edge))
    time.sleep(0.3)
    xtest.key("Home")
    check(screen.pump(lambda: abs(left_edge(screen, edge) - natural) <= 1, 10),
          f"Home gives the chat its natural width: {left_edge(screen, edge)}, natural {natural}")
    if not click(screen, xtest, named("Show sidebar", "push button"), "the sidebar can be shown again"):
        return

    if not click(screen, xtest, named("Page options", "push button"), "the page header has its options button"):
        return
    if not click(screen, xtest, named("Minimal Mode"), "the page options offer Minimal Mode"):
        return
    check(screen.pump(lambda: chat_shown(screen, 0) is None, 10), "minimal mode closes the chat")
    if not click(screen, xtest, named("Exit minimal mode", "push button"), "minimal mode shows the way out"):
        return

    if not click(screen, xtest, named("Show outline", "push button"), "the header offers the outline"):
        return
    if not check(outline_shown(screen) is not None, "the outline opens beside the page"):
        return
    if not click(screen, xtest, named("Go to library"), "the sidebar offers the library"):
        return
    check(screen.pump(lambda: outline_shown(screen, 0) is None, 10), "the library closes the outline")
    if open_page(screen, xtest, OTHER) is None:
        return
    check(screen.find(named("Show outline", "push button"), 20) is not None and outline_shown(screen, 2) is None,
          "a page of another project opens without the outline")


def ask_vael(screen, xtest, message):
    """Writes `message` to Vael: in the follow-up field when it shows, else from the dock."""
    field = journey.settled(screen, named("Message Vael"), 2)
    at = None if field is None else journey.place(screen, field, named("Message Vael"), 2)
    if at is None:
        return vael_test.write(screen, xtest, message)
    xtest.click_at(*at)
    time.sleep(0.3)
    xtest.type(message)
    xtest.key("Return")
    return True


def receipts(session):
    """The summaries of the companion's receipts the stand-in holds, in the order they came."""
    posted = [line.split()[1] for line in session.logged() if line.startswith("POST /api/v1/vael/actions/")
              and line.rstrip().endswith("/receipt")]
    said = []
    for path in posted:
        status, kept = journey.service(session, "GET", path[:-len("/receipt")])
        if status == 200 and kept.get("receipt"):
            said.append(kept["receipt"].get("result", {}).get("summary"))
    return said


def created(session):
    return session.received("POST", SESSIONS)


def vael(session, screen, xtest, _=None):
    if open_page(screen, xtest, PROJECT) is None:
        return
    if not ask_vael(screen, xtest, "start a new chat"):
        return
    check(screen.pump(lambda: len(created(session)) == 1, 30), "the stand-in is asked for the new session")
    check(chat_shown(screen) is not None, "the new chat opens beside the page")
    check(screen.pump(lambda: "Started a new chat and opened it." in receipts(session), 30),
          f"the receipt says the chat was opened: {receipts(session)}")

    if not ask_vael(screen, xtest, "research the harbour"):
        return
    check(screen.pump(lambda: len(created(session)) == 2, 30), "the research asks for a second session")
    asked = chat_requests(session)
    check(any("the harbour" in str(frame) for frame in asked),
          f"the research request is sent into the new session: {asked[-1] if asked else None}")

    if not ask_vael(screen, xtest, "how many words?"):
        return
    # The research's answer offers to continue in the chat too, until this turn takes its place:
    # the button is this turn's once its answer shows.
    if not check(screen.find(lambda n: n.name.startswith("This page has 28 words."), 30) is not None,
                 "the caption answers the question from the page"):
        return
    if not click(screen, xtest, named("Continue in chat", "push button"), "the answer offers to continue in the chat"):
        return
    check(screen.find(named("Chat session: how many words?", "push button"), 30) is not None,
          "the chat opens the session made of the turn")


def search(session, screen, xtest, _=None):
    if open_page(screen, xtest, PROJECT) is None:
        return
    xtest.key("k", (xtest.control,))
    if not check(screen.named("Search projects, pages, and chats", seconds=20) is not None, "Ctrl+K opens the palette"):
        return
    xtest.type("burn on salt")
    if not click(screen, xtest, lambda n: n.getRoleName() == "list item" and "Lantern magic" in (n.name or ""),
                 "the palette lists the chat that holds the words"):
        return
    check(screen.find(named("Chat session: Lantern magic", "push button"), 60) is not None,
          "the chat hit opens its session beside the page")


def ask(session, screen, xtest, _=None):
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None or not cards_test.select_sentence(screen, xtest, manuscript):
        return
    if not click(screen, xtest, named("Ask", "push button"), "the toolbar offers Ask"):
        return
    if not check(screen.named("Question about the selection", seconds=10) is not None, "the Ask composer has its field"):
        return
    xtest.type("What does it say?")
    if not click(screen, xtest, named("Send question", "push button"), "the composer can send"):
        return
    if not check(screen.find(lambda n: n.name == "Ask answer", 60) is not None, "the answer streams into the card"):
        return
    before = len(created(session))
    if not click(screen, xtest, named("Continue in chat", "push button"), "the answered card offers to continue in the chat", 60,
                 settle=True):
        return
    check(screen.pump(lambda: len(created(session)) == before + 1, 30), "the stand-in is asked for a session")
    check(screen.find(named("Chat session: What does it say?", "push button"), 30) is not None,
          "the chat beside the page opens the new session")
    check(screen.pump(lambda: screen.find(lambda n: n.name == "Ask answer", 0) is None, 10), "the card closes")


def applied(session, screen, xtest, _=None):
    # The chat's own journey inserts the passage at the page's end and sees it saved; a step of it
    # that failed is the failure, not the provenance that could not follow.
    if not chat_proposals_test.insert(session, screen, xtest):
        return
    check(screen.pump(lambda: session.received("POST", "/api/v1/provenance/events"), 60),
          "the inserted passage reaches the stand-in as a provenance event")


def prepare(session):
    if sys.argv[1] == "vael":
        vael_test.offered(session)
    if sys.argv[1] == "search":
        session.env["ORLITH_WORKSPACE_SEARCH_ENABLED"] = "true"


def main():
    paragraphs = {"ask": [cards_test.PARAGRAPH], "applied": [chat_proposals_test.FIRST, chat_proposals_test.SECOND]}.get(
        sys.argv[1], PARAGRAPHS)
    return journey.run_on_pages(PROJECT, paragraphs, {"panel": panel, "vael": vael, "search": search, "ask": ask,
                                                          "applied": applied}.get,
                                prepare=prepare)


if __name__ == "__main__":
    sys.exit(main())
