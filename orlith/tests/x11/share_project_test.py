#!/usr/bin/python3
"""A project shared by a view link from the page options, as a writer would share it.

    share_project_test.py ORLITH ORLITH_STANDIN

Signs in to the stand-in program and opens a page; from the page options' Share, "Generate link"
makes a link the stand-in then holds; "Copy link" puts its public URL on the CLIPBOARD, which a
second X client (xclip) reads, and the stand-in serves that URL; the Require password switch, a
typed password and Enter protect the link with that password on the stand-in; "Restrict access"
turns the link off there. Keys and clicks go in through XTEST, where the window's accessibility
tree says the controls are.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import Session, check, click, named, open_page, service  # noqa: E402
import shots  # noqa: E402

PROJECT = "The Salt Road"
PROJECT_ID = "project-salt-road"
PASSWORD = "tide and salt"


def kept_link(session):
    """The project's link as the stand-in holds it; none when there is none."""
    status, link = service(session, "GET", f"/api/v1/projects/{PROJECT_ID}/share-links")
    return link if status == 200 else None


def wait_for(screen, test, seconds=20):
    return screen.pump(test, seconds)


def share(session, screen, xtest):
    if open_page(screen, xtest, PROJECT) is None:
        return
    check(kept_link(session) is None, "the project has no link before")

    if not click(screen, xtest, named("Page options", "push button"), "the page header has its options button"):
        return
    if not check(screen.named("Editor options", seconds=20) is not None, "the options button opens the page options"):
        return
    time.sleep(0.3)
    if not click(screen, xtest, named("Share", "menu item"), "the page options offer Share"):
        with open(session.app_log) as log:
            print("orlith's log then:\n" + "".join(log.readlines()[-40:]), flush=True)
        return
    if not check(screen.named("Share project", seconds=20) is not None, "Share opens the share popup"):
        return
    if not click(screen, xtest, named("Generate link", "push button"), "the popup offers Generate link"):
        return
    check(wait_for(screen, lambda: kept_link(session) is not None), "Generate link makes a link on the stand-in")
    link = kept_link(session) or {}

    if not click(screen, xtest, named("Copy link", "push button"), "the popup offers Copy link once made"):
        return
    copied = lambda: journey.clipboard_text(session, seconds=0)  # noqa: E731
    check(wait_for(screen, lambda: copied().endswith("/shared/" + link.get("share_token", "?"))),
          f"another X client reads the public URL from CLIPBOARD: {copied()!r}")
    url = copied()
    expected = f"http://127.0.0.1:{session.port}/shared/{link.get('share_token')}"
    check(url == expected, f"the URL is the deployment's own site, /shared/ and the token: {url!r}")
    status, _ = service(session, "GET", url.removeprefix(f"http://127.0.0.1:{session.port}"))
    check(status == 200, f"the stand-in serves the copied link: {status}")

    if not click(screen, xtest, lambda n: n.name == "Require password" and n.getRoleName() != "label",
                 "the popup has the Require password switch"):
        return
    field = screen.find(named("Set share password"), 20)
    if not check(field is not None, "switching on shows the password field"):
        return
    xtest.click_at(*screen.middle(field))
    time.sleep(0.3)
    xtest.type(PASSWORD)
    xtest.key("Return")
    check(wait_for(screen, lambda: (kept_link(session) or {}).get("password_protected") is True),
          "Enter saves the password on the stand-in")
    token = link.get("share_token")
    status, _ = service(session, "POST", f"/shared/{token}/unlock", {"password": PASSWORD})
    check(status == 200, f"the stand-in opens the link with the typed password: {status}")
    status, _ = service(session, "POST", f"/shared/{token}/unlock", {"password": "wrong"})
    check(status == 403, f"and only with it: {status}")

    if not click(screen, xtest, named("Restrict access", "push button"), "the popup offers Restrict access"):
        return
    check(wait_for(screen, lambda: kept_link(session) is None), "Restrict access turns the link off on the stand-in")
    check(screen.named("Generate link", seconds=20) is not None, "the popup offers a new link again")
    xtest.key("Escape")
    check(wait_for(screen, lambda: screen.named("Share project", seconds=0) is None), "Escape closes the popup")


def main():
    orlith, standin = sys.argv[1], sys.argv[2]
    # The portal keeps the window's own buttons off the page header, where the options button is.
    return journey.run_case(journey.signed_in(share, portal_theme="light"), Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
