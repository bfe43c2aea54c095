#pragma once

#include <optional>
#include <span>
#include <vector>

#include "document/position.h"
#include "editor/blocks.h"
#include "editor/typography.h"
#include "vorn/base/runtime.h"

// Text the companion has just written shows in ink: it keeps the ink colour for eight seconds,
// then fades into the ordinary text colour over 1.26 s, and the mark is gone.
namespace editor::fresh_ink {

// The text of one companion write.
struct Batch {
    // Non-empty, sorted by start; overlapping ranges are not merged.
    std::vector<document::Range> ranges;
    vorn::Instant written{};
};

struct FreshInk {
    // Oldest first.
    std::vector<Batch> batches;
    // Wakes the editor when a batch starts to fade or has dried.
    std::optional<vorn::Task<void>> wake;
};

inline constexpr vorn::Duration hold = std::chrono::seconds(8);
inline constexpr vorn::Duration fade = std::chrono::milliseconds(1260);

// The ink tints of the batches inside one block, batch by batch and range by range.
std::vector<typography::TintedRange> fresh_ink_tints(std::span<Batch const> batches, blocks::Block const& block,
                                                     vorn::Instant now, vorn::Hsla ink, bool reduced_motion);

}  // namespace editor::fresh_ink
