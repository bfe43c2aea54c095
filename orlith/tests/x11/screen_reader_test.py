#!/usr/bin/python3
"""A blind writer's session: Orlith read through pyatspi, as a screen reader reads it, and driven by
keys alone (XTEST; the pointer never moves).

    screen_reader_test.py ORLITH ORLITH_STANDIN

The writer signs in by keys; on the library home finds the window titled for the library and its
headings, Tabs to the continue row of "The Salt Road" and opens it with Return; reads the page's
first paragraph through the Text interface of the multi-line manuscript; types a sentence at the
end and reads it back before the caret; finds a word and reads the find bar's count; opens the page
options and the page's delete question and leaves each with Escape. Each step checks what a screen
reader announces: the focused node's name, role and states, texts and the events that carried them.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import Screen, Session, check, shown  # noqa: E402
from desktop import Xtest  # noqa: E402

PROJECT = "The Salt Road"
SENTENCE = "The tide turned at noon."


class Reader:
    """What a screen reader hears: the focus events and the text events of the window."""

    def __init__(self, screen):
        self.screen = screen
        self.pyatspi = screen.pyatspi
        self.heard = []
        for kind in ["object:state-changed:focused", "object:text-changed:insert", "object:text-caret-moved",
                     "window:activate", "object:property-change:accessible-name"]:
            self.pyatspi.Registry.registerEventListener(self.hear, kind)

    def hear(self, event):
        try:
            self.heard.append((event.type, event.source.name, event.source.getRoleName(), event.detail1,
                               event.any_data if isinstance(event.any_data, (str, int)) else None))
        except Exception:
            # The node went away before it was read.
            pass

    def focused(self):
        """The node announced focused last, read afresh; none before any."""
        def last():
            for kind, name, role, detail1, _ in reversed(self.heard):
                if kind.startswith("object:state-changed:focused") and detail1 == 1:
                    return self.screen.find(lambda n: n.name == name and n.getRoleName() == role
                                            and n.getState().contains(self.pyatspi.STATE_FOCUSED), 5)
            return None
        return last()

    def settle(self, quiet=0.3, seconds=3):
        """Turns the loop until no event has come for `quiet` seconds (at most `seconds`)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            heard = len(self.heard)
            self.screen.pump(lambda: len(self.heard) != heard, quiet)
            if len(self.heard) == heard:
                return

    def focus_heard_since(self, count):
        """Whether a node was announced focused after the first `count` events heard."""
        return any(kind.startswith("object:state-changed:focused") and detail1 == 1
                   for kind, _, _, detail1, _ in self.heard[count:])

    def has(self, node, state):
        return node is not None and node.getState().contains(state)


def heading(screen, name, level):
    """The heading named `name` says its level; found afresh until it does, since a node read just as
    the window's tree is rebuilt has gone and answers no attributes."""
    attributes = {}

    def levelled():
        nonlocal attributes
        node = screen.find(lambda n: n.name == name and n.getRoleName() == "heading", 5)
        attributes = dict(a.split(":", 1) for a in node.getAttributes()) if node is not None else {}
        return attributes.get("level") == str(level)
    return check(screen.pump(levelled, 30), f"{name!r} is a heading of level {level}: {attributes}")


def tab_to(reader, xtest, test, what, presses=40, backwards=False):
    """Presses Tab (Shift-Tab) until the focused node passes `test`; the node, else none."""
    for _ in range(presses):
        count = len(reader.heard)
        xtest.key("Tab", (xtest.shift,) if backwards else ())
        # The focus this press moved, not just any event after it: on a loaded machine the caret's
        # or a name's event comes first, and a focus heard a press late is no longer focused when
        # it is read, so the node looked for would be passed over.
        reader.screen.pump(lambda: reader.focus_heard_since(count), 10)
        # With a reader of its own between the keys and the application (Orca hears each key
        # first), a focus event can come a press late: the events are let settle before the
        # focus is read, so that the press is not taken for the one before it.
        reader.settle()
        node = reader.focused()
        if node is not None and test(node):
            return node
    check(False, f"Tab reaches {what}; the focus was last on "
                 f"{[(n, r) for k, n, r, d, _ in reader.heard if k.endswith('focused') and d == 1][-5:]}")
    return None


def window_title(screen):
    frame = screen.frame()
    return frame.name if frame is not None else None


def sign_in_by_keys(screen, reader, xtest, email, password):
    if not check(screen.named("Email address", seconds=90) is not None, "the sign-in screen shows"):
        return False
    check(screen.pump(lambda: window_title(screen) == "Sign in — Orlith", 20),
          f"the window's title names the sign-in: {window_title(screen)!r}")
    field = tab_to(reader, xtest, lambda n: n.name == "Email address", "the e-mail field")
    if field is None:
        return False
    S = reader.pyatspi
    check(field.getRoleName() == "entry" and reader.has(field, S.STATE_SINGLE_LINE) and reader.has(field, S.STATE_EDITABLE),
          f"the e-mail field is a single-line editable entry: {field.getRoleName()}")
    xtest.type(email)
    text = field.queryText()
    check(screen.pump(lambda: text.getText(0, -1) == email, 10), f"the field's text is what was typed: {text.getText(0, -1)!r}")
    xtest.key("Return")
    if not check(screen.named("Continue with password", seconds=30) is not None, "the e-mail leads to the code screen"):
        return False
    if tab_to(reader, xtest, lambda n: n.name == "Continue with password", "the way to the password") is None:
        return False
    xtest.key("Return")
    if not check(screen.named("Password", seconds=30) is not None, "Return on it opens the password screen"):
        return False
    field = reader.focused()
    if field is None or field.name != "Password":
        field = tab_to(reader, xtest, lambda n: n.name == "Password", "the password field")
    if field is None:
        return False
    check(field.getRoleName() == "password text", f"the password field says it is one: {field.getRoleName()}")
    xtest.type(password)
    shown_text = field.queryText().getText(0, -1)
    check(screen.pump(lambda: len(field.queryText().getText(0, -1)) == len(password), 10) and password not in shown_text,
          "the password field reads as many dots as were typed, never the password")
    xtest.key("Return")
    return True


def library_home(screen, reader, xtest):
    check(screen.pump(lambda: window_title(screen) == "Library — Orlith", 90),
          f"the window's title names the library: {window_title(screen)!r}")
    greeting = screen.find(lambda n: n.getRoleName() == "heading" and (n.name or "").startswith("Good "), 30)
    if check(greeting is not None, "the greeting is a heading"):
        heading(screen, greeting.name, 1)
    heading(screen, "Continue writing", 2)
    row = tab_to(reader, xtest, lambda n: n.name == f"Open {PROJECT}" and n.parent.getRoleName() == "list item",
                 f"the continue row of {PROJECT!r}", 80)
    if row is None:
        return False
    check(row.getRoleName() == "push button" and reader.has(row, reader.pyatspi.STATE_FOCUSABLE),
          f"the row reads as a focusable button: {row.getRoleName()}")
    xtest.key("Return")
    return True


def read_and_write(screen, reader, xtest):
    S = reader.pyatspi
    manuscript = screen.pump(lambda: (lambda f: f if f is not None and f.name == "Manuscript" else None)(reader.focused()), 60)
    if not check(manuscript is not None, "Return opens the page with the manuscript focused"):
        return None
    # The frame's name is heard as an event of its own, which on a loaded machine can come after
    # the manuscript's focus: the title is read until it names the page, not once.
    names_page = lambda title: title.endswith(f" — {PROJECT} — Orlith") and len(title) > len(f" — {PROJECT} — Orlith")  # noqa: E731
    screen.pump(lambda: names_page(window_title(screen) or ""), 20)
    title = window_title(screen) or ""
    check(names_page(title), f"the window's title names the page and its project: {title!r}")
    page = title.removesuffix(f" — {PROJECT} — Orlith")
    heading(screen, page, 1)
    check(manuscript.getRoleName() == "text" and reader.has(manuscript, S.STATE_MULTI_LINE)
          and reader.has(manuscript, S.STATE_EDITABLE) and not reader.has(manuscript, S.STATE_SINGLE_LINE),
          f"the manuscript is multi-line editable text: {manuscript.getRoleName()}")
    text = manuscript.queryText()
    count = text.characterCount
    check(count > 200, f"the manuscript exposes its text: {count} characters")
    first, start, end = text.getTextAtOffset(0, S.TEXT_BOUNDARY_LINE_START)
    whole = text.getText(0, -1)
    check(start == 0 and first.strip() != "" and whole.startswith(first) and "\n" not in first.rstrip("\n"),
          f"the first paragraph reads alone: {first!r} ({start}..{end})")
    check(text.getText(start, end) == first, "a range reads the same text")

    # Ctrl-End, then a sentence: the events carry the typed run, and the text reads it back
    # before the caret.
    xtest.key("End", (xtest.control,))
    check(screen.pump(lambda: text.caretOffset == text.characterCount, 10),
          f"Ctrl-End puts the caret at the end: {text.caretOffset} of {text.characterCount}")
    reader.heard.clear()
    xtest.key("Return")
    xtest.type(SENTENCE)
    check(screen.pump(lambda: text.getText(text.caretOffset - len(SENTENCE), text.caretOffset) == SENTENCE, 20),
          f"the sentence reads back before the caret: {text.getText(max(0, text.caretOffset - 40), text.caretOffset)!r}")
    check(text.caretOffset == text.characterCount == count + 1 + len(SENTENCE),
          f"the caret is at the new end: {text.caretOffset} of {text.characterCount}")
    # The manuscript's own events: the word count's label changes as the words are typed, too. The
    # text reads back at once, while its events are heard as the reader's loop gets to them.
    def inserted():
        return "".join(d for k, name, _, _, d in reader.heard
                       if k.startswith("object:text-changed:insert") and name == "Manuscript" and isinstance(d, str))

    def carets():
        return [d for k, name, _, d, _ in reader.heard if k == "object:text-caret-moved" and name == "Manuscript"]

    end = text.caretOffset
    screen.pump(lambda: inserted().endswith(SENTENCE) and carets() and carets()[-1] == end, 20)
    check(inserted().endswith(SENTENCE) and len(inserted()) < 200,
          f"text-changed events carry the typed characters, not the page: {inserted()[:80]!r}")
    check(carets() and carets()[-1] == end, f"caret-moved events follow the caret: {carets()[-3:]}")
    return manuscript


def find_a_word(screen, reader, xtest, manuscript):
    xtest.key("f", (xtest.control,))
    field = screen.pump(lambda: (lambda f: f if f is not None and f.name == "Find in page" else None)(reader.focused()), 20)
    if not check(field is not None, "Ctrl-F focuses the find field"):
        return
    xtest.type("tide")
    status = screen.find(lambda n: n.getRoleName() == "status bar" and re.fullmatch(r"\d+ of \d+", n.name or ""), 20)
    if check(status is not None, "the find bar's count is a status"):
        check(re.fullmatch(r"1 of [1-9]\d*", status.name) is not None, f"it counts the matches: {status.name!r}")
        # Heard as the find field's description, where the focus is, rather than as a live region
        # a reader would speak a second time.
        check(screen.pump(lambda: field.description == status.name, 10),
              f"the find field is described by the count: {field.description!r}")
    xtest.key("Escape")
    check(screen.pump(lambda: (lambda f: f is not None and f.name == "Manuscript")(reader.focused()), 20),
          "Escape closes the bar and the manuscript is focused again")


def options_and_question(screen, reader, xtest):
    button = tab_to(reader, xtest, lambda n: n.name == "Page options", "the page options button", 80)
    if button is None:
        return
    xtest.key("Return")
    menu = screen.find(lambda n: n.name == "Editor options" and n.getRoleName() == "menu", 20)
    if check(menu is not None, "Return opens the page options as a menu"):
        check(screen.pump(lambda: (lambda f: f is not None and f.name == "Editor options")(reader.focused()), 10),
              "and the menu is announced focused")
        items = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
        check(any(i is not None and i.getRoleName() == "menu item" and i.name == "Share" for i in items),
              f"its rows are menu items: {[(i.getRoleName(), i.name) for i in items if i is not None]}")
    xtest.key("Escape")
    check(screen.pump(lambda: screen.named("Editor options", seconds=0) is None, 20), "Escape closes the page options")
    check(screen.pump(lambda: (lambda f: f is not None and f.name == "Page options")(reader.focused()), 10),
          "and gives the focus back to its button")

    if not ask_to_delete_the_page(screen, reader, xtest):
        return
    question = screen.find(lambda n: n.name == "Delete page" and n.getRoleName() == "alert", 20)
    if check(question is not None, "Delete asks first, as an alert named by its title"):
        check(question.description.strip() != "", f"the question explains itself: {question.description!r}")
    xtest.key("Escape")
    check(screen.pump(lambda: screen.named("Delete page", seconds=0) is None, 20), "Escape leaves the question unanswered")
    check(screen.named("Manuscript", seconds=5) is not None, "and the page is still there")


def choose_in_menu(screen, reader, xtest, name):
    """Moves down the open menu to its row `name` and presses Return on it; false without one. The
    menu gives its first row the focus a moment after it opens; Return pressed before the focus is
    on the row would choose another, or close the menu."""
    S = reader.pyatspi
    # A select's menu marks its chosen row as a radio item.
    rows = ("menu item", "radio menu item")
    if not check(screen.find(lambda n: n.name == name and n.getRoleName() in rows, 20) is not None,
                 f"the menu offers {name!r}"):
        return False

    def focused():
        return screen.find(lambda n: n.name == name and n.getRoleName() in rows
                           and n.getState().contains(S.STATE_FOCUSED), 0) is not None
    for _ in range(12):
        if screen.pump(focused, 1):
            break
        xtest.key("Down")
    xtest.key("Return")
    return True


def ask_to_delete_the_page(screen, reader, xtest):
    """Tabs to the open page's actions in the sidebar (the other pages' rows come first when they
    stand above it) and chooses Delete there; false where a step is missing."""
    page = (window_title(screen) or "").removesuffix(f" — {PROJECT} — Orlith")
    actions = tab_to(reader, xtest, lambda n: n.name == f"Open actions for {page}", "the page's actions", 80)
    if actions is None:
        return False
    row = actions.parent
    while row is not None and row.getRoleName() != "list item":
        row = row.parent
    check(row is not None and reader.has(row, reader.pyatspi.STATE_SELECTED), "the open page's row in the sidebar is selected")
    xtest.key("Return")
    return choose_in_menu(screen, reader, xtest, "Delete")


def screen_reader(session):
    email, password = session.start_standin()
    xtest = Xtest(session.display)
    session.start_app()
    check(shown(xtest), "the window shows")
    screen = Screen()
    reader = Reader(screen)
    if not sign_in_by_keys(screen, reader, xtest, email, password):
        return
    if not library_home(screen, reader, xtest):
        return
    manuscript = read_and_write(screen, reader, xtest)
    if manuscript is None:
        return
    find_a_word(screen, reader, xtest, manuscript)
    options_and_question(screen, reader, xtest)
    check(screen.pump(lambda: journey.kept_in_service(session, SENTENCE), 60), "the typed sentence is kept by the service")


def main():
    orlith, standin = sys.argv[1], sys.argv[2]
    return journey.run_case(screen_reader, Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
