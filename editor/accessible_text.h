#pragma once

// The page as assistive technology reads it: one paragraph per block (a scene break is an empty
// one), and the selection in characters of that text.

#include <memory>

#include "editor/blocks.h"
#include "vorn/a11y/a11y_node.h"
#include "vorn/a11y/a11y_text.h"

namespace editor::accessible {

// The page's text. The blocks a keystroke left alone keep their shared text, so against the text
// of the frame before only the changed paragraph is counted.
std::shared_ptr<vorn::A11yText const> page_text(blocks::Blocks const& blocks,
                                                std::shared_ptr<vorn::A11yText const> const& previous);

// The character offset of a position; a position between blocks counts as the nearest text.
std::size_t offset_of(blocks::Blocks const& blocks, vorn::A11yText const& text, document::Position position);

vorn::A11yTextSelection selection_of(blocks::Blocks const& blocks, vorn::A11yText const& text,
                                     document::Position anchor, document::Position head);

}  // namespace editor::accessible
