// The open page as text with positions, to find a quoted passage again.

#include "workspace/chat/target_preview/page_text.h"

#include "document/text.h"
#include "util/utf8.h"

namespace workspace::chat::target_preview {

using Type = document::NodeKind::Type;

namespace {

// Flattens the page into text with one document position per character, then maps a quote found in
// that text back to a document range. The recursion in read_blocks opens only the containers
// accepted here and reads text blocks; other nodes add no text, though their size still moves the
// positions after them. find_once searches by bytes, converts the byte offsets to character counts
// to index the positions, and finally compares the range with the document's own text.
bool entered(document::NodeData const& node)
{
    switch (node.type()) {
    case Type::Doc:
    case Type::Blockquote:
    case Type::BulletList:
    case Type::OrderedList:
    case Type::ListItem:
        return true;
    default:
        return false;
    }
}

// The characters of `text` that start before byte `end`.
std::size_t characters_before(std::string_view text, std::size_t end)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < end; ++i) {
        count += util::utf8::is_boundary(static_cast<unsigned char>(text[i])) ? 1 : 0;
    }
    return count;
}

}  // namespace

void PageText::read_blocks(document::Node const& node, document::Position position)
{
    if (node->is_textblock()) {
        // The flag lasts across the recursive calls, so the separator precedes each text block but
        // the first, however deeply nested. Its two line feeds need two entries to keep text and
        // positions in step.
        if (started) {
            text += "\n\n";
            positions.push_back(no_position);
            positions.push_back(no_position);
        }
        started = true;
        document::Position at = position;
        for (document::Node const& child : node->children()) {
            if (!child->is_text()) {
                text.push_back('\n');
                positions.push_back(at);
                at += child->size();
                continue;
            }
            std::string_view const run = child->text();
            text += run;
            for (std::size_t i = 0; i < run.size();) {
                // One byte is one character and one position here, so decoding is skipped.
                if (static_cast<unsigned char>(run[i]) < 0x80) {
                    positions.push_back(at++);
                    ++i;
                    continue;
                }
                auto const decoded = util::utf8::decode_lossy(run, i);
                positions.push_back(at);
                // Positions count UTF-16 units: an emoji gets one entry but moves the next
                // character on by two.
                at += util::utf8::utf16_units(decoded.c);
                i += decoded.len;
            }
        }
        return;
    }
    if (!entered(*node)) {
        return;
    }
    document::Position at = position;
    for (document::Node const& child : node->children()) {
        // A child's content starts one position after the child itself, past its opening.
        read_blocks(child, at + 1);
        at += child->size();
    }
}

std::optional<document::Range> find_once(document::Node const& root, std::string_view quote)
{
    if (quote.empty()) {
        return std::nullopt;
    }
    PageText page;
    // A page has no more characters than positions, and most of its characters are one byte.
    page.text.reserve(root->content_size());
    page.positions.reserve(root->content_size());
    page.read_blocks(root, 0);
    std::string_view const text = page.text;
    std::size_t const first = text.find(quote);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // Searching again from the next character, not from the end of the match, finds overlaps: "aa"
    // in "aaa" matches at 0 and at 1.
    std::size_t const second_from = first + util::utf8::char_bytes(static_cast<unsigned char>(text[first]));
    if (text.find(quote, second_from) != std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t const f = characters_before(text, first);
    std::size_t const g = characters_before(quote, quote.size());
    // g is zero when no character starts inside the quote; the second test keeps both lookups
    // below within the positions.
    if (g == 0 || f + g > page.positions.size()) {
        return std::nullopt;
    }
    document::Position const from = page.positions[f];
    document::Position const last = page.positions[f + g - 1];
    // Only the two ends need a position, so a quote may still span a blank line in its middle.
    if (from == PageText::no_position || last == PageText::no_position) {
        return std::nullopt;
    }
    std::size_t const last_byte = util::utf8::previous_char_start(text, first + quote.size());
    auto const last_char = util::utf8::decode_lossy(text, last_byte);
    // last is where the final character starts, and the range ends after it: one further for a
    // letter, two for an emoji.
    document::Position const to = last + util::utf8::utf16_units(last_char.c);
    if (from >= to) {
        return std::nullopt;
    }
    // Rejects what the character counts cannot express, such as a quote starting inside a
    // character: f then points past that character and the text read back is shorter than the
    // quote.
    auto const read = document::text::text_between(root, from, to, "\n\n", "");
    if (!read || *read != quote) {
        return std::nullopt;
    }
    return document::Range{from, to};
}

}  // namespace workspace::chat::target_preview
