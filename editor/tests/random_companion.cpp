// Random companion changes for the property test and the fuzz target.

#include "editor/tests/random_companion.h"

#include <array>

#include "editor/agent/changes.h"
#include "editor/tests/notation.h"
#include "util/utf8.h"

namespace editor::random_companion {

namespace {

using random_page::Source;

// Text as the service might send it: pieces that meet the page's own text, line feeds, wide
// characters and punctuation.
std::string text(Source const& next)
{
    // The pieces meet page text and test byte handling: two- and four-byte characters, a letter
    // followed by a combining accent, single and double line feeds, and an empty piece that adds
    // nothing.
    static constexpr std::array<char const*, 12> pieces{"a", "b", " ", "\n", "\n\n", "é", "𝄞", ",", ".", "x", "", "e\u0301"};
    std::string out;
    // Zero to five pieces are joined, so the result can be empty; callers pass that on as it is.
    for (std::uint32_t n = next(6); n > 0; --n) {
        out += pieces[next(pieces.size())];
    }
    return out;
}

// A passage: mostly a stretch of the page's own text, so that it is found.
std::string passage(document::Document const& doc, Source const& next)
{
    std::string const all = agent::text_content(doc.root());
    // The empty check has to come first: below, the text's size becomes the bound of a draw, and
    // no offset can be drawn from zero bytes.
    if (all.empty() || next(4) == 0) {
        return text(next);
    }
    std::size_t from = next(static_cast<std::uint32_t>(all.size()));
    // The stretch is 1 to 12 bytes long before clamping. With 10 bytes of text, from 8 and a draw
    // of 5, to is 14 and is cut back to 10.
    std::size_t to = from + 1 + next(12);
    to = std::min(to, all.size());
    // Offsets are drawn in bytes, so both ends move outwards to whole characters. With "é" in
    // bytes 3 and 4, a from of 4 steps back to 3. Moving outwards also keeps the stretch from
    // becoming empty.
    while (from > 0 && !util::utf8::is_char_boundary(all, from)) {
        --from;
    }
    while (to < all.size() && !util::utf8::is_char_boundary(all, to)) {
        ++to;
    }
    return all.substr(from, to - from);
}

document::Mark mark(Source const& next)
{
    // Differing schemes, mixed case, a leading space and a path without a scheme give the link
    // check in run_change something to decide on.
    static constexpr std::array<char const*, 6> addresses{"https://a.example", "javascript:alert(1)", "mailto:a@b.example",
                                                          "data:text/html,x", "/relative", " JaVaScRiPt:x"};
    switch (next(6)) {
    case 0: return document::Mark::bold();
    case 1: return document::Mark::italic();
    case 2: return document::Mark::code();
    case 3: return document::Mark::highlight();
    case 4: return document::Mark::link(document::Link{.href = text(next)});
    default: return document::Mark::link(document::Link{.href = std::string(addresses[next(addresses.size())])});
    }
}

// Either no position or one from 0 to content_size() + 1, the last lying just past the content.
// For a content size of 7 that is 0 to 8.
std::optional<document::Position> start(document::Document const& doc, Source const& next)
{
    if (next(2) == 0) {
        return std::nullopt;
    }
    return next(static_cast<std::uint32_t>(doc.content_size() + 2));
}

// Why the page a change built does not read back from its stored form unchanged; empty when it does.
std::string reading_back(document::Document const& doc)
{
    std::string const json = doc.to_json();
    auto read = document::Document::from_page_content(json);
    if (!read) {
        return "the changed page does not read back: " + read.error().message() + "\n" + json;
    }
    // Equality of the roots is the test; the JSON is added only so that a failure can be
    // reproduced.
    return read->root() == doc.root() ? "" : "the changed page reads back otherwise: " + json;
}

}  // namespace

// Builds one of four kinds of change and returns its name with a complaint, empty when all held. A
// refused change leaves doc alone; an accepted one replaces it, so repeated calls build on each
// other's pages.
random_page::Outcome run_change(document::Document& doc, random_page::Source const& next)
{
    // Printed before any builder runs, to be compared afterwards.
    std::string const before = notation::print(doc);
    std::optional<document::Document> after;
    std::string command;
    switch (next(4)) {
    case 0: {
        command = "replacing";
        using Choice = agent::passages::OccurrenceChoice;
        Choice const choice{static_cast<Choice::Kind>(next(4)), next(4)};
        if (auto built = agent::replaced(doc, passage(doc, next), text(next), next(2) == 1, choice)) {
            after = built->transaction.doc();
        }
        break;
    }
    case 1: {
        command = "formatting";
        std::vector<agent::format::Passage> passages;
        for (std::uint32_t n = 1 + next(3); n > 0; --n) {
            passages.push_back({passage(doc, next), start(doc, next)});
        }
        agent::format::PassageFormat format;
        for (std::uint32_t n = next(3); n > 0; --n) {
            format.remove.push_back(mark(next));
        }
        for (std::uint32_t n = next(3); n > 0; --n) {
            format.add.push_back(mark(next));
        }
        // 0 to 4 select a block kind and 5 leaves the block format unset; the alignment below
        // works the same way with 4.
        if (std::uint32_t const b = next(6); b < 5) {
            format.block = agent::format::BlockFormat{
                static_cast<agent::format::BlockFormat::Kind>(b), static_cast<std::uint8_t>(next(8))};
        }
        if (std::uint32_t const a = next(5); a < 4) {
            format.alignment = static_cast<document::TextAlign>(a);
        }
        if (auto built = agent::formatted(doc, passages, format)) {
            after = built->transaction.doc();
            // This inspects the marks asked for, not the page: a change that gets built although
            // one of its links is disallowed counts as a failure.
            for (document::Mark const& m : format.add) {
                if (auto const* link = m.as_link(); link && link->href && !document::is_allowed_link_uri(*link->href)) {
                    return {command, "a link with an address that is not allowed was added"};
                }
            }
        }
        break;
    }
    case 2: {
        command = "rewriting";
        std::vector<agent::PassageEdit> edits;
        for (std::uint32_t n = 1 + next(3); n > 0; --n) {
            edits.push_back({start(doc, next), passage(doc, next), text(next)});
        }
        if (auto made = agent::rewritten(doc, edits); made && *made) {
            after = (*made)->built.transaction.doc();
            if ((*made)->caret > after->content_size()) {
                return {command, "the caret lies outside the page"};
            }
        }
        break;
    }
    default: {
        command = "writing";
        // The bound is exclusive, so one more than the content size lets a position fall at the
        // very end. The two positions are drawn independently and may come in either order.
        auto const size = static_cast<std::uint32_t>(doc.content_size() + 1);
        std::optional<std::string> anchor;
        if (next(2) == 0) {
            anchor = passage(doc, next);
        }
        if (auto edit = agent::written(doc, next(size), next(size),
                                               static_cast<agent::write::Placement>(next(5)), anchor,
                                               text(next))) {
            after = edit->transaction.doc();
            if (edit->anchor > after->content_size() || edit->head > after->content_size()) {
                return {command, "the selection lies outside the page"};
            }
        }
        break;
    }
    }
    // Checked for refused changes too, and before doc is overwritten below.
    if (notation::print(doc) != before) {
        return {command, "the page given to a change was altered"};
    }
    if (after) {
        if (std::string const why = reading_back(*after); !why.empty()) {
            return {command, why};
        }
        // Reached only once the new page has read back, so after a failure doc still holds the
        // page the change started from.
        doc = std::move(*after);
    }
    return {command, ""};
}

}  // namespace editor::random_companion
