#!/usr/bin/python3
"""The companion finding and reading the writer's files, as a writer sees it against the stand-in.

    vael_files_test.py read|off ORLITH ORLITH_STANDIN

The writer's home holds "Chapter one.docx" and "Letters.rtf" in Documents, and the desktop's
recently-used list names both, the chapter used last. read: the writer lets Vael read files and
notes when the first workspace asks. "find chapter" finds the chapter, a Word document; "read" it
gives its text exactly, and so for a PDF of two pages, read by the PDF module, which the
application maps only then (until a feature needs one, the page maps no module's libraries); a
long text is read on from where the first read ended; "recent" lists the
two, newest first; "notes storm" is refused, as this computer has no Notes. Then imports:
"Novel.scriv" goes up as Markdown through the import dialog, Vael pointing at it with its caption
while the stand-in holds the upload; "Letters.rtf" as a Word copy, which python3's zipfile reads back
from what the stand-in received; "Chapter one.docx" byte for byte. off: the writer declines, and
"find chapter" is refused with reading_off.
Keys and clicks go in through XTEST, where the window's accessibility tree says the controls are.
"""

import datetime
import io
import os
import shutil
import sys
import urllib.request
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import check, mapped, open_page  # noqa: E402
import vael_test  # noqa: E402
from side_panel_test import ask_vael  # noqa: E402
from vael_actions_test import waited_receipt  # noqa: E402

PROJECT = "The Salt Road"
FIRST = "The lantern maker worked late into the night."
SECOND = "Outside the harbour slept. The boats rocked."
CHAPTER = "The ship left at dawn."
# Longer than the 32,000 characters one read gives.
LONG = "".join(f"Line {n} of the long letter.\n" for n in range(1600))
BRINGING = "Bringing in \u201cNovel.scriv\u201d from your computer"
PARTS = [("Arrival", "They came at dawn."), ("Storm", "The wind rose."), ("Harbour", "At last the quay.")]
WORD_BODY = ('<?xml version="1.0" encoding="UTF-8"?><w:document '
             'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
             f'<w:p><w:r><w:t>{CHAPTER}</w:t></w:r></w:p></w:body></w:document>')


def documents(session):
    """The writer's documents and the recently-used list that names them."""
    folder = os.path.join(session.directory, "Documents")
    os.makedirs(folder, exist_ok=True)
    chapter = os.path.join(folder, "Chapter one.docx")
    with zipfile.ZipFile(chapter, "w") as archive:
        archive.writestr("word/document.xml", WORD_BODY)
    letters = os.path.join(folder, "Letters.rtf")
    with open(letters, "w") as file:
        file.write("{\\rtf1\\ansi Dear Maren,\\par the harbour is quiet.}")
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "files", "Two pages.pdf"), folder)
    with open(os.path.join(folder, "Long.txt"), "w") as file:
        file.write(LONG)
    novel = os.path.join(folder, "Novel.scriv")
    items = "".join(f'<BinderItem UUID="P{i}" Type="Text"><Title>{title}</Title></BinderItem>'
                    for i, (title, _) in enumerate(PARTS))
    os.makedirs(novel)
    with open(os.path.join(novel, "Novel.scrivx"), "w") as file:
        file.write(f'<?xml version="1.0" encoding="UTF-8"?><ScrivenerProject><Binder>'
                   f'<BinderItem UUID="D" Type="DraftFolder"><Title>Draft</Title><Children>{items}</Children></BinderItem>'
                   f'</Binder></ScrivenerProject>')
    for i, (_, text) in enumerate(PARTS):
        data_folder = os.path.join(novel, "Files", "Data", f"P{i}")
        os.makedirs(data_folder)
        with open(os.path.join(data_folder, "content.rtf"), "w") as file:
            file.write("{\\rtf1\\ansi " + text + "}")
    now = datetime.datetime.now(datetime.timezone.utc)
    stamp = lambda hours: (now - datetime.timedelta(hours=hours)).strftime("%Y-%m-%dT%H:%M:%SZ")
    data = os.path.join(session.directory, "data")
    os.makedirs(data, exist_ok=True)
    uri = lambda path: "file://" + path.replace(" ", "%20")
    with open(os.path.join(data, "recently-used.xbel"), "w") as file:
        file.write(f"""<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">
  <bookmark href="{uri(letters)}" added="{stamp(3)}" modified="{stamp(3)}" visited="{stamp(2)}"/>
  <bookmark href="{uri(chapter)}" added="{stamp(3)}" modified="{stamp(3)}" visited="{stamp(1)}"/>
</xbel>
""")


class Opened:
    """Whether a window part named `name` has been added since this was made: the import dialog
    closes itself once its pages are made, which can be sooner than a read of the whole tree."""

    def __init__(self, screen, name):
        self.pyatspi, self.name, self.opened = screen.pyatspi, name, False
        self.pyatspi.Registry.registerEventListener(self.hear, "object:children-changed:add")

    def hear(self, event):
        try:
            self.opened = self.opened or event.any_data.name == self.name
        except Exception:
            # Gone before it was read.
            pass

    def close(self):
        self.pyatspi.Registry.deregisterEventListener(self.hear, "object:children-changed:add")


def asked(screen, xtest, message, session, summary, opens=None, meanwhile=None):
    """Sends `message` to Vael; the receipt that says `summary`, or none. With `opens`, the window
    part of that name is checked to have opened on the way; then `meanwhile()` runs, when given."""
    opened = Opened(screen, opens) if opens else None
    if not ask_vael(screen, xtest, message):
        return None
    if opened is not None:
        # The event's node is read as it is heard, and a loaded application can answer that read
        # too late: a part still open when the tree is read has opened as surely.
        check(screen.pump(lambda: opened.opened or screen.find(lambda n: n.name == opens, 0) is not None, 60),
              f"{opens!r} opens")
        opened.close()
    if meanwhile is not None:
        meanwhile()
    got = waited_receipt(session, screen, summary, 60)
    if got is None:
        print(f"the messages sent: {[f.get('request', {}).get('text') for f in session.frames('vael2_start')]}", flush=True)
    return got


# A library of each module the page does not use: the PDF reader's, the sound server's, the
# synthesiser's and the rarer picture formats'.
MODULE_LIBRARIES = ("libpoppler", "libpulse", "libespeak-ng", "libtiff", "libwebp", "libgif", "libOpenEXR")


def read(session, screen, xtest, _=None):
    if open_page(screen, xtest, PROJECT) is None:
        return
    found = asked(screen, xtest, "find chapter", session, "Found one file.")
    files = found["result"].get("files", []) if found else []
    check([(f["path"], f["kind"]) for f in files] == [("~/Documents/Chapter one.docx", "Word document")],
          f"the chapter is found, a Word document: {files}")

    got = asked(screen, xtest, "read ~/Documents/Chapter one.docx", session, "Read ~/Documents/Chapter one.docx.")
    text = got["result"].get("file", {}) if got else {}
    check(text.get("text") == CHAPTER and text.get("length") == len(CHAPTER), f"its text exactly: {text}")

    loaded = [library for library in MODULE_LIBRARIES if mapped(session, library)]
    check(not loaded, f"the page maps none of the libraries its modules hold: {loaded}")
    got = asked(screen, xtest, "read ~/Documents/Two pages.pdf", session, "Read ~/Documents/Two pages.pdf.")
    text = got["result"].get("file", {}) if got else {}
    check(text.get("text") == "First page\nSecond page", f"the PDF's pages, joined by a line end: {text}")
    check(mapped(session, "liborlith_pdf.so"), "the PDF module is loaded once a PDF is read")

    first = asked(screen, xtest, "read ~/Documents/Long.txt", session,
                  f"Read ~/Documents/Long.txt to character 32000 of {len(LONG)}.")
    rest = asked(screen, xtest, "read on", session, "Read ~/Documents/Long.txt.")
    window = rest["result"].get("file", {}) if rest else {}
    check(first is not None and window.get("offset") == 32000 and window.get("text") == LONG[32000:],
          f"reading on gives the rest from where the first read ended: {window.get('offset')}")

    recent = asked(screen, xtest, "recent", session, "Found 2 files.")
    listed = [f["path"] for f in recent["result"].get("files", [])] if recent else []
    check(listed == ["~/Documents/Chapter one.docx", "~/Documents/Letters.rtf"], f"the two, newest first: {listed}")

    notes = asked(screen, xtest, "notes storm", session, "This computer has no Notes to read.")
    check(notes is not None and notes["outcome"] == "failed" and notes["result"].get("error_code") == "unsupported",
          f"no Notes on this computer: {notes}")
    imported(session, screen, xtest)


def imports(session, project_id):
    """The project's imports the stand-in holds, newest first."""
    status, listed = journey.service(session, "GET", f"/api/v1/document-imports?project_id={project_id}"
                                                     "&destination=existing_project&limit=50")
    return listed.get("operations", []) if status == 200 else []


def uploaded(session, import_id):
    """The bytes of the file the stand-in received for the import `import_id`."""
    request = urllib.request.Request(f"http://127.0.0.1:{session.port}/standin/document-imports/{import_id}/file",
                                     headers={"Authorization": "Bearer journey"})
    with urllib.request.urlopen(request, timeout=10) as reply:
        return reply.read()


def word_paragraphs(data):
    """The paragraphs of a Word file's body, as python3's own zipfile and XML reader find them."""
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        if archive.testzip() is not None:
            return None
        body = ElementTree.fromstring(archive.read("word/document.xml"))
    w = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
    return ["".join(t.text or "" for t in p.iter(f"{w}t")) for p in body.iter(f"{w}p")]


def page_texts(session, project_id):
    status, pages = journey.service(session, "GET", f"/api/v1/pages?project_id={project_id}")
    return [page["title"] for page in pages["pages"]] if status == 200 else []


def imported(session, screen, xtest):
    status, listed = journey.service(session, "GET", "/api/v1/projects?limit=200&offset=0&include_archived=true")
    project_id = next(p["id"] for p in listed["projects"] if p["title"] == PROJECT)
    scratch = os.path.join(session.env["TMPDIR"], "orlith-imports")

    def uploading():
        # The stand-in holds the upload's answer, so the caption stays while the file goes up.
        check(screen.find(lambda n: (n.name or "") == BRINGING, 30) is not None,
              f"Vael points at the import window with {BRINGING!r} while the file uploads")
        check(not imports(session, project_id), "the upload is still on its way while Vael says so")
        status, _ = journey.service(session, "POST", "/standin/release")
        check(status == 200, f"the stand-in lets the upload go on: {status}")

    got = asked(screen, xtest, "import ~/Documents/Novel.scriv", session,
                "Imported \u201cNovel.scriv\u201d into the project: 3 pages, starting with \u201cArrival\u201d.",
                opens="Import work", meanwhile=uploading)
    if not check(got is not None, "the Scrivener-format project is imported"):
        return
    check(got["result"].get("project_id") == project_id and len(got["result"].get("import_ids", [])) == 1
          and got["result"].get("page_id"), f"the receipt names the import, the project and the first page: {got['result']}")
    made = imports(session, project_id)
    check(made and made[0].get("source_filename") == "Novel.md", f"the stand-in got the Markdown made of it: {made[:1]}")
    for title, _ in PARTS:
        check(screen.find(lambda n, title=title: n.name == title, 30) is not None, f"the sidebar shows the page {title!r}")
    check(screen.pump(lambda: not os.listdir(scratch) if os.path.isdir(scratch) else True, 30),
          f"the scratch copy is gone: {os.listdir(scratch) if os.path.isdir(scratch) else []}")

    got = asked(screen, xtest, "import ~/Documents/Letters.rtf", session,
                "Imported \u201cLetters.rtf\u201d into the project: 1 page, \u201cLetters\u201d.")
    made = imports(session, project_id)
    check(got is not None and made and made[0].get("source_filename") == "Letters.docx",
          f"the letter goes up as a Word copy: {made[:1]}")
    if made:
        paragraphs = word_paragraphs(uploaded(session, made[0]["id"]))
        check(paragraphs == ["Dear Maren,", "the harbour is quiet."],
              f"python3's zipfile reads the letter's paragraphs back from the Word copy: {paragraphs}")
    check("Letters" in page_texts(session, project_id), "the letter is a page of the project")

    got = asked(screen, xtest, "import ~/Documents/Chapter one.docx", session,
                "Imported \u201cChapter one.docx\u201d into the project: 1 page, \u201cChapter one\u201d.")
    made = imports(session, project_id)
    check(got is not None and made and made[0].get("source_filename") == "Chapter one.docx",
          f"the chapter goes up under its own name: {made[:1]}")
    if made:
        with open(os.path.join(session.directory, "Documents", "Chapter one.docx"), "rb") as file:
            check(uploaded(session, made[0]["id"]) == file.read(), "the chapter's copy goes up byte for byte")

    notes = asked(screen, xtest, "import note x-1", session, "This computer has no Notes to read.")
    check(notes is not None and notes["result"].get("error_code") == "unsupported", f"no note to import here: {notes}")


def off(session, screen, xtest, _=None):
    if open_page(screen, xtest, PROJECT) is None:
        return
    got = asked(screen, xtest, "find chapter", session,
                "The writer turned Files and notes off in Settings › Vael › Computer use.")
    check(got is not None and got["result"].get("error_code") == "reading_off" and not got["result"].get("files"),
          f"nothing is found while reading is off: {got}")


def prepared(session):
    vael_test.offered(session)
    session.computer_use = "Allow" if sys.argv[1] == "read" else "Not now"
    documents(session)
    # The import's scratch folders are made under the app's own temporary folder, to be seen gone.
    session.env["TMPDIR"] = os.path.join(session.directory, "tmp")
    os.makedirs(session.env["TMPDIR"])


def main():
    cases = {"read": read, "off": off}
    # The first import's upload waits for the journey, which sees Vael's caption meanwhile.
    held = lambda case: ("--fail", "POST /api/v1/projects/{}/document-imports hold") if case == "read" else ()
    return journey.run_on_pages(PROJECT, [FIRST, SECOND], cases.get, standin_args=held, prepare=prepared)


if __name__ == "__main__":
    sys.exit(main())
