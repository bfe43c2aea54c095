// Finding the passages the companion quotes in the page.

#include "editor/agent/passages.h"

#include <algorithm>
#include <limits>

#include <unicode/uchar.h>

#include "document/node.h"
#include "document/utf16.h"
#include "util/graphemes.h"
#include "util/try.h"
#include "util/utf8.h"

namespace editor::agent::passages {

using document::Node;
using document::NodeKind;
using document::Position;
using Type = NodeKind::Type;

namespace {

// Finds the text the companion quotes and turns it into document positions. find_passage splits a
// quote at blank lines: a single piece is searched in the text of each textblock by find_exact,
// while several pieces must fit consecutive top-level paragraphs. select() then applies the choice
// of occurrence, and placed() either looks for a known start or demands a unique match. Searching
// works on UTF-8 bytes but positions count UTF-16 units, so offsets are converted before they are
// added to a block's start.
bool is_word_character(char32_t c)
{
    if (c == U'_') {
        return true;
    }
    switch (u_charType(static_cast<UChar32>(c))) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_NON_SPACING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER: return true;
    default: return false;
    }
}

// Needs a non-empty string, as do the helpers below; find_exact rules out an empty passage and
// tests for the text's edges before asking for a neighbour.
char32_t first_char(std::string_view s)
{
    std::size_t i = 0;
    return document::utf16::decode(s, i);
}

char32_t last_char(std::string_view s)
{
    std::size_t i = s.size();
    // Steps back over continuation bytes, then once more onto the lead byte. For “aé”, three bytes
    // long, i goes from 3 to 2 and then to 1, where é begins.
    while (i > 0 && !util::utf8::is_boundary(static_cast<unsigned char>(s[i - 1]))) {
        --i;
    }
    if (i > 0) {
        --i;
    }
    return document::utf16::decode(s, i);
}

char32_t char_before(std::string_view s, std::size_t byte) { return last_char(s.substr(0, byte)); }

char32_t char_at(std::string_view s, std::size_t byte)
{
    std::size_t i = byte;
    return document::utf16::decode(s, i);
}

std::uint32_t next_ordinal(std::size_t found)
{
    // Counts from 1, and stays at the largest value instead of wrapping to 0.
    return found >= std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                              : static_cast<std::uint32_t>(found + 1);
}

// The first `limit` characters of `s`.
std::string_view first_chars(std::string_view s, std::size_t limit)
{
    std::size_t i = 0;
    for (std::size_t n = 0; n < limit && i < s.size(); ++n) {
        i += util::utf8::char_bytes(static_cast<unsigned char>(s[i]));
    }
    // A sequence cut short at the end of the text could carry i past it, hence the min.
    return s.substr(0, std::min(i, s.size()));
}

// A grapheme boundary: a byte offset with its UTF-16 offset.
struct Boundary {
    std::size_t byte;
    std::size_t unit;
};

std::string excerpt(std::string_view text, std::vector<Boundary> const& table, std::size_t from_unit,
                    std::size_t to_unit)
{
    std::size_t left = 0;
    // Below 30 the unsigned subtraction would wrap, and the excerpt starts at the text's beginning
    // anyway. From unit 50, it starts at the last grapheme boundary at or before unit 20.
    if (from_unit >= 30) {
        for (Boundary const& b : table) {
            if (b.unit <= from_unit - 30) {
                left = b.byte;
            }
        }
    }
    std::size_t right = text.size();
    for (Boundary const& b : table) {
        if (b.unit >= to_unit + 30) {
            right = b.byte;
            break;
        }
    }
    std::string_view const between = text.substr(left, right - left);
    // The cap covers the match as well as its surroundings, so a very long match is itself cut
    // short.
    std::string_view const shown = first_chars(between, 160);
    std::string out;
    if (left != 0) {
        out += "…";
    }
    out += shown;
    if (right != text.size() || shown.size() < between.size()) {
        out += "…";
    }
    return out;
}

}  // namespace

std::string textblock_text(Node const& textblock)
{
    std::string out;
    for (Node const& child : textblock->children()) {
        // Each child that is not text becomes one newline. Adding text offsets to a block's start
        // gives right positions only while such a child has size 1.
        out += child->is_text() ? child->text() : std::string("\n");
    }
    return out;
}

void text_runs(Node const& node, Position content_start, std::vector<TextRun>& out)
{
    Position a = content_start;
    for (Node const& child : node->children()) {
        if (child->is_textblock()) {
            // The text begins one past the textblock's opening token. Runs are added in document
            // order, which the ordinals of the matches rely on.
            out.push_back(TextRun{textblock_text(child), a + 1});
        } else if (!child->is_leaf()) {
            text_runs(child, a + 1, out);
        }
        a += child->size();
    }
}

std::vector<PassageMatch> find_exact(document::Document const& doc, std::string_view passage, bool whole_words)
{
    std::vector<PassageMatch> out;
    // An empty passage would match at the cursor with no length and never move it, so the search
    // loop would not end.
    if (passage.empty()) {
        return out;
    }
    std::vector<TextRun> runs;
    text_runs(doc.root(), 0, runs);
    // The word rule applies only on a side where the passage itself has a word character, so
    // “(see” may follow a letter directly.
    bool const starts_with_word = is_word_character(first_char(passage));
    bool const ends_with_word = is_word_character(last_char(passage));
    for (TextRun const& run : runs) {
        std::string_view const text = run.text;
        std::vector<Boundary> table;
        for (std::size_t byte : util::graphemes::boundaries(text)) {
            table.push_back(Boundary{byte, *document::utf16::from_utf8(text, byte)});
        }
        auto boundary = [&](std::size_t byte) {
            return std::ranges::binary_search(table, byte, {}, &Boundary::byte);
        };
        std::size_t cursor = 0;
        while (true) {
            std::size_t const s = text.find(passage, cursor);
            if (s == std::string_view::npos) {
                break;
            }
            std::size_t const e = s + passage.size();
            // Both ends must fall between graphemes: “e” does not match the first half of an e
            // followed by a combining accent.
            bool accepted = boundary(s) && boundary(e);
            if (accepted && whole_words) {
                // With whole words, “cat” is refused in “cats” but accepted in “cat,”.
                bool const start_ok = !starts_with_word || s == 0 || !is_word_character(char_before(text, s));
                bool const end_ok = !ends_with_word || e == text.size() || !is_word_character(char_at(text, e));
                accepted = start_ok && end_ok;
            }
            if (!accepted) {
                // A refused place moves the cursor by one character, so a match overlapping it can
                // still be found. An accepted one moves it past its end, so “aa” occurs twice in
                // “aaaa”, not three times.
                cursor = s + util::utf8::char_bytes(static_cast<unsigned char>(text[s]));
                continue;
            }
            // In “é cat” the c is at byte 3 but unit 2, so in a run starting at 5 the match starts
            // at 7.
            std::size_t const from_unit = *document::utf16::from_utf8(text, s);
            std::size_t const to_unit = *document::utf16::from_utf8(text, e);
            out.push_back(PassageMatch{excerpt(text, table, from_unit, to_unit), run.start + from_unit,
                                       run.start + to_unit, next_ordinal(out.size())});
            cursor = e;
        }
    }
    return out;
}

std::vector<PassageMatch> find_passage(document::Document const& doc, std::string_view passage)
{
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        std::size_t const split = passage.find("\n\n", start);
        pieces.push_back(passage.substr(start, split == std::string_view::npos ? std::string_view::npos : split - start));
        if (split == std::string_view::npos) {
            break;
        }
        start = split + 2;
    }
    if (pieces.size() == 1) {
        // Single pieces are searched without the word rule, so a quote may match inside a longer
        // word.
        return find_exact(doc, passage, false);
    }

    // Whole top-level paragraphs of plain inline content; other blocks break a window.
    struct Entry {
        Position start;
        std::string text;
    };
    std::vector<std::optional<Entry>> entries;
    Position pos = 0;
    for (Node const& child : doc.root()->children()) {
        bool const plain = child->is_textblock() && std::ranges::all_of(child->children(), [](Node const& n) {
            return n->is_text() || n->is(Type::HardBreak);
        });
        // Blocks that do not qualify keep an empty place, so that paragraphs on either side of one
        // never count as neighbours. An empty paragraph does qualify.
        entries.push_back(plain ? std::optional<Entry>(Entry{pos + 1, textblock_text(child)}) : std::nullopt);
        pos += child->size();
    }
    std::vector<PassageMatch> out;
    std::size_t const k = pieces.size();
    // Written as a sum because entries.size() - k would wrap when the page has fewer blocks than
    // the quote has pieces.
    for (std::size_t w = 0; w + k <= entries.size(); ++w) {
        bool matches = true;
        for (std::size_t j = 0; j < k && matches; ++j) {
            std::optional<Entry> const& entry = entries[w + j];
            if (!entry) {
                matches = false;
            } else if (j == 0) {
                // The first piece must end its paragraph, the last must begin its own, and those
                // between must be whole paragraphs, so the match is one unbroken stretch.
                matches = entry->text.ends_with(pieces[0]);
            } else if (j == k - 1) {
                matches = entry->text.starts_with(pieces[j]);
            } else {
                matches = entry->text == pieces[j];
            }
        }
        if (!matches) {
            continue;
        }
        Entry const& first = *entries[w];
        Entry const& last = *entries[w + k - 1];
        // The match starts where the first piece does at the end of its paragraph. “Hello world”
        // starting at 1 with the piece “world” gives 1 + 11 - 5 = 7.
        out.push_back(PassageMatch{std::string(first_chars(pieces[0], 160)),
                                   first.start + util::utf8::utf16_length(first.text) - util::utf8::utf16_length(pieces[0]),
                                   last.start + util::utf8::utf16_length(pieces[k - 1]), next_ordinal(out.size())});
    }
    return out;
}

std::expected<std::vector<PassageMatch>, AgentError> select(std::vector<PassageMatch> matches,
                                                            std::string_view passage, OccurrenceChoice choice)
{
    // Refused before the choice is looked at, so resize(1) below can only shorten the list.
    if (matches.empty()) {
        return std::unexpected(AgentError::not_found(std::string(passage)));
    }
    switch (choice.kind) {
    case OccurrenceChoice::Kind::Unique:
        if (matches.size() > 1) {
            // Taken before the list is cut: 23 matches keep ten but still report 23.
            std::size_t const count = matches.size();
            matches.resize(std::min<std::size_t>(count, 10));
            return std::unexpected(AgentError::ambiguous(std::string(passage), std::move(matches), count));
        }
        return matches;
    case OccurrenceChoice::Kind::First: matches.resize(1); return matches;
    case OccurrenceChoice::Kind::All: return matches;
    case OccurrenceChoice::Kind::Nth:
        // n counts from 1, and 0 would wrap in n - 1. Of three matches, n = 3 takes the last, and
        // n = 4 is refused with a count of 3.
        if (choice.n == 0 || choice.n > matches.size()) {
            return std::unexpected(AgentError::fewer_occurrences(std::string(passage), matches.size()));
        }
        return std::vector<PassageMatch>{matches[choice.n - 1]};
    }
    return matches;
}

std::expected<PassageMatch, AgentError> placed(document::Document const& doc, std::string_view passage,
                                               std::optional<Position> start)
{
    std::vector<PassageMatch> matches = find_passage(doc, passage);
    if (start) {
        // The start must agree exactly. A passage that has shifted by even one position is
        // refused, even if it is the only one on the page.
        auto it = std::ranges::find(matches, *start, &PassageMatch::from);
        if (it == matches.end()) {
            return std::unexpected(AgentError::no_longer_there(std::string(passage)));
        }
        return *it;
    }
    auto chosen = select(std::move(matches), passage, OccurrenceChoice::unique());
    ORLITH_TRY(chosen);
    return chosen->front();
}

}  // namespace editor::agent::passages

namespace editor::agent {

// Joins the text with nothing between blocks, so paragraphs “ab” and “cd” give “abcd”. Unlike
// textblock_text, it adds no newline for a hard break, so offsets into it cannot serve as
// positions.
std::string text_content(document::Node const& node)
{
    if (node->is_text()) {
        return std::string(node->text());
    }
    std::string out;
    for (document::Node const& child : node->children()) {
        out += text_content(child);
    }
    return out;
}

}  // namespace editor::agent
