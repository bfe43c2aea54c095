#pragma once

// The checks' annotations as a frame draws them, out of the annotations' own header so that what
// keeps or passes annotations about does not compile the page's layout.

#include <cstdint>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "document/position.h"
#include "editor/blocks.h"
#include "editor/frame.h"
#include "editor/layout.h"

namespace editor::annotation {

// An annotation as a frame draws it: its text boxes in window pixels (baselines included).
struct DrawnAnnotation {
    boost::container::small_vector<layout::GlyphBox, 2> boxes;
    std::uint64_t id = 0;
    std::uint8_t kind = 0;
    // Its card is open.
    bool open = false;
};
using DrawnAnnotations = std::vector<DrawnAnnotation>;

// The glyph boxes of the part of `range` in a placed block's text, relative to its text origin;
// none when the block is not laid out, the range misses its text, or an end falls inside a
// character.
boost::container::small_vector<layout::GlyphBox, 2> text_boxes(blocks::Blocks const& blocks,
                                                               frame::PlacedBlock const& block, document::Range range);

}  // namespace editor::annotation
