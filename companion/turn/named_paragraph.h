#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "document/node.h"
#include "document/position.h"

// Which paragraph of the open page a message to the companion names ("explain the 3rd
// paragraph", "shorten the last paragraph"), and where that paragraph starts. Pure functions.
namespace workspace::vael::named_paragraph {

struct Word {
    std::string_view text;  // a slice of the message
    bool spaced = false;    // only white space, at least one character of it, stands before it
    bool operator==(Word const&) const = default;
};

// Runs of ASCII letters, digits and "_" of a message the caller lower-cased.
std::vector<Word> words(std::string_view message);

// "third" and "three" 3, up to twelve; digits with or without an ordinal suffix ("21st"), at
// least 1. Anything else, capitals included, names no place.
std::optional<std::uint64_t> place_of(std::string_view word);

struct Range {
    document::Position from = 0;
    document::Position to = 0;
    bool operator==(Range const&) const = default;
};

// The content ranges of the page's top-level blocks the writer counts as paragraphs: everything
// but headings, rules and blocks with no visible text.
std::vector<Range> page_paragraphs(document::Node const& root);

enum class Which : std::uint8_t { number, last };

struct Named {
    Which which = Which::number;
    std::uint64_t number = 0;  // from 1; for `last` unused
    bool operator==(Named const&) const = default;
};

// The paragraph the message names by its words, the first rule that applies deciding: the last
// (final, closing) paragraph, the opening one, an ordinal before "paragraph", a number after it,
// then this (current) paragraph, which `caret_paragraph` answers when the writer placed the caret
// in the open page.
std::optional<Named> named(std::string_view message, std::function<std::optional<std::uint64_t>()> const& caret_paragraph);

// The number (from 1) of the paragraph whose range holds the position.
std::optional<std::uint64_t> holding(std::vector<Range> const& paragraphs, document::Position position);

// Where the named paragraph starts among the page's paragraphs; none past the last.
std::optional<document::Position> start_of(std::vector<Range> const& paragraphs, Named named);

}  // namespace workspace::vael::named_paragraph
