#!/usr/bin/python3
"""A writer with Orca, the desktop's screen reader, who never loses the focus: keys alone (XTEST)
through the dialogs and the window's own file panels, Orca's debug log read for what it would have
said, as in orca_journey_test.py.

    orca_keys_test.py ORLITH ORLITH_STANDIN

The writer signs in and opens "The Salt Road". The Export dialog opens from the page options;
Export starts the export and the keys still work while it runs. Escape closes the dialog with the
export ready; the transfer banner's Open reopens it on the ready export, and Escape there leaves a
focus Tab moves on from. Opened from the banner once more, Download opens the window's own Save
panel on its name field, Escape closes it and gives the focus back to Download, and Download again
with Return saves the file into the download folder, after which the banner goes.
The page's Delete alert closes on Escape the same way. The chat's Add files opens the Open panel
on its Path field: Tab goes round the panel's controls without leaving it, Escape gives the focus
back to Add files, and a file's path typed there and Return attach it, which the stand-in receives
with the message sent. The outline's Delete scene leaves the focus in the outline. After each
close, Tab moves the focus on, and Orca names where it went.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import orca_reader  # noqa: E402
from chat_journey import chat_requests  # noqa: E402
from journey import Session, check  # noqa: E402
import orca_journey_test  # noqa: E402
from orca_journey_test import arrive_on_library, delete_question, focused_on, start_heard  # noqa: E402
from screen_reader_test import choose_in_menu, sign_in_by_keys, tab_to  # noqa: E402


def within(node, name, roles=("dialog", "alert")):
    """Whether `node` stands in the dialog (or region) named `name`."""
    while node is not None:
        if node.name == name and node.getRoleName() in roles:
            return True
        node = node.parent
    return False


class Heard(orca_journey_test.Heard):
    """What Orca said, waited for longer: on a loaded machine Orca, which asks the window about
    each event in turn, speaks a close's focus well after the keys."""

    def said(self, test, what, seconds=60):
        return super().said(test, what, seconds)


def dialog(name):
    return lambda n: n.name == name and n.getRoleName() == "dialog"


def closes(screen, name, what):
    """Checks that the dialog (or panel) `name` is gone within 20 seconds."""
    return check(screen.pump(lambda: screen.find(dialog(name), 0) is None, 20), what)


def met_no_dead_object(log, since, name, after):
    """Checks that, from line `since` of Orca's log to its speaking `name`, Orca met no object that
    was already gone (its "ZOMBIE", "Unknown object" and "null or dead" lines): the focus moved
    before the nodes it left were removed."""
    lines = log.lines()[since:]
    spoken = next((i for i, line in enumerate(lines) if "SPEECH OUTPUT" in line and name in line), len(lines))
    dead = [line.strip()[:160] for line in lines[:spoken]
            if "ZOMBIE" in line or "Unknown object" in line or "is null or dead" in line]
    check(not dead, f"Orca meets no dead object before it says {name!r} after {after}: {dead[:3]}")


def focused_now(screen, reader, seconds=10):
    """The node whose state says it is focused, read afresh: a control the focus went back to may
    have been renamed since its focus event (Download, back from "Preparing download…")."""
    return screen.find(lambda n: n.getRoleName() != "frame" and n.getState().contains(screen.pyatspi.STATE_FOCUSED),
                       seconds) or reader.focused()


def tab_moves_on(heard, screen, reader, xtest, after):
    """After `after`, a control has the focus and Tab moves it to another, which Orca names."""
    before = focused_now(screen, reader)
    if not check(before is not None, f"after {after} a control has the focus"):
        return
    heard.step()
    count = len(reader.heard)
    xtest.key("Tab")
    moved = screen.pump(lambda: reader.focus_heard_since(count), 10)
    reader.settle()
    now = focused_now(screen, reader)
    check(moved and now is not None, f"after {after} Tab moves the focus on from {before.name!r}")
    if now is not None and now.name:
        heard.said(lambda s: now.name in s, f"the control Tab moved to after {after}: {now.name!r}")


def page_options_export(heard, screen, reader, xtest):
    """Opens the Export dialog by keys; whether it opened with the focus on Close."""
    if tab_to(reader, xtest, lambda n: n.name == "Page options", "the page options button", 80) is None:
        return False
    xtest.key("Return")
    if not choose_in_menu(screen, reader, xtest, "Export"):
        return False
    return check(focused_on(screen, reader, "Close") is not None, "the Export dialog opens with the focus on Close")


def in_export(name):
    return lambda n: n.name == name and n.getRoleName() == "push button" and within(n, "Export manuscript")


def save_panel(heard, screen, reader, xtest):
    """Download is focused in the Export dialog: Return opens the Save panel on its name field,
    which Orca names; whether it did."""
    heard.step()
    xtest.key("Return")
    if not check(screen.find(dialog("Save"), 60) is not None,
                 "Download opens the window's own Save panel"):
        return False
    name = focused_on(screen, reader, "Name", 20)
    if not check(name is not None and within(name, "Save"), "the Save panel opens with the focus on its name field"):
        return False
    heard.said(lambda s: "Name" in s, "the Save panel's name field")
    return True


def start_export(heard, screen, reader, xtest):
    """Export pressed by keys in the Export dialog: the keys still work while it runs, and the
    dialog offers Download once it is ready; whether it did."""
    if not page_options_export(heard, screen, reader, xtest):
        return False
    export = tab_to(reader, xtest, lambda n: in_export("Export")(n) or in_export("Export the selected writing")(n),
                    "the dialog's Export button", 20)
    if export is None:
        return False
    heard.step()
    xtest.key("Return")
    ready = screen.find(in_export("Download"), 90)
    if not check(ready is not None, "the export finishes and the dialog offers Download"):
        return False
    # The Export button went with the running export: the focus stayed in the dialog, and Tab
    # reaches Download.
    focused = reader.focused()
    check(focused is not None and within(focused, "Export manuscript"),
          f"the focus stays in the dialog after Export: {focused and focused.name!r}")
    return tab_to(reader, xtest, in_export("Download"), "Download in the dialog", 12) is not None


def save_by_keys(heard, screen, reader, xtest, downloads):
    """Download is focused: its Save panel closed on Escape, then the file saved through it by
    Return."""
    if not save_panel(heard, screen, reader, xtest):
        return False
    heard.step()
    since = len(heard.log.lines())
    xtest.key("Escape")
    closes(screen, "Save", "Escape closes the Save panel")
    # Download, which waited on the panel, has its name back once the panel answered.
    back = screen.find(lambda n: in_export("Download")(n) and n.getState().contains(screen.pyatspi.STATE_FOCUSED), 20)
    check(back is not None, f"the Save panel gives the focus back to Download: {reader.focused() and reader.focused().name!r}")
    heard.said(lambda s: "Download" in s, "Download, which the focus went back to")
    met_no_dead_object(heard.log, since, "Download", "Escape on the Save panel")
    check(not [n for n in os.listdir(downloads) if not n.startswith(".")], "Escape saved nothing")
    if back is None or not save_panel(heard, screen, reader, xtest):
        return False
    xtest.key("Return")
    saved = screen.pump(lambda: [n for n in os.listdir(downloads) if n.endswith(".pdf") or n.endswith(".docx")], 60)
    check(bool(saved), f"Return in the Save panel saves the export in the download folder: {os.listdir(downloads)}")
    closes(screen, "Save", "the Save panel closes once it saved")
    tab_moves_on(heard, screen, reader, xtest, "the Save panel saved")
    return True


def escape_export(heard, screen, reader, xtest, after, opener=None):
    """Escape closes the open Export dialog, leaving a focus Tab moves on from (on `opener`, when
    named)."""
    heard.step()
    since = len(heard.log.lines())
    xtest.key("Escape")
    closed = screen.pump(lambda: screen.named("Export manuscript", seconds=0) is None, 20)
    if not check(closed, f"Escape closes the Export dialog {after}"):
        return
    back = screen.pump(lambda: (lambda f: f if f is not None and not within(f, "Export manuscript") else None)(reader.focused()), 20)
    if check(back is not None and back.name, f"the focus is given back outside the dialog {after}"):
        if opener is not None:
            check(back.name == opener, f"the focus goes back to {opener!r} {after}: {back.name!r}")
        heard.said(lambda s: back.name in s, f"{back.name!r}, where the focus went {after}")
        met_no_dead_object(heard.log, since, back.name, f"Escape on the Export dialog {after}")
    tab_moves_on(heard, screen, reader, xtest, f"Escape on the Export dialog {after}")


def open_from_banner(heard, screen, reader, xtest):
    """The transfer banner's Open reopens the dialog on the ready export; whether it did."""
    if not check(screen.find(lambda n: (n.name or "").startswith("Export ready to download"), 60) is not None,
                 "the banner says the export is ready"):
        return False
    if tab_to(reader, xtest, lambda n: n.name == "Open" and n.getRoleName() == "push button", "the banner's Open", 80) is None:
        return False
    heard.step()
    xtest.key("Return")
    if not check(screen.find(in_export("Download"), 60) is not None, "the banner's Open reopens the dialog on the export"):
        return False
    heard.said(lambda s: "Export manuscript" in s, "the Export dialog opened from the banner")
    return True


def export_by_keys(heard, screen, reader, xtest, downloads):
    """The export started, its dialog closed on Escape, reopened from the transfer banner and
    closed there, reopened once more and its file saved through the Save panel; the banner goes
    with the saved file."""
    if not start_export(heard, screen, reader, xtest):
        return
    escape_export(heard, screen, reader, xtest, "with its export ready", "Page options")
    if not open_from_banner(heard, screen, reader, xtest):
        return
    escape_export(heard, screen, reader, xtest, "opened from the banner", "Open")
    if not open_from_banner(heard, screen, reader, xtest):
        return
    if tab_to(reader, xtest, in_export("Download"), "Download in the dialog opened from the banner", 12) is None:
        return
    if save_by_keys(heard, screen, reader, xtest, downloads):
        escape_export(heard, screen, reader, xtest, "after saving")
        check(screen.pump(lambda: screen.find(lambda n: (n.name or "").startswith("Export ready to download"), 0) is None, 20),
              "the banner goes once the export is saved")


def delete_alert(heard, screen, reader, xtest):
    if delete_question(heard, screen, reader, xtest):
        tab_moves_on(heard, screen, reader, xtest, "Escape on the Delete alert")


def open_panel(heard, screen, reader, xtest):
    """Add files is focused: Return opens the Open panel on its Path field; the field."""
    heard.step()
    xtest.key("Return")
    if not check(screen.find(dialog("Open"), 60) is not None,
                 "Add files opens the window's own Open panel"):
        return None
    path = focused_on(screen, reader, "Path", 20)
    if check(path is not None and within(path, "Open"), "the Open panel opens with the focus on its Path field"):
        heard.said(lambda s: "Path" in s, "the Open panel's Path field")
    return path


def attach_by_keys(session, heard, screen, reader, xtest):
    """The chat's Open panel by keys: Tab inside it, Escape back to Add files, a file chosen."""
    notes = os.path.join(session.directory, "harbour notes.md")
    with open(notes, "w") as out:
        out.write("# Harbour\n\nThe boats rock at night.\n")
    if tab_to(reader, xtest, lambda n: n.name == "Chat", "the Chat button", 80) is None:
        return
    xtest.key("Return")
    if not check(focused_on(screen, reader, "Chat message", 30) is not None, "the chat opens with the focus in its draft"):
        return
    add = tab_to(reader, xtest, lambda n: n.name == "Add files", "the composer's Add files", 12)
    if add is None or open_panel(heard, screen, reader, xtest) is None:
        return
    # Tab goes round the panel's controls and never leaves it.
    names = []
    for press in range(7):
        count = len(reader.heard)
        xtest.key("Tab")
        screen.pump(lambda: reader.focus_heard_since(count), 5)
        reader.settle()
        node = reader.focused()
        if not check(node is not None and within(node, "Open"), f"Tab {press + 1} stays in the Open panel: {node and node.name!r}"):
            break
        names.append(node.name)
    check({"Cancel", "Path"} <= set(names), f"Tab reaches the panel's controls in turn: {names}")
    heard.step()
    since = len(heard.log.lines())
    xtest.key("Escape")
    closes(screen, "Open", "Escape closes the Open panel")
    back = focused_on(screen, reader, "Add files", 20)
    check(back is not None, f"the Open panel gives the focus back to Add files: {reader.focused() and reader.focused().name!r}")
    heard.said(lambda s: "Add files" in s, "Add files, which the focus went back to")
    met_no_dead_object(heard.log, since, "Add files", "Escape on the Open panel")
    tab_moves_on(heard, screen, reader, xtest, "Escape on the Open panel")
    if tab_to(reader, xtest, lambda n: n.name == "Add files", "Add files again", 12, backwards=True) is None:
        return
    path = open_panel(heard, screen, reader, xtest)
    if path is None:
        return
    heard.step()
    xtest.type(notes)
    typed = screen.pump(lambda: path.queryText().getText(0, -1).endswith("notes.md"), 20)
    check(typed, f"the typed path is the Path field's text: {path.queryText().getText(0, -1)!r}")
    xtest.key("Return")
    closes(screen, "Open", "Return on the typed file answers the panel")
    if not check(screen.find(lambda n: n.name == "File attachment harbour notes.md", 30) is not None,
                 "the chosen file shows as a card"):
        return
    draft = tab_to(reader, xtest, lambda n: n.name == "Chat message", "the chat's draft", 12, backwards=True)
    if draft is None:
        return
    xtest.type("What do these notes add?")
    xtest.key("Return")
    sent = chat_requests(session)
    files = [f.get("name") for f in (sent[-1].get("files") or [])] if sent else []
    check("harbour notes.md" in files, f"the stand-in receives the file with the message: {files}")
    if tab_to(reader, xtest, lambda n: n.name == "Close chat", "the chat's Close chat", 40, backwards=True) is not None:
        xtest.key("Return")
        check(focused_on(screen, reader, "Chat", 20) is not None, "closing the chat gives the focus back to its button")


def delete_a_scene(heard, screen, reader, xtest):
    """The outline's Delete scene, pressed by keys, leaves the focus in the outline."""
    if tab_to(reader, xtest, lambda n: n.name == "Show outline", "the Show outline button", 80) is None:
        return
    xtest.key("Return")
    if not check(focused_on(screen, reader, "Scenes", 30) is not None, "Return opens the outline with the focus in it"):
        return
    button = tab_to(reader, xtest, lambda n: (n.name or "").startswith("delete scene "), "a scene's Delete scene", 30)
    if button is None:
        return
    def scenes():
        return len(screen.every(lambda n: n.getRoleName() in ("panel", "grouping", "section", "filler")
                                and re.fullmatch(r"Scene \d+\.\d+", n.name or "") is not None))
    count, pressed = scenes(), button.name  # the button goes with its scene
    heard.step()
    xtest.key("Return")
    removed = screen.pump(lambda: scenes() < count, 30)
    check(removed, f"Return on {pressed!r} deletes the scene: {count} scenes before, {scenes()} now")
    reader.settle()
    # The outline is the panel named "Scenes", which the focus stays in.
    focused = screen.pump(lambda: (lambda f: f if f is not None and within(f, "Scenes", ("panel",)) else None)(reader.focused()), 20)
    check(focused is not None, f"the focus stays in the outline: {reader.focused() and reader.focused().name!r}")
    if focused is not None:
        heard.said(lambda s: focused.name in s, f"the outline's control the focus went to: {focused.name!r}")
    tab_moves_on(heard, screen, reader, xtest, "Delete scene")


def orca_keys(session):
    email, password = session.start_standin()
    downloads = os.path.join(session.directory, "Downloads")
    os.makedirs(downloads, exist_ok=True)
    with orca_reader.running(session) as log:
        xtest, screen, reader, heard = start_heard(session, log, Heard)
        if not sign_in_by_keys(screen, reader, xtest, email, password):
            return
        if not arrive_on_library(heard, screen, reader, xtest):
            return
        if not check(focused_on(screen, reader, "Manuscript", 60) is not None, "Return opens the page with the manuscript focused"):
            return
        export_by_keys(heard, screen, reader, xtest, downloads)
        # Whatever the steps found, the journey goes on in the window behind.
        for _ in range(3):
            if screen.named("Export manuscript", seconds=0) is None:
                break
            xtest.key("Escape")
            screen.pump(lambda: screen.named("Export manuscript", seconds=0) is None, 10)
        delete_alert(heard, screen, reader, xtest)
        attach_by_keys(session, heard, screen, reader, xtest)
        delete_a_scene(heard, screen, reader, xtest)


def main():
    orlith, standin = sys.argv[1], sys.argv[2]
    return journey.run_case(orca_keys, Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
