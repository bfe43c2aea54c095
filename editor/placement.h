#pragma once

// Putting the flattened blocks down the manuscript column: a block's style, indentation and space
// above; its runs from its marks and from what other features put on its text (scan and ink tints,
// the input method's marked text, the companion's live draft, an inline proposal); its layout, its
// list marker and its height. Around that, the settling of the scroll anchor and the placing of
// the blocks around the view.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "document/position.h"
#include "editor/agent/draft.h"
#include "editor/appearance.h"
#include "editor/blocks.h"
#include "editor/fresh_ink.h"
#include "editor/frame.h"
#include "editor/layout.h"
#include "editor/proposal.h"
#include "editor/scan.h"
#include "editor/typography.h"
#include "theme/palette.h"
#include "vorn/text/window_text_system.h"

namespace editor::placement {

class LayoutCache;

// What a block is shaped with.
struct Setting {
    typography::BlockStyle style;
    // The style's line height snapped to whole device pixels.
    float line_height = 0.0f;
    float wrap_width = 0.0f;
    // 0 left, 1 center, 2 right.
    std::uint8_t align = 0;

    // Shapes the text into rows; none, logged, when it cannot be shaped.
    std::optional<layout::BlockLayout> shape(util::SharedString const& text, std::span<vorn::TextRun const> runs,
                                             vorn::WindowTextSystem& text_system) const;

    friend bool operator==(Setting const&, Setting const&) = default;
};

// One unwrapped line in one run of the style's font and the given colour: list markers.
vorn::ShapedLine shape_line(util::SharedString text, typography::BlockStyle const& style, vorn::Hsla colour,
                            vorn::WindowTextSystem& text_system);

// What other features have put on the page's text, as placement reads it.
struct Overlays {
    document::Position anchor = 0;
    document::Position head = 0;
    // The input method's composition.
    std::optional<document::Range> marked;
    scan::Scan const* scan = nullptr;
    std::span<fresh_ink::Batch const> ink;
    agent::draft::LiveDraft const* draft = nullptr;
    proposal::Proposal const* proposal = nullptr;
};

// Everything placement reads, gathered once per frame.
struct Page {
    blocks::Blocks const& blocks;
    appearance::Appearance appearance;
    typography::EditorFonts const& fonts;
    theme::Palette const& palette;
    float rem = 16.0f;
    float scale_factor = 1.0f;
    // Room above the first block for the page's header.
    float top_inset = 0.0f;
    vorn::Instant now{};
    bool reduced_motion = false;
    Overlays overlays;
    vorn::WindowTextSystem& text_system;
    // Keeps layouts between frames; none shapes every block afresh.
    LayoutCache* cache = nullptr;
};

// The block at `index` placed with its extent starting at `top`; none past the last block.
std::optional<frame::PlacedBlock> place_block(Page const& page, std::size_t index, frame::Column const& column,
                                              float top);

// The anchor moved onto the block the view's top lies in, and back so that the end of the content
// (with the trailing and the bottom space) rests no higher than the view's bottom.
frame::ScrollAnchor settle_scroll(Page const& page, frame::Column const& column, frame::ScrollAnchor anchor,
                                  float viewport_height);

// The placed blocks for a view from `top` down `height`: the anchor's predecessor, the blocks
// that show, and one beyond the bottom.
std::vector<frame::PlacedBlock> place(Page const& page, frame::Column const& column, frame::ScrollAnchor anchor,
                                      float top, float height);

struct RowAt {
    std::size_t block = 0;
    float top = 0.0f;
    float height = 0.0f;
    // Whether the block was among the placed blocks, or placed (at 0) for the question.
    bool found = false;
};

// The row that draws the position.
std::optional<RowAt> row_at(Page const& page, document::Position position,
                            std::span<frame::PlacedBlock const> placed, frame::Column const& column);

}  // namespace editor::placement
