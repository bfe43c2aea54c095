#pragma once

// The Caret recipe's pieces that read the page and the screen's words: where the caret goes, and
// how a continuation's label is named.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/vael/context.h"

namespace workspace::vael::guidance::demonstration::recipes::caret {

// A continuation's menu label as a guidance names it: ASCII letters in lower case, each run of
// anything else (digits, punctuation, non-ASCII letters) one underscore, none at either end, so
// "Continue scene", "continue-scene." and "Continue  Scene 2" all read `continue_scene`.
std::string normalised(std::string_view label);

// Where the caret goes: the end of the first block with more than two words, else of the first
// block with any text. None when no block has text.
std::optional<std::uint32_t> paragraph_end(api::vael::context::Document const& document);

}  // namespace workspace::vael::guidance::demonstration::recipes::caret
