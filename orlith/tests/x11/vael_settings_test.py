#!/usr/bin/python3
"""The companion's settings, as a writer goes through them against the stand-in program.

    vael_settings_test.py CASE ORLITH ORLITH_STANDIN

CASE light or dark, in the desktop's colour scheme of that name. The first workspace asks whether
Vael may read files and use apps, and the writer declines both: the store keeps "off" for each.
From the account menu's "Preferences", the "Vael" section shows both computer-use switches off
and matches its golden. "Learn from my writing" off reaches the stand-in's "vael_story_memory".
"Any app" on and off again is kept on this computer, and after a restart the section still shows
it off. Keys and clicks go in through XTEST, where the window's accessibility tree says the
controls are.
"""

import os
import sys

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
        session.computer_use = "Don't Allow"
        email, password = session.start_standin()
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
            if theme == "dark":
                return

            if click(screen, xtest, named("Learn from my writing", "check box"), "the learning switch shows"):
                check(screen.pump(lambda: story_memory(session) is False, 20),
                      f"Learn from my writing off reaches the stand-in: {story_memory(session)!r}")
                check(shows(screen, "Learn from my writing", False), "the learning switch shows what the stand-in holds")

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
    return case


def main():
    return journey.run_case(looks(sys.argv[1]), Session(sys.argv[2], sys.argv[3]))


if __name__ == "__main__":
    sys.exit(main())
