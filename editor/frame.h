#pragma once

// The page as one frame lays it out: the column's geometry, the blocks placed in it, and the
// questions painting and pointer handling ask of them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "editor/appearance.h"
#include "editor/blocks.h"
#include "editor/layout.h"
#include "editor/scroll_anchor.h"
#include "editor/typography.h"
#include "vorn/geometry/geometry.h"
#include "vorn/text/window_text_system.h"

namespace editor::frame {

// The manuscript column, in logical pixels.
struct Column {
    float x = 0.0f;
    float width = 0.0f;
    // The page's text size: the unit of all block spacing.
    float text_size = 0.0f;
    float rem = 0.0f;
    // Empty space allowed below the last block when scrolled to the end.
    float bottom_space = 0.0f;

    // The column centred in the available area: its width a fraction of the usable width for the
    // appearance's width choice, clamped to the choice's bounds in rems; its margins and bottom
    // space proportional to the viewport within bounds.
    static Column create(appearance::Appearance const& appearance, float rem, vorn::Size<vorn::Pixels> viewport,
                         float left, float available_width);

    friend bool operator==(Column const&, Column const&) = default;
};

// A layout of its own drawn below a block: a further paragraph of a live draft or of a proposal.
struct ParagraphBelow {
    std::shared_ptr<layout::BlockLayout const> layout;
    vorn::Point<vorn::Pixels> origin;
};

// Where the companion's draft is being typed in a block, and which of its parts that is. The
// status is 1 while the part still has arrived text to type, 0 once it has caught up.
struct DraftHead {
    float x = 0.0f;
    float y = 0.0f;
    float height = 0.0f;
    std::uint32_t paragraph = 0;
    std::uint8_t status = 0;
};

struct DraftDrawing {
    std::vector<ParagraphBelow> paragraphs;
    DraftHead head;
};

struct ProposalDrawing {
    // The proposal's text spliced into the block, as shaped text; none for paragraphs below.
    std::optional<std::pair<LayoutIndex, LayoutIndex>> spliced;
    std::vector<ParagraphBelow> paragraphs;
    bool emphasized = false;
};

struct PlacedBlock {
    // Byte ranges of the block's text underlined as misspelled.
    std::vector<TextRange> misspellings;
    std::optional<DraftDrawing> draft;
    std::optional<ProposalDrawing> proposal;
    typography::BlockStyle style;
    // None for a scene break, or when shaping failed.
    std::shared_ptr<layout::BlockLayout const> layout;
    std::optional<vorn::ShapedLine> marker;
    std::size_t index = 0;
    // The block's box; its top is below the space above.
    vorn::Bounds<vorn::Pixels> bounds;
    // Where the layout's origin is drawn: the box's origin moved in by the inner margin.
    vorn::Point<vorn::Pixels> text_origin;
    float space_above = 0.0f;
    blocks::BlockKind kind;

    // The vertical room the block takes in the column.
    float extent() const { return space_above + bounds.size.height.value; }
    // Moves every vertical position by `dy`.
    void shift(float dy);
};

// Where the scrollbar is drawn and what it stands for, in window pixels.
struct ScrollbarGeometry {
    bool shown = false;
    vorn::Bounds<vorn::Pixels> track;
    vorn::Bounds<vorn::Pixels> thumb;
    // Where the view starts and how much of the page it shows, as fractions of the block count.
    float first_fraction = 0.0f;
    float length_fraction = 1.0f;
};

struct Frame {
    // In block order.
    std::vector<PlacedBlock> placed;
    // The editor's visible bounds.
    vorn::Bounds<vorn::Pixels> bounds;
    Column column;
    // Shown in an empty page at the first block's text origin.
    std::optional<vorn::ShapedLine> placeholder;
    ScrollbarGeometry scrollbar;

    // The placed block of an index, if placed this frame.
    PlacedBlock const* placed_block(std::size_t index) const;
    // Where a position lies in a placed block with a layout: the block and the text index there.
    struct PlacedPosition {
        PlacedBlock const* block;
        TextIndex index;
    };
    std::optional<PlacedPosition> placed_position(blocks::Blocks const& blocks, document::Position position) const;
    // A caret's box at the position: two pixels wide, one line high; none when its block is not
    // placed or has no layout.
    std::optional<vorn::Bounds<vorn::Pixels>> caret_bounds(blocks::Blocks const& blocks,
                                                           document::Position position) const;
    // The caret bar at the position: two pixels wide, from the top of the glyph edge as high as
    // the font's ascent and descent; none in a scene break, past its block's text, inside a
    // character, or when its block is not placed or has no layout.
    std::optional<vorn::Bounds<vorn::Pixels>> caret_bar(blocks::Blocks const& blocks, document::Position position) const;
    // The position under a point: in the nearest placed block that shows, on the row under the
    // point or the nearest one.
    std::optional<document::Position> position_for_point(blocks::Blocks const& blocks, float x, float y) const;
};

}  // namespace editor::frame
