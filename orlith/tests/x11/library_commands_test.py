#!/usr/bin/python3
"""Search and the project commands, as a writer tries them from the library and an open page.

    library_commands_test.py CASE ORLITH ORLITH_STANDIN

CASE "search": with search on, as scripts/run starts Orlith against the stand-in, the sidebar's
Search button opens the palette, whose field takes what is typed and lists the page that holds it.
Ctrl+K opens it too, over the open page, and the query never reaches the page.

CASE "commands": with search off, the Search button says why it is off and Ctrl+K says so in a
prompt that keeps the typed query out of the page. Once the library's menus have heard from the
stand-in that it offers document transfers, Import and Export, from those menus and from the page
options, open the import and the export dialog; Duplicate says it made a copy. The
account menu's Give feedback shows the failure of a send the stand-in refuses, and a second send
closes the dialog once the stand-in has it. Ctrl+N twice makes two projects with different
titles.

CASE "covers": the library home's continue row draws the project's cover; a page opened from it and
left again for the library by the sidebar's Library draws the same row, its cover as before.
"""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import Session, check, kept_in_service, named, open_page, service, type_at_end  # noqa: E402
from page_appearance_test import click  # noqa: E402
import shots  # noqa: E402

PROJECT = "The Salt Road"


def button(screen, name, seconds=30):
    return screen.find(named(name, "push button"), seconds)


def brightness(xtest, region):
    _, _, rows = shots.grab(xtest, *region)
    return sum(sum(row) for row in rows) / sum(len(row) for row in rows)


def blank_of_sidebar(screen):
    """A patch of the sidebar's empty ground, just above the logo at its foot."""
    logo = screen.named("Go to library", seconds=10)
    x, y, _, _ = extents(screen, logo)
    return x, y - 40, 16, 16


def prompt_dims(screen, xtest, region, ground, what):
    """Whether a prompt came over the window: it dims all of it behind its panel. The prompt's
    words are the unit tests'; the window's prompt is no node of the accessibility tree yet."""
    dim = screen.pump(lambda: brightness(xtest, region) < ground - 20, 20)
    if not dim:
        print(f"the screen then: {shots.keep_for_looking(what, shots.grab(xtest, 0, 0, 1600, 1000))}", flush=True)
    return check(dim, f"{what}: a prompt dims the window")


def extents(screen, node):
    return node.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)


def listed_titles(session):
    status, listed = service(session, "GET", "/api/v1/projects?limit=200&offset=0&include_archived=true")
    return [p["title"] for p in listed["projects"]] if status == 200 else []


def gone(screen, name, seconds=20):
    return screen.pump(lambda: screen.named(name, seconds=0) is None, seconds)


def settled(screen, test, seconds=20):
    """The node `test` finds once it has stopped moving (a menu slides in as it opens)."""
    def still():
        node = screen.find(test, 0)
        if node is None:
            return None
        before = extents(screen, node)
        time.sleep(0.2)
        return node if extents(screen, node) == before else None
    return screen.pump(still, seconds)


def choose_page_option(screen, xtest, row):
    """Opens the open page's options and chooses `row`."""
    if not click(screen, xtest, named("Page options", "push button"), "the page header has its options button"):
        return False
    if not check(screen.named("Editor options", seconds=20) is not None, "the options button opens the page options"):
        return False
    node = settled(screen, named(row, "menu item"))
    if not check(node is not None, f"the page options offer {row}"):
        return False
    xtest.click_at(*screen.middle(node))
    return True


def search(session):
    # As scripts/run starts Orlith against the stand-in.
    session.env["ORLITH_WORKSPACE_SEARCH_ENABLED"] = "true"
    journey.signed_in(search_on)(session)


def search_on(session, screen, xtest):
    search_button = button(screen, "Search")
    if not check(search_button is not None, "the sidebar shows the Search button"):
        return
    check(not search_button.description, f"an offered search says nothing against itself: {search_button.description!r}")

    xtest.click_at(*screen.middle(search_button))
    field = screen.named("Search projects, pages, and chats", seconds=20)
    if not check(field is not None, "the Search button opens the palette with its field"):
        return
    xtest.type("harbour")
    hit = screen.find(lambda n: n.getRoleName() == "list item" and "Salt Road" in (n.name or ""), 30)
    if not check(hit is not None, "the palette lists the page that holds the word"):
        return
    xtest.key("Escape")
    check(gone(screen, "Search projects, pages, and chats"), "Escape closes the palette")

    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None:
        return
    marker = "The lamps were lit."
    type_at_end(screen, xtest, manuscript, marker)
    check(screen.pump(lambda: kept_in_service(session, marker), 60), "the page saves what is typed in it")
    xtest.key("k", (xtest.control,))
    check(screen.named("Search projects, pages, and chats", seconds=20) is not None, "Ctrl+K opens the palette over the page")
    xtest.type("lighthouse")
    time.sleep(1)
    xtest.key("Escape")
    check(gone(screen, "Search projects, pages, and chats"), "Escape closes it again")
    time.sleep(3)
    check(not kept_in_service(session, "lighthouse"), "the query typed after Ctrl+K never reaches the page")
    check(session.stop_app(signal.SIGTERM) == 0, "orlith ends on SIGTERM")


def commands(session, screen, xtest):
    search_button = button(screen, "Search")
    if check(search_button is not None, "the sidebar shows the Search button while search is off"):
        check(search_button.description == "Search is turned off for this deployment",
              f"the Search button says why it does nothing: {search_button.description!r}")

    transfers_from_library(screen, xtest)

    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None:
        return
    # Ctrl+K says that search is off, and what is typed next stays out of the page.
    xtest.click_at(*screen.middle(manuscript))
    region = blank_of_sidebar(screen)
    ground = brightness(xtest, region)
    xtest.key("k", (xtest.control,))
    prompt_dims(screen, xtest, region, ground, "Ctrl+K with search off")
    xtest.type("lighthouse")
    xtest.key("Return")
    check(screen.pump(lambda: brightness(xtest, region) > ground - 5, 20), "Return answers the prompt")
    marker = "The gulls came in at dusk."
    type_at_end(screen, xtest, manuscript, marker)
    check(screen.pump(lambda: kept_in_service(session, marker), 60), "the page saves what is typed after the prompt")
    check(not kept_in_service(session, "lighthouse"), "the query typed after Ctrl+K never reaches the page")

    for row in ["Import", "Export"]:
        if not choose_page_option(screen, xtest, row):
            return
        title = DIALOGS[row]
        check(screen.named(title, seconds=20) is not None, f"{row} opens the {title!r} dialog")
        xtest.key("Escape")
        check(gone(screen, title), f"Escape closes the dialog after {row}")

    if not choose_page_option(screen, xtest, "Duplicate"):
        return
    copy = f"{PROJECT} (copy)"
    check(screen.pump(lambda: copy in listed_titles(session), 30), "the stand-in holds the copy")
    prompt_dims(screen, xtest, region, ground, "Duplicate")
    xtest.key("Return")
    check(screen.pump(lambda: brightness(xtest, region) > ground - 5, 20), "Return answers the prompt")

    feedback(screen, xtest)

    before = listed_titles(session)
    xtest.key("n", (xtest.control,))
    check(screen.pump(lambda: len(listed_titles(session)) == len(before) + 1, 30), "Ctrl+N makes a project")
    time.sleep(1)
    xtest.key("n", (xtest.control,))
    check(screen.pump(lambda: len(listed_titles(session)) == len(before) + 2, 30), "Ctrl+N again makes another")
    made = [title for title in listed_titles(session) if title not in before]
    check(len(made) == 2 and made[0] != made[1] and all(t.startswith("Untitled Project") for t in made),
          f"two new projects are told apart by their titles: {made}")
    check(session.stop_app(signal.SIGTERM) == 0, "orlith ends on SIGTERM")


# The dialog each transfer command opens, by its title.
DIALOGS = {"Import": "Import work", "Import…": "Import work", "Export": "Export manuscript",
           "Export…": "Export manuscript"}


def dialog_after(screen, xtest, row, what):
    node = settled(screen, named(row, "menu item"))
    if not check(node is not None, f"{what} offers {row!r} once the service has said that it offers transfers"):
        return
    xtest.click_at(*screen.middle(node))
    title = DIALOGS[row]
    check(screen.named(title, seconds=20) is not None, f"{row} from {what} opens the {title!r} dialog")
    xtest.key("Escape")
    check(gone(screen, title), f"Escape closes the dialog after {row}")


def heard_of_transfers(screen, xtest, new_project, seconds=60):
    """Opens the New project menu until its Import row has no notice after it; the menu is left
    open when it has none."""
    deadline = time.monotonic() + seconds
    while True:
        xtest.click_at(*screen.middle(new_project))
        row = screen.find(lambda n: (n.name or "").startswith("Import") and n.getRoleName() == "menu item", 20)
        if row is not None and row.name == "Import":
            return True
        if time.monotonic() > deadline:
            print(f"the Import row still says: {row.name if row is not None else None!r}", flush=True)
            return False
        xtest.key("Escape")
        gone_row = screen.pump(lambda: screen.find(lambda n: (n.name or "").startswith("Import")
                                                   and n.getRoleName() == "menu item", 0) is None, 10)
        if not gone_row:
            return False
        time.sleep(0.5)


def transfers_from_library(screen, xtest):
    """The library's menus ask the service whether it offers document transfers; the stand-in
    does, and Import and Export then still say that none can start here."""
    new_project = button(screen, "New project")
    if not check(new_project is not None, "the library sidebar has its New project row"):
        return
    xtest.click_at(*screen.middle(new_project))
    check(screen.find(lambda n: (n.name or "").startswith("Import"), 20) is not None, "the New project menu offers Import")
    xtest.key("Escape")
    # A menu labels its rows with the answer it had when it opened, and the answer to the read the
    # first one started can take seconds on a loaded machine: the menu is opened again until its
    # row has lost the notice.
    if not check(heard_of_transfers(screen, xtest, new_project), "the New project menu hears that transfers are offered"):
        return
    dialog_after(screen, xtest, "Import", "the New project menu")
    options = button(screen, f"Project options for {PROJECT}")
    if not check(options is not None, "the library home lists the project with its options"):
        return
    xtest.click_at(*screen.middle(options))
    dialog_after(screen, xtest, "Export\u2026", "the project's menu")


def feedback(screen, xtest):
    """Give feedback: the stand-in refuses the first send, and the dialog says so and keeps the
    text; the second reaches it, and the dialog closes."""
    account = screen.find(lambda n: n.getRoleName() == "push button"
                          and (n.name == "Account menu" or (n.name or "").endswith(" profile menu")), 30)
    if not check(account is not None, "the sidebar shows the account menu's button"):
        return
    xtest.click_at(*screen.middle(account))
    if not click(screen, xtest, named("Give feedback"), "the account menu offers Give feedback"):
        return
    field = screen.named("Feedback", seconds=20)
    if not check(field is not None, "Give feedback opens its dialog"):
        return
    xtest.click_at(*screen.middle(field))
    xtest.type("The harbour map is lovely.")
    if not click(screen, xtest, named("Send", "push button"), "the dialog offers Send"):
        return
    refused = screen.find(lambda n: n.getRoleName() == "alert" and (n.name or "").startswith("Feedback could not be sent."), 30)
    check(refused is not None, "a refused send says that the feedback could not be sent")
    print(f"the refused send: {shots.keep_for_looking('feedback-refused', shots.grab(xtest, 0, 0, 1600, 1000))}", flush=True)
    if not click(screen, xtest, named("Send", "push button"), "Send is offered again, with the text kept"):
        return
    check(gone(screen, "Send feedback", 30), "a send the stand-in takes closes the dialog")


def cover_row(node):
    return (node.name == f"Open {PROJECT}" and node.getRoleName() == "push button" and node.parent is not None
            and node.parent.getRoleName() == "list item")


def settled_region(xtest, region):
    """The region's pixels once they stayed the same for a second: a cover that is still loading
    shows its placeholder first."""
    last = shots.steady(xtest, region)
    for _ in range(20):
        time.sleep(1)
        shot = shots.steady(xtest, region)
        if shot == last:
            return shot
        last = shot
    return last


def covers(session, screen, xtest):
    row = screen.find(cover_row, 60)
    if not check(row is not None, f"the library home shows a continue row for {PROJECT!r}"):
        return
    region = extents(screen, row)
    before = settled_region(xtest, region)
    print(f"the row with its cover: {shots.keep_for_looking('cover_row', before)}", flush=True)
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None:
        return
    if not click(screen, xtest, named("Library", "push button"), "the open page's sidebar offers the library"):
        return
    row = screen.find(cover_row, 60)
    if not check(row is not None, "the library home shows the continue row again"):
        return
    check(extents(screen, row) == region, f"the row lies where it did: {extents(screen, row)} against {region}")
    after = settled_region(xtest, region)
    same = shots.differing(before, after, 8) == 0
    if not same:
        print(f"the row then: {shots.keep_for_looking('cover_row_again', after)}", flush=True)
    check(same, "the library home draws the row's cover again as it drew it before the page opened")


def main():
    case, orlith, standin = sys.argv[1], sys.argv[2], sys.argv[3]
    # The desktop's portal keeps the window's own buttons off the page header's options button.
    cases = {"search": search, "covers": journey.signed_in(covers),
             "commands": journey.signed_in(commands, ("--fail", "POST /api/v1/feedback 503"), "light")}
    return journey.run_case(cases[case], Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
