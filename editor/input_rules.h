#pragma once

#include <cstddef>
#include <string>

#include "document/node.h"

namespace editor::input_rules {

// The text of a textblock's inline content between two content offsets (UTF-16 units), every
// inline node that is not text standing as `placeholder` once, so that text offsets equal content
// offsets.
std::string textblock_text(document::Node const& textblock, std::size_t start, std::size_t end,
                           char32_t placeholder);

}  // namespace editor::input_rules
