#!/usr/bin/python3
"""Manuscripts brought in as pages, as a writer brings them in against the stand-in program.

    transfers_test.py CASE ORLITH ORLITH_STANDIN

CASE is docx_panel, pdf_dropped, markdown_portal, export_pdf, upload_restart, export_banner,
companion_export or companion_import; docx_panel, export_pdf, upload_restart and export_banner also
run with "_dark" after their names, under a desktop portal that gives the dark scheme and has no
file chooser, their goldens then the dark ones.

Each case opens a page, chooses "Import" in the page options and gives the import dialog one
manuscript; once it has uploaded, "Import" opens the new project's first page, which holds the
manuscript's heading and its text. docx_panel: without a desktop portal the window draws its own
file panel; the committed Word file is chosen in it by keys alone (a folder's name typed, Return,
the arrows, Return), its golden shot taken. pdf_dropped: another X
client drags a PDF over the dialog's drop zone by XDND. markdown_portal: the desktop portal's
FileChooser answers with a Markdown file. The stand-in must have received the upload and the start.
export_pdf: "Export" in the page options, "PDF (.pdf)", "Selected pages", two pages ticked,
"Export", then "Download" opens the window's own save panel in the download folder, and Return
saves: the file there is a PDF holding the two pages' titles in project order and no other's.
upload_restart: a Word file uploaded and left unstarted when Orlith quits shows "Upload ready to
import" after the restart, and its Open takes it up and imports it. export_banner: an export
closed at once shows "Export ready to download" atop the project's sidebar, and its Open reopens the
dialog on it, whose Download saves the file. Each banner is compared with its golden.
Once the file is saved the banner is gone, and it stays gone after a restart.
companion_export: "export as pdf" written to the companion opens the export dialog on the ready
export, the one the stand-in made. companion_import: "import" opens the import dialog and the
companion's figure goes to point at its file choice.
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from chat_journey import FileDrag  # noqa: E402
from journey import check, click, ends_with_test, named, open_page  # noqa: E402
import shots  # noqa: E402
import vael_test  # noqa: E402

PROJECT = "The Salt Road"
HERE = os.path.dirname(os.path.abspath(__file__))


def pdf(heading, lines):
    """A small PDF of one page: the heading set large, the lines below it at body size."""
    stream = f"BT /F1 24 Tf 72 720 Td ({heading}) Tj ET\n"
    for at, line in enumerate(lines):
        stream += f"BT /F1 12 Tf 72 {680 - 18 * at} Td ({line}) Tj ET\n"
    objects = [
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        f"<< /Length {len(stream)} >>\nstream\n{stream}endstream",
    ]
    body, offsets = "%PDF-1.4\n", []
    for number, text in enumerate(objects, 1):
        offsets.append(len(body))
        body += f"{number} 0 obj\n{text}\nendobj\n"
    table = len(body)
    body += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n" + "".join(f"{o:010d} 00000 n \n" for o in offsets)
    body += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{table}\n%%EOF\n"
    return body.encode()


def page_option(screen, xtest, row):
    """Chooses `row` ("Import", "Export") in the page options. Until the workspace has read whether
    the service offers document transfers, the choice shows the notice instead of the dialog;
    its "Try again" reads it, and the writer chooses the row again."""
    for attempt in range(2):
        if not click(screen, xtest, named("Page options", "push button"), "the page header has its options button"):
            return False
        if not click(screen, xtest, named(row, "menu item"), f"the page options offer {row}"):
            return False
        if attempt == 0 and screen.find(named("Document transfers unavailable"), 3) is not None:
            if not click(screen, xtest, named("Try again", "push button"), "the notice offers to try again"):
                return False
            time.sleep(1.5)
            continue
        return True
    return False


def open_import(screen, xtest):
    """The page options' Import: the import dialog with its drop zone, or None."""
    if open_page(screen, xtest, PROJECT) is None:
        return None
    if not page_option(screen, xtest, "Import"):
        return None
    zone = screen.find(named("Drag and drop or Choose file to upload"), 30)
    check(zone is not None, "Import opens the import dialog with its drop zone")
    return zone


def dialog_shot(screen, xtest, title, golden, settle=None):
    """Compares the dialog titled `title` with its golden, once it has settled; `settle` seconds,
    when given, are what a change in it is given to end."""
    dialog = screen.find(named(title, "dialog"), 30)
    if not check(dialog is not None, f"the {title!r} dialog shows"):
        return
    x, y, width, height = dialog.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
    if settle is None:
        matched, why = shots.matches_golden(golden, shots.steady(xtest, (x, y, width, height)))
    else:
        matched, why = shots.settles_to_golden(xtest, golden, (x, y, width, height), settle)
    check(matched, f"the {title!r} dialog matches its golden: {why}")


def imported(session, screen, xtest, name, heading, sentence, theme=None):
    """Once `name` has uploaded, "Import" opens the new project's first page with the heading and
    the sentence; the stand-in received the upload and the start. With a theme, the dialog with
    its uploaded file is compared with its golden first."""
    check(screen.find(lambda n: name in (n.name or ""), 60) is not None, f"the dialog lists {name}")
    button = screen.find(lambda n: n.name == "Import" and n.getRoleName() == "push button"
                         and n.getState().contains(screen.pyatspi.STATE_ENABLED), 60)
    if not check(button is not None, "the uploaded file can be imported"):
        return
    uploads = lambda: [t for t in journey_targets(session, "POST") if t.endswith("/document-imports")]  # noqa: E731
    check(screen.pump(lambda: len(uploads()) == 1, 10), f"the stand-in received one upload: {uploads()}")
    if theme is not None:
        # Past the uploaded file's tick, so that its row rests with its remove button.
        dialog_shot(screen, xtest, "Import work", f"import_dialog_uploaded_{theme}", 2.5)
    xtest.click_at(*screen.middle(button))

    def page_text():
        manuscript = screen.find(named("Manuscript"), 0)
        if manuscript is None:
            return None
        text = manuscript.queryText()
        shown = text.getText(0, text.characterCount)
        return shown if heading in shown else None

    shown = screen.pump(page_text, 120)
    if not check(shown is not None, f"the new project's first page opens with the heading {heading!r}"):
        return
    check(sentence in shown, f"the page holds the manuscript's text: {shown[:200]!r}")
    check(any(t.endswith("/start") for t in journey_targets(session, "POST")), "the stand-in received the start")


def journey_targets(session, method):
    """Every target of `method` the stand-in received, in order."""
    lines = [line.split(" ", 1) for line in session.logged()]
    return [target.split("?", 1)[0] for sent, target in (line for line in lines if len(line) == 2) if sent == method]


def choose_docx(session, screen, xtest, theme=None):
    """Opens the import dialog and chooses the committed Word file by keys in the window's own
    panel, its golden shot taken in `theme` when one is given; false when a step fails."""
    folder = os.path.join(session.directory, "Manuscripts")
    os.makedirs(folder)
    shutil.copy(os.path.join(HERE, "files", "Lighthouse.docx"), folder)
    zone = open_import(screen, xtest)
    if zone is None:
        return False
    xtest.click_at(*screen.middle(zone))
    panel = screen.find(named("Open", "dialog"), 60)
    if not check(panel is not None, "without a portal the window draws its own open panel"):
        return False
    check(screen.find(named("Path"), 10) is not None, "the panel has its path field")
    xtest.type("Manuscripts")
    xtest.key("Return")
    check(screen.find(named("Lighthouse.docx"), 20) is not None, "Return goes into the folder typed")
    xtest.key("Down")
    xtest.key("Down")
    if theme is not None:
        x, y, width, height = panel.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
        # The panel stands in the middle of the window: its card, clear of the dimmed page around it.
        matched, why = shots.settles_to_golden(xtest, f"file_panel_open_{theme}",
                                               (x + width // 2 - 300, y + height // 2 - 250, 600, 500), 0.5)
        check(matched, f"the open panel matches its golden: {why}")
    xtest.key("Return")
    return check(screen.pump(lambda: screen.find(named("Open", "dialog"), 0) is None, 20), "Return on the file answers the panel")


def docx_panel(session, screen, xtest, theme="light"):
    if choose_docx(session, screen, xtest, theme):
        imported(session, screen, xtest, "Lighthouse.docx", "The Lighthouse Keeper", "Waves broke on the rocks below the lamp.", theme)


def banner_shot(screen, xtest, status, name):
    """Compares the banner that shows `status` with its golden."""
    node = screen.find(lambda n: (n.name or "").startswith(status), 60)
    if not check(node is not None, f"the banner says {status!r}"):
        return
    banner = screen.find(named("Document transfer status"), 10) or node
    x, y, width, height = banner.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
    matched, why = shots.matches_golden(name, shots.steady(xtest, (x, y, width, height)))
    check(matched, f"the banner matches its golden: {why}")


def upload_restart(session, screen, xtest, theme="light"):
    if not choose_docx(session, screen, xtest):
        return
    check(screen.find(lambda n: "Lighthouse.docx" in (n.name or ""), 60) is not None, "the dialog lists the file")
    check(screen.pump(lambda: [t for t in journey_targets(session, "POST") if t.endswith("/document-imports")], 60),
          "the file uploads")
    session.stop_app()
    screen, xtest = journey.start_window(session)
    if not check(screen.named("Go to library", seconds=90) is not None, "the restart opens the workspace"):
        return
    banner_shot(screen, xtest, "Upload ready to import", f"transfer_banner_upload_{theme}")
    if not click(screen, xtest, named("Open", "push button"), "the banner offers Open"):
        return
    button = screen.find(lambda n: n.name == "Import" and n.getRoleName() == "push button"
                         and n.getState().contains(screen.pyatspi.STATE_ENABLED), 60)
    if not check(button is not None, "Open takes the upload up again in the import dialog"):
        return
    xtest.click_at(*screen.middle(button))
    found = screen.pump(lambda: (lambda m: m is not None and "The Lighthouse Keeper" in m.queryText().getText(0, -1))(
        screen.find(named("Manuscript"), 0)), 120)
    check(found, "the upload taken up after the restart imports and opens its page")


def inside(node, dialog):
    """Whether `node` stands in the dialog named `dialog`."""
    while node is not None:
        if node.name == dialog and node.getRoleName() == "dialog":
            return True
        node = node.parent
    return False


def open_export(session, screen, xtest):
    """Opens the export dialog from the project's page options, with the Downloads folder a saved
    export lands in made beforehand; None when a step failed (its check has said which)."""
    downloads = os.path.join(session.directory, "Downloads")
    os.makedirs(downloads, exist_ok=True)
    if open_page(screen, xtest, PROJECT) is None:
        return None
    if not page_option(screen, xtest, "Export"):
        return None
    return downloads


def export_banner(session, screen, xtest, theme="light"):
    downloads = open_export(session, screen, xtest)
    if downloads is None:
        return
    steps = [
        (named_one_of("Export", "Export the selected writing"), "the dialog's Export button shows"),
    ]
    for test, found in steps:
        if not click(screen, xtest, test, found, 60):
            return
    # The dialog lays itself out again when the export is ready; a press on Close while it does can
    # land where the button no longer is.
    ready = screen.pump(lambda: screen.find(lambda n: n.name == "Download" and inside(n, "Export manuscript"), 0) is not None, 60)
    if not check(ready, "the export dialog shows the ready export"):
        return
    if not click(screen, xtest, lambda n: n.name == "Close" and n.getRoleName() == "push button" and inside(n, "Export manuscript"),
                 "the export dialog has its close button", 30):
        return
    check(screen.pump(lambda: screen.find(named("Export manuscript"), 0) is None, 20), "Close closes the export dialog")
    # A project's exports are listed in the project, so the banner stands atop its sidebar; the
    # library home lists imports only.
    banner_shot(screen, xtest, "Export ready to download", f"transfer_banner_export_{theme}")
    steps = [
        (named("Open", "push button"), "the banner offers Open"),
        (named("Download", "push button"), "the export dialog opens on the ready export"),
    ]
    for test, found in steps:
        if not click(screen, xtest, test, found, 60):
            return
    if not check(screen.find(named("Save", "dialog"), 60) is not None, "Download opens the save panel"):
        return
    xtest.key("Return")
    if not check(screen.pump(lambda: [n for n in os.listdir(downloads) if not n.startswith(".")], 60),
                 f"the export is saved in the download folder: {os.listdir(downloads)}"):
        return
    # A download that reached its file is done: the banner stays away, now and after a restart,
    # though the service keeps the export ready for more downloads.
    if not click(screen, xtest, lambda n: n.name == "Close" and n.getRoleName() == "push button" and inside(n, "Export manuscript"),
                 "the export dialog has its close button", 30):
        return
    check(screen.pump(lambda: screen.find(named("Export manuscript"), 0) is None, 20), "Close closes the export dialog")
    no_banner(screen, "after the download")
    session.stop_app()
    screen, xtest = journey.start_window(session)
    if open_page(screen, xtest, PROJECT) is None:
        return
    status, project = journey.service(session, "GET", "/api/v1/projects?limit=200&offset=0&include_archived=true")
    project_id = next(p["id"] for p in project["projects"] if p["title"] == PROJECT)
    status, listed = journey.service(session, "GET", f"/api/v1/projects/{project_id}/document-exports")
    check(status == 200 and [o["status"] for o in listed["operations"]] == ["ready"],
          f"the service still lists the export as ready: {listed}")
    no_banner(screen, "after a restart")


def no_banner(screen, when):
    """Checks that no transfer banner shows over two listings of what is under way."""
    shown = screen.pump(lambda: screen.find(lambda n: (n.name or "").startswith("Export ready to download"), 0) is not None, 12)
    check(not shown, f"no banner offers the saved export {when}")


def pdf_dropped(session, screen, xtest):
    path = os.path.join(session.directory, "Harbour Lights.pdf")
    with open(path, "wb") as out:
        out.write(pdf("Harbour Lights", ["The ferry came in after dark.", "Nobody waited on the quay."]))
    zone = open_import(screen, xtest)
    if zone is None:
        return
    drag = FileDrag(session.display, [path])
    drag.hover(*screen.middle(zone))
    time.sleep(0.5)
    drag.drop()
    check(drag.finished, "the window tells the drag it has finished")
    imported(session, screen, xtest, "Harbour Lights.pdf", "Harbour Lights", "The ferry came in after dark.")


def markdown_portal(session, screen, xtest, portal):
    zone = open_import(screen, xtest)
    if zone is None:
        return
    xtest.click_at(*screen.middle(zone))
    imported(session, screen, xtest, "Tide Tables.md", "Tide Tables", "The moon pulls the sea twice a day.")


def picked_markdown(session):
    """The desktop portal, answering the file chooser with a Markdown manuscript."""
    path = os.path.join(session.directory, "Tide Tables.md")
    with open(path, "w") as out:
        out.write("# Tide Tables\n\nThe moon pulls the sea twice a day.\n")
    portal = subprocess.Popen([sys.executable, os.path.join(HERE, "desktop_portal.py"), "--open", path], env=session.env,
                              stdout=subprocess.PIPE, text=True, preexec_fn=ends_with_test)
    check(portal.stdout.readline().strip() == "ready", "the desktop portal is on the session bus")
    return portal


def named_one_of(*names):
    return lambda n: n.name in names


def pdf_text(path):
    """The text of a PDF file, as poppler reads it."""
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, timeout=60).stdout


def export_pdf(session, screen, xtest, theme="light"):
    status, listed = journey.service(session, "GET", "/api/v1/projects?limit=200&offset=0&include_archived=true")
    project_id = next(p["id"] for p in listed["projects"] if p["title"] == PROJECT)
    status, pages = journey.service(session, "GET", f"/api/v1/pages?project_id={project_id}")
    titles = [page["title"] for page in pages["pages"]]
    if not check(len(titles) >= 3, f"the project has three pages or more to choose two of: {titles}"):
        return
    downloads = open_export(session, screen, xtest)
    if downloads is None:
        return
    steps = [
        (lambda n: (n.name or "").startswith("Format") and n.getRoleName() != "label", "the export dialog shows its format select"),
        (named("PDF (.pdf)"), "the format list offers PDF"),
        (lambda n: (n.name or "").startswith("Pages") and n.getRoleName() != "label", "the export dialog shows its pages select"),
        (named("Selected pages"), "the pages list offers Selected pages"),
        (named(f"Page 1: {titles[0]}"), "the dialog lists the first page to tick"),
        (named(f"Page 3: {titles[2]}"), "the dialog lists the third page to tick"),
        (named_one_of("Export", "Export the selected writing"), "the dialog's Export button shows"),
    ]
    for test, found in steps:
        if not click(screen, xtest, test, found, 60):
            return
    if not check(screen.find(named("Download", "push button"), 60) is not None, "the finished export offers Download"):
        return
    dialog_shot(screen, xtest, "Export manuscript", f"export_dialog_ready_{theme}")
    if not click(screen, xtest, named("Download", "push button"), "the finished export offers Download"):
        return
    panel = screen.find(named("Save", "dialog"), 60)
    if panel is not None:
        x, y, width, height = panel.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
        shot = shots.steady(xtest, (x + width // 2 - 300, y + height // 2 - 270, 600, 540))
        matched, why = shots.matches_golden(f"file_panel_save_{theme}", shot)
        check(matched, f"the save panel matches its golden: {why}")
    if not check(panel is not None, "without a portal Download opens the window's own save panel"):
        return
    xtest.key("Return")
    saved = screen.pump(lambda: [name for name in os.listdir(downloads) if name.endswith(".pdf")], 60)
    if not check(bool(saved), f"the PDF is saved in the download folder: {os.listdir(downloads)}"):
        return
    path = os.path.join(downloads, saved[0])
    with open(path, "rb") as pdf_file:
        check(pdf_file.read(5) == b"%PDF-", "the file saved is a PDF")
    text = pdf_text(path)
    first, third = text.find(titles[0]), text.find(titles[2])
    check(0 <= first < third, f"the PDF holds the first and the third page in project order: {text[:300]!r}")
    check(titles[1] not in text, "the page not ticked stays out")


def dark_without_chooser(session):
    """A desktop portal that gives the dark colour scheme and offers no file chooser, so that the
    window draws its own panel in the dark palette."""
    settings = ["org.gnome.desktop.wm.preferences", "button-layout", "s", ":",
                "org.freedesktop.appearance", "color-scheme", "u", "1"]
    portal = subprocess.Popen([sys.executable, os.path.join(HERE, "desktop_portal.py"), "--no-file-chooser", *settings],
                              env=session.env, stdout=subprocess.PIPE, text=True, preexec_fn=ends_with_test)
    check(portal.stdout.readline().strip() == "ready", "the desktop portal is on the session bus")
    return portal


def companion_export(session, screen, xtest, _=None):
    if open_page(screen, xtest, PROJECT) is None or not vael_test.write(screen, xtest, "export as pdf"):
        return
    if not check(screen.find(named("Download", "push button"), 90) is not None,
                 "the companion's export opens the export dialog on the ready export"):
        return
    check(screen.find(lambda n: (n.name or "").endswith(".pdf") and inside(n, "Export manuscript"), 10) is not None
          or any(t.endswith("/document-exports") for t in journey_targets(session, "POST")),
          "the export asked for is a PDF of the project")
    created = [t for t in journey_targets(session, "POST") if t.endswith("/document-exports")]
    check(len(created) == 1, f"the stand-in received one export: {created}")


def companion_import(session, screen, xtest, _=None):
    if open_page(screen, xtest, PROJECT) is None or not vael_test.write(screen, xtest, "import"):
        return
    zone = screen.find(named("Drag and drop or Choose file to upload"), 90)
    if not check(zone is not None, "the companion's import opens the import dialog"):
        return

    def near():
        figure = screen.find(named("Vael", "image"), 0)
        if figure is None:
            return False
        fx, fy = screen.middle(figure)
        x, y, width, height = zone.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)
        # Beside the drop zone, as a finger points: within a figure's reach of its edges.
        return x - 160 <= fx <= x + width + 160 and y - 160 <= fy <= y + height + 160

    check(screen.pump(near, 20), "the companion's figure goes to point at the file choice")


def in_dark(case):
    """The case run under the dark portal, its goldens the dark ones."""
    return lambda session, screen, xtest, portal: case(session, screen, xtest, "dark")


def main():
    cases = {"docx_panel": docx_panel, "docx_panel_dark": in_dark(docx_panel), "pdf_dropped": pdf_dropped,
             "markdown_portal": markdown_portal, "export_pdf": export_pdf, "export_pdf_dark": in_dark(export_pdf),
             "upload_restart": upload_restart, "upload_restart_dark": in_dark(upload_restart),
             "export_banner": export_banner, "export_banner_dark": in_dark(export_banner),
             "companion_export": companion_export, "companion_import": companion_import}
    prepare = {"markdown_portal": picked_markdown, "companion_export": vael_test.offered, "companion_import": vael_test.offered}
    prepare.update({case: dark_without_chooser for case in cases if case.endswith("_dark")})
    return journey.run_on_pages(PROJECT, ["The lantern maker worked late into the night."], cases.get,
                                prepare=prepare.get(sys.argv[1]))


if __name__ == "__main__":
    sys.exit(main())
