#!/usr/bin/python3
"""A writer with Orca, the desktop's screen reader, walking by keys alone (XTEST) through the parts
a reader must hear plainly, Orca's debug log read for what it would have said, as in
orca_journey_test.py.

    orca_walk_test.py canvas|companion ORLITH ORLITH_STANDIN

canvas: the writer signs in and opens "The Salt Road". The page options' Import opens the import
dialog: the control it opens on has a node of its own (the application never logs that a focused
element has none) and Orca names it with the dialog; Escape gives the focus back to the page
options, and Tab moves on. The project's canvas opens from its button in the sidebar, and a
question typed into its chat is answered: Orca speaks the answer as plain words, without the
Markdown's marks ("**", "- ").

companion: the companion is on and the stand-in fails every run of it. The writer declines the
questions about this computer by keys, opens the page, and sends the companion a message from its
field: Orca speaks the sentence that says the run failed. In the companion's settings Orca names
each note's Forget and says the note it forgets; Return on one forgets that note at the stand-in,
and Orca says the note was forgotten.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import orca_reader  # noqa: E402
from journey import COMPUTER_USE_QUESTIONS, Session, check  # noqa: E402
from orca_journey_test import arrive_on_library, focused_on, start_heard  # noqa: E402
from orca_keys_test import Heard, closes, dialog, focused_now, tab_moves_on, within  # noqa: E402
from screen_reader_test import choose_in_menu, sign_in_by_keys, tab_to  # noqa: E402
from vael_settings_test import kept_note  # noqa: E402

# What the application logs when the focused element made no accessibility node.
NO_NODE = "has no accessibility node"
MARKS = ("**", "- ")


def app_log(session):
    try:
        with open(session.app_log, errors="replace") as log:
            return log.read()
    except FileNotFoundError:
        return ""


def open_the_page(heard, screen, reader, xtest):
    if not arrive_on_library(heard, screen, reader, xtest):
        return False
    return check(focused_on(screen, reader, "Manuscript", 60) is not None, "Return opens the page with the manuscript focused")


def import_by_keys(session, heard, screen, reader, xtest):
    """The page options' Import opens its dialog on a control with a node of its own, which Orca
    names; Escape gives the focus back to the page options, and Tab moves on."""
    if tab_to(reader, xtest, lambda n: n.name == "Page options", "the page options button", 80) is None:
        return
    xtest.key("Return")
    quiet = app_log(session).count(NO_NODE)
    heard.step()
    if not choose_in_menu(screen, reader, xtest, "Import"):
        return
    opened = screen.find(lambda n: n.getRoleName() == "dialog" and (n.name or "").startswith("Import"), 60)
    if not check(opened is not None, "Import opens the import dialog"):
        return
    title = opened.name
    inside = screen.pump(lambda: (lambda f: f if f is not None and within(f, title) else None)(focused_now(screen, reader)), 20)
    if not check(inside is not None and inside.name, f"the import dialog opens with the focus on a named control: "
                                                      f"{inside and (inside.name, inside.getRoleName())!r}"):
        return
    heard.said(lambda s: title in s, f"the dialog {title!r} as it opens", 60)
    heard.said(lambda s: inside.name in s, f"the control it opens on, {inside.name!r}", 60)
    check(app_log(session).count(NO_NODE) == quiet,
          f"the focused element has an accessibility node: {[l for l in app_log(session).splitlines() if NO_NODE in l][-2:]}")
    heard.step()
    xtest.key("Escape")
    closes(screen, title, "Escape closes the import dialog")
    back = focused_on(screen, reader, "Page options", 20)
    check(back is not None, f"Escape gives the focus back to the page options: {reader.focused() and reader.focused().name!r}")
    heard.said(lambda s: "Page options" in s, "the page options, where the focus went back", 60)
    tab_moves_on(heard, screen, reader, xtest, "Escape on the import dialog")


def canvas_answer_heard(session, heard, screen, reader, xtest):
    """The canvas opened by keys and its chat asked: Orca speaks the answer without Markdown."""
    if tab_to(reader, xtest, lambda n: n.name == "Canvas" and n.getRoleName() == "push button", "the project's Canvas", 80) is None:
        return
    xtest.key("Return")
    if not check(screen.named("Harbour of Vell", seconds=60) is not None, "Return opens the canvas with its cards"):
        return
    if not check(screen.find(lambda n: (n.name or "").startswith("Chat model: "), 30) is not None, "the canvas chat read its models"):
        return
    draft = tab_to(reader, xtest, lambda n: n.name == "Chat message" and within(n, "Canvas chat", ("panel",)),
                   "the canvas chat's message field", 80)
    if draft is None:
        return
    question = "What is on this canvas?"
    xtest.type(question)
    check(screen.pump(lambda: draft.queryText().getText(0, -1) == question, 20), "the question is the field's text")
    heard.step()
    xtest.key("Return")
    said = heard.said(lambda s: "in view" in s and "card" in s, "the canvas chat's answer", 120)
    if said is not None:
        check(not any(mark in said for mark in MARKS), f"the answer is heard without its Markdown's marks: {said!r}")
        check("Harbour of Vell" in " ".join(heard.log.said_since(heard.at)), "the answer is heard with the cards it lists")


def decline_by_keys(screen, reader, xtest):
    """Both questions about using this computer, answered "Not now" by Return where they open."""
    for question in COMPUTER_USE_QUESTIONS:
        if not check(screen.named(question, seconds=60) is not None, f"the first workspace asks “{question}”"):
            return False
        if not check(focused_on(screen, reader, "Not now", 30) is not None, f"“{question}” opens on Not now"):
            return False
        xtest.key("Return")
        if not check(screen.pump(lambda: screen.named(question, seconds=0) is None, 30), f"Return on Not now answers “{question}”"):
            return False
    return True


def failure_heard(session, heard, screen, reader, xtest):
    """A message sent to the companion, whose run the stand-in fails: Orca speaks why."""
    if tab_to(reader, xtest, lambda n: n.name == "Open Vael", "the companion's Open Vael", 80) is None:
        return
    xtest.key("Return")
    if not check(focused_on(screen, reader, "Message Vael", 20) is not None, "Open Vael puts the focus in its message field"):
        return
    heard.step()
    xtest.type("count the words")
    xtest.key("Return")
    check(screen.pump(lambda: session.frames("vael2_start"), 30), "Return sends the message as a run")
    heard.said(lambda s: "The page could not be read." in s, "the sentence of the failed run", 60)


def open_vael_settings(heard, screen, reader, xtest):
    account = tab_to(reader, xtest, lambda n: n.getRoleName() == "push button" and (n.name or "").endswith(" profile menu"),
                     "the account menu's button", 80)
    if account is None:
        return False
    xtest.key("Return")
    if not choose_in_menu(screen, reader, xtest, "Preferences"):
        return False
    if tab_to(reader, xtest, lambda n: n.name == "Vael" and n.getRoleName() == "push button", "the settings' Vael", 40) is None:
        return False
    xtest.key("Return")
    return check(screen.find(lambda n: n.name == "Forget" and n.getRoleName() == "push button", 60) is not None,
                 "the companion's settings list the notes with their Forget")


def forget_by_keys(session, heard, screen, reader, xtest):
    """Tab through the notes' Forget buttons, each heard with its note; Return forgets one."""
    if not open_vael_settings(heard, screen, reader, xtest):
        return
    note = "Oskar never lies to Mara."
    heard.step()
    forget = tab_to(reader, xtest, lambda n: n.name == "Forget" and n.description == note, f"the Forget of {note!r}", 120)
    if forget is None:
        return
    # Orca names each Forget on the way, then says its description: the note it forgets.
    def heard_notes():
        said = heard.log.said_since(heard.at)
        return [said[i + 1] if i + 1 < len(said) else "" for i, s in enumerate(said) if s.startswith("Forget push button")]
    screen.pump(lambda: (lambda found: bool(found) and found[-1] == note)(heard_notes()), 30)
    notes = heard_notes()
    check(bool(notes) and all(n.strip() and n.strip() != "tab" and "push button" not in n for n in notes),
          f"each Forget is heard with the note it forgets: {notes}")
    check(len(set(notes)) == len(notes), f"each with a note of its own: {notes}")
    check(bool(notes) and notes[-1] == note, f"the last one Tab reached with {note!r}: {notes[-1:]}")
    check(kept_note(session, "memory-oskar") is not None, "the stand-in keeps the note before it is forgotten")
    heard.step()
    xtest.key("Return")
    check(screen.pump(lambda: kept_note(session, "memory-oskar") is None, 30),
          f"Return on its Forget forgets the note at the stand-in: {kept_note(session, 'memory-oskar')!r}")
    heard.said(lambda s: "Vael forgot the note." in s, "that the companion forgot the note", 60)
    # The focus stays in the pane, on a control Orca names.
    focused = screen.pump(lambda: (lambda f: f if f is not None and f.name else None)(focused_now(screen, reader)), 20)
    check(focused is not None, "the focus stays on a named control once the note is forgotten")


def canvas(session):
    email, password = session.start_standin()
    with orca_reader.running(session) as log:
        xtest, screen, reader, heard = start_heard(session, log, Heard)
        if not sign_in_by_keys(screen, reader, xtest, email, password) or not open_the_page(heard, screen, reader, xtest):
            return
        import_by_keys(session, heard, screen, reader, xtest)
        canvas_answer_heard(session, heard, screen, reader, xtest)


def companion(session):
    session.env["ORLITH_VAEL_ENABLED"] = "true"
    email, password = session.start_standin("--fail-stream", "vael2_start error")
    with orca_reader.running(session) as log:
        xtest, screen, reader, heard = start_heard(session, log, Heard)
        if not sign_in_by_keys(screen, reader, xtest, email, password) or not decline_by_keys(screen, reader, xtest):
            return
        if not open_the_page(heard, screen, reader, xtest):
            return
        failure_heard(session, heard, screen, reader, xtest)
        forget_by_keys(session, heard, screen, reader, xtest)


def main():
    cases = {"canvas": canvas, "companion": companion}
    case, orlith, standin = sys.argv[1], sys.argv[2], sys.argv[3]
    return journey.run_case(cases[case], Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
