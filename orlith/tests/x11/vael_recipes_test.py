#!/usr/bin/python3
"""The companion playing the recipes of the page's features, as a writer sees it against the
stand-in program.

    vael_recipes_test.py {export,rewrite,library,caret,scenes,canvas,chat,settings,navigation,deletepage,movepage,
                          appsettings,projectcards,tour,librarytour,outline,pagecards,writing,project}_{light,dark}
        ORLITH ORLITH_STANDIN

The companion is offered, and the writer asks it in the dock to show a feature; each case waits
for every caption in turn and then checks that nothing changed where it lands. export: "show me
how to export this page as markdown" opens the export window from the page's Options, picks
Markdown and the current page, and points at Export: the stand-in gets no export. rewrite: "show
me Rewrite" selects a passage, opens Polish, asks for one suggestion and points at the comparison
and at Apply, ringed against its golden; the page holds what it held. library: "show me the
library" goes to the library, opens the New project menu and points at New draft, ringed against
its golden; the stand-in's projects are as they were. caret: "show me Caret" places the caret,
opens the Caret menu, asks for one continuation and points at Accept; the page holds what it held.
scenes: "show me the scenes" opens the outline, selects its first scene and shows Continue from
here's instructions and Generate; the stand-in's scenes are as they were. canvas, chat, settings,
navigation, deletepage and movepage play the main window's recipes through their captions, and
the stand-in's cards, chats, settings and pages are as they were. The other cases ask for several
recipes in turn in one window, each starting where the last left it: appsettings the app's theme
and then Voice & Style, both Caret's controls and Dari Vuzar's below the fold; projectcards the
project's name, then linking cards and changing one, and once the writer has clicked a card,
linking it through Connect beside it;
tour the whole tour from the page through canvas and Settings to the library, and librarytour
from the library home its library and Settings parts; outline Dari Vuzar and then changing,
moving and deleting a scene; pagecards a new page and then the canvas's cards; writing the
checks and then import; project creating a project. Nothing is kept changed, and the stand-in is
asked to change nothing. Clicks and keys go in through XTEST, where the accessibility tree says
the controls are.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import check, click, kept_texts, named, open_page  # noqa: E402
from canvas_test import title_point  # noqa: E402
from vael_demonstration_test import OPTIONS, plays, ringed  # noqa: E402
from vael_test import PROJECT, ask, offered, write  # noqa: E402


EXPORT_CAPTIONS = [
    OPTIONS,
    "Export creates a file from your writing. I\u2019ll open the format and page choices.",
    "First choose the file format. You asked for Markdown (.md), so I\u2019ll open the list and pick it.",
    "Markdown keeps simple formatting in a plain file.",
    "Next choose how much to export. You asked for the current page, so I\u2019ll choose Current page.",
    "Current page is selected. Your writing is unchanged by these choices.",
    "Your choices are set to Markdown (.md). Press Export when you want the file; the app prepares it and gives you a "
    "download. I haven\u2019t created it.",
]


DECIDE = ("That\u2019s Rewrite. Read the suggestion, then choose Apply to keep it or Delete to keep your original. "
          "I\u2019ll leave that choice to you.")
REWRITE_CAPTIONS = [
    "Rewrite starts with a selection. I\u2019ll select a short passage so we can try it together. Your original will stay "
    "unchanged.",
    "Rewrite\u2019s menus are under Define. I\u2019ll open Polish to show the ways you can refine your selected passage.",
    "Smooth Flow improves the rhythm and transitions. I\u2019ll request one suggestion now, so you can compare it with your "
    "original.",
    "Here\u2019s the suggestion. The words it added are marked, so you can compare it with your original.",
    DECIDE,
]


NEW_DRAFT = ("New draft creates a project and opens its first page. From there you can write, build an outline, and use "
             "Caret, Rewrite, or Dari Vuzar. Choose it when you\u2019re ready to create your project.")
LIBRARY_CAPTIONS = [
    "Your library brings your projects together. I\u2019ll open it so you can see where to start and return to your writing.",
    "These are your projects. Open one to return to its pages and canvas. You can also find recent projects in the sidebar.",
    "New Project opens the creation choices. I\u2019ll open the menu so you can see where a new writing project begins.",
    NEW_DRAFT,
]


def projects(session):
    status, listed = journey.service(session, "GET", "/api/v1/projects?limit=200&offset=0")
    return sorted(p["id"] for p in listed["projects"]) if status == 200 else None


CARET_CAPTIONS = [
    "Caret adds writing where your cursor is. I\u2019ll place it at the end of this paragraph so the surrounding story can "
    "guide the suggestion.",
    "This is Caret. I\u2019ll open its menu. The suggestions change depending on where you are in the sentence, paragraph, "
    "or dialogue.",
    # At a paragraph's end the menu's first continuation is Continue from here.
    "\u201cContinue from here\u201d continues from this position. I\u2019ll request one preview so you can see the result "
    "before deciding whether to keep it.",
    "Here\u2019s Caret\u2019s suggestion at your cursor. Choose Accept to keep it, or Dismiss to leave your writing as it was. "
    "That choice is yours.",
]


SCENES_CAPTIONS = [
    "Scenes are the small story beats that guide a page. I\u2019ll open Outline so you can see how to plan them.",
    "This is the first scene. I\u2019ll select it so you can see its description and the place to add another beat.",
    "Write what should happen in this scene: the characters, action, and details that matter. Edits here save to your "
    "outline; they guide Dari Vuzar later.",
    "Add here inserts the next scene at this point in the outline. I\u2019ll open the choices.",
    "Write blank lets you plan the next scene yourself. Continue from here helps generate the next beats. I\u2019ll show "
    "its instructions before anything is generated.",
    "Describe what you want to happen next, or leave this blank to continue from the existing context. The scene count "
    "below controls how many new beats to create.",
    "Generate adds those new scenes to your outline. Review them, edit any details, and use Draft Page when you want to "
    "turn the plan into prose. I\u2019ll leave generating to you.",
]


def scenes_of(session):
    status, listed = journey.service(session, "GET", "/api/v1/scenes?project_id=project-salt-road")
    return sorted((s["id"], s.get("title"), s.get("summary"), s.get("sort_order")) for s in listed["scenes"]) if status == 200 else None


def pages(session):
    status, listed = journey.service(session, "GET", "/api/v1/pages?project_id=project-salt-road")
    return sorted((p["id"], p["title"], p.get("sort_order")) for p in listed["pages"]) if status == 200 else None


def cards(session):
    status, listed = journey.service(session, "GET", "/api/v1/projects/project-salt-road/workspace/cards")
    return listed if status == 200 else None


CANVAS_CAPTIONS = [
    "Canvas is your project\u2019s planning space. I\u2019ll open it so you can see how cards organize characters, places, "
    "and story ideas.",
    "This adds a character card. Each card holds details you can edit and arrange on the canvas. Choose this when you want "
    "to add a character to your project.",
    "Location cards keep your settings together. The other tools add plot points, notes, items, and factions, so different "
    "kinds of ideas have their own place.",
    "Use the view controls to zoom and find your cards again. Reset view brings the canvas back into view without changing "
    "your cards.",
]
CHAT_CAPTIONS = [
    "Chat is the project\u2019s longer conversation space. I\u2019ll open it beside your writing.",
    "Write your question or request here. You can discuss your story, attach material, and keep a conversation going while "
    "you work on the project.",
    "The chat title opens your conversations. I\u2019ll show you where to start a separate one.",
    "Create new chat starts a fresh conversation in this project. Your previous chats remain in this menu so you can return "
    "to them. Choose it when you want a new conversation.",
]
SETTINGS_CAPTIONS = [
    "Your profile menu is the way into Settings. I\u2019ll open it so we can find your preferences.",
    "Settings brings your app preferences and writing controls together. Let\u2019s open it.",
    "Preferences controls the app\u2019s appearance. Choose Light, Dark, or System here. Your writing style has its own "
    "section in the sidebar.",
    "Voice & Style is where you choose how Caret and Dari Vuzar write. Each feature has its own model, base style, and "
    "custom instructions.",
    "Profile holds your account details. Security and Notifications, below it in the sidebar, keep your sign-in and what "
    "Orlith tells you about.",
    "Back to app returns you to your workspace. You can ask me about any of these sections while you\u2019re here, or use "
    "this button when you\u2019re ready to return.",
]
NAVIGATION_CAPTIONS = [
    "You\u2019re at your writing. The page list lets you move between pages, and Library takes you back to your projects.",
]
DELETE_PAGE_CAPTIONS = [
    "Each page has a menu here in the page list. Choose Delete in it; the app asks you to confirm, and deleting can't be "
    "undone. I haven't deleted anything.",
]
MOVE_PAGE_CAPTIONS = [
    "Your pages are listed here in order. To move one, ask me, for example \u201cMove this page to the start\u201d or "
    "\u201cMove this page after Chapter 2\u201d. I haven't moved anything.",
]


PROFILE_MENU = "Your profile menu is the way into Settings. I\u2019ll open it so we can find your preferences."
INTO_SETTINGS = "Settings brings your app preferences and writing controls together. Let\u2019s open it."
THEME_CAPTIONS = [
    PROFILE_MENU,
    INTO_SETTINGS,
    "Choose Light, Dark, or System here. System follows your device\u2019s appearance. Select the one you want; the app "
    "updates as soon as you choose.",
]
# Asked with Settings open already: no way in. The stand-in offers no Dari Vuzar settings, so the
# recipe ends with Caret's style list closed again.
VOICE_STYLE_CAPTIONS = [
    "Voice & Style controls how Caret and Dari Vuzar write. I\u2019ll open that section so you can see their individual "
    "settings.",
    "Caret has its own voice and style controls. Its model, base style, and writing characteristics affect suggestions at "
    "your cursor.",
    "Start with a base style. I\u2019ll show the choices; picking one saves it for future Caret suggestions.",
    "Choose the style that fits your writing. The current choice stays selected until you pick another.",
    # Below the fold of the window: each control is scrolled into view before it is shown or pressed.
    "Dari Vuzar has separate controls for longer writing. Changes you make here are saved automatically; I haven\u2019t "
    "changed any values.",
    "Dari Vuzar can use its own base style. I\u2019ll open these choices too.",
    "This choice shapes Dari Vuzar rather than Caret. You can keep the two consistent or give each a different style.",
    "Custom instructions let you describe your voice in your own words. For example, explain the rhythm or level of detail "
    "you prefer. Your changes save automatically.",
]
RENAME_PROJECT_CAPTIONS = [
    "This is the project\u2019s name. Select it to edit, type the new name, then press Enter or click away to save. Escape "
    "keeps the current name. I haven\u2019t renamed anything.",
]
LINK_CAPTIONS = [
    CANVAS_CAPTIONS[0],
    "Select a card on the canvas to show its actions beside it. Choose Connect there, pick the other card and how the two "
    "relate, then press Connect to save the link. Linking needs at least two cards.",
]
# Asked with a card selected on the canvas shown already.
CONNECT_CAPTIONS = [
    "Connect links the selected card to another card. Choose it, pick the other card and how the two relate, then press "
    "Connect to save the link. With several cards selected, Connect links them in the order you selected them.",
]
# Asked with the canvas shown already.
CARD_EDIT_CAPTIONS = [
    "Select a card to change its title and description; your edits save to the Canvas. You can also ask me, for example "
    "\u201cRename the Mara card to Mira\u201d. I haven\u2019t changed anything.",
]
DARI_VUZAR_CAPTIONS = [
    "Dari Vuzar turns your scene outline into prose. I\u2019ll open Outline first, because the scenes tell it what should "
    "happen on the page.",
    "These scenes provide the direction for your draft. Put them in the order you want the story to follow; Dari Vuzar uses "
    "their details along with the surrounding story.",
    "Before drafting, you can choose how much to write and how the scenes should be used. I\u2019ll open these settings "
    "without changing them.",
    "These settings control the scope and length of the draft. Your writing voice comes from Voice & Style in Settings. "
    "I\u2019ll leave these values as they are.",
    "Draft Page writes from your scenes and saves the result into your project. When your outline and settings are ready, you "
    "can start it here. I\u2019ll leave that final step to you.",
]
# Asked with the outline open already.
SCENE_EDIT_CAPTIONS = [
    "This is the first scene. I\u2019ll select it so you can see its title and description.",
    "Change what happens in the scene here, or its title above; your edits save to the outline. You can also ask me, for "
    "example \u201cRename the first scene to The Ferry\u201d. I haven\u2019t changed anything.",
]
SCENE_MOVE_CAPTIONS = [
    "These are this page\u2019s scenes, in order. To move one, ask me, for example \u201cMove the last scene to the "
    "start\u201d. I haven\u2019t moved anything.",
]
SCENE_DELETE_CAPTIONS = [
    "Select a scene to show its Delete scene button beside it. You can also ask me, for example \u201cDelete the last "
    "scene\u201d, and say \u201cundo\u201d if you change your mind. I haven\u2019t deleted anything.",
]
PAGE_CAPTIONS = [
    "New page adds a blank writing page to this project. Your existing pages stay where they are. Choose it when you\u2019re "
    "ready to add the next part of your story.",
    "The page list is how you move between parts of the manuscript. Each page keeps its own text and scene outline. You can "
    "rename a page from its title.",
    "This is the starting point for another page. After it opens, give it a title, write directly, or build an outline and "
    "use Dari Vuzar.",
]
CARDS_CAPTIONS = [
    *CANVAS_CAPTIONS[:3],
    "For a free-form idea, add a Note card here. Open a card to edit it, then drag it where you want it on the canvas. "
    "Creating or editing a card saves it to this project.",
]
CHECKS_CAPTIONS = [
    "Checks reviews your writing for issues you may want to fix. I\u2019ll open the panel so you can see the available checks.",
    "Let\u2019s check spelling and grammar first. This reads the page and finds possible issues; running a check doesn\u2019t "
    "change your writing.",
    "Here\u2019s the result. Review the issues in your writing and decide which suggestions to use. The other checks cover "
    "clarity, word choice, dialogue, and character perspective.",
]
IMPORT_CAPTIONS = [
    OPTIONS,
    "Import brings an existing document into your project. I\u2019ll open the import window.",
    "Choose a DOCX, PDF, Markdown, or plain-text file here, or drop it onto this area. You choose which local file to share "
    "with the app.",
    "After upload, review the listed files and press Import to add their content. The import status shows progress and any "
    "file errors. I\u2019ll leave file selection to you.",
]
# From the page: the library opened, and its New project menu.
PROJECT_CAPTIONS = [LIBRARY_CAPTIONS[0], *LIBRARY_CAPTIONS[2:]]
TOUR_CAPTIONS = [
    *PAGE_CAPTIONS,
    *CANVAS_CAPTIONS,
    *SETTINGS_CAPTIONS,
    # Settings has no Library entry to point at; the tour goes there and goes on.
    *LIBRARY_CAPTIONS[1:],
]


def writes(session):
    """What the application has asked the stand-in to change: every request but a read, leaving out
    the companion's own conversation, the tickets of the realtime connection and the canvas making
    sure its project has a workspace."""
    lines = [line for line in session.logged() if not line.startswith("FRAME ")]
    return [line for line in lines if not line.startswith("GET ") and "/vael" not in line
            and not line.endswith("/workspace/ensure") and not line.endswith("/realtime/tickets")]


def in_turn(asks, kept, at_page=True):
    """Recipes asked for one after another in the dock, each `(asked, captions)` shown caption by
    caption, starting where the one before left the window (the first at the project's page, or
    on the library home); then what `kept` reads of the stand-in as it was before, and no change
    asked of it."""
    def case(session, screen, xtest, theme):
        if at_page and open_page(screen, xtest, PROJECT) is None:
            return
        # The page's opening writes (its grant, the last page) are done before anything is asked.
        if at_page:
            screen.pump(lambda: session.received("POST", "/api/v1/projects/project-salt-road/collaboration-grants")
                        and session.received("PATCH", "/api/v1/projects/project-salt-road/last-page"), 30)
        else:
            time.sleep(3)
        before, written = kept(session), len(writes(session))
        for asked, captions in asks:
            if callable(asked):
                # The writer's own move between two asks.
                if not asked(screen, xtest):
                    return
                continue
            if not ask(screen, xtest, asked) or not plays(screen, captions):
                return
            # Past the last caption's reading, so the demonstration has ended before the next ask.
            time.sleep(7)
        check(kept(session) == before, f"{[asked for asked, _ in asks]} changed nothing kept")
        check(writes(session)[written:] == [], f"nothing was asked of the stand-in to change: {writes(session)[written:]}")
    return case


def select_card(screen, xtest):
    """The writer clicks Ilse Marrow's title row, which selects the card and shows its actions."""
    ilse = screen.named("Ilse Marrow", seconds=10)
    if not check(ilse is not None, "the canvas shows Ilse Marrow"):
        return False
    xtest.click_at(*title_point(screen, ilse))
    return check(screen.named("Selected card actions", seconds=20) is not None, "selecting Ilse Marrow shows its actions")


def kept_projects_pages_cards(session):
    return projects(session), pages(session), cards(session)


def unchanged(asked, captions, kept, ring=None, after=None):
    """A recipe asked for in the dock: each caption in turn (`ring`, a caption and its golden's name,
    ringed against it as it shows), then `after(session, screen)`, and what `kept` reads of the
    stand-in as it was before."""
    def case(session, screen, xtest, theme):
        if open_page(screen, xtest, PROJECT) is None:
            return
        before = kept(session)
        if not write(screen, xtest, asked):
            return

        def at(caption, node):
            if ring is not None and caption == ring[0]:
                ringed(screen, xtest, node, ring[1], theme)

        if plays(screen, captions, at):
            if after is not None:
                after(session, screen)
            time.sleep(2)
            check(kept(session) == before, f"{asked!r} changed nothing in the stand-in")
    return case


def exports(session):
    return session.received("POST", "/api/v1/projects/project-salt-road/document-exports")


def left_open(session, screen):
    check(screen.find(lambda n: n.name == "Export" and n.getRoleName() == "push button", 10) is not None,
          "the export window is left open at its Export button")


def asked_once(type):
    def after(session, screen):
        check(len(session.frames(type)) == 1, f"the demonstration asked once ({type})")
    return after


def kept_settings_and_pages(session):
    return journey.kept_settings(session, "%theme%"), pages(session)


CASES = {"export": unchanged("show me how to export this page as markdown", EXPORT_CAPTIONS, exports, after=left_open),
         "rewrite": unchanged("show me Rewrite", REWRITE_CAPTIONS, kept_texts, (DECIDE, "rewrite_apply"),
                              asked_once("rewrite_request")),
         "library": unchanged("show me the library", LIBRARY_CAPTIONS, projects, (NEW_DRAFT, "new_draft")),
         "caret": unchanged("show me Caret", CARET_CAPTIONS, kept_texts, after=asked_once("caret_assist_request")),
         "scenes": unchanged("show me the scenes", SCENES_CAPTIONS, scenes_of),
         "canvas": unchanged("show me the canvas", CANVAS_CAPTIONS, cards),
         "chat": unchanged("show me the chat", CHAT_CAPTIONS, lambda session: len(session.frames("chat_request"))),
         "settings": unchanged("show me the settings", SETTINGS_CAPTIONS, kept_settings_and_pages),
         "navigation": unchanged("show me the navigation", NAVIGATION_CAPTIONS, pages),
         "deletepage": unchanged("show me how to delete a page", DELETE_PAGE_CAPTIONS, pages),
         "movepage": unchanged("show me how to move a page", MOVE_PAGE_CAPTIONS, pages),
         "appsettings": in_turn([("show me the app appearance", THEME_CAPTIONS),
                                 ("show me voice and style", VOICE_STYLE_CAPTIONS)],
                                lambda session: journey.kept_settings(session, "%theme%")),
         "projectcards": in_turn([("show me how to rename the project", RENAME_PROJECT_CAPTIONS),
                                  ("show me how to link cards", LINK_CAPTIONS),
                                  ("show me how to edit a card", CARD_EDIT_CAPTIONS), (select_card, None),
                                  ("show me how to link cards", CONNECT_CAPTIONS)], kept_projects_pages_cards),
         "outline": in_turn([("show me dari vuzar", DARI_VUZAR_CAPTIONS), ("show me how to change a scene", SCENE_EDIT_CAPTIONS),
                             ("show me how to move a scene", SCENE_MOVE_CAPTIONS),
                             ("show me how to delete a scene", SCENE_DELETE_CAPTIONS)],
                            lambda session: (scenes_of(session), kept_texts(session))),
         "pagecards": in_turn([("show me how to add a page", PAGE_CAPTIONS), ("show me the cards", CARDS_CAPTIONS)],
                              kept_projects_pages_cards),
         "writing": in_turn([("show me the checks", CHECKS_CAPTIONS), ("show me import", IMPORT_CAPTIONS)], kept_texts),
         "project": in_turn([("show me how to create a project", PROJECT_CAPTIONS)], projects),
         "librarytour": in_turn([("show me the tour", [*LIBRARY_CAPTIONS[1:], *SETTINGS_CAPTIONS])],
                                lambda session: (projects(session), journey.kept_settings(session, "%theme%")), at_page=False),
         "tour": in_turn([("show me the tour", TOUR_CAPTIONS)],
                         lambda session: (kept_projects_pages_cards(session), journey.kept_settings(session, "%theme%")))}


def morning_zone():
    """A zone where it is nine in the morning now: the library greets the writer by the hour, and
    its greeting stands behind the New draft shot."""
    ahead = (9 - time.gmtime().tm_hour) % 24
    if ahead > 14:
        ahead -= 24
    # POSIX zones count hours west of UTC.
    return f"JRN{-ahead}"


def main():
    name, theme = sys.argv[1].split("_")
    session = journey.Session(sys.argv[2], sys.argv[3])
    if name == "library":
        session.env["TZ"] = morning_zone()
    offered(session)
    case = journey.signed_in(lambda session, screen, xtest: CASES[name](session, screen, xtest, theme), portal_theme=theme)
    return journey.run_case(case, session)


if __name__ == "__main__":
    sys.exit(main())
