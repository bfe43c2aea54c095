#!/usr/bin/python3
"""A project's writing record, from the page options, as a writer reads it.

    writing_record_test.py ORLITH ORLITH_STANDIN

Signs in to the stand-in program, whose demo project holds 400 days of history and 500 receipts,
and opens a page of it; the page options' "Writing record" opens that page's record, whose header
shows the stand-in's total for it. Tab reaches the growth chart, Left inspects the day before, and Enter opens
that day in the evidence log, which scrolls into view. The model control's menu filters the log
by a model: the stand-in is asked for that model's receipts, and they are all of that model. A receipt row opens
its dialog and Escape closes it; Escape again returns to the page, and so, from the record opened
once more, does "Back to editor". Keys and clicks go in
through XTEST, where the window's accessibility tree says the controls are.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import Session, check, click, named, open_page, service  # noqa: E402

PROJECT = "The Salt Road"
PROJECT_ID = "project-salt-road"
PAGES = ("page-salt-road-1", "page-salt-road-2", "page-salt-road-3")


def grouped(count):
    return f"{count:,}"


def chart(screen, seconds=0):
    return screen.find(lambda n: (n.name or "").startswith("Cumulative writing growth by day.") and n.getRoleName() == "slider",
                       seconds)


def focused(node):
    try:
        import pyatspi
        return node.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:  # noqa: BLE001 - a node gone from the tree is not focused
        return False


def record(session, screen, xtest):
    manuscript = open_page(screen, xtest, PROJECT)
    if manuscript is None:
        return
    if not click(screen, xtest, named("Page options", "push button"), "the page header has its options button"):
        return
    if not click(screen, xtest, named("Writing record", "menu item"), "the page options offer Writing record"):
        return

    # The options open the record of the page shown: the header shows that page's total as the
    # stand-in computes it.
    records = {}
    for page in PAGES:
        status, kept = service(session, "GET", f"/api/v1/provenance/projects/{PROJECT_ID}?page_id={page}")
        check(status == 200, f"the stand-in answers with the record of {page}: {status}")
        summary = (kept or {}).get("summary", {})
        total = sum(summary.get(k, 0) for k in ("typed_words", "pasted_words", "ai_entered_words"))
        records[f"{grouped(total)} words entered."] = kept or {}
    header = screen.find(lambda n: n.getRoleName() == "label" and any((n.name or "").startswith(line) for line in records), 60)
    if not check(header is not None, f"the header shows the stand-in's total of the page: one of {list(records)}"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return
    kept = next(record for line, record in records.items() if header.name.startswith(line))
    check(screen.find(lambda n: n.name == "The Salt Road" and n.getRoleName() == "heading", 5) is not None, "the title is the project's")

    the_chart = chart(screen, 30)
    if not check(the_chart is not None, "the record shows its growth chart"):
        return
    for _ in range(8):
        xtest.key("Tab")
        if screen.pump(lambda: focused(chart(screen)), 2):
            break
    the_chart = chart(screen)
    if not check(the_chart is not None and focused(the_chart), "Tab reaches the chart"):
        return
    value = the_chart.queryValue()
    last = value.maximumValue
    check(value.currentValue == last, f"the chart's value is the latest day: {value.currentValue} of {last}")
    xtest.key("Left")
    check(screen.pump(lambda: chart(screen).queryValue().currentValue == last - 1, 10),
          f"Left inspects the day before: {chart(screen).queryValue().currentValue}")
    sentence = chart(screen).queryValue().text if hasattr(chart(screen).queryValue(), "text") else ""
    day = (sentence or "").split(":")[0]

    log_before = screen.middle(screen.named("Evidence log", seconds=10))
    xtest.key("Return")
    def log_near_top():
        node = screen.named("Evidence log", seconds=0)
        return node is not None and screen.middle(node)[1] < log_before[1] - 200
    check(screen.pump(log_near_top, 10), f"Enter brings the evidence log into view (from {log_before})")
    if day:
        check(screen.find(lambda n: n.name == day and n.getRoleName() != "slider", 10) is not None,
              f"the log shows the opened day, {day}")

    # The model filter: the stand-in sends the chosen model's receipts alone.
    models = [m for m in (kept or {}).get("ai_by_model", []) if m.get("model_key")]
    if not check(models, "the record names a model"):
        return
    model, key = models[0]["display_name"], models[0]["model_key"]
    receipts_path = f"/api/v1/provenance/projects/{PROJECT_ID}/events"
    asked_before = len(session.received("GET", receipts_path))
    if not click(screen, xtest, named("Model filter: All models", "push button"), "the log has its model control"):
        return
    if not click(screen, xtest, lambda n: n.name == model and n.getRoleName().startswith("menu item"),
                 f"the model menu offers {model}"):
        return
    if not check(screen.find(named(f"Model filter: {model}", "push button"), 20) is not None, f"the control names {model}"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
    check(screen.pump(lambda: any(f"model_key={key}" in target.split("?", 1)[-1].split("&")
                                  for target in session.received("GET", receipts_path)[asked_before:]), 10),
          f"the stand-in is asked for the receipts of {key}: {session.received('GET', receipts_path)[asked_before:]}")

    def on_screen(node):
        return 60 < screen.middle(node)[1] < 960
    row = click(screen, xtest, lambda n: (n.name or "").startswith("Open ") and " receipt from " in (n.name or "") and on_screen(n),
                "the filtered log lists a receipt in view", seconds=30)
    if not row:
        return
    check(screen.named("Writing record receipt", seconds=20) is not None, "a receipt row opens its dialog")
    check(screen.named(f"Model: {model}", seconds=10) is not None, f"the receipt is of {model}, as the stand-in filtered")
    xtest.key("Escape")
    check(screen.pump(lambda: screen.named("Writing record receipt", seconds=0) is None, 10), "Escape closes the dialog")

    xtest.key("Escape")
    if not check(screen.named("Manuscript", seconds=30) is not None, "Escape leaves the record for the page"):
        return
    if not click(screen, xtest, named("Page options", "push button"), "the page header has its options button") \
            or not click(screen, xtest, named("Writing record", "menu item"), "the page options offer Writing record"):
        return
    if not click(screen, xtest, named("Back to editor", "push button"), "the record has its back control"):
        return
    check(screen.named("Manuscript", seconds=30) is not None, "Back to editor returns to the page")


def main():
    orlith, standin = sys.argv[1], sys.argv[2]
    # The portal keeps the window's own buttons off the page header, where the options button is.
    return journey.run_case(journey.signed_in(record, portal_theme="light"), Session(orlith, standin))


if __name__ == "__main__":
    sys.exit(main())
