#!/usr/bin/python3
"""The Voice & Style settings, as a writer goes through them against the stand-in program.

    voice_settings_test.py ORLITH ORLITH_STANDIN

From the account menu's "Preferences", the "Voice & Style" section: the Vevuz Uvorad base style
"Literary", the length "Long" and a model found through the picker's filter reach "aiSettings" on
the stand-in. Custom instructions typed and Orlith killed (SIGKILL) before the 350 ms pause ends
come back in the field at the next start, and the stand-in then receives them. On the voice
conditioning card a project is chosen, a 600-word writing sample pasted and saved, and a project
voice saved; both reach the stand-in. Keys and clicks go in through XTEST, where the window's
accessibility tree says the controls are.
"""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import Session, check, click, named  # noqa: E402

INSTRUCTIONS = "Keep sentences short."
SAMPLE = "\n\n".join(" ".join(f"word{i * 60 + j}" for j in range(60)) for i in range(10))
PROJECT_VOICE = "Concise and direct"


def ai_settings(session):
    status, reply = journey.service(session, "GET", "/api/v1/me/preferences")
    document = (reply or {}).get("preferences") or {} if isinstance(reply, dict) else {}
    return (document.get("ui_state") or {}).get("aiSettings") or {}


def caret(session):
    return ai_settings(session).get("vevuzUvorad") or {}


def open_voice_settings(screen, xtest):
    if not click(screen, xtest, lambda n: n.getRoleName() == "push button"
                 and (n.name == "Account menu" or (n.name or "").endswith(" profile menu")),
                 "the sidebar shows the account menu's button"):
        return False
    if not click(screen, xtest, named("Preferences"), "the account menu offers Preferences"):
        return False
    return click(screen, xtest, lambda n: n.name == "Voice & Style" and n.getRoleName() != "heading",
                 "the settings sidebar lists Voice & Style")


def choices(session, screen, xtest):
    # Each choice closes its menu and names itself on its button, which moves the card's buttons
    # along: a button is pressed once it holds still.
    if not click(screen, xtest, named("Vevuz Uvorad base style: Default", "push button"), "the caret's card shows its base style",
                 settle=True):
        return False
    if not click(screen, xtest, lambda n: n.name == "Literary" and n.getRoleName() != "heading", "the base style menu offers Literary"):
        return False
    check(screen.pump(lambda: caret(session).get("baseStyle") == "literary", 20),
          f"Literary reaches the stand-in: {caret(session)}")
    if not click(screen, xtest, named("Vevuz Uvorad length: Default", "push button"), "the caret's card shows its length",
                 settle=True):
        return False
    if not click(screen, xtest, lambda n: n.name == "Long" and n.getRoleName() != "heading", "the length menu offers Long"):
        return False
    check(screen.pump(lambda: caret(session).get("lengthPreset") == "long", 20), f"Long reaches the stand-in: {caret(session)}")
    if not click(screen, xtest, lambda n: (n.name or "").startswith("Vevuz Uvorad model: "), "the caret's card shows its model",
                 settle=True):
        return False
    if not check(screen.find(named("Model options"), 20) is not None, "the model picker opens"):
        return False
    xtest.type("quill")

    def filter_text():
        field = screen.find(named("Filter models"), 0)
        return field.queryText().getText(0, -1) if field is not None else None

    check(screen.pump(lambda: filter_text() == "quill", 10), f"every letter typed reaches the filter: {filter_text()!r}")
    check(screen.pump(lambda: screen.find(named("Orlith Ledger 1, Orlith"), 0) is None, 10), "the filter hides the other model")
    if not click(screen, xtest, named("Orlith Quill 2, Orlith"), "the filter keeps Orlith Quill 2"):
        return False
    check(screen.pump(lambda: caret(session).get("modelId") == "orlith-quill-2", 20), f"the chosen model reaches the stand-in: {caret(session)}")
    return True


def instructions_after_a_crash(session, screen, xtest):
    # The model picker closing just before moves the card's rows back along.
    field = journey.settled(screen, named("Vevuz Uvorad custom instructions"), 20)
    if not check(field is not None, "the caret's card shows its custom instructions"):
        return None
    xtest.click_at(*screen.middle(field))
    xtest.type(INSTRUCTIONS)
    # Killed once the last key has reached the field, before the pause that sends the text ends:
    # only the copy on this computer holds it. A loaded machine may still be reading the keys.
    check(screen.pump(lambda: field.queryText().getText(0, -1) == INSTRUCTIONS, 10),
          "the field shows every typed key before the kill")
    session.stop_app(signal.SIGKILL)
    check(caret(session).get("customInstructions") != INSTRUCTIONS, "the instructions had not reached the stand-in before the kill")

    session.start_app()
    check(journey.shown(xtest), "the window shows again")
    screen = journey.Screen()
    if not check(screen.named("Go to library", seconds=90) is not None, "the restart resumes into the workspace"):
        return None
    if not open_voice_settings(screen, xtest):
        return None
    field = screen.find(named("Vevuz Uvorad custom instructions"), 30)
    if not check(field is not None, "the field shows after the restart"):
        return None
    check(screen.pump(lambda: field.queryText().getText(0, -1) == INSTRUCTIONS, 20),
          f"the field shows the typed instructions: {field.queryText().getText(0, -1)!r}")
    check(screen.pump(lambda: caret(session).get("customInstructions") == INSTRUCTIONS, 20),
          f"the stand-in receives them: {caret(session)}")
    return screen


def reveal(screen, xtest, what, seconds=20):
    """The node `what` finds, once the settings have been scrolled (by the wheel) until it lies
    within the screen's upper part; None when it never shows."""
    node = screen.find(what, seconds)
    for _ in range(40):
        if node is None or 80 < screen.middle(node)[1] < 850:
            return node
        xtest.move(800, 500)
        button = 5 if screen.middle(node)[1] >= 850 else 4
        for _ in range(3):
            xtest.xtst.XTestFakeButtonEvent(xtest.display, button, 1, 0)
            xtest.xtst.XTestFakeButtonEvent(xtest.display, button, 0, 0)
        xtest.x11.XFlush(xtest.display)
        time.sleep(0.3)
        node = screen.find(what, 5)
    return node


def conditioning(session, screen, xtest):
    # Below Dari Vuzar's card.
    if not check(reveal(screen, xtest, named("Project: Choose a project", "push button")) is not None,
                 "the conditioning card offers its projects") or \
            not click(screen, xtest, named("Project: Choose a project", "push button"), "the conditioning card offers its projects"):
        return
    menu_item = screen.find(lambda n: n.getRoleName() in ("menu item", "radio menu item", "check menu item")
                            and n.name not in (None, "", "Choose a project"), 20)
    if not check(menu_item is not None, "the project menu lists a project"):
        return
    title = menu_item.name
    xtest.click_at(*screen.middle(menu_item))
    check(screen.find(named(f"Project: {title}", "push button"), 20) is not None, f"the card shows {title}")

    sample = reveal(screen, xtest, named("Writing sample"))
    if not check(sample is not None, "the card shows the writing sample"):
        return
    import pyatspi  # noqa: E402
    check(screen.pump(lambda: pyatspi.STATE_SENSITIVE in sample.getState().getStates(), 20), "the sample can be edited once read")
    xtest.click_at(*screen.middle(sample))
    subprocess.run(["xclip", "-selection", "clipboard"], input=SAMPLE, text=True, timeout=10, env=session.env)
    xtest.key("v", (xtest.control,))
    check(screen.find(named("600 words \u00b7 Usable; around 1,000 words gives a stronger match."), 20) is not None, "the word note counts 600 words")
    if not check(reveal(screen, xtest, named("Save sample", "push button")) is not None, "the card offers Save sample") or \
            not click(screen, xtest, named("Save sample", "push button"), "the card offers Save sample"):
        return
    check(screen.find(lambda n: (n.name or "").startswith("Changes saved."), 20) is not None, "the card says the changes were saved")
    seed_path = f"/api/v1/projects/{chosen_project(session)}/voice-seed"
    check(screen.pump(lambda: len(session.received("PUT", seed_path)) == 1, 20), f"the sample is sent once: {session.received('PUT', seed_path)}")
    status, reply = journey.service(session, "GET", seed_path)
    check(isinstance(reply, dict) and reply.get("voice_seed", {}).get("text") == SAMPLE, "the stand-in holds the sample as pasted")

    voice = reveal(screen, xtest, named("Project voice"))
    if not check(voice is not None, "the card shows the project voice"):
        return
    xtest.click_at(*screen.middle(voice))
    xtest.type(PROJECT_VOICE)
    if not check(reveal(screen, xtest, named("Save voice", "push button")) is not None, "the field offers Save voice") or \
            not click(screen, xtest, named("Save voice", "push button"), "the field offers Save voice"):
        return
    check(screen.find(named("Project voice saved."), 20) is not None, "the field says the voice was saved")

    def held_voice():
        status, reply = journey.service(session, "GET", f"/api/v1/projects/{chosen_project(session)}/voice-instructions")
        return (reply or {}).get("voice_instructions", {}).get("text") if isinstance(reply, dict) else None
    check(screen.pump(lambda: held_voice() == PROJECT_VOICE, 20), f"the stand-in holds the project voice: {held_voice()!r}")


def chosen_project(session):
    """The id of the project whose sample Orlith read, from the stand-in's request log."""
    for line in session.logged():
        sent, _, target = line.partition(" ")
        path = target.split("?", 1)[0]
        if sent == "GET" and path.startswith("/api/v1/projects/") and path.endswith("/voice-seed"):
            return path[len("/api/v1/projects/"):-len("/voice-seed")]
    return None


def voice_settings(session):
    email, password = session.start_standin()
    opened = journey.into_workspace(session, email, password)
    if opened is None:
        return
    screen, xtest = opened
    if not open_voice_settings(screen, xtest) or not choices(session, screen, xtest):
        return
    screen = instructions_after_a_crash(session, screen, xtest)
    if screen is None:
        return
    conditioning(session, screen, xtest)


def main():
    return journey.run_case(voice_settings, Session(sys.argv[1], sys.argv[2]))


if __name__ == "__main__":
    sys.exit(main())
