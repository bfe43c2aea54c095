#!/usr/bin/python3
"""The chat's composer beside the open page, as a writer uses it against the stand-in program.

    chat_composer_test.py reactions|attach|oversized|dropped|markers_light|markers_dark ORLITH ORLITH_STANDIN

reactions: "@cr" and Enter give a Critic chip; the lens mode "Reader reactions" with the audience
"Book club readers" goes in the next "chat_request" as its round policy and audience. attach:
"Add files", answered by the test's desktop portal with a Markdown file and a PNG picture, gives
two cards, and the next "chat_request" carries both files, their bytes in Base64. oversized: a
pair of PDF files picked the same way is over the combined upload limit once encoded: sending
says so in the limit's sentence and nothing goes to the stand-in. dropped: another X client drags
two files over the chat by XDND: the drop overlay covers the composer while they hover, and once
dropped they show as cards in the order dropped. markers_light, markers_dark: the reader-reactions
answer puts its markers in the page's margin, and the pointer over its first remembered line lights
up that passage in the page, each look compared with its golden in the desktop's light or dark
scheme. Keys and clicks go in through XTEST, where the
window's accessibility tree says the controls are.
"""

import base64
import os
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import shots  # noqa: E402
from chat_journey import FileDrag, chat_requests, critic_chip, open_chat, send  # noqa: E402
from journey import check, click, ends_with_test, named  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The lantern maker worked late into the night."
SECOND = "Outside the harbour slept. The boats rocked."
TOO_LARGE = ("This message and its attachments are too large. The combined upload limit is 32 MiB including encoded "
             "files. Remove a file or use smaller attachments, then try again.")


def png(width, height):
    """A small PNG picture of one colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + b"\x20\x60\xa0" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def picked_files(session, files):
    """Writes `files` (name, bytes) into the test's folder and starts the desktop portal that
    answers the file chooser with them; gives back their contents by name."""
    folder = os.path.join(session.directory, "picked")
    os.makedirs(folder)
    arguments = []
    for name, content in files:
        with open(os.path.join(folder, name), "wb") as out:
            out.write(content)
        arguments += ["--open", os.path.join(folder, name)]
    portal = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "desktop_portal.py"),
                               *arguments], env=session.env, stdout=subprocess.PIPE, text=True, preexec_fn=ends_with_test)
    check(portal.stdout.readline().strip() == "ready", "the desktop portal is on the session bus")
    return dict(files)


def notes_and_picture(session):
    return picked_files(session, [("harbour notes.md", b"# Harbour\n\nThe boats rock at night.\n"), ("lanterns.png", png(24, 16))])


def two_large_pdfs(session):
    # Each is under a PDF's own limit; together, in Base64, they pass the combined one.
    body = b"%PDF-1.4\n" + b"0" * (13 * 1024 * 1024)
    return picked_files(session, [("draft one.pdf", body), ("draft two.pdf", body)])


def book_club_reactions(screen, xtest):
    """A Critic chip and the lens mode "Reader reactions" for "Book club readers"; whether all took."""
    if not critic_chip(screen, xtest):
        return False
    for what, found in ((named("Lens response mode: Normal"), "the lens offers its response modes"),
                        (named("Reader reactions"), "the modes include Reader reactions"),
                        (lambda n: n.name.startswith("Reader audience: "), "Reader reactions offer an audience"),
                        (named("Book club readers"), "the audiences include Book club readers")):
        if not click(screen, xtest, what, found):
            return False
    return check(screen.find(named("Reader audience: Book club readers"), 10) is not None, "the chosen audience shows")


def reactions(session, screen, xtest):
    if not open_chat(screen, xtest, PROJECT) or not book_club_reactions(screen, xtest):
        return
    if not send(screen, xtest, "How does this page read?"):
        return
    sent = chat_requests(session)
    if not check(bool(sent), "the stand-in gets the message"):
        return
    mode = sent[-1].get("turn_mode") or {}
    check(mode.get("round_policy") == "reader_reactions", f"the turn asks for reader reactions: {mode.get('round_policy')!r}")
    audience = mode.get("audience") or {}
    check(audience.get("id") == "book_club_readers" and audience.get("label") == "Book club readers",
          f"the turn carries the chosen audience: {audience!r}")


def page_shot(screen, xtest):
    """The top of the page beside the chat, its margin's markers with it, once it has stopped
    changing."""
    x, y, width, height = screen.named("Manuscript").queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
    return shots.steady(xtest, (x, y, min(width, 640), min(height, 240)))


def markers(theme):
    """A reader-reactions answer puts its markers in the page's margin; the pointer over a
    remembered line lights up the passage it remembers."""
    def case(session, screen, xtest):
        if not open_chat(screen, xtest, PROJECT) or not book_club_reactions(screen, xtest):
            return
        if not send(screen, xtest, "How does this page read?"):
            return
        marker = screen.find(lambda n: n.name.startswith("Highlight reader reaction source: "), 60)
        if not check(marker is not None, "the answer's markers show in the page's margin"):
            print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
            return
        remembered = screen.find(named("Highlight source for remembered reaction 1"), 30)
        if not check(remembered is not None, "the answer lists what the readers will remember"):
            return
        xtest.move(10, 990)
        marked = page_shot(screen, xtest)
        matched, why = shots.matches_golden(f"chat_markers_{theme}", marked)
        check(matched, f"the page with the reader markers as the golden: {why}")
        xtest.move(*screen.middle(remembered))
        previewed = page_shot(screen, xtest)
        check(previewed != marked, "hovering the remembered line lights up its passage in the page")
        matched, why = shots.matches_golden(f"chat_preview_{theme}", previewed)
        check(matched, f"the page previewing the remembered passage as the golden: {why}")
    return case


def attach(session, screen, xtest, picked):
    if not open_chat(screen, xtest, PROJECT):
        return
    if not click(screen, xtest, named("Add files", "push button"), "the composer offers to add files"):
        return
    for name in ("File attachment harbour notes.md", "Image attachment lanterns.png"):
        check(screen.find(named(name), 30) is not None, f"the picked file shows as a card: {name}")
    if not send(screen, xtest, "What do these add to the page?"):
        return
    sent = chat_requests(session)
    if not check(bool(sent), "the stand-in gets the message"):
        return
    files = {f.get("name"): f for f in sent[-1].get("files") or []}
    for name, mime in (("harbour notes.md", "text/markdown"), ("lanterns.png", "image/png")):
        got = files.get(name) or {}
        check(got.get("mime_type") == mime and base64.b64decode(got.get("content_base64", "")) == picked[name],
              f"the request carries {name} in Base64 as {mime}: {got.get('mime_type')!r}")


def oversized(session, screen, xtest, picked):
    if not open_chat(screen, xtest, PROJECT):
        return
    if not click(screen, xtest, named("Add files", "push button"), "the composer offers to add files"):
        return
    for name in picked:
        check(screen.find(named(f"File attachment {name}"), 60) is not None, f"the picked file shows as a card: {name}")
    if not send(screen, xtest, "Compare the two drafts."):
        return
    check(screen.find(named(TOO_LARGE), 30) is not None, "sending says the attachments pass the combined limit")
    check(not chat_requests(session, 5), "nothing is sent to the stand-in")
    check(screen.find(named("File attachment draft one.pdf"), 1) is not None, "the cards stay for the writer to remove one")


def dropped(session, screen, xtest):
    if not open_chat(screen, xtest, PROJECT):
        return
    folder = os.path.join(session.directory, "dragged")
    os.makedirs(folder)
    paths = [os.path.join(folder, name) for name in ("scene list.txt", "harbour notes.md")]
    for path in paths:
        with open(path, "w") as out:
            out.write("The boats rock at night.\n")
    add = screen.find(named("Add files", "push button"), 30)
    transcript = screen.find(named("Chat messages"), 30)
    if not check(add is not None and transcript is not None, "the chat shows its transcript and composer"):
        return
    spot = screen.middle(add)
    before = xtest.pixel(*spot)
    drag = FileDrag(session.display, paths)
    drag.hover(*screen.middle(transcript))
    covered = lambda: xtest.pixel(*spot) != before  # noqa: E731
    check(screen.pump(covered, 10), "the drop overlay covers the composer while the files hover")
    drag.drop()
    check(drag.finished, "the window tells the drag it has finished")
    cards = [screen.find(named(f"File attachment {os.path.basename(path)}"), 20) for path in paths]
    if not check(all(cards), "the dropped files show as cards"):
        return
    first, second = (screen.middle(card) for card in cards)
    check(first < second, f"the cards stand in the order dropped: {first} then {second}")
    check(screen.pump(lambda: xtest.pixel(*spot) == before, 10), "the overlay goes once the files are dropped")


def main():
    cases = {"reactions": reactions, "attach": attach, "oversized": oversized, "dropped": dropped,
             "markers_light": markers("light"), "markers_dark": markers("dark")}
    prepare = {"attach": notes_and_picture, "oversized": two_large_pdfs}
    theme = sys.argv[1][len("markers_"):] if sys.argv[1].startswith("markers_") else None
    return journey.run_on_pages(PROJECT, [FIRST, SECOND], cases.get, prepare=prepare.get(sys.argv[1]), portal_theme=theme)


if __name__ == "__main__":
    sys.exit(main())
