#pragma once

// The scroll position, which the view keeps and each frame settles, apart from the frame itself so
// that what only moves the view does not compile the page's layout.

#include <cstddef>

namespace editor::frame {

// Which block is at the top of the view, and how far the view's top lies below the top of that
// block's extent (its space above included).
struct ScrollAnchor {
    std::size_t block = 0;
    float offset = 0.0f;
    friend bool operator==(ScrollAnchor, ScrollAnchor) = default;
};

}  // namespace editor::frame
