#!/usr/bin/python3
"""The settings, as a writer goes through them against the stand-in program.

    settings_test.py ORLITH ORLITH_STANDIN

From the account menu's "Preferences": "Dark" darkens the window and is kept as "theme"; the font
"Courier New" is kept for the editor. In Notifications "Tasks" off and "Changelog newsletter" on
reach the stand-in. In Profile "  mary   jane " shows "Mary jane" with its refusal, and "Mary"
then Tab saves it, as the account control then shows. The e-mail change with the stand-in's code
654321 ends at "Email updated" with the stand-in holding the new address. "Contact" hands a mailto
link to xdg-open (a recording one on PATH). "Log out of all devices" ends the stand-in's sessions
and returns to the sign-in; signed in again with the new address, "delete" leaves "Delete account" disabled and
"DELETE" sends the request and signs out. Keys and clicks go in through XTEST, where the window's
accessibility tree says the controls are.
"""

import json
import os
import subprocess
import sys
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fresh_machine_test as journey  # noqa: E402
import shots  # noqa: E402
from fresh_machine_test import Session, check  # noqa: E402
from journey import addresses_opened, click, named, recording_opener  # noqa: E402


def service(session, method, path):
    """The stand-in's JSON answer to a request of our own; any other token than the app's is accepted."""
    request = urllib.request.Request(f"http://127.0.0.1:{session.port}{path}", method=method,
                                     headers={"Authorization": "Bearer journey"})
    try:
        with urllib.request.urlopen(request, timeout=10) as reply:
            return json.loads(reply.read().decode() or "null")
    except (urllib.error.HTTPError, ValueError):
        return None


def stored_ui_state(session):
    document = (service(session, "GET", "/api/v1/me/preferences") or {}).get("preferences") or {}
    return document.get("ui_state") or {}


def open_account_menu(screen, xtest):
    return click(screen, xtest, lambda n: n.getRoleName() == "push button"
                 and (n.name == "Account menu" or (n.name or "").endswith(" profile menu")),
                 "the sidebar shows the account menu's button")


def section(screen, xtest, title):
    return click(screen, xtest, lambda n: n.name == title and n.getRoleName() != "heading", f"the settings sidebar lists {title}")


def preferences(session, screen, xtest):
    if not open_account_menu(screen, xtest) or not click(screen, xtest, named("Preferences"), "the account menu offers Preferences"):
        return False
    heading = screen.find(lambda n: n.name == "Preferences" and n.getRoleName() == "heading", 30)
    if not check(heading is not None, "Preferences opens the Preferences section"):
        return False
    # The settings' own background, in the page's top padding above the title.
    x, y = screen.middle(heading)
    y -= 40
    before = xtest.pixel(x, y)
    if not click(screen, xtest, named("Dark", "push button"), "the theme control offers Dark"):
        return False
    check(screen.pump(lambda: journey.kept_setting(session, "theme") == "dark", 20),
          f"Dark is kept as the theme: {journey.kept_setting(session, 'theme')!r}")
    def brightness(colour):
        return sum((colour >> shift) & 0xFF for shift in (16, 8, 0)) if colour is not None else 0
    check(screen.pump(lambda: brightness(xtest.pixel(x, y)) < brightness(before) - 200, 20),
          f"the window darkens: {before:#08x} then {xtest.pixel(x, y):#08x}")

    preview = screen.find(named("Editor appearance preview"), 20)
    if not check(preview is not None, "Preferences shows the editor's preview"):
        return False
    region = preview.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
    in_the_old_font = shots.grab(xtest, *region)
    if not click(screen, xtest, lambda n: (n.name or "").startswith("Font"), "the typography lists Font"):
        return False
    if not click(screen, xtest, named("Courier New"), "the font menu offers Courier New"):
        return False
    check(screen.pump(lambda: journey.kept_setting(session, "settings:font") == "mono", 20),
          f"the editor's font is kept as Courier New: {journey.kept_setting(session, 'settings:font')!r}")
    # The menu has closed over the preview by then; what still differs is the preview's own text.
    check(screen.pump(lambda: screen.find(named("Courier New", "menu item"), 0) is None
                      and (shots.differing(shots.grab(xtest, *region), in_the_old_font, 8) or 0) > 400, 20),
          f"the preview shows the new font: {shots.keep_for_looking('preview-in-courier', shots.grab(xtest, *region))}")
    return True


def notifications(session, screen, xtest):
    if not section(screen, xtest, "Notifications"):
        return False
    if not click(screen, xtest, lambda n: n.name == "Tasks" and n.getRoleName() == "check box", "the Tasks switch shows"):
        return False
    check(screen.pump(lambda: (stored_ui_state(session).get("notificationPreferences") or {}).get("tasks") is False, 20),
          f"Tasks off reaches the stand-in: {stored_ui_state(session)}")
    time.sleep(0.5)
    if not click(screen, xtest, lambda n: n.name == "Changelog newsletter" and n.getRoleName() == "check box",
                 "the Changelog newsletter switch shows"):
        return False
    check(screen.pump(lambda: (service(session, "GET", "/api/v1/me/newsletter") or {}).get("preferences", {}).get("changelog") is True, 20),
          "the newsletter subscription reaches the stand-in")
    return True


def profile(session, screen, xtest):
    if not section(screen, xtest, "Profile"):
        return False
    field = screen.find(named("Display name"), 30)
    if not check(field is not None, "Profile shows the display name field"):
        return False
    xtest.click_at(*screen.middle(field))
    xtest.key("a", (xtest.control,))
    # Pasted whole: typed key by key, the space at the name's end would be dropped at once.
    subprocess.run(["xclip", "-selection", "clipboard"], input="  mary   jane ", text=True, timeout=10, env=session.env)
    xtest.key("v", (xtest.control,))
    check(screen.pump(lambda: screen.find(named("Display name must be one word."), 0) is not None, 20),
          "a name of two words is refused in the pane")
    xtest.key("a", (xtest.control,))
    xtest.type("Mary")
    xtest.key("Tab")
    check(screen.pump(lambda: ((service(session, "GET", "/api/v1/me/profile") or {}).get("profile") or {}).get("preferred_name") == "Mary", 20),
          f"leaving the field saves the name on the stand-in: {service(session, 'GET', '/api/v1/me/profile')}")
    check(screen.find(named("Mary profile menu"), 20) is not None, "the account control shows the new name")

    if not click(screen, xtest, named("Edit account email"), "Profile offers to edit the address"):
        return False
    address = screen.find(named("New email address"), 20)
    if not check(address is not None, "the e-mail change asks for the new address"):
        return False
    xtest.click_at(*screen.middle(address))
    xtest.type("mary@example.com")
    xtest.key("Return")
    code = screen.find(named("Verification code"), 30)
    if not check(code is not None, "the code step follows"):
        return False
    xtest.click_at(*screen.middle(code))
    xtest.type("654321")
    xtest.key("Return")
    check(screen.find(named("Email updated"), 30) is not None, "the dialog ends at Email updated")
    click(screen, xtest, named("Done", "push button"), "the last step offers Done")
    check(screen.find(named("mary@example.com"), 20) is not None, "the Profile shows the new address")
    return True


def support(session, screen, xtest, record):
    if not section(screen, xtest, "Support"):
        return False
    if not click(screen, xtest, named("Contact", "push button"), "Support offers Contact"):
        return False
    check(screen.pump(lambda: any(address.startswith("mailto:") for address in addresses_opened(record)), 20),
          f"Contact hands a mailto link to xdg-open: {addresses_opened(record)!r}")
    return True


def security(session, screen, xtest):
    if not section(screen, xtest, "Security"):
        return False
    rows = screen.every(lambda n: n.name == "Log out" and n.getRoleName() == "push button")
    if not check(len(rows) == 2, f"Security has its two log-out buttons: {len(rows)}"):
        return False
    rows.sort(key=lambda n: screen.middle(n)[1])
    xtest.click_at(*screen.middle(rows[1]))
    check(screen.named("Email address", seconds=60) is not None, "logging out everywhere returns to the sign-in")
    return True


def deletion(session, screen, xtest, email, password):
    if not journey.sign_in(screen, xtest, email, password):
        return
    if not check(screen.named("Go to library", seconds=90) is not None, "signing in again opens the workspace"):
        return
    if not open_account_menu(screen, xtest) or not click(screen, xtest, named("Preferences"), "the account menu offers Preferences"):
        return
    if not section(screen, xtest, "Security"):
        return
    if not click(screen, xtest, named("Delete account", "push button"), "Security offers Delete account"):
        return
    field = screen.find(named("Type DELETE to confirm"), 20)
    if not check(field is not None, "the dialog asks for the word"):
        return
    xtest.type("delete")
    time.sleep(0.5)
    buttons = screen.every(lambda n: n.name == "Delete account" and n.getRoleName() == "push button")
    confirm = max(buttons, key=lambda n: screen.middle(n)[1]) if buttons else None
    states = confirm.getState().getStates() if confirm is not None else []
    import pyatspi  # noqa: E402
    check(confirm is not None and pyatspi.STATE_SENSITIVE not in states, "\"delete\" leaves Delete account disabled")
    xtest.key("a", (xtest.control,))
    xtest.type("DELETE")
    xtest.key("Return")
    check(screen.named("Email address", seconds=60) is not None, "the deletion is requested and this device signs out")


def settings(session):
    record = recording_opener(session)

    email, password = session.start_standin()
    opened = journey.into_workspace(session, email, password)
    if opened is None:
        return
    screen, xtest = opened
    for step in (preferences, notifications, profile):
        if not step(session, screen, xtest):
            return
    if not support(session, screen, xtest, record):
        return
    if not security(session, screen, xtest):
        return
    # Signing in again with the new address shows the stand-in holds it.
    deletion(session, screen, xtest, "mary@example.com", password)


def main():
    return journey.run_case(settings, Session(sys.argv[1], sys.argv[2]))


if __name__ == "__main__":
    sys.exit(main())
