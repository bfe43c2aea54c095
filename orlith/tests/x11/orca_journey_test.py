#!/usr/bin/python3
"""A blind writer's session with Orca, the desktop's screen reader, as the client: Orca runs on the
session's display and buses with no speech server (nothing is voiced), and each step checks what its
debug log says it would have spoken. The writer uses keys alone (XTEST; the pointer never moves).

    orca_journey_test.py ORLITH ORLITH_STANDIN

The writer signs in and arrives on the library; opens "The Salt Road" from its continue row; Down
reads the next line as the page draws it; say-all (the keypad's plus) reads the page to its end;
Tab leaves the manuscript and Shift-Tab comes back to it, F6 goes to the sidebar and Shift-F6 back;
Ctrl-F finds a word and the count is spoken, and spoken again as Return steps on; the Export dialog
and the page's Delete question open by keys, take the focus on a safe control, keep Tab inside,
close on Escape and give the focus back; the outline opens from its toggle with the focus in it and
gives it back when it closes; the chat opens from its toggle with the focus on its draft, Tab
reaches its session picker, model picker and suggestions, the answer to a message is spoken once it
is complete, and closing the chat gives the focus back to its button. Before signing in, Tab reaches
the Terms and Privacy links, which Orca calls links. In the Export dialog, Tab reaches the page
check boxes of Selected pages and Space ticks one; the session picker's menu gives the focus back
to the picker.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import orca_reader  # noqa: E402
from journey import Screen, Session, check, shown  # noqa: E402
from desktop import Xtest  # noqa: E402
from screen_reader_test import (PROJECT, Reader, ask_to_delete_the_page, choose_in_menu, sign_in_by_keys,  # noqa: E402
                                tab_to, window_title)


class Heard:
    """What Orca said, step by step: each step marks where the log stood before its keys."""

    def __init__(self, log, screen):
        self.log, self.screen = log, screen
        self.at = 0

    def step(self):
        self.at = self.log.mark()

    def said(self, test, what, seconds=20):
        """Checks that Orca said something passing `test` since the step began; the utterance."""
        pump = lambda: self.screen.pump(lambda: True, 0)
        found = self.log.wait_for(test, self.at, seconds, pump)
        check(found is not None, f"Orca says {what}; it said {self.log.said_since(self.at)[-12:]}")
        return found


def words(text):
    return " ".join(text.split())


def arrive_on_library(heard, screen, reader, xtest):
    check(screen.pump(lambda: window_title(screen) == "Library — Orlith", 90),
          f"the window's title names the library: {window_title(screen)!r}")
    heard.said(lambda s: "Library" in s, "the arrival on the library")
    heard.step()
    row = tab_to(reader, xtest, lambda n: n.name == f"Open {PROJECT}" and n.parent.getRoleName() == "list item",
                 f"the continue row of {PROJECT!r}", 80)
    if row is None:
        return False
    heard.said(lambda s: f"Open {PROJECT}" in s and "button" in s, "the row Tab reached, as a button")
    heard.step()
    xtest.key("Return")
    return True


def read_the_page(heard, screen, reader, xtest):
    S = reader.pyatspi
    manuscript = screen.pump(lambda: (lambda f: f if f is not None and f.name == "Manuscript" else None)(reader.focused()), 60)
    if not check(manuscript is not None, "Return opens the page with the manuscript focused"):
        return None
    heard.said(lambda s: "Manuscript" in s, "the manuscript as the page opens")
    text = manuscript.queryText()
    xtest.key("Home", (xtest.control,))
    check(screen.pump(lambda: text.caretOffset == 0, 10), "Ctrl-Home puts the caret at the start")

    # Down after Down: each reads the next line the page draws, not its whole paragraph.
    whole = text.getText(0, -1)
    wrapped = False
    for _ in range(4):
        heard.step()
        before = text.caretOffset
        xtest.key("Down")
        if not check(screen.pump(lambda: text.caretOffset != before, 10), "Down moves the caret"):
            return manuscript
        line, start, end = text.getTextAtOffset(text.caretOffset, S.TEXT_BOUNDARY_LINE_START)
        paragraph_end = whole.find("\n", start)
        paragraph_end = len(whole) if paragraph_end < 0 else paragraph_end
        wrapped = wrapped or words(line) != words(whole[whole.rfind("\n", 0, start) + 1:paragraph_end])
        if words(line):
            heard.said(lambda s: words(s) == words(line), f"the line Down arrived on: {words(line)!r}")
    check(wrapped, "a line read is a drawn line of a wrapped paragraph, shorter than the paragraph")

    # Say-all from the top reads every paragraph, to the last.
    xtest.key("Home", (xtest.control,))
    screen.pump(lambda: text.caretOffset == 0, 10)
    heard.step()
    xtest.key("KP_Add")
    # Its last words: a symbol the paragraph ends with is said on its own.
    last = [p for p in whole.split("\n") if p.strip()][-1]
    tail = re.sub(r"[^\w.!?]+$", "", words(last))[-40:]
    heard.said(lambda s: tail in words(s), f"the page's end in say-all: {tail!r}", 60)
    xtest.key("Control_L")
    return manuscript


def tab_back(heard, screen, reader, xtest):
    heard.step()
    xtest.key("Tab")
    check(screen.pump(lambda: (lambda f: f is not None and f.name != "Manuscript")(reader.focused()), 10),
          "Tab leaves the manuscript")
    heard.step()
    xtest.key("Tab", (xtest.shift,))
    check(screen.pump(lambda: (lambda f: f is not None and f.name == "Manuscript")(reader.focused()), 10),
          "Shift-Tab comes back into the manuscript")
    heard.said(lambda s: "Manuscript" in s, "the manuscript Shift-Tab came back to")
    # F6 goes round the window's regions: from the page to the sidebar, and Shift-F6 back.
    heard.step()
    xtest.key("F6")
    check(screen.pump(lambda: (lambda f: f is not None and f.name != "Manuscript")(reader.focused()), 10),
          "F6 moves on from the page")
    heard.said(lambda s: "push button" in s, "the control F6 landed on in the sidebar")
    heard.step()
    xtest.key("F6", (xtest.shift,))
    check(screen.pump(lambda: (lambda f: f is not None and f.name == "Manuscript")(reader.focused()), 10),
          "Shift-F6 comes back to the page")
    heard.said(lambda s: "Manuscript" in s, "the manuscript Shift-F6 came back to")


def find_and_hear(heard, screen, reader, xtest):
    heard.step()
    xtest.key("f", (xtest.control,))
    heard.said(lambda s: "Find in page" in s, "the find field Ctrl-F focused")
    heard.step()
    xtest.type("the")
    # The count is said as it changes with each letter; the one for the whole word comes last.
    field = screen.find(lambda n: n.name == "Find in page" and n.getRoleName() == "entry", 10)
    count = screen.pump(lambda: (lambda d: d if field.queryText().getText(0, -1) == "the" and re.fullmatch(r"1 of \d+", d or "")
                                 else None)(field.description), 30) if field is not None else None
    if not check(count is not None, f"the find field is described by its count: {field and field.description!r}"):
        return
    heard.said(lambda s: s == count, f"the count of the matches, {count!r}", 30)
    total = count.split(" of ")[1]
    if int(total) > 1:
        heard.step()
        xtest.key("Return")
        heard.said(lambda s: s == f"2 of {total}", "the count as Return steps to the next match")
    heard.step()
    xtest.key("Escape")
    check(screen.pump(lambda: (lambda f: f is not None and f.name == "Manuscript")(reader.focused()), 20),
          "Escape closes the find bar and the manuscript has the focus again")
    # Back on the page Orca reads what is selected there: the match the find left.
    heard.said(lambda s: "the" in s.lower() and "escape" not in s, "the match the find left selected")


def modal(heard, screen, reader, xtest, title, safe, destructive=None):
    """The dialog `title` is open: the focus is in it on `safe`, Tab stays inside, Escape closes it
    and the focus is given back outside it; answers the node it was given to."""
    check(screen.pump(lambda: (lambda f: f is not None and f.name == safe)(reader.focused()), 20),
          f"{title!r} opens with the focus on {safe!r}: {[n for k, n, _, d, _ in reader.heard if k.endswith('focused') and d][-3:]}")
    heard.said(lambda s: title in s, f"the dialog {title!r} as it opens")
    # The first control Orca names in the dialog is the safe one.
    said = heard.log.said_since(heard.at)
    opened = next((i for i, s in enumerate(said) if title in s), len(said))
    first = next((s for s in said[opened:] if "button" in s), None)
    check(first is not None and first.startswith(safe), f"Orca names {safe!r} first in {title!r}: {first!r}"
          + (f", never {destructive!r}" if destructive else ""))
    inside = screen.named(title, seconds=5)

    def within(node):
        while node is not None:
            if node.name == title and node.getRoleName() in ("dialog", "alert"):
                return True
            node = node.parent
        return False
    for press in range(4):
        count = len(reader.heard)
        xtest.key("Tab")
        screen.pump(lambda: reader.focus_heard_since(count), 5)
        focused = reader.focused()
        check(focused is not None and within(focused), f"Tab {press + 1} stays in {title!r}: {focused and focused.name!r}")
    heard.step()
    xtest.key("Escape")
    check(screen.pump(lambda: screen.named(title, seconds=0) is None, 20), f"Escape closes {title!r}")
    check(inside is not None, f"{title!r} was in the tree")
    focused = screen.pump(lambda: (lambda f: f if f is not None and not within(f) else None)(reader.focused()), 20)
    check(focused is not None, "the focus is given back outside the dialog")
    return focused


def export_and_delete(heard, screen, reader, xtest):
    if tab_to(reader, xtest, lambda n: n.name == "Page options", "the page options button", 80) is None:
        return
    xtest.key("Return")
    heard.step()
    if not choose_in_menu(screen, reader, xtest, "Export"):
        return
    back = modal(heard, screen, reader, xtest, "Export manuscript", "Close")
    check(back is not None and back.name == "Page options",
          f"the Export dialog gives the focus back to the page options button: {back and back.name!r}")

    if delete_question(heard, screen, reader, xtest):
        check(screen.named("Manuscript", seconds=5) is not None, "the page is still there")


def delete_question(heard, screen, reader, xtest):
    """The page's Delete question asked by keys and closed on Escape, which gives the focus back to
    the page's actions button; whether it was asked."""
    heard.step()
    if not ask_to_delete_the_page(screen, reader, xtest):
        return False
    back = modal(heard, screen, reader, xtest, "Delete page", "Cancel", destructive="Delete")
    check(back is not None and (back.name or "").startswith("Open actions for "),
          f"the alert gives the focus back to the page's actions button: {back and back.name!r}")
    return True


def export_chosen_pages(heard, screen, reader, xtest):
    """The Export dialog opened again by keys, its page check boxes ticked by keys, and closed."""
    if tab_to(reader, xtest, lambda n: n.name == "Page options", "the page options button", 80) is None:
        return
    xtest.key("Return")
    if not choose_in_menu(screen, reader, xtest, "Export"):
        return
    if not check(focused_on(screen, reader, "Close") is not None, "the Export dialog opens with the focus on Close"):
        return
    ticked_by_keys(heard, screen, reader, xtest)
    # Closed whatever the steps found, so that the journey goes on in the window behind.
    for _ in range(3):
        if screen.named("Export manuscript", seconds=0) is None:
            break
        xtest.key("Escape")
        screen.pump(lambda: screen.named("Export manuscript", seconds=0) is None, 10)
    check(screen.named("Export manuscript", seconds=0) is None, "Escape closes the Export dialog")


def ticked_by_keys(heard, screen, reader, xtest):
    """In the open Export dialog, Selected pages lists the pages as check boxes that Tab reaches
    and Space ticks; Orca says the new state, and the focus stays on the box."""
    S = reader.pyatspi
    pages = tab_to(reader, xtest, lambda n: (n.name or "").startswith("Pages") and n.getRoleName() != "label",
                   "the dialog's Pages select", 10)
    if pages is None:
        return
    xtest.key("Return")
    if not choose_in_menu(screen, reader, xtest, "Selected pages"):
        return
    box = tab_to(reader, xtest, lambda n: (n.name or "").startswith("Page 1: ") and n.getRoleName() == "check box",
                 "the first page's check box", 10)
    if box is None:
        return
    name = box.name
    was = reader.has(box, S.STATE_CHECKED)
    heard.step()
    xtest.key("space")
    now = screen.pump(lambda: (lambda n: n if n is not None and reader.has(n, S.STATE_CHECKED) != was else None)(
        screen.find(lambda n: n.name == name and n.getRoleName() == "check box", 0)), 10)
    check(now is not None, f"Space {'clears' if was else 'ticks'} {name!r}")
    heard.said(lambda s: ("not checked" in s) == was and "checked" in s, f"the new state of {name!r}")
    check(focused_on(screen, reader, name, 5) is not None, "the focus stays on the check box it ticked")


def focused_on(screen, reader, name, seconds=20):
    """The focused node once it is `name`; none when the focus is not put there in time."""
    return screen.pump(lambda: (lambda f: f if f is not None and f.name == name else None)(reader.focused()), seconds)


def outline_and_back(heard, screen, reader, xtest):
    """Show outline puts the focus in the outline, and its Close outline gives it back to the button."""
    if tab_to(reader, xtest, lambda n: n.name == "Show outline", "the Show outline button", 80) is None:
        return
    heard.step()
    xtest.key("Return")
    check(focused_on(screen, reader, "Scenes", 30) is not None, "Return opens the outline with the focus in it")
    heard.said(lambda s: "Scenes" in s, "the outline the focus went to")
    if tab_to(reader, xtest, lambda n: n.name == "Close outline", "the outline's Close outline", 40) is None:
        return
    xtest.key("Return")
    back = focused_on(screen, reader, "Show outline", 20)
    check(back is not None, f"closing the outline gives the focus back to its button: {reader.focused() and reader.focused().name!r}")


def chat_and_hear(heard, screen, reader, xtest):
    toggle = tab_to(reader, xtest, lambda n: n.name == "Chat", "the Chat button", 80)
    if toggle is None:
        return
    check(toggle.getRoleName() == "toggle button", f"Chat is a toggle button: {toggle.getRoleName()}")
    heard.step()
    xtest.key("Return")
    check(screen.named("Chat session: New chat", seconds=30) is not None, "Return opens the chat")
    # The chat takes the focus on its draft: Orca says where the writer is, not only that the
    # button is pressed.
    draft = focused_on(screen, reader, "Chat message", 30)
    if not check(draft is not None, "the chat opens with the focus in its draft"):
        return
    heard.said(lambda s: "Chat message" in s, "the chat's draft the focus went to")
    # Every control of the chat is reached by the keys. Its suggestions stand just above the draft.
    heard.step()
    xtest.key("Tab", (xtest.shift,))
    header = ("Chat session:", "Close chat", "Chat files")
    suggestion = screen.pump(lambda: (lambda f: f if f is not None and f.name != "Chat message" else None)(reader.focused()), 10)
    if check(suggestion is not None and suggestion.getRoleName() == "push button" and not suggestion.name.startswith(header),
             f"Shift-Tab from the draft reaches a suggestion: {suggestion and (suggestion.name, suggestion.getRoleName())!r}"):
        heard.said(lambda s: suggestion.name in s, "the suggestion")
    heard.step()
    picker = tab_to(reader, xtest, lambda n: n.name.startswith("Chat session:"), "the session picker", 20, backwards=True)
    if picker is not None:
        heard.said(lambda s: "Chat session: New chat" in s, "the session picker")
        # Its menu opens on Return and gives the focus back to the picker on Escape, as every
        # menu gives it back to its button.
        xtest.key("Return")
        check(screen.pump(lambda: (lambda f: f is not None and not f.name.startswith("Chat session:"))(reader.focused()), 10),
              "Return on the picker opens its menu")
        heard.step()
        xtest.key("Escape")
        back = focused_on(screen, reader, picker.name)
        check(back is not None, f"Escape gives the focus back to the picker: {reader.focused() and reader.focused().name!r}")
        heard.said(lambda s: "Chat session: New chat" in s, "the session picker the menu gave the focus back to")
        # The panels Orca names on the way (the menu hangs from the window, not from the picker)
        # come before it: the picker is the last it says, where the writer is.
        said = [s for s in heard.log.said_since(heard.at) if s.strip() and not s.strip().islower()]
        check(bool(said) and said[-1].startswith("Chat session: New chat"), f"Orca ends on the picker: {said}")
    if tab_to(reader, xtest, lambda n: n.name == "Chat message", "the chat's draft again", 40) is None:
        return
    heard.step()
    if tab_to(reader, xtest, lambda n: n.name.startswith("Chat model:"), "the model picker", 5) is not None:
        heard.said(lambda s: "Chat model:" in s, "the model picker")
    draft = tab_to(reader, xtest, lambda n: n.name == "Chat message", "the chat's composer", 5, backwards=True)
    if draft is None:
        return
    heard.step()
    xtest.type("Where does the harbour road lead?")
    xtest.key("Return")
    # The finished answer describes the composer, which kept the focus: Orca speaks it whole.
    answer = screen.pump(lambda: (lambda d: d if d else None)(draft.description), 180)
    if not check(answer is not None, "the chat answers"):
        return
    heard.said(lambda s: words(answer)[:60] in words(s), f"the answer once complete: {words(answer)[:60]!r}", 30)
    if tab_to(reader, xtest, lambda n: n.name == "Close chat", "the chat's Close chat", 40, backwards=True) is None:
        return
    xtest.key("Return")
    check(focused_on(screen, reader, "Chat", 20) is not None,
          f"closing the chat gives the focus back to its button: {reader.focused() and reader.focused().name!r}")


def terms_and_privacy(heard, screen, reader, xtest):
    """The sign-in screen's Terms and Privacy links are links Tab reaches."""
    if not check(screen.named("Email address", seconds=90) is not None, "the sign-in screen shows"):
        return
    for name in ["Terms & Conditions", "Privacy Policy"]:
        heard.step()
        link = tab_to(reader, xtest, lambda n: n.name == name, f"the {name} link", 20)
        if link is not None:
            check(link.getRoleName() == "link", f"{name} is a link: {link.getRoleName()}")
            heard.said(lambda s: name in s and "link" in s, f"the {name} link")


def start_heard(session, log, heard_as=Heard):
    """Starts Orlith in `session`, Orca listening with `log`: the X input, the window read, its
    reader and what Orca says (read as `heard_as`)."""
    xtest = Xtest(session.display)
    session.start_app()
    check(shown(xtest), "the window shows")
    screen = Screen()
    return xtest, screen, Reader(screen), heard_as(log, screen)


def orca_journey(session):
    email, password = session.start_standin()
    with orca_reader.running(session) as log:
        xtest, screen, reader, heard = start_heard(session, log)
        terms_and_privacy(heard, screen, reader, xtest)
        if not sign_in_by_keys(screen, reader, xtest, email, password):
            return
        if not arrive_on_library(heard, screen, reader, xtest):
            return
        if read_the_page(heard, screen, reader, xtest) is None:
            return
        tab_back(heard, screen, reader, xtest)
        find_and_hear(heard, screen, reader, xtest)
        export_and_delete(heard, screen, reader, xtest)
        export_chosen_pages(heard, screen, reader, xtest)
        outline_and_back(heard, screen, reader, xtest)
        chat_and_hear(heard, screen, reader, xtest)


def main():
    orlith, standin = sys.argv[1], sys.argv[2]
    return journey.run_case(orca_journey, Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
