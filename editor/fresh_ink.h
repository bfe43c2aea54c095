#pragma once

#include <optional>
#include <vector>

#include "document/position.h"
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

}  // namespace editor::fresh_ink
