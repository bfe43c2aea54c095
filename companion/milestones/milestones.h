#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/instant.h"
#include "vorn/app/app.h"

// The words the writer adds to the followed page while reading along, and the remark at each
// milestone: each once per counting run, the highest of several passed at once alone.
namespace workspace::vael::milestones {

inline constexpr std::array<std::uint64_t, 8> table{250, 500, 1000, 1500, 2000, 3000, 4000, 5000};
inline constexpr std::chrono::seconds spacing{2};

struct Milestones {
    std::optional<std::string> page_id;  // none while nothing is counted
    std::uint64_t base = 0;              // the page's words when counting started
    std::optional<runtime::Instant> counted_at;
    std::optional<vorn::Task<void>> counting;
    std::size_t next = 0;  // index into `table`
};

// Runs of letters and digits; an apostrophe, a right single quote or a hyphen between two of
// them joins them into one word.
std::uint64_t words(std::string_view text);

// The remark for the milestone.
std::string remark(std::uint64_t milestone);

// The index of the highest milestone at or after `next` that `added` words reach; none when the
// next is not reached (or all were).
std::optional<std::size_t> reached(std::size_t next, std::uint64_t added);

// The wait before the next count: none within 2 s of the last one, else what is left of them.
runtime::Duration delay(std::optional<runtime::Instant> counted_at, runtime::Instant now);

}  // namespace workspace::vael::milestones
