#!/usr/bin/python3
"""A live page whose writer loses write access while typing offline, as a writer meets it.

    live_page_test.py CASE ORLITH ORLITH_STANDIN

CASE "read_only": the stand-in program runs with its pages live (`--live-pages`), so the page the
demo opens is edited through its collaboration room, and a sentence typed there reaches the
stand-in's kept file. The stand-in then goes away and the writer, still an editor, types a second
sentence offline, and the page's save status says it is offline. The stand-in comes back granting
only read access (`--read-only`); once Orlith has reconnected, the page's save status says "Save
failed" and, read by a screen reader, that the writer can only view the page and the edits stay on
this computer; it never shows the edit as saving, the stand-in never gets the sentence, and the
sentence is kept as the page's draft on this computer. The stand-in comes
back once more with write access: the sentence goes up, after the first and only once (the room
came back from the stand-in's file as the writer left it), and the draft is retired.
"""

import json
import os
import signal
import sqlite3
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import Session, check, drafts, kept_texts, open_page, type_at_end  # noqa: E402

PROJECT = "The Salt Road"


def kept_rooms(session):
    """The collaboration rooms in the stand-in's kept file, by page key; none before the first keep."""
    path = os.path.join(session.service_data, "standin", "service.sqlite")
    try:
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=2) as kept:
            row = kept.execute("SELECT value FROM demo WHERE key = 'rooms'").fetchone()
    except sqlite3.Error:
        return {}
    return {room["key"]: room for room in json.loads(row[0])} if row else {}


def in_service(session, sentence):
    """How many times the stand-in's kept pages hold `sentence`."""
    return sum(text.count(sentence) for text in kept_texts(session) or [])


def said(session, text):
    with open(session.app_log) as log:
        return text in log.read()


OFFLINE = "You're offline. Your edits are kept on this computer and save when you're back online."
VIEW_ONLY = "You can only view this page, so your edits stay on this computer."


def status_shown(screen, name):
    return screen.named(name, seconds=0) is not None


def save_status(screen):
    """The page's save status as a screen reader reads it (a notification, spoken as it changes):
    its text and why, or none."""
    node = screen.find(lambda n: n.getRole() == screen.pyatspi.ROLE_NOTIFICATION and n.name in ("Save failed", "Saving", "Saved"),
                       seconds=0)
    return (node.name, node.description) if node is not None else None


def read_only(session):
    email, password = session.start_standin("--live-pages")
    opened = journey.into_workspace(session, email, password)
    if opened is None:
        return
    screen, xtest = opened
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None:
        return
    if not check(screen.pump(lambda: kept_rooms(session), 60), "the page opens live: its room is in the stand-in's file"):
        return
    online = "The tide came in over the causeway."
    type_at_end(screen, xtest, manuscript, online)
    if not check(screen.pump(lambda: in_service(session, online) == 1, 60), "a sentence typed live reaches the stand-in"):
        return

    # Offline, as an editor: the edit waits on this computer.
    session.stop_standin()
    offline = "Nobody crossed until the morning."
    type_at_end(screen, xtest, manuscript, offline)
    check(screen.pump(lambda: any(offline in draft for draft in drafts(session)), 30),
          "the sentence typed offline is kept as the page's draft")
    shown = screen.pump(lambda: save_status(screen) == ("Save failed", OFFLINE), 60)
    check(shown, f"the save status says the page is offline: {save_status(screen)!r}")

    # Back, but the writer may only read now.
    session.start_standin("--live-pages", "--read-only")
    check(screen.pump(lambda: said(session, "the room lets this writer only read"), 90),
          "Orlith reconnects and the room lets the writer only read")
    shown = screen.pump(lambda: save_status(screen) == ("Save failed", VIEW_ONLY), 30)
    check(shown, f"the save status says the writer can only view the page and the edits stay here: {save_status(screen)!r}")
    # The refusal stands for as long as the access does: never shown as saving, never sent.
    deadline = time.monotonic() + 8
    seen = set()
    while time.monotonic() < deadline:
        screen.pump(lambda: None, 0)
        seen.add(save_status(screen))
        time.sleep(0.25)
    check(seen == {("Save failed", VIEW_ONLY)}, f"the refused edit is never shown as saving, saved or pending: {seen!r}")
    check(in_service(session, offline) == 0, "the stand-in never gets the refused sentence")
    check(any(offline in draft for draft in drafts(session)), "the refused sentence stays as the page's draft on this computer")

    # Write access returns: the sentence goes up, once, after the first.
    session.stop_standin()
    session.start_standin("--live-pages")
    check(screen.pump(lambda: in_service(session, offline) == 1, 90), "with write access back the sentence reaches the stand-in")
    texts = [text for text in kept_texts(session) or [] if online in text]
    check(len(texts) == 1 and texts[0].count(online) == 1 and texts[0].index(online) < texts[0].index(offline),
          "the page holds the live sentence once, and the returned one after it")
    check(screen.pump(lambda: not status_shown(screen, "Save failed"), 30), "the page no longer says its edits are not saved")
    check(screen.pump(lambda: not any(offline in draft for draft in drafts(session)), 30),
          "the draft is retired once the room has saved it")
    status = session.stop_app(signal.SIGTERM)
    check(status == 0, f"orlith ends on SIGTERM with status 0: {status}")


def main():
    case, orlith, standin = sys.argv[1], sys.argv[2], sys.argv[3]
    cases = {"read_only": read_only}
    return journey.run_case(cases[case], Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
