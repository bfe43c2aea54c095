#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "util/shared_string.h"

// An answer's Markdown read into the few blocks the answer view draws, the read-aloud speaks and
// whose passages the writer inserts. Positions are byte offsets into UTF-8 text, ranges half-open.
namespace workspace::chat::markdown {

struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(Range, Range) = default;
};

struct Span {
    enum class Kind : std::uint8_t { Strong, Emphasis, Code, Strike, Link };
    Kind kind = Kind::Strong;
    // A link's destination as written; empty for the other kinds.
    util::SharedString destination;
    friend bool operator==(Span const&, Span const&) = default;
};

struct Picture {
    util::SharedString url;
    std::string alt;
    friend bool operator==(Picture const&, Picture const&) = default;
};

// Inline content flattened into one text with styled ranges; pictures take no room in the text.
struct Inline {
    std::string text;
    // In the order they closed, so inner ranges come before the ranges around them.
    std::vector<std::pair<Range, Span>> spans;
    std::vector<Picture> pictures;
    // Set after a task-list box: ticked or not.
    std::optional<bool> checked;
    friend bool operator==(Inline const&, Inline const&) = default;
};

struct Block;

namespace block {

struct Paragraph {
    Inline content;
    friend bool operator==(Paragraph const&, Paragraph const&) = default;
};
struct Heading {
    Inline content;
    std::uint8_t level = 1;
    friend bool operator==(Heading const&, Heading const&) = default;
};
struct List {
    // The first number of an ordered list; none for bullets.
    std::optional<std::uint64_t> start;
    std::vector<std::vector<Block>> items;
    friend bool operator==(List const&, List const&) = default;
};
struct Quote {
    std::vector<Block> blocks;
    friend bool operator==(Quote const&, Quote const&) = default;
};
struct Passage {
    std::vector<Block> blocks;
    friend bool operator==(Passage const&, Passage const&) = default;
};
struct Code {
    // Without its trailing line feeds; the fence's information text is not kept.
    std::string text;
    friend bool operator==(Code const&, Code const&) = default;
};
struct Table {
    std::vector<Inline> header;
    std::vector<std::vector<Inline>> rows;
    friend bool operator==(Table const&, Table const&) = default;
};
struct Rule {
    friend bool operator==(Rule, Rule) = default;
};

}  // namespace block

struct Block {
    std::variant<block::Paragraph, block::Heading, block::List, block::Quote, block::Passage, block::Code, block::Table,
                 block::Rule>
        value;
    friend bool operator==(Block const&, Block const&) = default;
};

namespace blocks {

// The blocks of an answer. While it is `streaming`, CR LF endings become LF, a code fence still
// open is closed and a passage still open gets its end marker, so that a half-received answer
// draws as it will when complete.
std::vector<Block> read(std::string_view text, bool streaming);

// The text `read` parses while streaming; none when no repair changes it.
std::optional<std::string> streaming_repairs(std::string_view text);

// The plain text of the blocks: each block's text trimmed, the empty ones left out, the rest
// joined with `separator`.
std::string join(std::vector<Block> const& blocks, std::string_view separator);

}  // namespace blocks

}  // namespace workspace::chat::markdown
