#!/usr/bin/python3
"""The project chat's sessions and files, as a writer uses them against the stand-in program.

    chat_sessions_test.py sessions|files|files_failed|research ORLITH ORLITH_STANDIN

sessions: the chat opens as "New chat"; a message sent makes a session on the stand-in; the
title's menu lists it with the seeded "Lantern magic", whose stored answers show (an edit card
"Applied" from the writer's record of it, no system message); F2 on it, "Harbour notes" and Enter
rename it on the stand-in; "Create new chat" empties the transcript. files: "Make a plan" in a new
chat: "Files" shows once the new session's files are listed, its dialog lists the plan, choosing
it shows the file, Escape closes the dialog. files_failed: with the listing of Lantern magic's files
refused twice, its agent's report opens the dialog on "Chat files couldn't be loaded.", and "Try
again" lists the report. research: "Research the harbour" in a new chat: the answer's trace unfolds
to its sources, which list only the public one of the three the stand-in found, and to its two
agents, whose "Open report" opens the files dialog on the report.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from chat_journey import answered, open_chat, send, wheel_up  # noqa: E402
from journey import check, click, named, service  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The lantern maker worked late into the night."
SECOND = "Outside the harbour slept. The boats rocked."
SESSIONS = "/api/v1/chat/sessions"
SYSTEM = "This chat continues a conversation from the companion."
FILES_OF_LANTERN = "GET /api/v1/chat/sessions/chat-salt-road-1/files 503"


def open_menu(screen, xtest, title):
    return click(screen, xtest, named(f"Chat session: {title}"), "the chat's title opens its sessions") and \
        check(screen.find(named("Chat sessions", "menu"), 10) is not None, "the sessions menu opens under the title")


def in_view(screen, xtest, what, seconds=20):
    """The node `what` finds, once the transcript has been scrolled up (by the wheel) until it lies
    below the chat's header; None when it never shows."""
    node = screen.find(what, seconds)
    transcript = screen.find(named("Chat messages"), 5)
    title = screen.find(lambda n: n.name.startswith("Chat session:"), 5)
    if transcript is None or title is None:
        return node
    below_header = screen.middle(title)[1] + 30
    for _ in range(30):
        if node is None or screen.middle(node)[1] > below_header:
            return node
        wheel_up(screen, xtest, transcript, 3)
        time.sleep(0.3)
        node = screen.find(what, 5)
    return node


def stored_title(session, id):
    status, body = service(session, "GET", f"{SESSIONS}/{id}?limit=1")
    return body["session"]["title"] if status == 200 else None


def sessions(session, screen, xtest):
    if not open_chat(screen, xtest, PROJECT) or not send(screen, xtest, "How many words are on this page?"):
        return
    check(screen.pump(lambda: answered(screen), 60), "the answer is written to its end")
    created = session.received("POST", SESSIONS)
    check(len(created) == 1, f"the first message makes one session: {created}")
    if not open_menu(screen, xtest, "New chat"):
        return
    check(screen.find(named("Untitled"), 10) is not None, "the menu lists the new session")
    if not click(screen, xtest, named("Lantern magic"), "the menu lists the seeded Lantern magic"):
        return
    check(screen.named("Chat session: Lantern magic", seconds=30) is not None, "the chosen session opens")
    check(screen.find(named("Applied"), 30) is not None, "its accepted edit shows as applied, from the writer's record of it")
    check(screen.find(named(SYSTEM), 1) is None, "its system message is not shown")

    if not open_menu(screen, xtest, "Lantern magic"):
        return
    # The last row is the oldest session, Lantern magic.
    xtest.key("Up")
    time.sleep(0.3)
    xtest.key("F2")
    field = screen.find(named("Chat title"), 10)
    if not check(field is not None, "F2 turns the row into its title's field"):
        return
    xtest.type("Harbour notes")
    xtest.key("Return")
    renamed = screen.pump(lambda: stored_title(session, "chat-salt-road-1") == "Harbour notes", 30)
    check(renamed, f"the stand-in holds the new title: {stored_title(session, 'chat-salt-road-1')!r}")
    xtest.key("Escape")
    check(screen.named("Chat session: Harbour notes", seconds=20) is not None, "the chat's title follows the rename")

    if not open_menu(screen, xtest, "Harbour notes"):
        return
    if not click(screen, xtest, named("Create new chat"), "the menu offers a new chat"):
        return
    check(screen.named("Chat session: New chat", seconds=30) is not None, "a new chat opens")
    check(screen.pump(lambda: screen.find(named("Applied"), 0) is None, 10), "the new chat's transcript is empty")
    # The stand-in writes down what it received every 50 ms.
    check(screen.pump(lambda: len(session.received("POST", SESSIONS)) == 2, 10), "the new chat is a new session on the stand-in")


def files(session, screen, xtest):
    if not open_chat(screen, xtest, PROJECT) or not send(screen, xtest, "Make a plan for this page"):
        return
    if not click(screen, xtest, named("Chat files", "push button"), "\"Files\" shows once the new session's files are listed", 60):
        return
    check(screen.find(named("Chat files", "dialog"), 10) is not None, "the files dialog opens")
    plan = lambda n: n.name.startswith("plans/page-") and n.getRoleName() == "push button"  # noqa: E731
    row = screen.find(plan, 60)
    if not check(row is not None, "the dialog's list gains the plan"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return
    xtest.click_at(*screen.middle(row))
    check(screen.find(lambda n: n.name == row.name and n.getRoleName() != "push button", 30) is not None,
          "choosing the plan shows the file")
    xtest.key("Escape")
    check(screen.pump(lambda: screen.find(named("Chat files", "dialog"), 0) is None, 10), "Escape closes the dialog")
    check(screen.find(named("Chat message", "text"), 5) is not None, "the chat is there again")


def files_failed(session, screen, xtest):
    if not open_chat(screen, xtest, PROJECT) or not open_menu(screen, xtest, "New chat"):
        return
    if not click(screen, xtest, named("Lantern magic"), "the menu lists the seeded Lantern magic"):
        return
    # The trace and then its agents unfold, each under a toggle naming the agents that ran.
    # Scrolled up to the first answer, which sits above the end the transcript follows.
    report = named("Open report for Salt and fire")
    trace = lambda n: n.name == "Ran 2 reader agents" and n.getRoleName() == "push button"  # noqa: E731
    agents = lambda n: n.name.startswith("Ran 2 reader agents,") and n.getRoleName() == "push button"  # noqa: E731
    for what, found in ((trace, "the stored answer's trace names its agents"), (agents, "the trace lists its agents")):
        if screen.find(report, 2) is not None:
            break
        toggle = in_view(screen, xtest, what)
        if not check(toggle is not None, found):
            return
        xtest.click_at(*screen.middle(toggle))
        time.sleep(0.5)
    opener = in_view(screen, xtest, report)
    if not check(opener is not None, "the agent's report can be opened"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return
    xtest.click_at(*screen.middle(opener))
    check(screen.find(named("Chat files couldn't be loaded."), 30) is not None, "a refused listing says so in the dialog")
    if not click(screen, xtest, named("Try again", "push button"), "the problem offers a retry"):
        return
    check(screen.find(named("research/salt-and-fire.md", "push button"), 30) is not None, "trying again lists the report")


def research(session, screen, xtest):
    if not open_chat(screen, xtest, PROJECT) or not send(screen, xtest, "Research the harbour"):
        return
    if not check(screen.pump(lambda: answered(screen), 60), "the research is answered"):
        return
    worked = lambda n: n.getRoleName() == "push button" and n.name.startswith("Worked for ")  # noqa: E731
    sources = lambda n: n.getRoleName() == "push button" and n.name.startswith("Found ")  # noqa: E731
    for what, found in ((worked, "the answer's trace can be opened"), (sources, "the trace lists its sources")):
        toggle = in_view(screen, xtest, what)
        if not check(toggle is not None, found):
            print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
            return
        xtest.click_at(*screen.middle(toggle))
        time.sleep(0.5)
    check(screen.find(named("Found 1 source", "push button"), 10) is not None, "of the three sources found, one is public")
    public = screen.find(lambda n: n.name.startswith("Results for \u201c"), 10)
    check(public is not None, "the public search is listed")
    check(screen.find(lambda n: n.name in ("Notes on the office server", "A shared file"), 0) is None,
          "the private address and the signed link are not")
    agents = lambda n: n.name.startswith("Ran 2 reader agents") and n.getRoleName() == "push button"  # noqa: E731
    toggle = in_view(screen, xtest, agents)
    if not check(toggle is not None, "the trace lists its agents"):
        return
    xtest.click_at(*screen.middle(toggle))
    time.sleep(0.5)
    opener = in_view(screen, xtest, named("Open report for Names on the page"))
    if not check(opener is not None, "the agent's report can be opened"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return
    xtest.click_at(*screen.middle(opener))
    report = lambda n: n.name.startswith("research/page-") and n.getRoleName() == "push button"  # noqa: E731
    check(screen.find(report, 30) is not None, "the report opens in the files dialog")


def main():
    cases = {"sessions": sessions, "files": files, "files_failed": files_failed, "research": research}
    return journey.run_on_pages(PROJECT, [FIRST, SECOND], cases.get,
                                lambda case: ("--fail", FILES_OF_LANTERN, "--fail", FILES_OF_LANTERN) if case == "files_failed" else ())


if __name__ == "__main__":
    sys.exit(main())
