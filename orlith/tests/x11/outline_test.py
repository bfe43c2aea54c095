#!/usr/bin/python3
"""The page outline beside a page of The Salt Road, against the stand-in program.

    outline_test.py outline|written|planning|kept_run|drafting|companion|companion_page|light|dark|winter_light|winter_dark ORLITH ORLITH_STANDIN

The project's pages are given four paragraphs, enough story for the AI. The page header's outline
button shows the outline with "PAGE 1", "PAGE 2" and "Unassigned scenes"; Delete removes the
selected scene on the stand-in and sends its page's new orders; "Write blank" adds a scene and
sends nothing until it is written in; Continue from here with two scenes and guidance creates two
scenes on the stand-in, titled from the page, the first where the guidance names it; rewriting one
of them stores the rewrite rule's text (its filler word gone); "Close outline" hides the panel. written: a saved scene's
title typed in place and a blank scene's title reach the stand-in, and the outline shows both, page
1 numbered as before, once Orlith has started again. companion_page: the writer asks Vael to "plan
scenes" on "Notes & Research", a page without scenes, three times: the first gets the page's first
scene, the next two the scenes after it, each titled from the page's text (never by the request),
and the companion's said card stays clear of the outline's rows. Keys and
clicks go in through XTEST, where the window's accessibility tree says the controls are. light and
dark: the panel in the desktop's colour scheme, compared with golden screenshots: the groups with
a selected scene, the insert menu, the continue form, the form with the error of a continuation
the stand-in turns down, a blank scene's title typed in place, and the failure line of a rewrite
whose save is refused.

On The Long Winter, which has no scenes: planning: "Generate scenes" shows the planning card while
the stand-in holds the plan back, then lists the scenes the stand-in holds, with the outcome line;
a planned scene's title typed in place reaches the stand-in. kept_run: Orlith killed while the plan is held and started again shows the card again once the
outline is shown, and ends with the outcome line. drafting: the popover's 3 pages, Auto off and
1200 words are kept in the store on this computer; Draft Page ends with "Complete! Generated 3
pages (3600 words)" and the library lists the stand-in's new pages. companion: the writer asks Vael
in the dock's field to "plan scenes": the outline opens beside the page, the stand-in gets the
plan of the empty outline and holds its scenes, and the outline lists them. winter_light and
winter_dark: the empty outline, the outcome line of a plan, and the generation settings' popover
with Auto on, with its target row, and with a target Save would not keep, against their goldens.
"""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import shots  # noqa: E402
from journey import check, click, named, open_page, service  # noqa: E402
import vael_test  # noqa: E402
from vael_test import write  # noqa: E402

PROJECT = "The Salt Road"
PARAGRAPHS = [
    "The harbour was very quiet before the boats came in. Ilse just counted the gulls on the wall and waited for her brother, "
    "who had promised to be home before the tide turned and the lamps were lit along the long stone quay.",
    "Oren carried the lanterns up from the cellar one by one. Each of them was cold, and each of them was empty of oil, "
    "yet he set them in the window as if the night would fill them for him.",
    "By noon the market had filled with salt traders from the south, shouting prices over one another in three languages "
    "while the guild's clerks wrote down every sack that changed hands.",
    "The storm came without warning over the western cliffs. Nobody in the town had seen the sky turn so green before, "
    "and the fishermen pulled their boats high onto the shingle and waited.",
]


def type_target(screen, xtest, words):
    """Types `words` over the popover's target field, which shows once Auto is off; false when
    it does not show."""
    field = screen.named("Target words", seconds=10)
    if not check(field is not None, "Auto off shows the target field"):
        return False
    xtest.click_at(*screen.middle(field))
    xtest.key("a", (xtest.control,))
    xtest.type(words)
    return True


def wait_for(what, seconds):
    deadline = time.monotonic() + seconds
    while not what() and time.monotonic() < deadline:
        time.sleep(0.25)
    return what()


def add_here_after(screen, xtest, number):
    """Clicks the "Add here" of the place right under scene `number`."""
    select = screen.named(f"Select scene {number}", seconds=30)
    if not check(select is not None, f"scene {number} is in the outline"):
        return False
    top = screen.middle(select)[1]
    places = screen.every(lambda n: n.name == "Add here" and screen.middle(n)[1] > top)
    if not check(places, f"a place to add after scene {number}"):
        return False
    xtest.click_at(*screen.middle(min(places, key=lambda n: screen.middle(n)[1])))
    time.sleep(0.3)
    return True


def scenes(session):
    status, listed = service(session, "GET", "/api/v1/scenes?project_id=project-salt-road")
    return listed["scenes"] if status == 200 else []


def outline(session, screen, xtest):
    if open_page(screen, xtest, PROJECT) is None:
        return
    if not click(screen, xtest, named("Show outline", "push button"), "the page header offers the outline"):
        return
    for header in ("PAGE 1", "PAGE 2"):
        check(screen.named(header, seconds=30) is not None, f"the outline shows {header!r}")
    check(screen.find(named("Unassigned scenes", "panel"), 10) is not None, "the scenes without a page have their group")
    before = scenes(session)
    check(len(before) == 4, f"the stand-in holds the project's four scenes: {len(before)}")

    # Delete: the selected scene's actions show; the stand-in loses it and renumbers page 1.
    if not click(screen, xtest, named("Select scene 1.1", "push button"), "the first scene's number selects it"):
        return
    if not click(screen, xtest, named("delete scene 1.1", "push button"), "a selected scene offers Delete"):
        return
    gone = wait_for(lambda: all(s["id"] != "scene-harbour-arrival" for s in scenes(session)), 30)
    check(gone, "Delete removes the scene on the stand-in")
    # The new orders follow the deletion in their own request.
    coastlines = lambda: next((s for s in scenes(session) if s["id"] == "scene-three-coastlines"), None)
    check(wait_for(lambda: (coastlines() or {}).get("sort_order") == 0, 10), f"the page's next scene moves up: {coastlines()}")
    check(wait_for(lambda: session.received("PATCH", "/api/v1/scenes/batch/update"), 10), "the new orders go out in one batch")
    # The outline drops the deleted scene once the stand-in has answered, and page 1 keeps one:
    # until then the rows below are where they were, and a click meant for them lands elsewhere.
    check(screen.pump(lambda: screen.find(named("Select scene 1.2", "push button"), 0) is None, 20),
          "the outline drops the deleted scene")

    # Write blank: a scene in the outline only.
    if not add_here_after(screen, xtest, "1.1"):
        return
    if not click(screen, xtest, named("Write blank"), "the insert menu offers Write blank"):
        return
    check(screen.named("Scene 1.2 title", seconds=10) is not None, "the blank scene follows the first as 1.2, its title open to typing")
    time.sleep(1)
    check(not session.received("POST", "/api/v1/scenes") and len(scenes(session)) == 3, "Write blank sends nothing")

    # Continue from here with two scenes and guidance.
    if not add_here_after(screen, xtest, "1.1"):
        return
    if not click(screen, xtest, named("Continue from here"), "the insert menu offers to continue"):
        return
    if not check(screen.named("Continuation guidance", seconds=10) is not None, "the form opens with its guidance field"):
        return
    xtest.type("A storm breaks")
    if not click(screen, xtest, named("Increase scene count", "push button"), "the form's stepper"):
        return
    if not click(screen, xtest, named("Generate", "push button"), "the form can generate"):
        return
    created = wait_for(lambda: len(scenes(session)) == 5, 60)
    check(created, f"two scenes are created on the stand-in: {len(scenes(session))}")
    # The stand-in holds the scenes at once but writes its log of frames down only every 50 ms.
    frame = (wait_for(lambda: session.frames("intelligent_scene_generation"), 10) or [{}])[-1]
    check(frame.get("custom_instructions") == "A storm breaks" and frame.get("scenes_per_page") == 2,
          f"the continuation asks for two scenes with the guidance: {frame}")
    # The guidance names the storm: the continuation starts at the page's paragraph of it, and
    # goes on with the first paragraph's next sentence, the first having its scene.
    titles = [s["title"] for s in scenes(session) if s["id"] not in {b["id"] for b in before}]
    check(sorted(titles) == ["Ilse just counted the gulls", "The storm came without warning"],
          f"the new scenes are titled from the page, the guidance choosing where they start: {titles}")

    # A rewrite of the second new scene stores the rule's text: its summary without "just".
    second = next((s for s in scenes(session) if s["id"] not in {b["id"] for b in before}
                   and s["title"] == "Ilse just counted the gulls"), None)
    if not check(second is not None, "the second new scene is on the stand-in"):
        return
    number = f"{second['page_number']}.{second['sort_order'] + 1}"
    # The form closes once the outline has the stand-in's answer to its last save; the rows move
    # up then, so the scene is clicked only after.
    check(screen.pump(lambda: screen.find(named("Continuation guidance"), 0) is None, 30), "the continue form closes")
    if not click(screen, xtest, named(f"Select scene {number}", "push button"), f"scene {number} can be selected", 30):
        return
    if not click(screen, xtest, named(f"rewrite scene {number}", "push button"), f"scene {number} offers Rewrite"):
        return
    rewritten = wait_for(lambda: any(s["id"] == second["id"] and s.get("summary") != second.get("summary") for s in scenes(session))
                         or session.frames("intelligent_scene_generation")[-1].get("page_context", {}).get("generation_mode")
                         == "rewrite_scene" and len(session.received("PATCH", f"/api/v1/scenes/{second['id']}")) > 0, 60)
    check(rewritten, "the rewrite is stored on the stand-in")
    after = next((s for s in scenes(session) if s["id"] == second["id"]), {})
    check(after.get("summary", "").startswith("Ilse counted the gulls"), f"the stored description is the rule's: {after.get('summary')!r}")

    if not click(screen, xtest, named("Close outline", "push button"), "the outline can be closed"):
        return
    check(screen.pump(lambda: screen.find(named("Close outline", "push button"), 0) is None, 20), "Close outline hides it")


def field_text(screen, xtest, label):
    """The text the scene field `label` holds, read from its editor opened in place and closed
    unchanged with Escape; none when it does not open."""
    if not click(screen, xtest, named(label), f"{label!r} opens in place", settle=True):
        return None
    area = screen.named("Scene title" if label.endswith("title") else "Scene description", seconds=10)
    if not check(area is not None, f"{label!r} is edited in place"):
        return None
    reading = area.queryText()
    text = reading.getText(0, reading.characterCount)
    xtest.key("Escape")
    return text


def retitle(screen, xtest, label, title):
    """Clicks the scene field `label`, types `title` over it and ends the edit with Return."""
    if not click(screen, xtest, named(label), f"{label!r} opens in place", settle=True):
        return False
    if not check(screen.named("Scene title", seconds=10) is not None, f"{label!r} is edited in place"):
        return False
    xtest.key("a", (xtest.control,))
    xtest.type(title)
    xtest.key("Return")
    return True


def written(session, screen, xtest):
    """A saved scene retitled in place and a blank scene written in are on the stand-in, and the
    outline shows both, numbered as before, after Orlith starts again."""
    if open_page(screen, xtest, PROJECT) is None:
        return
    if not click(screen, xtest, named("Show outline", "push button"), "the page header offers the outline"):
        return
    if not retitle(screen, xtest, "Scene 1.1 title", "Dawn at Vell"):
        return
    arrival = lambda: next((s.get("title") for s in scenes(session) if s["id"] == "scene-harbour-arrival"), None)
    check(wait_for(lambda: arrival() == "Dawn at Vell", 20), f"the saved scene's new title is stored on the stand-in: {arrival()!r}")

    if not add_here_after(screen, xtest, "1.1"):
        return
    if not click(screen, xtest, named("Write blank"), "the insert menu offers Write blank"):
        return
    if not retitle(screen, xtest, "Scene 1.2 title", "At dusk"):
        return
    made = lambda: next((s for s in scenes(session) if s.get("title") == "At dusk"), None)
    check(wait_for(lambda: made() is not None, 20), "the written blank scene is created on the stand-in")
    check((made() or {}).get("page_id") == "page-salt-road-1" and (made() or {}).get("sort_order") == 1,
          f"it is the second scene of page 1: {made()}")
    coastlines = lambda: next((s for s in scenes(session) if s["id"] == "scene-three-coastlines"), {})
    check(wait_for(lambda: coastlines().get("sort_order") == 2, 20), f"the scene after it moves down: {coastlines()}")

    session.stop_app()
    screen, xtest = journey.start_window(session)
    if not check(screen.named("Go to library", seconds=90) is not None, "the restarted Orlith opens the workspace"):
        return
    if open_page(screen, xtest, PROJECT) is None:
        return
    if screen.find(named("Scenes", "panel"), 5) is None and not click(screen, xtest, named("Show outline", "push button"),
                                                                       "the page header offers the outline", 60):
        return
    for number, title in (("1.1", "Dawn at Vell"), ("1.2", "At dusk")):
        shown = field_text(screen, xtest, f"Scene {number} title")
        check(shown == title, f"after the restart scene {number} reads {title!r}: {shown!r}")
    check(screen.named("Select scene 1.3", seconds=10) is not None and screen.find(named("Select scene 1.4"), 2) is None,
          "page 1 is numbered 1.1 to 1.3")


def scenes_panel(screen):
    return screen.find(named("Scenes", "panel"), 30)


def like_golden(screen, xtest, golden, panel, what, settle=None):
    """Moves the pointer off the window's content, so that no hover or tooltip shows, then checks
    the screen under the node `panel(screen)` gives, once it has stopped changing, against the
    golden `golden`; `settle` seconds, when given, are what a change in it is given to end."""
    xtest.move(10, 990)
    x, y, width, height = panel(screen).queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
    if settle is None:
        matched, why = shots.matches_golden(golden, shots.steady(xtest, (x, y, width, height)))
    else:
        matched, why = shots.settles_to_golden(xtest, golden, (x, y, width, height), settle)
    check(matched, f"{what}: {why}")


def looks(theme):
    def case(session, screen, xtest):
        if open_page(screen, xtest, PROJECT) is None:
            return
        if not click(screen, xtest, named("Show outline", "push button"), "the page header offers the outline"):
            return
        if not click(screen, xtest, named("Select scene 1.1", "push button"), "the first scene's number selects it"):
            return
        # The pointer rests outside the panel, so no row shows its hover.
        xtest.move(10, 990)
        for name in ("groups", "menu", "form", "form_error", "edit", "failure"):
            # The form's error line and the failed save's line come a moment after their request.
            settle = 1 if name in ("form_error", "failure") else None
            if name == "menu" and not add_here_after(screen, xtest, "1.1"):
                return
            if name == "form" and not click(screen, xtest, named("Continue from here"), "the insert menu offers to continue"):
                return
            if name == "form_error":
                if not click(screen, xtest, named("Generate", "push button"), "the form can generate"):
                    return
                if not check(wait_for(lambda: session.frames("intelligent_scene_generation"), 20), "the continuation is asked for"):
                    return
            if name == "edit":
                # A blank scene's title typed in place.
                if not click(screen, xtest, named("Cancel", "push button"), "the form can be cancelled"):
                    return
                if not add_here_after(screen, xtest, "1.1") or not click(screen, xtest, named("Write blank"), "the insert menu offers Write blank"):
                    return
                if not click(screen, xtest, named("Scene 1.2 title"), "the blank scene's title opens in place", 10):
                    return
                time.sleep(0.3)
                xtest.type("At dusk")
            if name == "failure":
                # The first scene rewritten, its save turned down.
                xtest.key("Return")
                if not click(screen, xtest, named("Select scene 1.1", "push button"), "the first scene's number selects it"):
                    return
                if not click(screen, xtest, named("rewrite scene 1.1", "push button"), "a selected scene offers Rewrite"):
                    return
                # Away from the button at once, so its tooltip is gone by the shot.
                xtest.move(10, 990)
                if not check(wait_for(lambda: session.received("PATCH", "/api/v1/scenes/scene-harbour-arrival"), 30), "the rewrite is saved"):
                    return
            like_golden(screen, xtest, f"outline_{name}_{theme}", scenes_panel, f"the outline's {name} look as the golden", settle)
    return case


# A save of the first scene and a continuation the service turns down, for their failure lines.
REFUSED = ("--fail", "PATCH /api/v1/scenes/scene-harbour-arrival 500", "--fail-stream", "intelligent_scene_generation error")


WINTER = "The Long Winter"
HOLD = ("--fail-stream", "intelligent_scene_generation hold_until_released")


def winter_scenes(session):
    status, listed = service(session, "GET", "/api/v1/scenes?project_id=project-long-winter")
    return listed["scenes"] if status == 200 else []


def kept_run(session):
    """The planning run Orlith keeps on this computer for The Long Winter, none when there is none."""
    kept = journey.kept_settings(session, "orlith:scene-generation:v1:%:project-long-winter")
    return kept[0][1] if kept else None


def show_outline(screen, xtest):
    if open_page(screen, xtest, WINTER) is None:
        return False
    return click(screen, xtest, named("Show outline", "push button"), "the page header offers the outline")


def generate_scenes(screen, xtest):
    """Shows The Long Winter's empty outline and presses its "Generate scenes", once the panel
    opening beside the page has stopped moving it."""
    return show_outline(screen, xtest) and click(screen, xtest, named("Generate scenes", "push button"),
                                                 "the empty outline offers to generate scenes", settle=True)


def says(screen, label, line, seconds=30):
    """Whether the panel's status line `label` comes to read `line`."""
    def reads():
        node = screen.find(named(label, "status bar"), 0)
        if node is None:
            return False
        try:
            text = node.queryText()
            return line in text.getText(0, text.characterCount)
        except Exception:
            return False
    return screen.pump(reads, seconds)


def card_shows(screen):
    return screen.find(named("Generating scenes", "status bar"), 30) is not None


def planned_to_the_end(session, screen):
    """Lets the held plan go on; whether the outline then lists the stand-in's scenes with the outcome line."""
    status, _ = service(session, "POST", "/standin/release")
    check(status == 200, "the stand-in lets the held plan go on")
    held = wait_for(lambda: winter_scenes(session), 30)
    if not check(held, "the stand-in holds the planned scenes"):
        return False
    line = f"Generated {len(held)} scenes successfully!"
    check(says(screen, "Scene generation", line), f"the outline says {line!r}")
    check(screen.named("Select scene 1.1", seconds=30) is not None, "the outline lists the planned scenes")
    check(wait_for(lambda: kept_run(session) is None, 10), "the finished run is no longer kept")
    return True


def planning(session, screen, xtest):
    if not generate_scenes(screen, xtest):
        return
    check(card_shows(screen), "the planning card shows while the plan is under way")
    frame = (wait_for(lambda: session.frames("intelligent_scene_generation"), 10) or [{}])[-1]
    check(frame.get("enable_scene_editing") is True and frame.get("force_regenerate") is False, f"the plan asks as it should: {frame}")
    if not planned_to_the_end(session, screen):
        return

    # The planned scenes are offered for review: a title typed in place reaches the stand-in.
    first = next((s for s in winter_scenes(session) if s.get("page_number") == 1 and s.get("sort_order") == 0), None)
    if not check(first is not None, "the stand-in holds a first scene of page 1"):
        return
    if not click(screen, xtest, named("Scene 1.1 title"), "a planned scene's title opens in place"):
        return
    if not check(screen.named("Scene title", seconds=10) is not None, "the title is edited in place"):
        return
    xtest.key("a", (xtest.control,))
    xtest.type("The long thaw")
    xtest.key("Return")
    retitled = lambda: next((s.get("title") for s in winter_scenes(session) if s["id"] == first["id"]), None)
    check(wait_for(lambda: retitled() == "The long thaw", 20), f"the typed title is stored on the stand-in: {retitled()!r}")
    check(screen.named("Scene 1.1 title", seconds=10) is not None, "Return ends the edit")


def kept(session, screen, xtest):
    if not generate_scenes(screen, xtest):
        return
    check(card_shows(screen), "the planning card shows while the plan is under way")
    if not check(wait_for(lambda: kept_run(session) is not None, 10), "the run is kept on this computer"):
        return
    session.stop_app(signal.SIGKILL)
    screen, xtest = journey.start_window(session)
    if not check(screen.named("Go to library", seconds=90) is not None, "the restarted Orlith opens the workspace"):
        return
    if not show_outline(screen, xtest):
        return
    check(card_shows(screen), "the restarted outline shows the card again")
    # The card shows as the request goes out; the stand-in writes it down every 50 ms.
    recoveries = screen.pump(lambda: [f for f in session.frames("intelligent_scene_generation") if f.get("recovery_only")],
                             10) or []
    check(recoveries and "project_id" not in recoveries[-1], f"the kept run is followed by its id alone: {recoveries[-1:]}")
    planned_to_the_end(session, screen)


def drafting(session, screen, xtest):
    if not generate_scenes(screen, xtest):
        return
    if not check(screen.named("Select scene 1.1", seconds=60) is not None, "the outline lists the planned scenes"):
        return
    pages_before = len(service(session, "GET", "/api/v1/pages?project_id=project-long-winter")[1]["pages"])
    if not click(screen, xtest, named("Generation settings"), "the footer offers the generation settings"):
        return
    for _ in range(2):
        click(screen, xtest, named("Increase pages", "push button"), "the popover's stepper")
    click(screen, xtest, named("Words per page Auto"), "the popover's Auto switch")
    if not type_target(screen, xtest, "1200"):
        return
    if not click(screen, xtest, named("Save", "push button"), "the popover saves"):
        return
    kept = wait_for(lambda: journey.kept_settings(session, "orlith:page-generation:v1:%:project-long-winter"), 10)
    stored = kept[0][1] if kept else None
    check(stored == '{"pageCount":3,"wordCount":{"target":1200,"minWords":500,"maxWords":5000,"useDynamic":false},"forceRegenerate":false}',
          f"the settings are kept on this computer: {stored}")
    if not click(screen, xtest, named("Draft Page", "push button"), "the footer offers Draft Page"):
        return
    done = "Complete! Generated 3 pages (3600 words)"
    check(says(screen, "Page generation", done, 60), f"the outline says {done!r}")
    frame = (session.frames("tessaline_generate") or [{}])[-1]
    check(frame.get("page_count") == 3 and frame.get("word_count", {}).get("target") == 1200, f"the draft asks as set: {frame}")
    pages = service(session, "GET", "/api/v1/pages?project_id=project-long-winter")[1]["pages"]
    check(len(pages) == pages_before + 3, f"the stand-in holds three new pages: {len(pages)}")
    for page in pages[pages_before:]:
        check(screen.find(named(page["title"]), 30) is not None, f"the sidebar lists {page['title']!r}")


def offered(session):
    """The companion is on in the application the session starts (the deployment enables it)."""
    session.env["ORLITH_VAEL_ENABLED"] = "true"


def companion(session, screen, xtest, _):
    if open_page(screen, xtest, WINTER) is None or not write(screen, xtest, "plan scenes"):
        return
    check(screen.find(named("Scenes", "panel"), 60) is not None, "the outline opens beside the page")
    planned = wait_for(lambda: session.frames("intelligent_scene_generation"), 60)
    frame = planned[-1] if planned else {}
    check(frame.get("project_id") == "project-long-winter" and frame.get("force_regenerate") is False,
          f"the stand-in receives the plan of the empty outline: {frame}")
    held = wait_for(lambda: winter_scenes(session), 60)
    if not check(held, "the stand-in holds the planned scenes"):
        return
    last = max((s["sort_order"] for s in held if s.get("page_number") == 1), default=0) + 1
    check(screen.named(f"Select scene 1.{last}", seconds=30) is not None,
          f"the outline lists the planned scenes, from 1.1 to 1.{last}: {[s['title'] for s in held]}")


# The scenes the stand-in plans for a page of PARAGRAPHS, one ask after another: its two groups
# (the first three paragraphs, then the fourth), each titled by its first five words; then, the
# groups having scenes, the first group goes on with its second sentence.
PLANNED_TITLES = ["The harbour was very quiet", "The storm came without warning", "Ilse just counted the gulls"]


def extents(screen, node):
    return node.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def companion_page(session, screen, xtest, _):
    """The companion's plan on a page without scenes of its own: "Notes & Research", the third
    page of The Salt Road, gets its first scenes, titled from its text; asked again, the plan goes
    on after them with the page's next scenes, never titled by the request. The companion's said
    card leaves the outline's rows to be read."""
    if open_page(screen, xtest, PROJECT) is None:
        return
    notes = "Notes & Research"
    if not click(screen, xtest, named(notes, "list item"), f"the sidebar lists {notes!r}"):
        return
    if not check(screen.find(lambda n: n.getRoleName() == "heading" and n.name == notes, 60) is not None, "the page opens"):
        return
    before = {s["id"] for s in scenes(session)}
    made = lambda: sorted((s for s in scenes(session) if s["id"] not in before), key=lambda s: s["sort_order"])
    for ask in range(1, len(PLANNED_TITLES) + 1):
        if not vael_test.ask(screen, xtest, "plan scenes"):
            return
        wait_for(lambda: len(session.frames("intelligent_scene_generation")) >= ask, 60)
        frame = (session.frames("intelligent_scene_generation") or [{}])[-1]
        check(frame.get("page_context", {}).get("page_number") == 3, f"ask {ask}: the stand-in is asked for scenes of page 3: {frame}")
        check(frame.get("custom_instructions") == "", f"ask {ask}: the request itself is no guidance: {frame.get('custom_instructions')!r}")
        if not check(wait_for(lambda: len(made()) >= ask, 60), f"ask {ask}: the stand-in holds the new scene: {made()}"):
            return
        check(all(s.get("page_id") == "page-salt-road-3" for s in made()), f"they belong to the open page: {made()}")
        check([s["title"] for s in made()] == PLANNED_TITLES[:ask], f"ask {ask}: titled from the page's text: {made()}")
        # The card's answer row stands under its text, in the same column.
        said = screen.find(named("Copy answer", "push button"), 30)
        panel = screen.find(named("Scenes", "panel"), 10)
        if not check(said is not None and panel is not None, "the companion answers beside the outline"):
            return
        check(not overlaps(extents(screen, said), extents(screen, panel)),
              f"the said card leaves the outline to be read: {extents(screen, said)} beside {extents(screen, panel)}")
        check(screen.named(f"Select scene 3.{ask}", seconds=30) is not None, f"the outline lists the new scene as 3.{ask}")
        # The answer has come; the next ask waits for the dock to take a message again.
        time.sleep(1)
    check(screen.find(lambda n: "Scene page number is missing" in (n.name or ""), 2) is None, "no refusal for the missing anchor")


def winter_looks(theme):
    """On The Long Winter in the desktop's `theme`: the empty outline, the outcome line of a plan,
    and the generation settings' popover with Auto on, with its target row, and with a target
    Save would not keep."""
    def case(session, screen, xtest):
        if not show_outline(screen, xtest):
            return
        like_golden(screen, xtest, f"outline_empty_{theme}", scenes_panel, "the empty outline looks as the golden")
        if not click(screen, xtest, named("Generate scenes", "push button"), "the empty outline offers to generate scenes"):
            return
        if not check(says(screen, "Scene generation", "successfully", 60), "the plan ends with its outcome line"):
            return
        like_golden(screen, xtest, f"outline_planned_{theme}", scenes_panel, "the planned outline looks as the golden")
        if not click(screen, xtest, named("Generation settings", "push button"), "the footer offers the generation settings"):
            return
        for name in ("popover", "popover_target", "popover_invalid"):
            if name == "popover_target" and not click(screen, xtest, named("Words per page Auto"), "the popover's Auto switch"):
                return
            if name == "popover_invalid" and not type_target(screen, xtest, "12"):
                return
            popover = screen.find(lambda n: n.name == "Generation settings" and n.getRoleName() == "dialog", 10)
            if not check(popover is not None, "the popover shows"):
                return
            # The refusal of the typed target comes a moment after its keys.
            like_golden(screen, xtest, f"outline_{name}_{theme}", lambda screen: popover, f"the {name} looks as the golden",
                        0.5 if name == "popover_invalid" else None)
        # Save keeps nothing while the target is not accepted, and the popover stays for its mending.
        if click(screen, xtest, named("Save", "push button"), "the popover offers Save"):
            time.sleep(1)
            check(not journey.kept_settings(session, "orlith:page-generation:v1:%:project-long-winter"), "the refused target is not kept")
            check(screen.find(lambda n: n.name == "Generation settings" and n.getRoleName() == "dialog", 5) is not None,
                  "the popover stays open")

    def run(session):
        email, password = session.start_standin()
        if not journey.give_pages(session, WINTER, PARAGRAPHS):
            return
        with journey.desktop_portal(session, theme):
            opened = journey.into_workspace(session, email, password)
            if opened is not None:
                case(session, *opened)
    return run


def main():
    cases = {"outline": outline, "written": written}
    if sys.argv[1] == "companion_page":
        return journey.run_on_pages(PROJECT, PARAGRAPHS, {"companion_page": companion_page}.get, prepare=offered)
    if sys.argv[1].startswith("winter_"):
        return journey.run_case(winter_looks(sys.argv[1][len("winter_"):]), journey.Session(sys.argv[2], sys.argv[3]))
    if sys.argv[1] in ("light", "dark"):
        theme = sys.argv[1]
        return journey.run_case(journey.signed_in(looks(theme), REFUSED, portal_theme=theme), journey.Session(sys.argv[2], sys.argv[3]))
    winter = {"planning": planning, "kept_run": kept, "drafting": drafting, "companion": companion}
    if sys.argv[1] in winter:
        if sys.argv[1] == "companion":
            return journey.run_on_pages(WINTER, PARAGRAPHS, winter.get, prepare=offered)
        return journey.run_on_pages(WINTER, PARAGRAPHS, winter.get, standin_args=lambda case: HOLD if case != "drafting" else ())
    return journey.run_on_pages(PROJECT, PARAGRAPHS, cases.get)


if __name__ == "__main__":
    sys.exit(main())
