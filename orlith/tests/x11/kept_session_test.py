#!/usr/bin/python3
"""The writer's session across restarts, and an account asked for an address that is none.

    kept_session_test.py CASE ORLITH ORLITH_STANDIN

CASE "restart_cycle": the demo signs in by password, and Orlith is then started five times in all.
The stand-in replaces the refresh token at every refresh and forgets the old one, and every start
resumes by refreshing, so each start rotates the session: each one must open the workspace without
asking for the sign-in, with the keyring holding the token the stand-in gave last. The keyring holds
it by the time the library shows, since the library was read with the rotated session; the second
and the fourth start are then ended at once with SIGKILL, as a crash would end them, and the next
start still resumes. Between the third and the fourth start the stand-in restarts too, and still
knows who is signed in. The seeded covers come from the stand-in itself, so no cover fails to load.

CASE "restart_cycle_as_run": the same five starts with the features `scripts/run` turns on against
the stand-in (the companion and the search palette): the first workspace asks the companion's
questions about this computer, which the writer answers, and every start still opens signed in.

CASE "malformed_sign_up": an address the entry screen lets through but the identity service cannot
take ("nell..smith@example.com") reaches the account creation; Continue shows the identity service's
refusal of the address, "Please enter a valid email address.", under the e-mail, and no account is
made.
"""

import json
import os
import signal
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Session, check, run_case, shown, sign_in_through_form, start_window, type_email  # noqa: E402

STARTS = 5


def kept_sessions(session):
    """The identity service's sessions as the stand-in keeps them in its file; none before the first
    keep."""
    path = os.path.join(session.service_data, "standin", "service.sqlite")
    try:
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=2) as kept:
            row = kept.execute("SELECT value FROM demo WHERE key = 'sessions'").fetchone()
    except sqlite3.Error:
        return None
    return json.loads(row[0]) if row else None


def live_refresh_tokens(session, email):
    sessions = kept_sessions(session) or {"refresh_tokens": {}}
    return {token for token, owner in sessions["refresh_tokens"].items() if owner == email}


def keyring_refresh_token(session):
    """The refresh token of the session Orlith keeps in the keyring for the stand-in's address."""
    looked = subprocess.run(["secret-tool", "lookup", "server", f"http://127.0.0.1:{session.port}/api/v1"],
                            env=session.env, capture_output=True, text=True, timeout=20)
    try:
        return json.loads(looked.stdout)["refresh_token"] if looked.returncode == 0 else None
    except (ValueError, KeyError):
        return None


def kept_and_known(session, email):
    """The keyring's refresh token when the stand-in knows it as the writer's; else None."""
    token = keyring_refresh_token(session)
    return token if token in live_refresh_tokens(session, email) else None


def restart_cycle(session):
    email, password = session.start_standin()
    signed_in = sign_in_through_form(session, email, password)
    if signed_in is None:
        return
    screen, xtest = signed_in
    seen = set()
    crashed = {2, 4}
    for start in range(1, STARTS + 1):
        if start > 1:
            how = signal.SIGKILL if start - 1 in crashed else signal.SIGTERM
            status = session.stop_app(how)
            if how == signal.SIGTERM:
                check(status == 0, f"orlith ends on SIGTERM with status 0 before start {start}: {status}")
            if start == 4:
                session.stop_standin()
                session.start_standin()
            session.start_app()
            check(shown(xtest), f"the window shows at start {start}")
            if not check(screen.named("Go to library", seconds=90) is not None, f"start {start} resumes into the workspace"):
                return
            check(screen.named("Email address", seconds=1) is None, f"start {start} does not ask for the sign-in")
            # The library is read with the session this start rotated: by then the keyring holds it.
            row = screen.find(lambda n: (n.name or "").startswith("Open ") and n.getRoleName() == "push button", 60)
            check(row is not None, f"start {start} shows the library")
            held = keyring_refresh_token(session)
            check(held is not None and held not in seen,
                  f"at start {start} the keyring holds the rotated session once it is used: {held!r}, kept before {seen!r}")
        # The session this start uses is the one the stand-in knows, and the keyring holds it for the
        # next start: a token the stand-in no longer knows would end the session there. The
        # stand-in writes its sessions to its file twice a second, hence the wait.
        kept = screen.pump(lambda: kept_and_known(session, email), 60)
        if not check(kept is not None, f"after start {start} the keyring holds the session the stand-in knows: "
                     f"{keyring_refresh_token(session)!r} among {live_refresh_tokens(session, email)!r}"):
            return
        check(kept not in seen, f"start {start} rotated the session: {kept!r} was kept before")
        seen.add(kept)
        print(f"start {start}: signed in, the keyring holds {kept}", flush=True)
    with open(session.app_log) as log:
        said = log.read()
    check("Your session has ended" not in said, "no start ended the session")
    check("could not be kept in the keychain" not in said, "every rotated session was kept")
    check("a cover image could not be fetched" not in said, "the seeded covers load from the stand-in")
    status = session.stop_app(signal.SIGTERM)
    check(status == 0, f"orlith ends on SIGTERM with status 0: {status}")


def restart_cycle_as_run(session):
    session.env.update({"ORLITH_VAEL_ENABLED": "true", "ORLITH_WORKSPACE_SEARCH_ENABLED": "true"})
    restart_cycle(session)


def malformed_sign_up(session):
    session.start_standin()
    screen, xtest = start_window(session)
    address = "nell..smith@example.com"
    if not type_email(screen, xtest, address):
        return
    xtest.key("Return")
    button = screen.named("Continue with password")
    if not check(button is not None, "the address is sent a code, and the code screen offers a password"):
        return
    xtest.click_at(*screen.middle(button))
    # The account creation is the screen that offers to sign up with a code instead.
    creation = "Sign up with a one-time code"
    if not check(screen.named(creation, seconds=30) is not None, "an address without an account is offered the account creation"):
        return
    field = screen.named("Password")
    if not check(field is not None, "the account creation asks for a password"):
        return
    xtest.click_at(*screen.middle(field))
    # The stand-in's policy: eight characters with a number.
    xtest.type("harbour lights 7")
    xtest.key("Return")
    refusal = "Please enter a valid email address."
    check(screen.named(refusal, seconds=30) is not None, f"the account creation says {refusal!r}")
    check(screen.named("The email or password is incorrect.", seconds=1) is None
          and screen.find(lambda n: (n.name or "").startswith("Invalid email or password"), 1) is None,
          "the refusal does not call the credentials wrong")
    check(screen.named(creation, seconds=1) is not None, "the account creation stays, for the writer to edit the address")
    status = session.stop_app(signal.SIGTERM)
    check(status == 0, f"orlith ends on SIGTERM with status 0: {status}")


def main():
    case, orlith, standin = sys.argv[1], sys.argv[2], sys.argv[3]
    cases = {"restart_cycle": restart_cycle, "restart_cycle_as_run": restart_cycle_as_run,
             "malformed_sign_up": malformed_sign_up}
    return run_case(cases[case], Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
