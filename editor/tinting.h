#pragma once

// The tints the check scan and the fresh ink lay on one block's text as a frame draws it, apart from
// the scan and the ink themselves so that what keeps them does not compile the page's type.

#include <span>
#include <vector>

#include "editor/blocks.h"
#include "editor/fresh_ink.h"
#include "editor/scan.h"
#include "editor/typography.h"
#include "theme/palette.h"
#include "vorn/base/runtime.h"

namespace editor::scan {

// The tints of the scan inside one block, in the order of the scan's ranges. Each passage pulses
// with its own phase while the checks read; once they answered, the text eases down to 82 % of its
// alpha.
std::vector<typography::TintedRange> scan_tints(Scan const& scan, blocks::Block const& block, vorn::Instant now,
                                                theme::Palette const& palette);

}  // namespace editor::scan

namespace editor::fresh_ink {

// The ink tints of the batches inside one block, batch by batch and range by range.
std::vector<typography::TintedRange> fresh_ink_tints(std::span<Batch const> batches, blocks::Block const& block,
                                                     vorn::Instant now, vorn::Hsla ink, bool reduced_motion);

}  // namespace editor::fresh_ink
