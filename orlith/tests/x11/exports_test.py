#!/usr/bin/python3
"""A whole manuscript exported as a writer exports it, and the file read back by readers of its own.

    exports_test.py CASE ORLITH ORLITH_STANDIN

Every page of the project holds a heading of the second and the third level, bold and italic
words, a quote of two paragraphs, a bulleted and a numbered list, a scene break, and a line each of
accented Latin, Greek, Cyrillic, CJK and emoji. CASE is docx, md or pdf: "Export" in the page
options, the format, "Whole manuscript", "Export", then "Download" and Return in the window's own
save panel. The saved file is read back with python-docx (styles, marks, text), with md4c's HTML
renderer (the blocks Markdown makes of it) or with pdftotext (the text, a quote set in from the
body, and one sheet for each page: no sheet holds a heading alone).
"""

import ctypes
from html import escape
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import check, click, named  # noqa: E402
from transfers_test import PROJECT, inside, named_one_of, open_export  # noqa: E402

SCRIPTS = ["Café crème, naïve façade.", "Καλημέρα κόσμε.", "Добрый вечер.", "灯台の光。", "Stars ✨ tonight.", "A compass 🧭 points north."]


def text(words, *marks):
    node = {"type": "text", "text": words}
    if marks:
        node["marks"] = [{"type": mark} for mark in marks]
    return node


def paragraph(*content):
    return {"type": "paragraph", "content": list(content)}


def heading(level, words):
    return {"type": "heading", "attrs": {"level": level}, "content": [text(words)]}


def items(kind, *words):
    return {"type": kind, "content": [{"type": "listItem", "content": [paragraph(text(w))]} for w in words]}


BLOCKS = [
    heading(2, "The Quay"),
    paragraph(text("Plain, "), text("bold", "bold"), text(" and "), text("italic", "italic"), text(".")),
    {"type": "blockquote", "content": [paragraph(text("Keep the lamp lit.")), paragraph(text("Whatever the sea says."))]},
    items("bulletList", "rope", "lamp oil"),
    {"type": "horizontalRule"},
    heading(3, "Lists"),
    items("orderedList", "first", "second"),
] + [paragraph(text(line)) for line in SCRIPTS]


def page_titles(session):
    status, listed = journey.service(session, "GET", "/api/v1/projects?limit=200&offset=0&include_archived=true")
    project_id = next(p["id"] for p in listed["projects"] if p["title"] == PROJECT)
    status, pages = journey.service(session, "GET", f"/api/v1/pages?project_id={project_id}")
    return [page["title"] for page in pages["pages"]]


def exported(session, screen, xtest, format_name, extension):
    """Exports the whole manuscript as `format_name` and saves it; the saved file's path, or None."""
    downloads = open_export(session, screen, xtest)
    if downloads is None:
        return None
    steps = [
        (lambda n: (n.name or "").startswith("Format") and n.getRoleName() != "label", "the export dialog shows its format select"),
        (named(format_name), f"the format list offers {format_name}"),
        (lambda n: (n.name or "").startswith("Pages") and n.getRoleName() != "label", "the export dialog shows its pages select"),
        (named("Whole manuscript"), "the pages list offers the whole manuscript"),
        (named_one_of("Export", "Export the selected writing"), "the dialog's Export button shows"),
        (lambda n: n.name == "Download" and inside(n, "Export manuscript"), "the finished export offers Download"),
    ]
    for test, found in steps:
        if not click(screen, xtest, test, found, 60):
            return None
    if not check(screen.find(named("Save", "dialog"), 60) is not None, "Download opens the save panel"):
        return None
    xtest.key("Return")
    saved = screen.pump(lambda: [n for n in os.listdir(downloads) if n.endswith(extension)], 60)
    if not check(bool(saved), f"the export is saved in the download folder: {os.listdir(downloads)}"):
        return None
    return os.path.join(downloads, saved[0])


def docx(session, screen, xtest):
    path = exported(session, screen, xtest, "Word (.docx)", ".docx")
    if path is None:
        return
    read = subprocess.run(["/usr/bin/python3", "-c", """
import sys, docx
for p in docx.Document(sys.argv[1]).paragraphs:
    marks = "".join(("b" if r.bold else "") + ("i" if r.italic else "") + "|" for r in p.runs)
    print(p.style.name, p.alignment, marks, p.text, sep="\\t")
""", path], capture_output=True, text=True, timeout=60)
    if not check(read.returncode == 0, f"python-docx reads the file: {read.stderr[-400:]}"):
        return
    lines = [line.split("\t") for line in read.stdout.splitlines()]
    by_text = {}
    for style, alignment, marks, words in lines:
        by_text.setdefault(words, (style, alignment, marks))
    titles = page_titles(session)
    check(all(by_text.get(title, ("",))[0] == "Heading 1" for title in titles), f"each page's title is a first heading: {lines[:4]}")
    expected = {"The Quay": "Heading 2", "Lists": "Heading 3", "Keep the lamp lit.": "Quote", "Whatever the sea says.": "Quote",
                "rope": "List Bullet", "lamp oil": "List Bullet", "first": "List Number", "second": "List Number",
                **{line: "Normal" for line in SCRIPTS}}
    for words, style in expected.items():
        check(by_text.get(words, ("missing",))[0] == style, f"{words!r} is in the style {style}: {by_text.get(words)}")
    check(by_text.get("Plain, bold and italic.", ("", "", ""))[2] == "|b||i||",
          f"the bold and the italic word keep their marks: {by_text.get('Plain, bold and italic.')}")
    breaks = [line for line in lines if line[3] == "* * *"]
    check(len(breaks) == len(titles) and all("CENTER" in line[1] for line in breaks),
          f"each scene break is a centred '* * *': {breaks}")


def markdown_html(source):
    """The HTML md4c's own renderer makes of `source`, with its CommonMark defaults."""
    library = ctypes.CDLL("libmd4c-html.so.0")
    pieces = []
    writer = ctypes.CFUNCTYPE(None, ctypes.c_char_p, ctypes.c_uint, ctypes.c_void_p)(
        lambda data, size, _: pieces.append(ctypes.string_at(data, size)))
    encoded = source.encode()
    library.md_html.argtypes = [ctypes.c_char_p, ctypes.c_uint, type(writer), ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
    if library.md_html(encoded, len(encoded), writer, None, 0, 0) != 0:
        return None
    return b"".join(pieces).decode()


def md(session, screen, xtest):
    path = exported(session, screen, xtest, "Markdown (.md)", ".md")
    if path is None:
        return
    with open(path, encoding="utf-8") as file:
        html = markdown_html(file.read())
    if not check(html is not None, "md4c renders the file"):
        return
    titles = page_titles(session)
    check(all(f"<h1>{escape(title, quote=False)}</h1>" in html for title in titles), f"each page's title is a first heading: {html[:300]!r}")
    for part in ["<h2>The Quay</h2>", "<h3>Lists</h3>", "<p>Plain, <strong>bold</strong> and <em>italic</em>.</p>",
                 "<blockquote>\n<p>Keep the lamp lit.</p>\n<p>Whatever the sea says.</p>\n</blockquote>",
                 "<ul>\n<li>rope</li>\n<li>lamp oil</li>\n</ul>", "<hr>", "<ol>\n<li>first</li>\n<li>second</li>\n</ol>",
                 *[f"<p>{line}</p>" for line in SCRIPTS]]:
        check(html.count(part) == len(titles), f"each page holds {part!r}: {html[:600]!r}")


def word_left(bbox, word):
    """The left edge of the first box of `word` in pdftotext's box listing, or None."""
    found = re.search(r'<word xMin="([0-9.]+)"[^>]*>' + re.escape(word) + "</word>", bbox)
    return float(found.group(1)) if found else None


def pdf(session, screen, xtest):
    path = exported(session, screen, xtest, "PDF (.pdf)", ".pdf")
    if path is None:
        return
    titles = page_titles(session)
    sheets = []
    while True:
        number = len(sheets) + 1
        read = subprocess.run(["pdftotext", "-f", str(number), "-l", str(number), path, "-"], capture_output=True, text=True,
                              timeout=60)
        if read.returncode != 0 or len(sheets) > 3 * len(titles):
            break
        sheets.append(read.stdout)
    check(len(sheets) == len(titles), f"one sheet for each of the {len(titles)} pages, not {len(sheets)}")
    for title, sheet in zip(titles, sheets):
        check(title in sheet and "Plain, bold and italic." in sheet and "Stars ✨ tonight." in sheet,
              f"the sheet of {title!r} holds its title and its text: {sheet[:200]!r}")
    # The reader puts a list's markers in a column of their own and closes up the scene break's stars.
    whole = " ".join("".join(sheets).split())
    for line in SCRIPTS + ["• rope • lamp oil", "1. first 2. second", "***", "Keep the lamp lit. Whatever the sea says."]:
        check(whole.count(line) == len(titles), f"the PDF holds {line!r} on each page's sheet: {whole[:500]!r}")
    bbox = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", path, "-"], capture_output=True, text=True,
                          timeout=60).stdout
    body, quote = word_left(bbox, "Plain,"), word_left(bbox, "Keep")
    check(body is not None and quote is not None and quote > body + 20, f"the quote is set in from the body: {body} and {quote}")


def main():
    cases = {"docx": docx, "md": md, "pdf": pdf}
    return journey.run_on_pages(PROJECT, BLOCKS, cases.get)


if __name__ == "__main__":
    sys.exit(main())
