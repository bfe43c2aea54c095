#pragma once

#include <optional>
#include <vector>

#include "document/position.h"
#include "vorn/base/runtime.h"

// The tinted scan of the page while the editorial checks read it: the passages being read pulse
// between the muted and the ordinary text colour, and settle back once the checks answer.
namespace editor::scan {

struct Scan {
    // Sorted, non-empty, neither overlapping nor touching.
    std::vector<document::Range> ranges;
    vorn::Instant started{};
    // When the checks answered; none while they still read.
    std::optional<vorn::Instant> resolved;
    // Carries the scan from its answer to its end; dropping the scan cancels it.
    std::optional<vorn::Task<void>> resolving;
};

inline constexpr vorn::Duration pulse_period = std::chrono::milliseconds(1800);
// Neighbouring passages pulse this far apart, in threes.
inline constexpr vorn::Duration pulse_offset = std::chrono::milliseconds(600);
inline constexpr vorn::Duration settle = std::chrono::milliseconds(180);

// How long a scan shows at least, however fast the checks answer, and how long it settles after.
inline constexpr vorn::Duration shown_at_least = std::chrono::milliseconds(650);
inline constexpr vorn::Duration ends_after = std::chrono::milliseconds(220);

// The ranges made sorted and disjoint: empty and reversed ones dropped, overlapping and touching
// ones joined.
std::vector<document::Range> merged(std::vector<document::Range> ranges);

}  // namespace editor::scan
