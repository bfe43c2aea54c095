#!/usr/bin/python3
"""The companion reading along, as a writer turns it on and writes against the stand-in program.

    vael_follow_test.py notice|read_light|read_dark|milestone|recap_light|recap_dark|where_was_i|looks_light|looks_dark ORLITH ORLITH_STANDIN

The demo project's pages are given three paragraphs, the first with "the red door", and the
companion is offered. notice: "Follow me" from the figure's menu is kept on this computer; a click
into the third paragraph sends the figure level with that paragraph, one into the first brings it
back up. Below the paragraphs the writer types ten words ending in "the blue door." and waits: the
stand-in gets one "vael2_notice" with the paragraph and the page before it (no "watch_voice"), and
the notice shows with its actions. "Fix it" puts "the red door" in, which the stand-in keeps. A
second such paragraph's notice is kept with "Fix later": the stand-in gets its "add" with the fix,
and a mark shows beside the paragraph; its card's "Fix it" puts the red door in and deletes the
note on the stand-in.
read_light, read_dark: below the paragraphs the writer types two short sentences; "Read this page" from the
figure's menu sends the page's text, the stand-in reacts to its longest sentence and to the two
short ones, the figure walks to their words and their marks show in the margin, the two close
ones as one, against their golden in the desktop's light and dark schemes.
recap_light, recap_dark: with reading along kept on and the project's last visit kept nine hours
back, opening the page after a restart sends "vael2_recap" with the page's end, and the recap
shows, against its golden in the desktop's light and dark schemes; "Keep writing" takes it away
and the writer types on at the page's end.
where_was_i: "Where was I?" from the figure's menu, with no time away, sends "vael2_recap" with the
page's end, and the recap shows with its actions; "Thanks" takes it away.
milestone: 260 words pasted at the page's end bring "250 new words already. Keep going."
looks_light, looks_dark: the notice with its row, then the mark it is kept as with its open card,
the figure reading along clear of the card and of the page's words, against their goldens in the
desktop's light and dark schemes. Keys and clicks go in through XTEST, where the window's accessibility tree says the
controls are.
"""

import glob
import json
import os
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import shots  # noqa: E402
from journey import check, click, named, open_page  # noqa: E402
from vael_test import around, figure, figure_at_rest, offered, right_press  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The house at the end of the lane had the red door."
SECOND = "Mara stood by the gate and listened to the gulls over the harbour."
THIRD = "Nobody came out to meet her, and the lamps stayed dark."
# Ten words that end a sentence, so the paragraph is read after the writer pauses.
TYPED = "She walked up the long path to the blue door."
# Too short to be read as a finished paragraph, but two sentences the reading reacts to.
SHORT = "Rain fell. Nobody came."
AGAIN = "Later that night she knocked twice at the blue door."
NOTE = "Earlier the door was red."


def follow_me(session, screen, xtest):
    """Opens the page and turns reading along on from the figure's menu; false when it fails."""
    if open_page(screen, xtest, PROJECT) is None:
        return False
    # It settles where it rests before it is pressed.
    at = figure_at_rest(screen, 30)
    if not check(at is not None, "the figure pops in beside the page"):
        return False
    right_press(xtest, at)
    if not click(screen, xtest, named("Follow me"), "a right press on the figure opens its menu with Follow me"):
        return False
    return check(screen.pump(lambda: journey.kept_setting(session, "orlith.vael-follows") == "true", 10),
                 "Follow me is kept on this computer")


def manuscript_text(screen):
    node = screen.named("Manuscript", seconds=10)
    return node, node.queryText() if node is not None else None


def overlaps(a, b):
    """Whether two (x, y, width, height) boxes share any pixel."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def paragraph_start(text, paragraph):
    """The offset of the paragraph in the manuscript's accessible text."""
    whole = text.getText(0, -1)
    return whole.index(paragraph)


def figure_height(screen):
    at = figure(screen, 5)
    return None if at is None else at[1]


def settled(screen, seconds=10):
    """The figure's height once it stays put for a moment."""
    deadline = time.monotonic() + seconds
    last = figure_height(screen)
    while time.monotonic() < deadline:
        time.sleep(0.5)
        now = figure_height(screen)
        if now is not None and last is not None and abs(now - last) <= 1:
            return now
        last = now
    return last


def notice(session, screen, xtest, _):
    if not follow_me(session, screen, xtest):
        return
    manuscript, text = manuscript_text(screen)
    if not check(text is not None, "the manuscript's text is readable"):
        return

    # The figure rests level with the paragraph that holds the caret.
    journey.click_character(screen, xtest, text, paragraph_start(text, THIRD) + 3)
    low = settled(screen)
    journey.click_character(screen, xtest, text, paragraph_start(text, FIRST) + 3)
    high = settled(screen)
    _, third_y, _, _ = text.getCharacterExtents(paragraph_start(text, THIRD), screen.pyatspi.DESKTOP_COORDS)
    _, first_y, _, _ = text.getCharacterExtents(paragraph_start(text, FIRST), screen.pyatspi.DESKTOP_COORDS)
    check(low is not None and high is not None and abs((low - high) - (third_y - first_y)) <= 4,
          f"the figure follows the caret's paragraph: {high} then {low}, paragraphs at {first_y} and {third_y}")

    journey.type_at_end(screen, xtest, manuscript, TYPED)
    check(screen.pump(lambda: session.frames("vael2_notice"), 30), "a pause after the sentence sends the paragraph to be read")
    sent = session.frames("vael2_notice")
    check(len(sent) == 1, f"the paragraph is read once: {len(sent)}")
    request = sent[0].get("request", {}) if sent else {}
    check(request.get("paragraph") == TYPED, f"the request carries the paragraph: {request.get('paragraph')!r}")
    check("the red door" in request.get("before", "") and THIRD in request.get("before", ""),
          f"and the page before it: {request.get('before')!r}")
    check("watch_voice" not in request and sent[0].get("vael_protocol_version") == 2,
          f"without watching the voice, in version 2: {sorted(request)}")
    # The notice slides in beside the figure: pressed only once it rests where the tree says it is.
    fix = journey.resting(screen, named("Fix it", "push button"), 20)
    if not check(fix is not None and screen.find(named("Fix later", "push button"), 0) is not None,
                 "the notice shows with its actions"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return
    xtest.click_at(*screen.middle(fix))
    fixed = TYPED.replace("the blue door", "the red door")
    check(screen.pump(lambda: journey.kept_in_service(session, FIRST, fixed), 30), "Fix it puts the red door in, kept by the stand-in")
    check(screen.pump(lambda: screen.find(named("Fix it", "push button"), 0) is None, 10), "and the notice goes")

    journey.type_at_end(screen, xtest, manuscript, AGAIN)
    check(screen.pump(lambda: len(session.frames("vael2_notice")) == 2, 30), "the next paragraph is read too")
    later = journey.resting(screen, named("Fix later", "push button"), 20)
    if not check(later is not None, "its notice shows"):
        return
    xtest.click_at(*screen.middle(later))
    adds = lambda: [f for f in session.frames("vael2_comments") if f.get("request", {}).get("action") == "add"]  # noqa: E731
    check(screen.pump(adds, 20), "Fix later keeps the notice on the service")
    note = adds()[0]["request"].get("note", {}) if adds() else {}
    check(note == {"kind": "note", "paragraph": AGAIN, "quote": "the blue door", "content": NOTE, "fix": "the red door"},
          f"as a note with its fix: {note}")
    check(screen.pump(lambda: screen.find(named("Fix later", "push button"), 0) is None, 10), "and the notice goes")

    # The kept note shows as a mark in the margin, level with its paragraph.
    mark = screen.find(named(f"Vael's note: {NOTE}"), 20)
    if not check(mark is not None, "the note shows as a mark in the margin"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return
    _, line_y, _, line_h = text.getCharacterExtents(paragraph_start(text, AGAIN), screen.pyatspi.DESKTOP_COORDS)
    _, mark_y, _, mark_h = mark.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
    check(abs((mark_y + mark_h / 2) - (line_y + line_h / 2)) <= 6, f"by its paragraph's first line: {mark_y} against {line_y}")
    xtest.click_at(*screen.middle(mark))
    card_fix = screen.find(named("Fix it", "push button"), 10)
    if not check(card_fix is not None and screen.find(named("Done", "push button"), 0) is not None,
                 "a click on the mark opens its card with Fix it and Done"):
        return
    xtest.click_at(*screen.middle(card_fix))
    mended = AGAIN.replace("the blue door", "the red door")
    check(screen.pump(lambda: journey.kept_in_service(session, fixed, mended), 30), "the card's Fix it puts the red door in")
    deletes = lambda: [f for f in session.frames("vael2_comments") if f.get("request", {}).get("action") == "delete"]  # noqa: E731
    check(screen.pump(deletes, 20), "and deletes the note on the service")
    check(screen.pump(lambda: screen.find(named(f"Vael's note: {NOTE}"), 0) is None, 10), "its mark goes")


def menu_row(screen, xtest, name):
    """Opens the figure's menu by a right press and clicks its row `name`; false when it fails."""
    right_press(xtest, figure_at_rest(screen, 5))
    return click(screen, xtest, named(name), f"the figure's menu offers {name!r}")


def said(screen, sentence, seconds=20):
    """The caption's node once it shows the whole sentence."""
    node = screen.find(lambda n: sentence in (n.name or ""), seconds)
    if node is None:
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
    return node


def read(theme):
    """Read this page, and the marks it leaves against their golden in the desktop's light or dark
    scheme."""
    def case(session, screen, xtest, _):
        if not follow_me(session, screen, xtest):
            return
        # Two short sentences below the paragraphs: with the longest sentence, three reactions.
        manuscript, text = manuscript_text(screen)
        journey.type_at_end(screen, xtest, manuscript, SHORT)
        check(screen.pump(lambda: SHORT in text.getText(0, -1), 10), "the short sentences are on the page")
        lines = []
        for paragraph in (SECOND, SHORT):
            _, line_y, _, line_h = text.getCharacterExtents(paragraph_start(text, paragraph), screen.pyatspi.DESKTOP_COORDS)
            lines.append(line_y + line_h / 2)
        if not menu_row(screen, xtest, "Read this page"):
            return
        # The walk stays 1.6 s at each reaction: the figure goes to the longest sentence's words, then
        # down to the short ones.
        heights = []
        walked = screen.pump(lambda: (lambda y: heights.append(y) or (y is not None and any(abs(y - line) <= 40 for line in lines)))(
            figure_height(screen)), 10)
        check(walked, f"the figure walks to the reactions' words at {lines}: {heights}")
        # The count said after the walk is checked by the companion's own tests: under load the window's
        # accessibility tree was at times read too late to see it.
        # The stand-in writes its request log every 50 ms: the figure can reach the words first.
        screen.pump(lambda: session.frames("vael2_read"), 10)
        sent = session.frames("vael2_read")
        request = sent[0].get("request", {}) if sent else {}
        check(len(sent) == 1 and request.get("text") == "\n\n".join([FIRST, SECOND, THIRD, SHORT]) and request.get("page_id"),
              f"the page was sent whole: {sent!r}")
        shown = screen.pump(lambda: screen.every(lambda n: (n.name or "").startswith(("Vael's reaction: ", "2 comments from Vael"))
                                                    and n.getRoleName() == "push button"), 10)
        if not check(shown and len(shown) == 2, f"the reactions show as marks in the margin, the two close ones as one: {shown}"):
            return
        # The marks, one alone and one grouped, once the walk's words and its caption are gone.
        xtest.move(10, 10)
        matched, why = shots.settles_to_golden(xtest, f"vael_marks_{theme}", around(screen, shown, 8), 8)
        check(matched, f"the marks look as they should in {theme}: {why}")
    return case


def keep_last_seen(session, project, when_ms):
    """Keeps the project's last visit in Orlith's store on this computer, while Orlith is stopped."""
    for path in glob.glob(os.path.join(session.directory, "orlith", "*", "orlith.sqlite")):
        with sqlite3.connect(path, timeout=5) as kept:
            kept.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)",
                         ("orlith.vael-last-seen", json.dumps({project: when_ms}, separators=(",", ":"))))


def recap(theme):
    """The recap after nine hours away, against its golden in the desktop's light or dark scheme."""
    def case(session, screen, xtest, _):
        if not follow_me(session, screen, xtest):
            return
        session.stop_app()
        keep_last_seen(session, "project-salt-road", int(time.time() * 1000) - 9 * 3600 * 1000)
        screen, xtest = journey.start_window(session)
        check(screen.named("Go to library", seconds=90) is not None, "the restart opens the workspace again")
        if open_page(screen, xtest, PROJECT) is None:
            return
        check(screen.pump(lambda: session.frames("vael2_recap"), 30), "a page of a project last seen nine hours back is recapped")
        sent = session.frames("vael2_recap")
        request = sent[0].get("request", {}) if sent else {}
        check(request.get("tail", "").endswith(THIRD) and sent[0].get("vael_protocol_version") == 2,
              f"from the page's end: {request!r}")
        shown = said(screen, f"You left off at \u201c{THIRD}\u201d.")
        # The recap slides in beside the figure like the notice: its place is read once it has
        # come to rest, or the shot is taken of where the card was on its way.
        keep = journey.resting(screen, named("Keep writing", "push button"), 10)
        thanks = screen.find(named("Thanks", "push button"), 0)
        if not check(shown is not None and keep is not None and thanks is not None, "the recap shows with Keep writing and Thanks"):
            return
        # Its words are revealed a few at a time; the card is looked at once they all show, with
        # the pointer away from its buttons.
        xtest.move(10, 10)
        matched, why = shots.settles_to_golden(xtest, f"vael_recap_{theme}", around(screen, [shown, keep, thanks], 12), 3)
        check(matched, f"the recap looks as it should in {theme}: {why}")

        xtest.click_at(*screen.middle(keep))
        check(screen.pump(lambda: screen.find(named("Keep writing", "push button"), 0) is None, 10), "Keep writing takes the recap away")
        # The caret waits at the page's end: typing goes on there without a click.
        xtest.type(" Then the bell rang.")
        check(screen.pump(lambda: journey.kept_in_service(session, THIRD + " Then the bell rang."), 30),
              "and the writer types on at the end of the page")
        check(len(session.frames("vael2_recap")) == 1, "one recap a visit")
    return case


def where_was_i(session, screen, xtest, _):
    if not follow_me(session, screen, xtest):
        return
    check(not session.frames("vael2_recap"), "a writer who was not away hears no recap")
    if not menu_row(screen, xtest, "Where was I?"):
        return
    check(screen.pump(lambda: session.frames("vael2_recap"), 30), "Where was I? asks for the recap")
    sent = session.frames("vael2_recap")
    request = sent[0].get("request", {}) if sent else {}
    check(len(sent) == 1 and request.get("tail", "").endswith(THIRD) and sent[0].get("vael_protocol_version") == 2,
          f"once, from the page's end: {sent!r}")
    shown = said(screen, f"You left off at \u201c{THIRD}\u201d.")
    # The recap slides in beside the figure like the notice: pressed once it has come to rest.
    thanks = journey.resting(screen, named("Thanks", "push button"), 10)
    if not check(shown is not None and thanks is not None and screen.find(named("Keep writing", "push button"), 0) is not None,
                 "the recap shows with Keep writing and Thanks"):
        return
    xtest.click_at(*screen.middle(thanks))
    check(screen.pump(lambda: screen.find(named("Thanks", "push button"), 0) is None, 10), "Thanks takes the recap away")


def milestone(session, screen, xtest, _):
    if not follow_me(session, screen, xtest):
        return
    manuscript, _ = manuscript_text(screen)
    words = " ".join(["word"] * 259 + ["end."])
    # Pasted through the clipboard another X client holds.
    holder = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=session.app_environment(), text=True)
    try:
        holder.stdin.write(words)
        holder.stdin.close()
        # The other client holds the clipboard once it gives the words.
        journey.clipboard_text(session)
        xtest.click_at(*screen.middle(manuscript))
        xtest.key("End", (xtest.control,))
        xtest.key("Return")
        xtest.key("v", (xtest.control,))
        check(said(screen, "250 new words already. Keep going.", 30) is not None, "260 pasted words bring the milestone")
    finally:
        holder.terminate()
        holder.wait(timeout=10)


def looks(theme):
    """The notice with its row of actions, in the desktop's light or dark scheme."""
    def case(session, screen, xtest, _):
        if not follow_me(session, screen, xtest):
            return
        manuscript, _ = manuscript_text(screen)
        journey.type_at_end(screen, xtest, manuscript, TYPED)
        # The notice slides in beside the figure: its row is read once it has come to rest.
        first = journey.resting(screen, named("Fix it", "push button"), 30)
        buttons = [first] + [screen.find(named(name, "push button"), 5) for name in ("Fix later", "Don\u2019t mention this again")]
        if not check(all(buttons), "the notice shows with its actions"):
            return
        # Its words are revealed a few at a time; the card is looked at once they all show.
        box = around(screen, buttons, 12)
        # The card stands above its row, right-aligned with it; the shot starts below the typed
        # line, whose caret blinks.
        matched, why = shots.settles_to_golden(xtest, f"vael_notice_{theme}",
                                               (box[0] - 300, box[1] - 50, box[2] + 380, box[3] + 90), 3)
        check(matched, f"the notice looks as it should in {theme}: {why}")

        # Kept for later, it is a mark beside its paragraph; the mark opens its card.
        xtest.click_at(*screen.middle(buttons[1]))
        mark = screen.find(named(f"Vael's note: {NOTE}"), 20)
        if not check(mark is not None, "the note shows as a mark in the margin"):
            return
        time.sleep(0.5)
        xtest.click_at(*screen.middle(mark))
        done = screen.find(named("Done", "push button"), 10)
        if not check(done is not None, "the mark opens its card"):
            return
        # The pointer goes over the page, so no button shows its hover and the mark's tooltip goes.
        xtest.move(*screen.middle(manuscript))
        # The figure reading along by the caret's paragraph gives way to the card, which stands in
        # the margin level with that paragraph: it rests clear of the card's words and the page's.
        vael = journey.resting(screen, named("Vael", "image"), 10)
        if not check(vael is not None, "the figure comes to rest beside the open card"):
            return
        stands = vael.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
        # Near the window's edge the card is kept inside it, over its mark: it covers at least
        # the mark and its own Done.
        card = around(screen, [mark, done], 0)
        check(not overlaps(stands, card), f"the figure {stands} stands clear of the card {card}")
        # A paragraph's line break reaches across to the page's edge, so only the printed
        # characters count.
        _, text = manuscript_text(screen)
        words = text.getText(0, -1)
        under = [i for i, character in enumerate(words) if not character.isspace()
                 and overlaps(stands, text.getCharacterExtents(i, screen.pyatspi.DESKTOP_COORDS))]
        check(not under, f"the figure {stands} covers none of the page's words: {words[min(under or [0]):][:40]!r}")
        x, y, width, height = around(screen, [mark, done], 12)
        # The shot reaches above the card, where the figure stands.
        matched, why = shots.settles_to_golden(xtest, f"vael_card_{theme}", (x + width - 300, y - 56, 300, height + 72), 1.5)
        check(matched, f"the mark and its card look as they should in {theme}: {why}")
    return case


def main():
    case = sys.argv[1]
    theme = case.rsplit("_", 1)[1] if case.endswith(("_light", "_dark")) else None
    cases = {"notice": notice, "read_light": read("light"), "read_dark": read("dark"), "milestone": milestone,
             "looks_light": looks("light"), "looks_dark": looks("dark"), "recap_light": recap("light"), "recap_dark": recap("dark"),
             "where_was_i": where_was_i}
    return journey.run_on_pages(PROJECT, [FIRST, SECOND, THIRD], cases.get, prepare=offered, portal_theme=theme)


if __name__ == "__main__":
    sys.exit(main())
