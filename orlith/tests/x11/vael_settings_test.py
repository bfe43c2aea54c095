#!/usr/bin/python3
"""The companion's settings, as a writer goes through them against the stand-in program.

    vael_settings_test.py CASE ORLITH ORLITH_STANDIN

CASE light or dark, in the desktop's colour scheme of that name. The first workspace asks whether
Vael may read files and use apps, and the writer declines both: the store keeps "off" for each.
From the account menu's "Preferences", the "Vael" section shows both computer-use switches off
and matches its golden. The stand-in fails its first story-notes listing, so the memories show
their failed line; "Try again" brings the seeded notes by day. A day folds and opens again; a
kept note's editor and the clear menu match their goldens. In the light case, "Learn from my
writing" off reaches the stand-in's "vael_story_memory"; a kept note's new text and "Every
project" reach the stand-in; a story note is forgotten and one story cleared once the writer
presses "Clear"; "Any app" on and off again is kept on this computer; and after a restart the
section still shows it off, and the notes forgotten and cleared are gone. Keys and clicks go in
through XTEST, where the window's accessibility tree says the controls are.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import shots  # noqa: E402
import vael_test  # noqa: E402
from journey import Session, check, click, named  # noqa: E402

SWITCHES = ("Learn from my writing", "Any app", "Files and notes")


def story_memory(session):
    status, reply = journey.service(session, "GET", "/api/v1/me/preferences")
    document = (reply or {}).get("preferences") or {} if isinstance(reply, dict) else {}
    return document.get("vael_story_memory")


def open_vael_settings(screen, xtest):
    if not click(screen, xtest, lambda n: n.getRoleName() == "push button"
                 and (n.name == "Account menu" or (n.name or "").endswith(" profile menu")),
                 "the sidebar shows the account menu's button"):
        return False
    if not click(screen, xtest, named("Preferences"), "the account menu offers Preferences"):
        return False
    return click(screen, xtest, named("Vael", "push button"), "the settings sidebar lists Vael")


def kept_note(session, note_id):
    status, reply = journey.service(session, "GET", "/api/v1/vael/memories")
    listed = (reply or {}).get("memories", []) if isinstance(reply, dict) else []
    return next((note for note in listed if note.get("id") == note_id), None)


def label(screen, text, seconds=20):
    return screen.find(lambda n: n.getRoleName() == "label" and n.name == text, seconds)


def notice(screen, text, seconds=20):
    """The pane's line that says how an action ended, which a reader hears as it shows."""
    return screen.find(lambda n: n.getRoleName() == "notification" and n.name == text, seconds)


def wheel(screen, xtest, node, notches, down=True):
    """Turns the wheel `notches` steps down (or up) over the middle of `node`."""
    xtest.move(*screen.middle(node))
    xtest.wheel(notches, down)
    time.sleep(0.5)


def screen_size(xtest):
    return xtest.x11.XDisplayWidth(xtest.display, 0), xtest.x11.XDisplayHeight(xtest.display, 0)


def reach(screen, xtest, find, room=160):
    """The node `find` gives, once the settings have scrolled it well inside the screen. The
    timeline draws only the rows near the view, so a row not drawn yet is scrolled to: down, then
    back up."""
    width, height = screen_size(xtest)
    node = None
    for attempt in range(12):
        node = find()
        if node is None:
            xtest.move(width // 2, height // 2)
            button = 5 if attempt < 6 else 4
        else:
            x, y, w, h = node.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
            if y >= room and y + h <= height - room:
                return node
            xtest.move(x + w // 2, height // 2)
            button = 5 if y + h > height - room else 4
        for _ in range(2):
            xtest.xtst.XTestFakeButtonEvent(xtest.display, button, 1, 0)
            xtest.xtst.XTestFakeButtonEvent(xtest.display, button, 0, 0)
        xtest.x11.XFlush(xtest.display)
        time.sleep(0.5)
    return node


def menu_item(name):
    return lambda n: n.name == name and "menu" in n.getRoleName()


def button_beside(screen, name, text):
    """The push button `name` on the row whose note reads `text`: the nearest one to it."""
    note = label(screen, text)
    if note is None:
        return None
    _, y = screen.middle(note)
    buttons = screen.every(lambda n: n.name == name and n.getRoleName() == "push button")
    return min(buttons, key=lambda n: abs(screen.middle(n)[1] - y), default=None)


def golden(screen, xtest, name, nodes, margin=16):
    if not check(all(node is not None for node in nodes), f"{name} shows: {[node is not None for node in nodes]}"):
        print(f"the labels then: {[n.name for n in screen.nodes() if n.getRoleName() == 'label']}", flush=True)
        return
    x, y, width, height = vael_test.around(screen, nodes, margin)
    # A shot must lie on the screen: the server refuses to grab beyond it.
    screen_width, screen_height = screen_size(xtest)
    if not check(x >= 0 and y >= 0 and x + width <= screen_width and y + height <= screen_height,
                 f"{name} lies on the screen: {(x, y, width, height)}"):
        return
    matched, why = shots.matches_golden(name, shots.steady(xtest, (x, y, width, height)))
    check(matched, f"{name} matches its golden ({why})")


def memories(screen, xtest, session, theme):
    """The memories section from its failed read to the editor and the clear menu."""
    heading = screen.find(named("Computer use"), 10)
    if heading is not None:
        wheel(screen, xtest, heading, 6)
    failed = label(screen, "Unable to load what Vael remembers.")
    if not check(failed is not None, "the failed listing shows its line"):
        return False
    retry = screen.find(named("Try again", "push button"), 10)
    golden(screen, xtest, f"vael_memories_failed_{theme}", [label(screen, "Memories", 5), failed, retry])
    if not click(screen, xtest, named("Try again", "push button"), "the memories offer Try again"):
        return False
    if not check(screen.find(named("Today", "push button"), 20) is not None, "the seeded notes show by day, Today first"):
        return False
    check(screen.find(named("Yesterday", "push button"), 5) is not None, "and Yesterday")
    check(label(screen, "Open thread", 5) is not None and label(screen, "Page 1 · Chapter One: The Harbour", 5) is not None,
          "the story notes carry their tags")
    golden(screen, xtest, f"vael_memories_{theme}",
           [label(screen, "Memories", 5), screen.find(named("Clear memories", "push button"), 5),
            screen.find(named("Today", "push button"), 5), label(screen, "I prefer short sentences.", 5)], 28)
    wheel(screen, xtest, label(screen, "Memories", 5), 3)

    lanterns = "Who emptied the lanterns is still open."
    if click(screen, xtest, named("Yesterday", "push button"), "the Yesterday header shows"):
        check(screen.pump(lambda: label(screen, lanterns, 0) is None, 10), "a folded day shows only its header")
        golden(screen, xtest, f"vael_memories_folded_{theme}", [screen.find(named("Yesterday", "push button"), 5)], 8)
        click(screen, xtest, named("Yesterday", "push button"), "the folded header shows")
        check(label(screen, lanterns) is not None, "the day opens again")

    reach(screen, xtest, lambda: label(screen, "Oskar never lies to Mara.", 5))
    edit = button_beside(screen, "Edit", "Oskar never lies to Mara.")
    if not check(edit is not None, "the kept note offers Edit"):
        return False
    xtest.click_at(*screen.middle(edit))
    time.sleep(0.3)
    note = screen.find(lambda n: n.name == "Note" and n.getRoleName() in ("text", "entry", "paragraph"), 10)
    if not check(note is not None, "Edit opens the note's editor"):
        return False
    xtest.key("a", (xtest.control,))
    xtest.type("Oskar never lies to anyone.")
    reach(screen, xtest, lambda: screen.find(named("Save note", "push button"), 5), 240)
    count = screen.find(lambda n: (n.name or "") == "27 of 2000 characters", 10)
    check(count is not None, "the editor counts the characters")
    if not click(screen, xtest, lambda n: (n.name or "").startswith("Vael uses it in") and n.getRoleName() != "label",
                 "the editor offers the note's scope"):
        return False
    if not click(screen, xtest, menu_item("Every project"), "the scope menu offers Every project"):
        return False
    golden(screen, xtest, f"vael_note_editor_{theme}",
           [label(screen, "Note", 5), count, screen.find(named("Save note", "push button"), 5),
            screen.find(named("Cancel", "push button"), 5)])
    if not click(screen, xtest, named("Save note", "push button"), "the editor offers Save note"):
        return False
    if theme == "light":
        check(screen.pump(lambda: (kept_note(session, "memory-oskar") or {}).get("content") == "Oskar never lies to anyone.", 20),
              f"the new text reaches the stand-in: {kept_note(session, 'memory-oskar')!r}")
        check((kept_note(session, "memory-oskar") or {}).get("project_id") is None, "for every project")
    check(notice(screen, "Note saved.") is not None, "the notice says the note was saved")

    if reach(screen, xtest, lambda: screen.find(named("Clear memories", "push button"), 5)) is None:
        return False
    if not click(screen, xtest, named("Clear memories", "push button"), "the header offers Clear memories"):
        return False
    golden(screen, xtest, f"vael_clear_menu_{theme}",
           [screen.find(menu_item("The Salt Road"), 10), screen.find(menu_item("Every project"), 5)], 40)
    check(screen.find(lambda n: n.name == "Clear what Vael learned" and "menu" in n.getRoleName(), 5) is not None,
          "the clear menu says what it clears")
    if theme == "dark":
        xtest.key("Escape")
        return True

    ferryman = "The ferryman's name is Ansel."
    xtest.key("Escape")
    time.sleep(0.5)
    reach(screen, xtest, lambda: label(screen, ferryman, 5))
    forget = button_beside(screen, "Forget", ferryman)
    if check(forget is not None, "the story note offers Forget"):
        xtest.click_at(*screen.middle(forget))
        check(screen.pump(lambda: label(screen, ferryman, 0) is None, 20), "Forget takes the note off the timeline")
        check(notice(screen, "Vael forgot that.") is not None, "and says so")
    reach(screen, xtest, lambda: screen.find(named("Clear memories", "push button"), 5))
    if click(screen, xtest, named("Clear memories", "push button"), "the header offers Clear memories"):
        if click(screen, xtest, menu_item("Letters to Maren"), "the clear menu lists Letters to Maren"):
            if click(screen, xtest, named("Clear", "push button"), "the question offers Clear"):
                check(notice(screen, "Vael forgot what it learned about “Letters to Maren”.") is not None,
                      "the notice names the story cleared")
                check(label(screen, "The letters are written from the lighthouse at Skarn.", 0) is None,
                      "that story's notes leave the timeline")
    return True


def switch(screen, name):
    return screen.find(named(name, "check box"), 30)


def shows(screen, name, on, enabled=True):
    """Whether the switch `name` shows `on`, and can be pressed when `enabled`, within a while."""
    def settled():
        node = switch(screen, name)
        if node is None:
            return False
        states = node.getState()
        return (states.contains(screen.pyatspi.STATE_CHECKED) == on
                and states.contains(screen.pyatspi.STATE_SENSITIVE) == enabled)
    return screen.pump(settled, 20)


def looks(theme):
    def case(session):
        vael_test.offered(session)
        session.computer_use = "Not now"
        email, password = session.start_standin("--fail-stream", "vael2_memory error")
        with journey.desktop_portal(session, theme):
            opened = journey.into_workspace(session, email, password)
            if opened is None:
                return
            screen, xtest = opened
            for key in ("desktop:vael-reads-files", "desktop:vael-uses-apps"):
                check(screen.pump(lambda: journey.kept_setting(session, key) == "off", 20),
                      f"the declined question keeps {key} off: {journey.kept_setting(session, key)!r}")
            if not open_vael_settings(screen, xtest):
                return
            check(shows(screen, "Learn from my writing", True), "Learn from my writing shows on")
            for name in ("Any app", "Files and notes"):
                check(shows(screen, name, False), f"{name} shows off, as declined")
            nodes = [switch(screen, name) for name in SWITCHES] + [screen.find(named("Vael", "heading"), 10)]
            if check(all(nodes), "the section shows its title and switches"):
                x, y, width, height = vael_test.around(screen, nodes, 0)
                # The whole pane: from above its title to below its last card, with the cards' edges.
                region = (x - 20, y - 24, width + 44, height + 64)
                matched, why = shots.matches_golden(f"vael_settings_{theme}", shots.steady(xtest, region))
                check(matched, f"the Vael section matches its golden ({why})")
            if theme == "light" and click(screen, xtest, named("Learn from my writing", "check box"), "the learning switch shows"):
                check(screen.pump(lambda: story_memory(session) is False, 20),
                      f"Learn from my writing off reaches the stand-in: {story_memory(session)!r}")
                check(shows(screen, "Learn from my writing", False), "the learning switch shows what the stand-in holds")

            if not memories(screen, xtest, session, theme) or theme == "dark":
                return
            header = label(screen, "Memories", 5)
            if header is not None:
                wheel(screen, xtest, header, 12, down=False)

            if click(screen, xtest, named("Any app", "check box"), "the Any app switch shows"):
                check(screen.pump(lambda: journey.kept_setting(session, "desktop:vael-uses-apps") == "on", 20),
                      "Any app on is kept on this computer")
            if shows(screen, "Any app", True) and click(screen, xtest, named("Any app", "check box"), "the Any app switch shows"):
                check(screen.pump(lambda: journey.kept_setting(session, "desktop:vael-uses-apps") == "off", 20),
                      "Any app off again is kept on this computer")

            session.stop_app()
            session.start_app()
            check(journey.shown(xtest), "the window shows again")
            screen = journey.Screen()
            if not check(screen.named("Go to library", seconds=90) is not None, "the restart resumes into the workspace"):
                return
            check(screen.find(named(journey.COMPUTER_USE_QUESTIONS[0]), 3) is None, "a computer asked once is not asked again")
            if not open_vael_settings(screen, xtest):
                return
            check(shows(screen, "Any app", False), "Any app is still off after the restart")
            check(shows(screen, "Learn from my writing", False), "learning is still off after the restart")
            wheel(screen, xtest, switch(screen, "Any app"), 6)
            check(screen.find(named("Today", "push button"), 20) is not None, "the notes show again")
            check(label(screen, "Mara is afraid of deep water but never says so.", 3) is not None, "the other story's notes stay")
            # The timeline draws the rows near the view, one after another: with the notes of the
            # day before and of five days back drawn, whatever lay between them would be too.
            reach(screen, xtest, lambda: label(screen, "Mara's brother left for the coast three winters ago.", 5))
            check(label(screen, "Vell is the last town before the salt flats.", 3) is not None
                  and label(screen, "Mara's brother left for the coast three winters ago.", 3) is not None,
                  "the notes around the forgotten and cleared ones show")
            check(label(screen, "The ferryman's name is Ansel.", 3) is None, "the forgotten note stays forgotten at the stand-in")
            check(label(screen, "Maren is the writer's younger sister.", 3) is None, "the cleared story stays cleared")
    return case


def main():
    return journey.run_case(looks(sys.argv[1]), Session(sys.argv[2], sys.argv[3]))


if __name__ == "__main__":
    sys.exit(main())
