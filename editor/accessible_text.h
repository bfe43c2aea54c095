#pragma once

// The page as assistive technology reads it: one paragraph per block (a scene break is an empty
// one), the selection in characters of that text, and where its characters are drawn.

#include <memory>

#include "editor/blocks.h"
#include "vorn/a11y/a11y_node.h"
#include "vorn/a11y/a11y_text.h"

namespace editor::frame {
struct Frame;
}

namespace editor::accessible {

// The page's text. The blocks a keystroke left alone keep their shared text, so against the text
// of the frame before only the changed paragraph is counted.
std::shared_ptr<vorn::A11yText const> page_text(blocks::Blocks const& blocks,
                                                std::shared_ptr<vorn::A11yText const> const& previous);
// The same after edits that left the first `kept_head` and the last `kept_tail` blocks alone: only
// the blocks between them are read.
std::shared_ptr<vorn::A11yText const> page_text(blocks::Blocks const& blocks,
                                                std::shared_ptr<vorn::A11yText const> const& previous,
                                                std::size_t kept_head, std::size_t kept_tail);

// The character offset of a position; a position between blocks counts as the nearest text.
std::size_t offset_of(blocks::Blocks const& blocks, vorn::A11yText const& text, document::Position position);

vorn::A11yTextSelection selection_of(blocks::Blocks const& blocks, vorn::A11yText const& text,
                                     document::Position anchor, document::Position head);

// The frame the page drew last. The editor renders again only when it changes, so a node kept from
// an earlier render reads the newest frame from here: its text's characters stay where the page
// now shows them as it scrolls.
struct DrawnFrame {
    std::shared_ptr<frame::Frame const> frame;
};

// How `text` is laid out in the page's last drawn frame, in device pixels at `scale`: only the
// blocks placed in that frame have their characters' boxes and drawn lines. The attributes of its
// runs (bold, italic, a heading's level) come from `page`, the root the text was made of.
std::shared_ptr<vorn::A11yTextLayout const> page_text_layout(std::shared_ptr<DrawnFrame const> drawn,
                                                             std::shared_ptr<vorn::A11yText const> text,
                                                             document::Node page, double scale);

}  // namespace editor::accessible
