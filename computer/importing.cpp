// Preparing the writer's documents as files the import dialog takes.

#include "computer/importing.h"

#include <fstream>

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "computer/final_draft.h"
#include "computer/kind.h"
#include "computer/readers.h"
#include "util/ascii.h"
#include "util/utf8.h"

namespace computer::importing {

namespace {

namespace fs = std::filesystem;

// Turns a document or a note into a file in a scratch folder, in a format chosen by its extension
// and kind. `prepare` copies files of some extensions unchanged and sends the rest through a
// converter: to a Word file, to plain text, or to Markdown built by `markdown` and `escaped`.
// `note_document` wraps HTML in a page on disk and converts that. Failures travel back as
// `ComputerError` values, and both entry points create the scratch folder before anything is
// written to it.
bool white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && white(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && white(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The last point decides: `a.tar.GZ` gives `gz`. A name such as `.profile`, whose only point
// begins it, has no extension.
std::string extension_of(std::string const& name)
{
    auto const point = name.rfind('.');
    return point == std::string::npos || point == 0 ? std::string() : util::ascii::lowered(name.substr(point + 1));
}

[[nodiscard]] std::expected<void, ComputerError> copied(fs::path const& from, fs::path const& to)
{
    std::error_code error;
    // Overwriting lets the same document be prepared twice; otherwise the copy left by the first
    // time would make the second fail.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) {
        return std::unexpected(ComputerError::read_failed(error));
    }
    return {};
}

// Takes a reader's result as it is, so an error passes through and no file is created for it.
[[nodiscard]] std::expected<fs::path, ComputerError> written(fs::path const& path, std::expected<std::string, ComputerError> const& text)
{
    if (!text) {
        return std::unexpected(text.error());
    }
    if (auto done = write(path, *text); !done) {
        return std::unexpected(done.error());
    }
    return path;
}

}  // namespace

fs::path importable(fs::path const& folder, std::string_view name, std::string_view extension)
{
    // The extension is appended, not replaced: the stem `ch.1` gives `ch.1.docx`, where
    // `replace_extension` would cut it to `ch.docx`.
    return folder / fmt::format("{}.{}", name, extension);
}

std::expected<void, ComputerError> write(fs::path const& path, std::string_view text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return std::unexpected(ComputerError::read_failed({errno, std::generic_category()}));
    }
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffered bytes, so a full disk may show only now; the stream has to be
    // tested after this.
    file.close();
    if (!file) {
        return std::unexpected(ComputerError::read_failed(std::make_error_code(std::errc::io_error)));
    }
    return {};
}

std::string escaped(std::string_view line)
{
    std::string out;
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
        ++digits;
    }
    // Digits followed by a point or a bracket would start a numbered list, so that mark is
    // escaped: `12. May` becomes `12\. May`, while `12 May` stays as it is.
    bool const numbered = digits > 0 && digits < line.size() && (line[digits] == '.' || line[digits] == ')');
    // These signs have a meaning only at the start of a line, as a list item or a heading
    // underline, so they are left alone elsewhere.
    if (!line.empty() && (line[0] == '+' || line[0] == '-' || line[0] == '=')) {
        out += '\\';
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        char const c = line[i];
        if ((numbered && i == digits) || std::string_view("#$*<>[\\]_|~`").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string markdown(std::vector<scrivener::Part> const& parts)
{
    std::string out;
    for (auto const& part : parts) {
        out += "# " + escaped(part.title.empty() ? std::string_view("Untitled") : std::string_view(part.title)) + "\n\n";
        for (auto const& text : part.texts) {
            std::string_view rest = text;
            while (true) {
                auto const end = rest.find('\n');
                // Trimming comes before escaping because `escaped` judges the line's first
                // character. It also removes the `\r` of Windows line ends and any indent that
                // Markdown would read as a code block.
                auto line = trimmed(rest.substr(0, end));
                if (!line.empty()) {
                    // The blank line makes each source line a paragraph of its own; single line
                    // breaks would be joined into one.
                    out += escaped(line) + "\n\n";
                }
                if (end == std::string_view::npos) {
                    break;
                }
                rest.remove_prefix(end + 1);
            }
        }
    }
    return out;
}

std::string file_name(std::string_view title)
{
    std::string name;
    std::size_t characters = 0;
    // The limit counts decoded characters, so the cut never falls inside a UTF-8 sequence.
    for (std::size_t i = 0; i < title.size() && characters < 120; ++characters) {
        auto const c = util::utf8::decode_lossy(title, i);
        bool const control = c.c <= 0x1F || (c.c >= 0x7F && c.c <= 0x9F);
        // A slash left in the title would make the joined path point into another folder. `a/b`
        // becomes `a b`.
        if (control || c.c == '/' || c.c == ':' || c.c == '\\') {
            name += ' ';
        } else {
            util::utf8::append(name, c.c);
        }
        i += c.len;
    }
    // White space at both ends, as Unicode counts it, then the points that would hide the file.
    auto is_space = [](char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0; };
    std::size_t start = 0;
    while (start < name.size() && is_space(util::utf8::decode_lossy(name, start).c)) {
        start += util::utf8::decode_lossy(name, start).len;
    }
    // `end` stays just past the last character that is not white space, so inner spaces survive. A
    // title of spaces alone leaves it equal to `start`, and the name falls back to `Note`.
    std::size_t end = start;
    for (std::size_t i = start; i < name.size();) {
        auto const c = util::utf8::decode_lossy(name, i);
        i += c.len;
        if (!is_space(c.c)) {
            end = i;
        }
    }
    std::string_view kept = std::string_view(name).substr(start, end - start);
    // `..plan` becomes `plan`, and a title made only of points also ends as `Note`.
    while (kept.starts_with('.')) {
        kept.remove_prefix(1);
    }
    return kept.empty() ? std::string("Note") : std::string(kept);
}

std::expected<fs::path, ComputerError> prepare(fs::path const& path, fs::path const& scratch)
{
    auto const kind = Kind::of(path);
    if (!kind) {
        return std::unexpected(ComputerError::unreadable_kind());
    }
    std::error_code error;
    fs::create_directories(scratch, error);
    if (error) {
        return std::unexpected(ComputerError::read_failed(error));
    }
    std::string const name = path.filename().native();
    std::string const extension = extension_of(name);
    // The extension decides here, not the kind, so a `.docx` is copied while other files of the
    // Word kind go on to conversion.
    if (extension == "md" || extension == "pdf" || extension == "txt" || extension == "docx" || extension == "markdown") {
        // The dialog takes these as they are; it is handed a copy in the scratch folder, the one
        // folder it lets the companion hand it files from.
        auto const copy = scratch / util::utf8::lossy(name);
        if (auto done = copied(path, copy); !done) {
            return std::unexpected(done.error());
        }
        return copy;
    }
    std::string const stem = util::utf8::lossy(path.stem().native());
    switch (*kind) {
    case Kind::Word:
    case Kind::RichText:
    case Kind::OpenDocument:
    case Kind::WebPage: {
        auto const made = importable(scratch, stem, "docx");
        if (auto done = to_word(path, made); !done) {
            return std::unexpected(done.error());
        }
        return made;
    }
    case Kind::Markdown: return written(importable(scratch, stem, "md"), plain_text(path));
    case Kind::Fountain:
    case Kind::Org:
    case Kind::PlainText: return written(importable(scratch, stem, "txt"), plain_text(path));
    case Kind::FinalDraft: {
        auto paragraphs = final_draft::paragraphs(path);
        if (!paragraphs) {
            return std::unexpected(paragraphs.error());
        }
        std::string joined;
        for (std::size_t i = 0; i < paragraphs->size(); ++i) {
            // The break goes before each paragraph but the first, so the text does not end in an
            // empty line.
            joined += i > 0 ? "\n" : "";
            joined += (*paragraphs)[i];
        }
        return written(importable(scratch, stem, "txt"), std::move(joined));
    }
    case Kind::Scrivener: {
        // `rich_text` is passed in as the function that the project reader is to use for rich
        // text.
        auto parts = scrivener::read(path, rich_text);
        if (!parts) {
            return std::unexpected(parts.error());
        }
        return written(importable(scratch, stem, "md"), markdown(*parts));
    }
    // Files with the extension `pdf` were copied above; anything else of this kind has no
    // conversion and is refused.
    case Kind::Pdf: break;
    }
    return std::unexpected(ComputerError::unreadable_kind());
}

std::expected<fs::path, ComputerError> note_document(fs::path const& scratch, std::string_view title, std::string_view html)
{
    std::error_code error;
    fs::create_directories(scratch, error);
    if (error) {
        return std::unexpected(ComputerError::read_failed(error));
    }
    auto const name = file_name(title);
    // `to_word` reads from a path, so the page has to exist on disk first. Page and result share
    // the cleaned title and differ only in extension.
    auto const page = importable(scratch, name, "html");
    // The charset is declared because the parser would otherwise have to guess how the note's
    // bytes are encoded.
    std::string text = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>";
    text += html;
    text += "</body></html>";
    if (auto done = write(page, text); !done) {
        return std::unexpected(done.error());
    }
    auto const made = importable(scratch, name, "docx");
    if (auto done = to_word(page, made); !done) {
        return std::unexpected(done.error());
    }
    return made;
}

}  // namespace computer::importing
