#pragma once

#include <string_view>

#include "assist/caret/pattern.h"

// Speech in the page: the double quotes that open and close it, and the tags that follow it.
namespace assist::caret::analysis::dialogue {

// A whole dialogue tag, as ", Mara replied softly.".
pattern::Pattern const& attribution();

// The straight double quote and the two curly ones; single quotes never count.
bool is_quote(char32_t c);
bool has_dialogue(std::string_view text);
// Whether the last non-blank line of `text` holds a dialogue quote.
bool previous_paragraph_is_dialogue(std::string_view text);

}  // namespace assist::caret::analysis::dialogue
