#!/usr/bin/python3
"""What the companion does in the window when asked, as a writer sees it against the stand-in.

    vael_actions_test.py delete|keep|refused|open|add|rewrite_undo|larger_light|larger_dark|pointing_light|pointing_dark
        ORLITH ORLITH_STANDIN

The demo project's pages are given two paragraphs and the companion is offered. "delete this
page" sent from the dock opens the workspace's own Delete page dialog while the companion points
at its Delete; nothing is deleted before the writer answers. delete: the writer's click on Delete,
right where the companion points, deletes the page there: the stand-in no longer lists it and the
action's receipt says "Deleted the page.", succeeded. keep: the writer's Cancel keeps the page,
and the receipt says "The page was kept.", cancelled. refused: "make it
dark" asks for a preference this version does not change; the receipt refuses it with the
sentence and nothing changes. open: "open Letters to Maren" takes the window to that project's
page, and the receipt says it was opened, succeeded. open_page: "open February" names a page of
another project by its title, and the window opens that page. add: 'add "The tide turned."' writes the
sentence at the page's end, which the stand-in then keeps; the answer's Undo takes it out again,
and the stand-in keeps the page without it. rewrite_undo: on a page whose second paragraph is a
long sentence, ten rounds of "rewrite" and "undo" from the dock: the stand-in keeps the sentence
tighter after each rewrite and as written after each undo, and no undo is refused. larger_light, larger_dark: "make the text
larger" redraws the page's text a size up, against goldens before and after, and the receipt,
succeeded and "applied", holds the appearance before and after. pointing_light, pointing_dark: the
Delete page dialog with the companion pointing at its Delete and its caption, against a golden.
Keys and clicks go in through XTEST, where the window's accessibility tree says the controls are.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import shots  # noqa: E402
from journey import check, click, named, open_page  # noqa: E402
import vael_test  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The lantern maker worked late into the night."
SECOND = "Outside the harbour slept. The boats rocked."


def receipts(session):
    """The receipts the stand-in keeps for the actions the application receipted, in order."""
    ids = []
    for line in session.logged():
        sent = line.split(" ", 1)
        if len(sent) == 2 and sent[0] == "POST" and sent[1].startswith("/api/v1/vael/actions/") \
                and sent[1].endswith("/receipt"):
            ids.append(sent[1][len("/api/v1/vael/actions/"):-len("/receipt")])
    kept = []
    for id in ids:
        status, record = journey.service(session, "GET", f"/api/v1/vael/actions/{id}")
        if status == 200 and record.get("receipt"):
            kept.append(record["receipt"])
    return kept


def page_id(session):
    """The id of the page that opens first in the project."""
    status, listed = journey.service(session, "GET", "/api/v1/projects?limit=200&offset=0&include_archived=true")
    project = next(p["id"] for p in listed["projects"] if p["title"] == PROJECT)
    status, pages = journey.service(session, "GET", f"/api/v1/pages?project_id={project}")
    return project, [page["id"] for page in pages["pages"]]


def asked_to_delete(session, screen, xtest):
    """Sends "delete this page" and waits for the dialog; its button names, or none."""
    if open_page(screen, xtest, PROJECT) is None or not vael_test.write(screen, xtest, "delete this page"):
        return None
    dialog = screen.find(named("Delete page"), 60)
    if not check(dialog is not None, "the companion's request opens the workspace's Delete page dialog"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return None
    time.sleep(1)
    check(not deleted(session), "nothing is deleted before the writer answers")
    return dialog


def deleted(session):
    """The pages of the project the stand-in was asked to delete."""
    _, pages = page_id(session)
    return [page for page in pages if session.received("DELETE", f"/api/v1/pages/{page}")]


def answered(session, screen, xtest, button, summary, outcome):
    """Asks for the deletion and presses the dialog's `button`; the pages listed before and after,
    once the receipt says `summary` with `outcome`, or none."""
    _, pages = page_id(session)
    if asked_to_delete(session, screen, xtest) is None:
        return None
    if not click(screen, xtest, named(button, "push button"), f"the dialog offers {button}"):
        return None
    check(screen.pump(lambda: any(r["result"]["summary"] == summary for r in receipts(session)), 30),
          f"the receipt says {summary!r}: {[r['result']['summary'] for r in receipts(session)]}")
    got = [r for r in receipts(session) if r["result"]["summary"] == summary]
    check(got and got[0]["outcome"] == outcome, f"{button} makes the action {outcome}: {got}")
    return pages, page_id(session)[1]


def delete(session, screen, xtest, _=None):
    lists = answered(session, screen, xtest, "Delete", "Deleted the page.", "succeeded")
    if lists is None:
        return
    pages, left = lists
    gone = [page for page in pages if session.received("DELETE", f"/api/v1/pages/{page}")]
    check(len(gone) == 1, f"the writer's Delete deletes one page: {gone}")
    check(len(left) == len(pages) - 1 and not set(left) - set(pages), f"the stand-in no longer lists the page: {pages} -> {left}")


def keep(session, screen, xtest, _=None):
    lists = answered(session, screen, xtest, "Cancel", "The page was kept.", "cancelled")
    if lists is None:
        return
    pages, left = lists
    check(not deleted(session), "Cancel deletes nothing")
    check(left == pages, "the stand-in still lists every page")


def refused(session, screen, xtest, _=None):
    if open_page(screen, xtest, PROJECT) is None or not vael_test.write(screen, xtest, "make it dark"):
        return
    sentence = "This version of Orlith can't do that yet. Nothing was changed."
    check(screen.pump(lambda: any(r["result"]["summary"] == sentence for r in receipts(session)), 30),
          f"the receipt refuses it with the sentence: {[r['result']['summary'] for r in receipts(session)]}")
    got = [r for r in receipts(session) if r["result"]["summary"] == sentence]
    check(got and got[0]["outcome"] == "failed" and got[0]["result"].get("error_code") == "unsupported_action",
          f"refused as not in this version: {got}")


def waited_receipt(session, screen, summary, seconds=30):
    """The first receipt that says `summary`, once the stand-in holds it, else None."""
    held = lambda: next((r for r in receipts(session) if r["result"]["summary"] == summary), None)
    if not check(screen.pump(held, seconds), f"the receipt says {summary!r}: {[r['result']['summary'] for r in receipts(session)]}"):
        return None
    return held()


def opened(session, screen, xtest, _=None):
    if open_page(screen, xtest, PROJECT) is None or not vael_test.write(screen, xtest, "open Letters to Maren"):
        return
    got = waited_receipt(session, screen, "Opened the requested app destination.")
    check(got is not None and got["outcome"] == "succeeded", f"the navigation succeeded: {got}")
    check(screen.find(lambda n: n.name == "Letters to Maren", 30) is not None,
          f"the window shows the project: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name][:60]}")
    check(session.received("GET", "/api/v1/pages/page-letters-january/content")
          or session.received("GET", "/api/v1/pages/page-letters-february/content"), "a page of the project is read to be shown")


def opened_page(session, screen, xtest, _=None):
    if open_page(screen, xtest, PROJECT) is None or not vael_test.write(screen, xtest, "open February"):
        return
    got = waited_receipt(session, screen, "Opened the requested app destination.")
    check(got is not None and got["outcome"] == "succeeded", f"the navigation succeeded: {got}")
    check(screen.pump(lambda: session.received("GET", "/api/v1/pages/page-letters-february/content"), 30),
          "the page of that title is read to be shown")
    check(screen.find(lambda n: n.name == "February" and n.getRoleName() in ("heading", "entry", "text"), 30) is not None,
          f"the window shows the page: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name][:60]}")


def added(session, screen, xtest, _=None):
    sentence = "The tide turned."
    if open_page(screen, xtest, PROJECT) is None or not vael_test.write(screen, xtest, f'add "{sentence}"'):
        return
    got = waited_receipt(session, screen, "Added the text at the end of the page and saved the page. You can use Undo to reverse it.")
    if not check(got is not None and got["outcome"] == "succeeded", f"the sentence is written and saved: {got}"):
        return
    check(screen.pump(lambda: journey.kept_in_service(session, SECOND, sentence), 30),
          f"the stand-in keeps the page with the sentence at its end: {journey.kept_texts(session)}")
    if not click(screen, xtest, named("Undo", "push button"), "the answer offers Undo"):
        return
    check(screen.pump(lambda: journey.kept_in_service(session, SECOND) and not journey.kept_in_service(session, sentence), 60),
          f"after Undo the stand-in keeps the page without it: {journey.kept_texts(session)}")


LONG = ("The harbour was really very quiet that night, and Ilse just counted the gulls on the old wall "
        "while she waited for her brother.")
TIGHTER = "The harbour was quiet that night, and Ilse counted the gulls on the old wall while she waited for her brother."
REWROTE = "Rewrote the passage and saved the page. You can use Undo to reverse it."
UNDID = "Undid Vael's change and saved the page."
REFUSED_UNDO = "The page changed after Vael's change, so Vael left it as it is."


def rewrite_undo(session, screen, xtest, _=None):
    """Ten rounds of "rewrite" and then "undo" on the page's long sentence: each rewrite is kept
    tighter, each undo takes it back to the writer's words, and none is refused."""
    if open_page(screen, xtest, PROJECT) is None:
        return
    summaries = lambda: [r["result"]["summary"] for r in receipts(session)]
    for round in range(1, 11):
        if not vael_test.ask(screen, xtest, "rewrite"):
            return
        if not check(screen.pump(lambda: summaries().count(REWROTE) == round, 60),
                     f"round {round}: the rewrite is receipted: {summaries()}"):
            return
        check(screen.pump(lambda: journey.kept_in_service(session, FIRST, TIGHTER), 30),
              f"round {round}: the stand-in keeps the tighter sentence: {journey.kept_texts(session)}")
        if not vael_test.ask(screen, xtest, "undo"):
            return
        if not check(screen.pump(lambda: summaries().count(UNDID) == round or REFUSED_UNDO in summaries(), 60)
                     and REFUSED_UNDO not in summaries(), f"round {round}: the undo is done, not refused: {summaries()}"):
            return
        check(screen.pump(lambda: journey.kept_in_service(session, FIRST, LONG), 30),
              f"round {round}: the stand-in keeps the writer's sentence again: {journey.kept_texts(session)}")
    undone = [r for r in receipts(session) if r["result"]["summary"] == UNDID]
    check(len(undone) == 10 and all(r["outcome"] == "succeeded" for r in undone), f"ten undos, all succeeded: {undone}")


def text_region(screen, manuscript):
    """The page's title and first lines, clear of the figure that rests at the column's right."""
    x, y, width, height = manuscript.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
    return x + 150, y, min(width - 300, 640), min(height, 200)


def larger(theme):
    def case(session, screen, xtest):
        manuscript = open_page(screen, xtest, PROJECT)
        if manuscript is None or vael_test.figure(screen) is None:
            return
        region = text_region(screen, manuscript)
        # The message field takes the focus first, so that no caret blinks in the page's shots.
        if not click(screen, xtest, named("Open Vael", "push button"), "the dock offers to write to Vael") \
                or not check(screen.find(named("Message Vael"), 20) is not None, "the dock becomes the message field"):
            return
        xtest.move(2, 2)
        matched, why = shots.matches_golden(f"vael_larger_before_{theme}", shots.steady(xtest, region))
        check(matched, f"the page before, in {theme}: {why}")
        xtest.type("make the text larger")
        xtest.key("Return")
        got = waited_receipt(session, screen, "Changed the editor's appearance.")
        if not check(got is not None, "the stand-in holds the appearance's receipt"):
            return
        shown = got["result"].get("appearance") or {}
        check(got["outcome"] == "succeeded" and got["result"]["stage"] == "applied", f"applied: {got['outcome']}, {got['result']['stage']}")
        before, after = shown.get("before", {}), shown.get("after", {})
        check(before.get("font_size") and after.get("font_size") and before["font_size"] != after["font_size"],
              f"the size before and after: {before} -> {after}")
        xtest.move(2, 2)
        matched, why = shots.matches_golden(f"vael_larger_after_{theme}", shots.steady(xtest, region))
        check(matched, f"the page a size up, in {theme}: {why}")
    return case


def pointing(theme):
    def case(session, screen, xtest):
        dialog = asked_to_delete(session, screen, xtest)
        if dialog is None:
            return
        accept = screen.find(named("Delete", "push button"), 20)
        if not check(accept is not None, "the dialog offers Delete"):
            return
        # The dialog with the figure pointing at Delete and its caption beside it.
        x, y, width, height = dialog.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
        ax, ay, aw, ah = accept.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
        left, top = min(x, ax - 60) - 20, min(y, ay - 60) - 20
        right, bottom = max(x + width, ax + aw + 360) + 20, max(y + height, ay + ah + 140) + 20
        xtest.move(2, 2)
        matched, why = shots.settles_to_golden(xtest, f"vael_pointing_{theme}", (left, top, right - left, bottom - top), 1.5)
        check(matched, f"the companion points at Delete with its caption, in {theme}: {why}")
        click(screen, xtest, named("Cancel", "push button"), "the dialog offers Cancel")
        check(screen.pump(lambda: any(r["result"]["summary"] == "The page was kept." for r in receipts(session)), 30),
              "Cancel keeps the page")
    return case


def themed(case):
    """A case in the desktop's light or dark scheme over the project's two paragraphs."""
    def run(session):
        email, password = session.start_standin()
        if not journey.give_pages(session, PROJECT, [FIRST, SECOND]):
            return
        with journey.desktop_portal(session, sys.argv[1].rsplit("_", 1)[1]):
            into = journey.into_workspace(session, email, password)
            if into is not None:
                case(session, *into)
    return run


def main():
    looks = {"larger": larger, "pointing": pointing}
    kind, _, theme = sys.argv[1].rpartition("_")
    if kind in looks and theme in ("light", "dark"):
        session = journey.Session(sys.argv[2], sys.argv[3])
        vael_test.offered(session)
        return journey.run_case(themed(looks[kind](theme)), session)
    if sys.argv[1] == "rewrite_undo":
        return journey.run_on_pages(PROJECT, [FIRST, LONG], {"rewrite_undo": rewrite_undo}.get,
                                    prepare=lambda session: vael_test.offered(session))
    cases = {"delete": delete, "keep": keep, "refused": refused, "open": opened, "open_page": opened_page, "add": added}
    return journey.run_on_pages(PROJECT, [FIRST, SECOND], cases.get, prepare=lambda session: vael_test.offered(session))


if __name__ == "__main__":
    sys.exit(main())
