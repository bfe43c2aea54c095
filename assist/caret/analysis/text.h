#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "assist/caret/pattern.h"

// The sentence that holds the caret inside its paragraph.
namespace assist::caret::analysis::text {

// One or more characters other than sentence marks, then one or more marks.
pattern::Pattern const& sentences();

bool is_sentence_mark(char32_t c);

// The sentence of `paragraph` at unit offset `offset`, trimmed; the whole paragraph when the
// caret lies after its last sentence. Empty only for an empty paragraph.
std::string current_sentence(std::string_view paragraph, std::size_t offset);
// The offset counted from just after the nearest sentence mark before `offset`.
std::size_t offset_in_sentence(std::string_view paragraph, std::size_t offset);

}  // namespace assist::caret::analysis::text
