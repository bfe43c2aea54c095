#!/usr/bin/python3
"""The editorial checks, as a writer runs them against the stand-in program.

    checks_test.py score|error|partial ORLITH ORLITH_STANDIN

The demo project's pages are given one paragraph holding "teh", "the the", a sentence of 41 words
and "very". score: "Checks" opens the panel; each row runs its check alone, the rows read
"completed" and, after all five, the writing quality reads 78 out of 100 (an error 10, a warning
6 and two suggestions 3 each). error: the stand-in is scripted to fail the analysis, and the
panel's "checks-error" alert shows its message. partial: the stand-in ends the check partial, and
the panel says so, keeping what was found. Keys and clicks go in through XTEST, where the
window's accessibility tree says the controls are.
"""

import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import Session, check, click, named, open_page, service  # noqa: E402

PROJECT = "The Salt Road"
LONG = ("The gray sea rose over the stone harbor wall and the gray sea rose over the old stone harbor wall, and the gray sea rose over the old stone harbor wall and the gray sea rose over the stone harbor wall.")
TEXT = f"Tie teh knot. It was the the end. {LONG} It was very late."
CHECKS = ["Fix critical mistakes", "Improve accuracy and clarity", "Tighten word choice",
          "Smooth dialogue transitions", "Clarify character perspectives"]


def give_pages_the_text(session):
    """Every page of the demo project holds the one paragraph, so the page that opens does."""
    status, listed = service(session, "GET", "/api/v1/projects?limit=200&offset=0&include_archived=true")
    if not check(status == 200, "the stand-in lists the projects"):
        return False
    project = next((p["id"] for p in listed["projects"] if p["title"] == PROJECT), None)
    status, pages = service(session, "GET", f"/api/v1/pages?project_id={project}")
    if not check(status == 200 and pages["pages"], f"the stand-in lists the pages of {PROJECT!r}"):
        return False
    document = {"type": "doc", "content": [{"type": "paragraph", "content": [{"type": "text", "text": TEXT}]}]}
    for page in pages["pages"]:
        status, content = service(session, "GET", f"/api/v1/pages/{page['id']}/content")
        if status != 200:
            continue
        status, _ = service(session, "PUT", f"/api/v1/pages/{page['id']}/content",
                            {"project_id": project, "content": json.dumps({"content": document}),
                             "expected_revision": content["revision"]})
        check(status == 200, f"the page {page['title']!r} takes the text")
    return True


def open_checks(session, screen, xtest):
    if open_page(screen, xtest, PROJECT) is None:
        return False
    return click(screen, xtest, named("Checks", "push button"), "the page has the Checks button beside it")


def score(session, screen, xtest):
    if not open_checks(session, screen, xtest):
        return
    check(screen.named("Writing quality not fully analyzed", seconds=20) is not None, "before any run there is no score")
    for label in CHECKS:
        if not click(screen, xtest, named(label, "push button"), f"the panel offers {label!r}", 60):
            return
        # The rows cannot be pressed while a run is under way: the next waits for this one's end.
        screen.pump(lambda: screen.find(named(label, "push button"), 0) is not None, 30)
        time.sleep(1.0)
    check(screen.named("78 out of 100", seconds=60) is not None, "after all five checks the writing quality reads 78")


# What the panel says when the stand-in is scripted to end the first check so.
ENDINGS = {
    "error": ("The writing could not be generated.", "the stand-in's error shows in the panel's alert"),
    "partial": ("Fix critical mistakes: partial. Completed advice is retained. Retry starts a new analysis.",
                "a check the stand-in ended partial is named in the panel's notice"),
}


def scripted_ending(case):
    def run(session, screen, xtest):
        if not open_checks(session, screen, xtest):
            return
        if not click(screen, xtest, named("Fix critical mistakes", "push button"), "the panel offers the first check"):
            return
        text, what = ENDINGS[case]
        check(screen.find(lambda n: n.name == text, 60) is not None, what)
    return run


def main():
    case = sys.argv[1]
    args = ("--fail-stream", f"checks_analyze {case}") if case in ENDINGS else ()
    session = Session(sys.argv[2], sys.argv[3])

    def run(session):
        email, password = session.start_standin(*args)
        if not give_pages_the_text(session):
            return
        opened = journey.into_workspace(session, email, password)
        if opened is not None:
            (score if case == "score" else scripted_ending(case))(session, *opened)

    return journey.run_case(run, session)


if __name__ == "__main__":
    sys.exit(main())
