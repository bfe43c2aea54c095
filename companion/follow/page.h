#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/node.h"
#include "document/position.h"

// The followed page as text: its textblocks with their document ranges, the page text as one
// string, the block that holds the caret, and where a quoted passage stands. Pure functions of a
// document; positions are the document model's, one per UTF-16 unit inside text.
namespace workspace::vael::follow::page {

using document::Position;

struct Range {
    Position from = 0;
    Position to = 0;
    bool operator==(Range const&) const = default;
};

// A paragraph, heading or code block: its whole text ("\n" per hard break) and content range.
struct TextBlock {
    std::string text;
    Position from = 0;
    Position to = 0;
    bool operator==(TextBlock const&) const = default;
};

// The top-level block holding a position.
struct CaretBlock {
    std::string text;  // empty for a top-level rule, hard break or text node
    std::uint64_t index = 0;
    std::uint64_t count = 0;
    Position from = 0;
    Position to = 0;
    bool is_paragraph = false;
    bool operator==(CaretBlock const&) const = default;
};

// Every accepted occurrence of a quote in one textblock, in text order, with the block's range.
struct QuotedPassage {
    std::vector<Range> ranges;
    Range block;
    bool operator==(QuotedPassage const&) const = default;
};

// The textblocks of the document under `root`, in document order, entering lists and quotes.
std::vector<TextBlock> collect_textblocks(document::Node const& root);

// The blocks' texts trimmed, blank ones left out, joined by a blank line.
std::string page_text(std::span<TextBlock const> blocks);

// The top-level block strictly around `position`; none on a boundary or past the end.
std::optional<CaretBlock> caret_block(document::Node const& root, Position position);

// The top-level block at `index`, as `caret_block` gives it; none past the last.
std::optional<CaretBlock> top_level_block(document::Node const& root, std::uint64_t index);

// Byte offsets of the non-overlapping occurrences of `quote`; a quote that starts or ends with a
// letter or digit matches only at a word edge on that side.
std::vector<std::size_t> occurrences(std::string_view text, std::string_view quote);

std::optional<QuotedPassage> quoted_in(TextBlock const& block, std::string_view quote);

// Where the quote stands: preferably in the block whose trimmed text is the paragraph, else in
// the first block holding it. An empty quote finds the paragraph's block alone.
std::optional<QuotedPassage> located(std::span<TextBlock const> blocks, std::string_view paragraph, std::string_view quote);

// A letter or digit in the Unicode sense.
bool is_alphanumeric(char32_t c);

}  // namespace workspace::vael::follow::page
