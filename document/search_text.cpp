// A document's searchable text and the way back from it to positions.

#include "document/search_text.h"

#include <optional>

#include "util/fatal.h"
#include "document/document.h"
#include "document/utf16.h"
#include "util/utf8.h"

namespace document::search_text {

// Turns a node tree into plain searchable text and maps a passage found there back to a document
// range. read_node appends text depth first and records which bytes came from which text node;
// normalise tidies the lines and re-clips those stretches; position_at turns a byte offset back
// into a position. Text offsets count UTF-8 bytes while positions count UTF-16 units, so an offset
// inside a stretch must be converted before it is added to a position.
// Document::find_search_passage runs these in that order and answers only when exactly one match
// fits its context.
void read_node(Node const& node, Position position, Read& read)
{
    if (node->is_text()) {
        std::size_t const start = read.text.size();
        read.text += node->text();
        read.stretches.push_back({start, read.text.size(), position});
        return;
    }
    Position child_position = position + 1;
    for (Node const& child : node->children()) {
        read_node(child, child_position, read);
        child_position += child->size();
    }
    if (!node->is(NodeKind::Type::Doc) && !node->is(NodeKind::Type::HorizontalRule)) {
        read.text.push_back('\n');
    }
}

namespace {

std::pair<std::size_t, std::size_t> trimmed_bounds(std::string_view line)
{
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t next = start;
        // decode moves `next` past the character it reads, so `start` follows only once that
        // character has proved to be white space.
        if (!util::utf8::is_white_space(utf16::decode(line, next))) {
            break;
        }
        start = next;
    }
    std::size_t end = line.size();
    while (end > start) {
        std::size_t begin = end - 1;
        // Steps back to the first byte of the last character, since white space may take several
        // bytes in UTF-8: U+3000 takes three.
        while (begin > start && !util::utf8::is_boundary(static_cast<unsigned char>(line[begin]))) {
            --begin;
        }
        std::size_t at = begin;
        if (!util::utf8::is_white_space(utf16::decode(line, at))) {
            break;
        }
        end = begin;
    }
    return {start, end};
}

// Splits at line feeds, trims each line, drops the empty ones and joins the rest with single line
// feeds, carrying every stretch along to where its text now stands.
Read normalise(Read const& read)
{
    Read out;
    std::string_view const text = read.text;
    std::size_t line_start = 0;
    // Stretches and lines both run in text order; `first` is the first stretch not yet used up.
    std::size_t first = 0;
    // The `<=` allows a last pass with an empty line when the text ends in a line feed;
    // `line_start` then becomes size + 1 and the loop ends.
    while (line_start <= text.size()) {
        std::size_t line_end = text.find('\n', line_start);
        if (line_end == std::string_view::npos) {
            line_end = text.size();
        }
        auto const [from, to] = trimmed_bounds(text.substr(line_start, line_end - line_start));
        std::size_t const kept_start = line_start + from;
        std::size_t const kept_end = line_start + to;
        if (kept_end > kept_start) {
            // The separator goes in before a kept line, not after it, so dropped lines leave no
            // doubled or trailing line feed.
            if (!out.text.empty()) {
                out.text.push_back('\n');
            }
            std::size_t const placed = out.text.size();
            out.text.append(text.substr(kept_start, kept_end - kept_start));
            // Scans with its own index and leaves `first` alone, because a text node that itself
            // contains line feeds supplies several lines.
            for (std::size_t k = first; k < read.stretches.size() && read.stretches[k].start < kept_end; ++k) {
                Stretch const& stretch = read.stretches[k];
                std::size_t const start = std::max(stretch.start, kept_start);
                std::size_t const end = std::min(stretch.end, kept_end);
                if (start >= end) {
                    continue;
                }
                // Counts the UTF-16 units trimmed off the front of the stretch. For a node at
                // position 10 holding "  ab", two units are cut, so the new stretch starts at
                // position 12.
                auto const clipped = utf16::from_utf8(text.substr(stretch.start, stretch.end - stretch.start),
                                                      start - stretch.start);
                if (!clipped) {
                    util::fatal("a stretch and a trimmed line both start on characters");
                }
                out.stretches.push_back({placed + start - kept_start, placed + end - kept_start,
                                         stretch.position + *clipped});
            }
        }
        // A stretch that runs on past this line's end is kept, as the next line still needs it.
        while (first < read.stretches.size() && read.stretches[first].end <= line_end) {
            ++first;
        }
        line_start = line_end + 1;
    }
    return out;
}

// The position of the byte `at` of the normalised text, from the first stretch whose end lies
// beyond `probe`; absent when that stretch does not hold `probe` (a line feed between blocks).
std::optional<Position> position_at(Read const& read, std::size_t probe, std::size_t at)
{
    for (Stretch const& stretch : read.stretches) {
        if (stretch.end > probe) {
            if (stretch.start > probe) {
                return std::nullopt;
            }
            std::string_view const piece = std::string_view(read.text).substr(stretch.start, at - stretch.start);
            return stretch.position + util::utf8::utf16_length(piece);
        }
    }
    return std::nullopt;
}

}  // namespace

}  // namespace document::search_text

namespace document {

std::optional<Range> Document::find_search_passage(std::string_view passage, std::string_view before,
                                                   std::string_view after) const
{
    if (passage.empty()) {
        return std::nullopt;
    }
    search_text::Read raw;
    Position position = 0;
    // Starts at the root's children with position 0. Reading the root itself through read_node
    // would place its first child at 1 and shift every result by one.
    for (Node const& child : root_->children()) {
        search_text::read_node(child, position, raw);
        position += child->size();
    }
    search_text::Read const read = search_text::normalise(raw);
    std::string_view const text = read.text;
    std::optional<std::size_t> found;
    std::size_t from = 0;
    while (true) {
        std::size_t const match = text.find(passage, from);
        if (match == std::string_view::npos) {
            break;
        }
        // The size test comes first because `match - before.size()` is unsigned and would wrap
        // around for a match too near the start.
        bool const fits = match >= before.size() && text.substr(match - before.size(), before.size()) == before &&
                          text.substr(match + passage.size(), after.size()) == after;
        if (fits) {
            if (found) {
                return std::nullopt;
            }
            found = match;
        }
        // Moves on by one character, not by the passage length, so overlapping matches count too:
        // with no context, "aa" in "aaa" fits at 0 and 1 and is refused as ambiguous.
        from = match + util::utf8::char_bytes(static_cast<unsigned char>(text[match]));
    }
    if (!found) {
        return std::nullopt;
    }
    std::size_t const end = *found + passage.size();
    std::size_t last = end - 1;
    while (last > *found && !util::utf8::is_boundary(static_cast<unsigned char>(text[last]))) {
        --last;
    }
    auto const start_pos = search_text::position_at(read, *found, *found);
    // The end is looked up through the last matched character, because the byte at `end` may be a
    // line feed or belong to the next text node, whose position would be wrong here.
    auto const end_pos = search_text::position_at(read, last, end);
    if (!start_pos || !end_pos) {
        return std::nullopt;
    }
    return Range{*start_pos, *end_pos};
}

}  // namespace document
