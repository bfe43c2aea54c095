#pragma once

// The pieces the page uses to draw a proposal (and the companion's live draft) inside a block:
// runs spliced into the block's runs, the run new text takes its look from, and the rectangles
// that mark parts of it.

#include <optional>
#include <span>
#include <vector>

#include "editor/layout.h"
#include "editor/proposal.h"
#include "editor/typography.h"
#include "vorn/text/font.h"

namespace editor::proposal::drawing {

// The runs before `at` (the last cut to end there), then `inserted`, then the runs after
// `at + removed` (the first cut to start there); runs wholly inside the removed span are left out.
std::vector<vorn::TextRun> splice_runs(std::span<vorn::TextRun const> runs, std::size_t at, std::size_t removed,
                                       std::span<vorn::TextRun const> inserted);

// A copy of the first run whose end reaches `offset` (the run covering it, or the run ending
// exactly there); the first run when the offset lies beyond all runs; none without runs.
std::optional<vorn::TextRun> run_at(std::span<vorn::TextRun const> runs, std::size_t offset);

// A run of length 0 with the style's font and colour and no decorations.
vorn::TextRun plain_run(typography::BlockStyle const& style);

// The runs of a proposal's text in the look of `base`: every part in ink when the proposal is
// fresh ink; otherwise the parts inside its ranges in the base colour and the parts outside in the
// link colour when it is acceptable. Ranges that are empty, reversed, past the text or inside a
// character are ignored.
std::vector<vorn::TextRun> runs(Proposal const& proposal, vorn::TextRun const& base, vorn::Hsla link, vorn::Hsla ink);

// A range of shaped text, for `marks`.
struct LayoutRange {
    LayoutIndex start;
    LayoutIndex end;
};

// For each range, one rectangle per row of its laid-out bounds, moved by the block's text origin
// and grown by `margin` on all four sides.
std::vector<layout::Box> marks(std::span<LayoutRange const> ranges, layout::BlockLayout const& layout,
                               vorn::Point<vorn::Pixels> origin, float margin);

}  // namespace editor::proposal::drawing
