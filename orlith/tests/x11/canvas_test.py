#!/usr/bin/python3
"""The card canvas of The Salt Road, against the stand-in program.

    canvas_test.py canvas|failed_save|rail|chat_light|chat_dark|chat_failed|chat_dropped|made_cards ORLITH ORLITH_STANDIN

canvas: the project sidebar's "Canvas" shows the seed cards and their relations; dragging "Harbour
of Vell" by its title stores its rounded place on the stand-in and Ctrl+Z puts it back; a wheel
step sends one viewport 250 ms later; "Create character card" makes "New Character", whose title
typed after a double click is stored; Delete archives it and Ctrl+Z restores it; "Act 4" chosen
from a plot card's badge is stored; the legend's dismissal is kept as "1"; "Go back to project"
opens the project's page; a restart reopens the camera where the wheel left it, Harbour of Vell
where it showed before. failed_save: with
the stand-in refusing position saves, a drag shows the save-failure banner and the card goes back.
rail: selecting "Ilse Marrow" shows the action rail; "Connect", "vell", "Opposes" and the panel's
Connect store a relation; "Connect as sequence" on three cards stores two; "Duplicate card" under
"More actions" stores a copy; "Deepen details" on Ilse Marrow reads "Writing..." while the stand-in
holds the run's end back, and no longer once it lets the run end.
chat_light, chat_dark: with nothing selected a question in the canvas chat goes to the stand-in with
the canvas as its context and its answer shows above the composer (compared with its golden in the
desktop's light or dark scheme) until "Dismiss answer"; "Deepen details" on Ilse Marrow writes the
proposed body into the card and the stand-in holds it; "Related location" makes a card 48 right of
her. chat_failed: with the stand-in failing the run, a question shows "The card request failed.
Please try again." chat_dropped: a file another X client drops on the canvas chat by XDND shows as a
card and goes with the next question in Base64. made_cards: with the companion offered, "Make cards for
Mara and Tollan." written to Vael from the canvas makes the two cards on the stand-in; the canvas
frames them and writes their bodies in.
Keys and the pointer go in through XTEST, where the window's accessibility tree says things are.
"""

import base64
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import shots  # noqa: E402
from chat_journey import FileDrag  # noqa: E402
from journey import check, click, named, open_page, service, settled  # noqa: E402
from vael_test import offered, write  # noqa: E402

PROJECT = "The Salt Road"
CANVAS = "/api/v1/projects/project-salt-road/workspace"
PARAGRAPHS = ["The harbour was quiet before the boats came in, and Ilse counted the gulls on the wall."]


def wait_for(what, seconds):
    deadline = time.monotonic() + seconds
    while not what() and time.monotonic() < deadline:
        time.sleep(0.25)
    return what()


def cards(session):
    status, listed = service(session, "GET", f"{CANVAS}/cards?include_archived=true")
    return listed["cards"] if status == 200 else []


def card(session, title):
    return next((c for c in cards(session) if c["title"] == title), None)


def viewport(session):
    status, read = service(session, "GET", f"{CANVAS}/viewport")
    return read["viewport"] if status == 200 else None


def button(xtest, number, down):
    xtest.xtst.XTestFakeButtonEvent(xtest.display, number, 1 if down else 0, 0)
    xtest.x11.XFlush(xtest.display)


def drag(xtest, start, end, steps=8):
    """A left drag from `start` to `end` in small steps, as a hand would."""
    xtest.move(*start)
    time.sleep(0.2)
    button(xtest, 1, True)
    time.sleep(0.1)
    for step in range(1, steps + 1):
        xtest.move(start[0] + (end[0] - start[0]) * step / steps, start[1] + (end[1] - start[1]) * step / steps)
        time.sleep(0.05)
    time.sleep(0.2)
    button(xtest, 1, False)
    time.sleep(0.3)


def extents(screen, node):
    return node.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)


def title_point(screen, node):
    """A point in the card's title row, left of its text."""
    x, y, width, height = extents(screen, node)
    return x + min(24, width // 4), y + max(6, min(14, height // 10))


def press_after_selecting(screen, xtest, point, name, found):
    """Clicks the card at `point`, then the rail's button `name` once the rail has moved to the new
    selection and come to rest there: found at once, it is where the rail stood beside the cards
    selected before, and a click there falls on the bare canvas."""
    before = screen.find(named(name, "push button"), 0)
    was = screen.middle(before) if before is not None else None
    xtest.click_at(*point)
    screen.pump(lambda: (n := screen.find(named(name, "push button"), 0)) is not None and screen.middle(n) != was, 5)
    button = journey.resting(screen, named(name, "push button"), 20)
    if not check(button is not None, found):
        return False
    xtest.click_at(*screen.middle(button))
    time.sleep(0.3)
    return True


def open_canvas(screen, xtest):
    """The canvas from the project sidebar, opening the project's page first when the window
    shows another place; the node of Harbour of Vell."""
    if screen.find(named("Canvas", "push button"), 15) is None and open_page(screen, xtest, PROJECT) is None:
        return None
    if not click(screen, xtest, named("Canvas", "push button"), "the project sidebar offers the canvas"):
        return None
    vell = screen.named("Harbour of Vell", seconds=60)
    if not check(vell is not None, "the canvas shows the seed card Harbour of Vell"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
    return vell


def canvas(session, screen, xtest):
    vell = open_canvas(screen, xtest)
    if vell is None:
        return
    for title in ("Ilse Marrow", "The Salt Compact", "The map lies", "Brass compass", "The Tide Guild"):
        check(screen.named(title, seconds=10) is not None, f"the canvas shows {title!r}")
    check(len(session.received("GET", f"{CANVAS}/relations")) >= 1, "the relations were read with the cards")
    check(wait_for(lambda: journey.kept_setting(session, "brenvale:canvas:controlsLegendDismissed:v1") == "1", 20),
          "a canvas with cards keeps the legend's dismissal as 1")

    # Drag by the title: the stand-in holds the new place in whole units; Ctrl+Z puts it back.
    before = card(session, "Harbour of Vell")
    start = title_point(screen, vell)
    drag(xtest, start, (start[0] + 85, start[1] + 51))
    moved = wait_for(lambda: (card(session, "Harbour of Vell") or {}).get("position_x") != before["position_x"], 20)
    check(moved, "the drag stores the card's new place")
    after = card(session, "Harbour of Vell")
    check(float(after["position_x"]).is_integer() and float(after["position_y"]).is_integer(),
          f"the stored place is in whole units: {after['position_x']}, {after['position_y']}")
    xtest.key("z", (xtest.control,))
    check(wait_for(lambda: card(session, "Harbour of Vell")["position_x"] == before["position_x"], 20),
          "Ctrl+Z puts the card back on the stand-in")

    # One wheel step over the empty stage: one viewport 250 ms later.
    puts = len(session.received("PUT", f"{CANVAS}/viewport"))
    x, y, width, height = extents(screen, vell)
    xtest.move(x + width + 40, y + height + 200)
    time.sleep(0.3)
    button(xtest, 4, True)
    button(xtest, 4, False)
    check(wait_for(lambda: len(session.received("PUT", f"{CANVAS}/viewport")) == puts + 1, 10), "a wheel step sends one viewport")
    time.sleep(1.0)
    check(len(session.received("PUT", f"{CANVAS}/viewport")) == puts + 1, "and only one")
    zoomed = viewport(session)

    # A new character card, its title typed in place.
    if not click(screen, xtest, named("Create character card", "push button"), "the tray offers a character card"):
        return
    made = screen.named("New Character", seconds=30)
    if not check(made is not None, "the tray makes New Character"):
        return
    check(wait_for(lambda: card(session, "New Character") is not None, 10), "the stand-in holds New Character")
    xtest.click_at(*title_point(screen, made), clicks=2)
    time.sleep(0.5)
    xtest.key("a", (xtest.control,))
    xtest.type("Oren Vale")
    xtest.key("Return")
    check(wait_for(lambda: card(session, "Oren Vale") is not None, 20), "the typed title is stored")

    # Delete archives the selected card; Ctrl+Z restores it.
    oren = screen.named("Oren Vale", seconds=20)
    if not check(oren is not None, "the card shows its new title"):
        return
    xtest.click_at(*title_point(screen, oren))
    time.sleep(0.3)
    xtest.key("Delete")
    check(wait_for(lambda: (card(session, "Oren Vale") or {}).get("is_archived") is True, 20), "Delete archives the card")
    xtest.key("z", (xtest.control,))
    check(wait_for(lambda: (card(session, "Oren Vale") or {}).get("is_archived") is False, 20), "Ctrl+Z restores it")

    # A plot card's act from its badge's menu.
    if not click(screen, xtest, named("Change plot act, currently Act 3", "push button"), "the plot card shows its act badge"):
        return
    if not click(screen, xtest, lambda n: n.name == "Act 4" and "menu" in n.getRoleName(), "the act menu offers Act 4"):
        return
    check(wait_for(lambda: card(session, "The map lies").get("act_number") == 4, 20), "Act 4 is stored")

    # Back to the project, then a restart: the canvas opens where the wheel left the camera, so
    # Harbour of Vell shows where it showed before.
    seen = extents(screen, screen.named("Harbour of Vell", seconds=10))
    if not click(screen, xtest, named("Go back to project", "link"), "the header offers the way back"):
        return
    check(screen.named("Manuscript", seconds=30) is not None, "the way back opens the project's page")
    session.stop_app()
    reads = len(session.received("GET", f"{CANVAS}/viewport"))
    screen, xtest = journey.start_window(session)
    if not check(screen.named("Go to library", seconds=90) is not None, "the restart opens the workspace"):
        return
    reopened = open_canvas(screen, xtest)
    if reopened is None:
        return
    check(wait_for(lambda: len(session.received("GET", f"{CANVAS}/viewport")) > reads, 10), "the viewport is read again")
    check(viewport(session) == zoomed, f"the stand-in kept the camera where the wheel left it: {viewport(session)} {zoomed}")
    near = lambda: all(abs(a - b) <= 1 for a, b in zip(extents(screen, reopened), seen))
    check(wait_for(near, 10), f"the reopened camera shows Harbour of Vell where it was: {extents(screen, reopened)} {seen}")


def failed_save(session, screen, xtest):
    vell = open_canvas(screen, xtest)
    if vell is None:
        return
    before = card(session, "Harbour of Vell")
    start = title_point(screen, vell)
    drag(xtest, start, (start[0] + 60, start[1] + 60))
    banner = screen.find(lambda n: n.name.startswith("Some canvas changes could not be saved."), 30)
    check(banner is not None, "a refused save shows the banner")
    check(card(session, "Harbour of Vell")["position_x"] == before["position_x"], "the stand-in kept the old place")
    if click(screen, xtest, named("Dismiss", "push button"), "the banner can be dismissed"):
        check(screen.pump(lambda: screen.find(lambda n: n.name.startswith("Some canvas changes"), 0) is None, 10),
              "Dismiss hides the banner")


def relations(session):
    status, listed = service(session, "GET", f"{CANVAS}/relations")
    return listed["relations"] if status == 200 else []


def shift_click(xtest, point):
    xtest.xtst.XTestFakeKeyEvent(xtest.display, xtest.shift, 1, 0)
    xtest.x11.XFlush(xtest.display)
    time.sleep(0.1)
    xtest.click_at(*point)
    xtest.xtst.XTestFakeKeyEvent(xtest.display, xtest.shift, 0, 0)
    xtest.x11.XFlush(xtest.display)
    time.sleep(0.3)


def rail(session, screen, xtest):
    vell = open_canvas(screen, xtest)
    if vell is None:
        return
    ilse = screen.named("Ilse Marrow", seconds=10)
    if not check(ilse is not None, "the canvas shows Ilse Marrow"):
        return
    xtest.click_at(*title_point(screen, ilse))
    if not check(screen.named("Selected card actions", seconds=20) is not None, "selecting Ilse Marrow shows the rail"):
        return

    # One card linked to a card found by its name, as opposing it.
    if not click(screen, xtest, named("Connect", "push button"), "the rail offers Connect"):
        return
    field = screen.find(named("Search canvas cards"), 20)
    if not check(field is not None, "Connect shows the search field"):
        return
    xtest.type("vell")
    if not click(screen, xtest, lambda n: n.name == "Harbour of Vell" and "menu" in n.getRoleName(),
                 "the search offers Harbour of Vell"):
        return
    if not click(screen, xtest, named("Opposes", "push button"), "the panel offers Opposes"):
        return
    wide = lambda n: n.name == "Connect" and n.getRoleName() == "push button" and extents(screen, n)[2] > 80
    if not click(screen, xtest, wide, "the panel's Connect button"):
        return
    linked = lambda: any(r["source_card_id"] == "card-ilse" and r["target_card_id"] == "card-vell"
                         and r["relation_type"] == "opposes" for r in relations(session))
    check(wait_for(linked, 20), "the stand-in holds the relation Ilse Marrow opposes Harbour of Vell")

    # Three cards in order, linked as a sequence: two relations.
    compact = screen.named("The Salt Compact", seconds=10)
    xtest.click_at(*title_point(screen, ilse))
    shift_click(xtest, title_point(screen, vell))
    shift_click(xtest, title_point(screen, compact))
    if not click(screen, xtest, named("Connect", "push button"), "the rail offers Connect for three cards"):
        return
    if not click(screen, xtest, lambda n: n.name == "Connect as sequence" and "menu" in n.getRoleName(),
                 "three cards are offered Connect as sequence"):
        return
    follows = lambda: sorted((r["source_card_id"], r["target_card_id"]) for r in relations(session)
                             if r["relation_type"] == "follows")
    check(wait_for(lambda: follows() == [("card-ilse", "card-vell"), ("card-vell", "card-compact")], 20),
          f"the stand-in holds two relations in selection order: {follows()}")

    # One card copied from the rail's more actions.
    if not press_after_selecting(screen, xtest, title_point(screen, vell), "More actions", "the rail offers More actions"):
        return
    if not click(screen, xtest, lambda n: n.name == "Duplicate card" and "menu" in n.getRoleName(),
                 "More actions offers Duplicate card"):
        return
    copies = lambda: [c for c in cards(session) if c["title"] == "Harbour of Vell"]
    check(wait_for(lambda: len(copies()) == 2, 20), "the stand-in holds a copy of Harbour of Vell")

    # "Deepen details" writes the new body into Ilse Marrow, which reads "Writing..." until the
    # run ends: the stand-in holds the run's end back until the journey lets it go.
    if not press_after_selecting(screen, xtest, title_point(screen, ilse), "Develop", "the rail offers Develop"):
        return
    if not click(screen, xtest, lambda n: n.name == "Deepen details" and "menu" in n.getRoleName(), "Develop offers Deepen details"):
        return
    check(screen.named("Writing...", seconds=30) is not None, "Ilse Marrow reads Writing... while the companion writes her in")
    linked = lambda: "Linked to" in (card(session, "Ilse Marrow") or {}).get("body", "")
    check(wait_for(linked, 30), "the stand-in holds Ilse Marrow's new body")
    check(screen.named("Writing...", seconds=0) is not None, "she still reads Writing... while the run has not ended")
    status, _ = service(session, "POST", "/standin/release")
    check(status == 200, f"the stand-in lets the run end: {status}")
    check(screen.pump(lambda: screen.find(named("Writing..."), 0) is None, 20), "Writing... goes once the run has ended")


def ask(screen, xtest, question):
    """The question typed into the canvas chat and sent with Enter."""
    # The composer sends once it knows the models.
    check(screen.find(lambda n: n.name.startswith("Chat model: "), 30) is not None, "the canvas chat read its models")
    # A file card that has just arrived above the field pushes it down as it grows in: the click
    # goes where the field has come to rest.
    field = settled(screen, named("Chat message"))
    if not check(field is not None, "the canvas shows its chat"):
        return False
    xtest.click_at(*screen.middle(field))
    time.sleep(0.3)
    xtest.type(question)
    xtest.key("Return")
    return True


def asked(session, message):
    return [f for f in session.frames("chat_request") if f.get("message") == message]


def chat(theme):
    def case(session, screen, xtest):
        if open_canvas(screen, xtest) is None:
            return
        question = "What is on this canvas?"
        if not ask(screen, xtest, question):
            return
        if not check(wait_for(lambda: asked(session, question), 20), "the stand-in received the question"):
            return
        sent = asked(session, question)[-1]
        check(sent.get("intent") == "canvas_execute" and sent.get("page_number") == 1,
              f"it went as a canvas request of page 1: {sent.get('intent')!r} {sent.get('page_number')!r}")
        context = sent.get("canvas_context") or {}
        check("target" not in context and len(context.get("references", [])) >= 3,
              "with nothing selected it carries the cards as references, no target")
        answer = screen.find(named("Canvas answer"), 30)
        if not check(answer is not None, "the answer shows above the composer"):
            return
        check(screen.find(lambda n: "6 cards" in n.name and "in view" in n.name, 10) is not None,
              "the answer is read from the canvas's cards")
        xtest.move(10, 990)
        x, y, width, height = extents(screen, screen.find(named("Canvas chat"), 10))
        matched, why = shots.matches_golden(f"canvas_chat_answer_{theme}", shots.steady(xtest, (x, y, width, height)))
        check(matched, f"the canvas chat with its answer as the golden: {why}")
        if click(screen, xtest, named("Dismiss answer", "push button"), "the answer can be dismissed"):
            check(screen.pump(lambda: screen.find(named("Canvas answer"), 0) is None, 10), "Dismiss answer clears it")

        # A rail prompt rewrites the selected card in place.
        ilse = screen.named("Ilse Marrow", seconds=10)
        xtest.click_at(*title_point(screen, ilse))
        if not click(screen, xtest, named("Develop", "push button"), "the rail offers Develop"):
            return
        if not click(screen, xtest, lambda n: n.name == "Deepen details" and "menu" in n.getRoleName(), "Develop offers Deepen details"):
            return
        linked = lambda: "Linked to" in (card(session, "Ilse Marrow") or {}).get("body", "")
        check(wait_for(linked, 30), "the stand-in holds Ilse Marrow's new body")

        # A rail prompt beside the selection makes a card 48 right of it.
        ilse = screen.named("Ilse Marrow", seconds=10)
        xtest.click_at(*title_point(screen, ilse))
        if not click(screen, xtest, named("Branch", "push button"), "the rail offers Branch"):
            return
        if not click(screen, xtest, lambda n: n.name == "Related location" and "menu" in n.getRoleName(),
                     "Branch offers Related location"):
            return
        title = "New Location: Ilse Marrow"
        check(screen.named(title, seconds=30) is not None, "the made card shows on the canvas")
        stored = card(session, "Ilse Marrow")
        beside = lambda: (card(session, title) or {}).get("position_x") == stored["position_x"] + stored["width"] + 48
        check(wait_for(beside, 20), f"it stands 48 right of Ilse Marrow: {card(session, title)}")
    return case


def chat_failed(session, screen, xtest):
    if open_canvas(screen, xtest) is None or not ask(screen, xtest, "What is on this canvas?"):
        return
    check(wait_for(lambda: asked(session, "What is on this canvas?"), 20), "the stand-in received the question")
    check(screen.named("The card request failed. Please try again.", seconds=30) is not None,
          "a failed run shows its sentence above the composer")


def chat_dropped(session, screen, xtest):
    if open_canvas(screen, xtest) is None:
        return
    folder = os.path.join(session.directory, "dragged")
    os.makedirs(folder)
    path = os.path.join(folder, "harbour notes.md")
    content = b"# Harbour\n\nThe boats rock at night.\n"
    with open(path, "wb") as out:
        out.write(content)
    chat_box = screen.find(named("Canvas chat"), 30)
    if not check(chat_box is not None, "the canvas shows its chat"):
        return
    drag = FileDrag(session.display, [path])
    drag.hover(*screen.middle(chat_box))
    time.sleep(0.5)
    drag.drop()
    check(drag.finished, "the window tells the drag it has finished")
    if not check(screen.find(named("File attachment harbour notes.md"), 20) is not None, "the dropped file shows as a card"):
        return
    question = "What do these notes add?"
    if not ask(screen, xtest, question):
        return
    if not check(wait_for(lambda: asked(session, question), 20), "the stand-in received the question"):
        return
    files = asked(session, question)[-1].get("files") or []
    got = files[0] if len(files) == 1 else {}
    check(got.get("name") == "harbour notes.md" and got.get("mime_type") == "text/markdown"
          and base64.b64decode(got.get("content_base64", "")) == content,
          f"the file goes with the question in Base64: {[(f.get('name'), f.get('mime_type')) for f in files]}")
    check(screen.pump(lambda: screen.find(named("File attachment harbour notes.md"), 0) is None, 10),
          "the sent file leaves the composer")


def made_cards(session, screen, xtest, _):
    if open_canvas(screen, xtest) is None:
        return
    before = viewport(session)
    if not write(screen, xtest, "Make cards for Mara and Tollan."):
        return
    made = lambda: [card(session, name) for name in ("Mara", "Tollan")]  # noqa: E731
    if not check(wait_for(lambda: all(made()), 30), "the stand-in holds the two cards Vael made"):
        return
    if not check(all(screen.named(name, seconds=30) is not None for name in ("Mara", "Tollan")),
                 "both cards show on the canvas"):
        return
    # Written in a few characters at a time, each card's body ends as the service stores it.
    check(all(c["body"] == f"<p>{c['title']} came to the story through Vael.</p>" for c in made()),
          f"the stand-in holds their bodies: {[c['body'] for c in made()]}")
    # Made below the seed cards, out of the first view: framed, they stand inside the stage around its middle.
    stage = extents(screen, screen.find(named("Canvas cards"), 10))
    boxes = [extents(screen, screen.named(name, seconds=10)) for name in ("Mara", "Tollan")]
    inside = all(stage[0] <= b[0] and b[0] + b[2] <= stage[0] + stage[2] and stage[1] <= b[1] and b[1] + b[3] <= stage[1] + stage[3]
                 for b in boxes)
    middle = ((boxes[0][0] + boxes[1][0] + boxes[1][2]) / 2, (boxes[0][1] + boxes[1][1]) / 2)
    centre = (stage[0] + stage[2] / 2, stage[1] + stage[3] / 2)
    check(inside and abs(middle[0] - centre[0]) < stage[2] / 4 and abs(middle[1] - centre[1]) < stage[3] / 3,
          f"the camera frames the two cards: {boxes} in the stage {stage}")
    check(wait_for(lambda: viewport(session) != before, 10), f"the framed camera is saved: {before} then {viewport(session)}")


def main():
    cases = {"canvas": canvas, "failed_save": failed_save, "rail": rail, "chat_light": chat("light"),
             "chat_dark": chat("dark"), "chat_failed": chat_failed, "chat_dropped": chat_dropped, "made_cards": made_cards}
    args = {"failed_save": ("--fail", f"POST {CANVAS}/cards/positions 500"),
            "rail": ("--fail-stream", "chat_request hold_end"),
            "chat_failed": ("--fail-stream", "chat_request run_failed")}
    theme = sys.argv[1][len("chat_"):] if sys.argv[1] in ("chat_light", "chat_dark") else None
    prepare = offered if sys.argv[1] == "made_cards" else None
    return journey.run_on_pages(PROJECT, PARAGRAPHS, cases.get, standin_args=lambda case: args.get(case, ()), prepare=prepare,
                                portal_theme=theme)


if __name__ == "__main__":
    sys.exit(main())
