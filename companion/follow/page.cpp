// The followed page as text.

#include "companion/follow/page.h"

#include <unicode/uchar.h>

#include "api/vael/page_blocks.h"
#include "document/text.h"
#include "util/utf8.h"

namespace workspace::vael::follow::page {

namespace {

using Type = document::NodeKind::Type;

// The block's own text, read from the block: read from the page's root, every block would walk
// the page's blocks before it, and a long page's keystroke would take many milliseconds.
std::string text_of(document::Node const& block)
{
    auto text = document::text::text_between(block, 0, block->content_size(), "", "");
    if (!text) {
        // The range comes from the document's own node sizes.
        return {};
    }
    return std::move(*text);
}

// A text that starts and ends with a printable ASCII character has no white space to trim.
std::string_view trimmed(std::string_view text)
{
    // Bytes of a multi-byte character fail this test whether char is signed (negative, so not
    // above ' ') or unsigned (above 0x7f). A text edged by such a character, a no-break space
    // included, therefore takes the full Unicode trim below.
    auto const printable = [](char c) { return c > ' ' && c < '\x7f'; };
    if (!text.empty() && printable(text.front()) && printable(text.back())) {
        return text;
    }
    return util::utf8::trim_white_space(text);
}

// Whether the text, trimmed, is the paragraph, which is trimmed already. Every comment looks
// through every block on each keystroke of a long page, so the cheap tests go first.
bool is_paragraph(std::string_view text, std::string_view paragraph)
{
    // Trimming only shortens a text, so one with fewer bytes than the paragraph can't match and is
    // never trimmed.
    return text.size() >= paragraph.size() && trimmed(text) == paragraph;
}

}  // namespace

// Decides what counts as part of a word for the edge tests in occurrences. Numbers include forms
// such as "½", while "_" is neither letter nor number, so "snake" is found in "snake_case".
bool is_alphanumeric(char32_t c)
{
    auto const u = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC)) {
        return true;
    }
    switch (u_charType(u)) {
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
        return true;
    default:
        return false;
    }
}

std::vector<TextBlock> collect_textblocks(document::Node const& root)
{
    std::vector<TextBlock> blocks;
    api::vael::context::walk_textblocks(root, 0, [&](document::Node const& block, std::uint64_t position) {
        // The walk gives the position before the block; one step in is where its content starts,
        // and the size counts both of its ends. A paragraph "Hello" at position 0 has size 7, so
        // its range is 1 to 6. The text is kept untrimmed, because quoted_in counts its offsets
        // from this start.
        Position const from = position + 1;
        Position const to = position + block->size() - 1;
        blocks.push_back(TextBlock{text_of(block), from, to});
    });
    return blocks;
}

std::string page_text(std::span<TextBlock const> blocks)
{
    std::string out;
    for (auto const& block : blocks) {
        auto const trimmed = util::utf8::trim_white_space(block.text);
        if (trimmed.empty()) {
            continue;
        }
        // The separator goes in only once something is written, so a blank block at the start
        // leaves no gap: " ", "A", "", "B" gives "A", one blank line, "B".
        if (!out.empty()) {
            out += "\n\n";
        }
        out += trimmed;
    }
    return out;
}

std::optional<CaretBlock> caret_block(document::Node const& root, Position position)
{
    auto const& children = root->children();
    Position start = 0;
    for (std::size_t i = 0; i < children.count(); ++i) {
        auto const& block = children[i];
        Position const end = start + block->size();
        // Both ends are excluded: a block at 0 with size 7 holds positions 1 to 6, while 7 is the
        // boundary with the next block and belongs to neither.
        if (start < position && position < end) {
            CaretBlock caret;
            caret.index = i;
            caret.count = children.count();
            caret.from = start + 1;
            caret.to = end - 1;
            caret.is_paragraph = block->kind().type() == Type::Paragraph;
            if (!block->is_leaf() && !block->is_text()) {
                caret.text = text_of(block);
            }
            return caret;
        }
        start = end;
    }
    return std::nullopt;
}

std::optional<CaretBlock> top_level_block(document::Node const& root, std::uint64_t index)
{
    auto const& children = root->children();
    if (index >= children.count()) {
        return std::nullopt;
    }
    Position start = 0;
    for (std::uint64_t i = 0; i < index; ++i) {
        start += children[i]->size();
    }
    // The block's start is a boundary, which caret_block turns down, so the position one past it
    // is asked for. After blocks of sizes 7 and 5, index 2 starts at 12 and asks for 13.
    return caret_block(root, start + 1);
}

std::vector<std::size_t> occurrences(std::string_view text, std::string_view quote)
{
    std::vector<std::size_t> found;
    // Without this an empty quote would match at once and the search below, moving on by the
    // quote's length, would never advance.
    if (quote.empty()) {
        return found;
    }
    // The quote's own first and last characters decide which sides need a word edge: "cat" needs
    // both, "cat." only the front. In "concatenate cat" the match at byte 3 is turned down and the
    // one at 12 is kept. The start and end of the text count as edges.
    bool const edge_before = is_alphanumeric(util::utf8::decode_lossy(quote, 0).c);
    bool const edge_after = is_alphanumeric(util::utf8::decode_lossy(quote, util::utf8::previous_char_start(quote, quote.size())).c);
    for (std::size_t at = text.find(quote); at != std::string_view::npos; at = text.find(quote, at + quote.size())) {
        std::size_t const end = at + quote.size();
        // A match that splits a character of the text is no occurrence of it.
        if (!util::utf8::is_char_boundary(text, at) || !util::utf8::is_char_boundary(text, end)) {
            continue;
        }
        if (edge_before && at > 0 && is_alphanumeric(util::utf8::decode_lossy(text, util::utf8::previous_char_start(text, at)).c)) {
            continue;
        }
        if (edge_after && end < text.size() && is_alphanumeric(util::utf8::decode_lossy(text, end).c)) {
            continue;
        }
        found.push_back(at);
    }
    return found;
}

std::optional<QuotedPassage> quoted_in(TextBlock const& block, std::string_view quote)
{
    auto const found = occurrences(block.text, quote);
    if (found.empty()) {
        return std::nullopt;
    }
    // The block's range is that of the whole block, even when the quote covers a few words of it.
    QuotedPassage passage{{}, {block.from, block.to}};
    std::string_view const text = block.text;
    for (auto const at : found) {
        // Offsets found are in UTF-8 bytes while positions count UTF-16 units, so the text before
        // the match is measured again. In "é cat" with the block from 1, "cat" is at byte 3 but 2
        // units in, giving the range 3 to 6.
        Position const from = block.from + util::utf8::utf16_length(text.substr(0, at));
        passage.ranges.push_back({from, from + util::utf8::utf16_length(quote)});
    }
    return passage;
}

std::optional<QuotedPassage> located(std::span<TextBlock const> blocks, std::string_view paragraph, std::string_view quote)
{
    // is_paragraph trims only the block's side, so the paragraph must be trimmed before any
    // comparison.
    paragraph = util::utf8::trim_white_space(paragraph);
    if (quote.empty()) {
        for (auto const& block : blocks) {
            if (is_paragraph(block.text, paragraph)) {
                return QuotedPassage{{}, {block.from, block.to}};
            }
        }
        return std::nullopt;
    }
    // Two blocks can have the same trimmed text, so a matching block without the quote doesn't end
    // the search.
    for (auto const& block : blocks) {
        if (is_paragraph(block.text, paragraph)) {
            if (auto passage = quoted_in(block, quote)) {
                return passage;
            }
        }
    }
    // Reached when no block with the paragraph's text holds the quote, for instance once the
    // paragraph was edited elsewhere. The first block on the page with the quote wins, which may
    // be a different paragraph.
    for (auto const& block : blocks) {
        if (auto passage = quoted_in(block, quote)) {
            return passage;
        }
    }
    return std::nullopt;
}

}  // namespace workspace::vael::follow::page
