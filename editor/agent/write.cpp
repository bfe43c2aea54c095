// Where the companion's written text goes on the page.

#include "editor/agent/write.h"

#include <unicode/uchar.h>

#include "document/text.h"
#include "document/utf16.h"
#include "editor/agent/passages.h"
#include "util/log.h"

namespace editor::agent::write {

using document::Position;

namespace {

bool is_white(char32_t c) { return c == U' ' || (c >= U'\t' && c <= U'\r') || u_isUWhiteSpace(static_cast<UChar32>(c)); }

std::vector<char32_t> characters(std::string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        out.push_back(document::utf16::decode(text, i));
    }
    return out;
}

// The text's characters without white space at either end.
std::vector<char32_t> trimmed(std::string_view text)
{
    std::vector<char32_t> chars = characters(text);
    while (!chars.empty() && is_white(chars.back())) {
        chars.pop_back();
    }
    std::size_t first = 0;
    while (first < chars.size() && is_white(chars[first])) {
        ++first;
    }
    chars.erase(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(first));
    return chars;
}

// A paragraph ending in a comma, a letter or a number reads as unfinished: text written after it
// continues it.
bool unfinished(document::Node const& block, std::vector<char32_t> const& text)
{
    if (!block->is(document::NodeKind::Type::Paragraph) || text.empty()) {
        return false;
    }
    // The text comes in trimmed, so "and then, " is judged by its comma. Letters and numbers of
    // any script count, while a full stop or a closing quote makes the paragraph finished.
    char32_t const last = text.back();
    if (last == U',') {
        return true;
    }
    switch (u_charType(static_cast<UChar32>(last))) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER: return true;
    default: return false;
    }
}

std::unexpected<AgentError> unresolved(document::PositionError const& error)
{
    return std::unexpected(unplaced(document::ReplaceError::of(error)));
}

}  // namespace

// An anchor passage decides the spot without looking at the selection. Without one, only Cursor is
// treated apart, and every other placement goes by the last block that has text.
std::expected<Spot, AgentError> spot(document::Document const& doc, Position anchor, Position head, Placement placement,
                                     std::optional<std::string_view> anchor_passage)
{
    if (anchor_passage) {
        auto const matches = passages::find_passage(doc, *anchor_passage);
        // A passage found twice is as useless for placing as one that is gone, so both end in the
        // same error.
        if (matches.size() != 1) {
            return std::unexpected(AgentError::plain(AgentError::Kind::DraftPlaceChanged));
        }
        if (placement == Placement::ParagraphEnd) {
            return Spot{Spot::Kind::InText, matches.front().to};
        }
        auto resolved = document::position::resolve(doc, matches.front().from);
        if (!resolved) {
            return unresolved(resolved.error());
        }
        if (resolved->depth() == 0) {
            return std::unexpected(AgentError::plain(AgentError::Kind::DraftPlaceChanged));
        }
        // Depth 1 is the top-level block, so a passage nested deeper, as in a list, puts the text
        // outside the whole outer block. Only Before goes ahead of it; the remaining placements go
        // after.
        return Spot{Spot::Kind::BetweenBlocks, placement == Placement::Before ? resolved->before(1) : resolved->after(1)};
    }

    // Blank blocks add to the offset but do not move after_last. A paragraph "Hi" (size 4)
    // followed by a blank one (size 2) leaves it at 4, so the text goes in ahead of the trailing
    // blank.
    std::optional<Position> after_last;
    bool last_unfinished = false;
    Position offset = 0;
    for (document::Node const& block : doc.root()->children()) {
        offset += block->size();
        auto const text = trimmed(text_content(block));
        if (text.empty()) {
            continue;
        }
        after_last = offset;
        last_unfinished = unfinished(block, text);
    }
    // Checked before the cursor, so a page without text gives BlankPage for Cursor as well.
    if (!after_last) {
        return Spot{Spot::Kind::BlankPage, 0};
    }
    if (placement == Placement::Cursor) {
        // The later end of the selection, so the text goes after what is selected, whichever way
        // it was selected.
        Position const at = std::max(anchor, head);
        auto resolved = document::position::resolve(doc, at);
        if (!resolved) {
            return unresolved(resolved.error());
        }
        // A bare caret at the very start of a top-level block with text puts the new text before
        // that block, as paragraphs of its own, instead of running it into the block's first word.
        if (anchor == head && resolved->depth() == 1 && resolved->parent()->is_textblock() &&
            at == resolved->start(1) && !trimmed(text_content(resolved->parent())).empty()) {
            return Spot{Spot::Kind::BetweenBlocks, resolved->before(1)};
        }
        return Spot{Spot::Kind::InText, at};
    }
    // One position back from the block's end is the end of its content: 3 for the paragraph "Hi"
    // that ends at 4.
    if (last_unfinished) {
        return Spot{Spot::Kind::InText, *after_last - 1};
    }
    return Spot{Spot::Kind::BetweenBlocks, *after_last};
}

bool follows_word(document::Document const& doc, Position position)
{
    if (position == 0) {
        return false;
    }
    // Reads the single unit before the place. The separators are empty so that a block's edge adds
    // no text, and the start of a paragraph then answers false. A range that cannot be read also
    // answers false.
    auto text = document::text::text_between(doc, position - 1, position, "", "");
    if (!text) {
        util::log::debug("editor::agent::write", "no text before the place: {}", text.error().message());
        return false;
    }
    if (text->empty()) {
        return false;
    }
    auto const chars = characters(*text);
    return !chars.empty() && !is_white(chars.back());
}

}  // namespace editor::agent::write
