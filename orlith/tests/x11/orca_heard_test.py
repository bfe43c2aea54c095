#!/usr/bin/python3
"""A blind writer's first run with the companion on, heard through Orca, the desktop's screen
reader: Orca runs on the session's display and buses with no speech server (nothing is voiced), and
each step checks what its debug log says it would have spoken. The writer uses keys alone (XTEST;
the pointer never moves).

    orca_heard_test.py ORLITH ORLITH_STANDIN

The writer signs in by keys; the first workspace asks
both questions about using this computer, each opening on "Not now", Tab going round its two
answers and never out of it, and both are answered "Allow" by keys (Return on the first, Space on
the second) and kept on this computer; on the page the writer types and hears the save status;
asks the companion how many words the page has and hears its answer without the Markdown's marks;
opens the page options (heard expanded) and exports the page, hearing its progress and that the
export is ready, with its file's name; and closes the dialog, hearing the transfer banner say the
export is ready to download, with the file's name.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import orca_reader  # noqa: E402
from journey import COMPUTER_USE_QUESTIONS, Session, check  # noqa: E402
from orca_journey_test import arrive_on_library, focused_on, start_heard  # noqa: E402
from screen_reader_test import choose_in_menu, sign_in_by_keys, tab_to  # noqa: E402

# The keys each question is answered "Allow" with, once Tab has moved from "Not now" to it.
ALLOWED_BY = ("Return", "space")


def allow_by_keys(heard, session, screen, reader, xtest):
    """Both questions about using this computer, answered "Allow" by keys and kept."""
    for question, key in zip(COMPUTER_USE_QUESTIONS, ALLOWED_BY):
        if not check(screen.named(question, seconds=60) is not None, f"the first workspace asks “{question}”"):
            return False
        first = focused_on(screen, reader, "Not now", 30)
        if not check(first is not None, f"“{question}” opens on Not now: {reader.focused() and reader.focused().name!r}"):
            return False
        heard.said(lambda s: question in s, f"the question “{question}”")
        heard.said(lambda s: s.startswith("Not now") and "button" in s, "Not now, where the question opens")
        # Tab goes round the two answers and never out to the window behind.
        for expected in ("Allow", "Not now", "Allow"):
            heard.step()
            count = len(reader.heard)
            xtest.key("Tab")
            screen.pump(lambda: reader.focus_heard_since(count), 10)
            reader.settle()
            if not check(focused_on(screen, reader, expected, 10) is not None,
                         f"Tab in “{question}” goes to {expected}: {reader.focused() and reader.focused().name!r}"):
                return False
            heard.said(lambda s: s.startswith(expected) and "button" in s, f"{expected} as Tab reaches it")
        xtest.key(key)
        if not check(screen.pump(lambda: screen.named(question, seconds=0) is None, 30), f"{key} on Allow answers “{question}”"):
            return False
    for key in ("desktop:vael-reads-files", "desktop:vael-uses-apps"):
        check(screen.pump(lambda: journey.kept_setting(session, key) == "on", 20),
              f"the answer Allow is kept on this computer: {key} is {journey.kept_setting(session, key)!r}")
    return True


def type_and_hear_saved(heard, screen, reader, xtest):
    manuscript = focused_on(screen, reader, "Manuscript", 60)
    if not check(manuscript is not None, "Return opens the page with the manuscript focused"):
        return False
    xtest.key("End", (xtest.control,))
    heard.step()
    xtest.type(" The tide turned at noon.")
    heard.said(lambda s: "Saved" in s, "the save status once the typing is saved", 60)
    return True


def ask_vael_and_hear(heard, screen, reader, xtest):
    if tab_to(reader, xtest, lambda n: n.name == "Open Vael", "the companion's Open Vael", 80) is None:
        return
    xtest.key("Return")
    field = focused_on(screen, reader, "Message Vael", 20)
    if not check(field is not None, f"Open Vael puts the focus in its message field: {reader.focused() and reader.focused().name!r}"):
        return
    heard.step()
    xtest.type("how many words?")
    xtest.key("Return")
    said = heard.said(lambda s: "This page has" in s and "words" in s, "the companion's answer", 60)
    check(said is None or "**" not in said, f"the answer is heard without its Markdown's marks: {said!r}")


def export_and_hear(heard, screen, reader, xtest):
    if tab_to(reader, xtest, lambda n: n.name == "Page options", "the page options button", 80) is None:
        return
    heard.step()
    xtest.key("Return")
    heard.said(lambda s: "expanded" in s, "Page options expanded as its menu opens")
    check("collapsed" not in heard.log.said_since(heard.at)[:3], f"nor collapsed: {heard.log.said_since(heard.at)[:3]}")
    if not choose_in_menu(screen, reader, xtest, "Export"):
        return
    if not check(focused_on(screen, reader, "Close") is not None, "the Export dialog opens with the focus on Close"):
        return
    if tab_to(reader, xtest, lambda n: n.name == "Export" and n.getRoleName() == "push button", "the dialog's Export", 10) is None:
        return
    heard.step()
    xtest.key("Return")
    # The stand-in may render before the dialog looks again: either step of the progress is heard.
    heard.said(lambda s: "Export queued" in s or "Rendering your manuscript" in s, "the export's progress", 120)
    ready = heard.said(lambda s: "Export ready:" in s, "that the export is ready, with its file", 120)
    check(ready is None or ".docx" in ready, f"the ready export names its file: {ready!r}")
    # Closed before its file is saved, the dialog leaves the transfer banner, which is heard with
    # the file's name wherever the focus went.
    heard.step()
    xtest.key("Escape")
    check(screen.pump(lambda: screen.named("Export manuscript", seconds=0) is None, 20), "Escape closes the Export dialog")
    if heard.said(lambda s: "Export ready to download" in s, "the transfer banner", 60) is None:
        return
    # Orca speaks the banner's file, its description, as an utterance of its own after the words.
    said = heard.log.said_since(heard.at)
    after = said[next(i for i, s in enumerate(said) if "Export ready to download" in s):][:2]
    check(any(".docx" in s for s in after), f"the banner is heard with the export's file: {after}")


def orca_heard(session):
    session.env["ORLITH_VAEL_ENABLED"] = "true"
    email, password = session.start_standin()
    with orca_reader.running(session) as log:
        xtest, screen, reader, heard = start_heard(session, log)
        if not sign_in_by_keys(screen, reader, xtest, email, password):
            return
        heard.step()
        # The library is heard as the second question closes, before its answer is found kept.
        if not allow_by_keys(heard, session, screen, reader, xtest):
            return
        if not arrive_on_library(heard, screen, reader, xtest):
            return
        if not type_and_hear_saved(heard, screen, reader, xtest):
            return
        ask_vael_and_hear(heard, screen, reader, xtest)
        export_and_hear(heard, screen, reader, xtest)


def main():
    orlith, standin = sys.argv[1], sys.argv[2]
    return journey.run_case(orca_heard, Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
