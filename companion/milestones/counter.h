#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "companion/milestones/milestones.h"

namespace workspace::vael {
struct VaelTestView;
}  // namespace workspace::vael

// The count of the followed page's words while reading along: at most one count scheduled at a
// time, 2 s after the last, and each milestone remarked once per counting run.
namespace workspace::vael::milestones {

class Counter {
public:
    // Counting starts afresh from `words` on the page, or stops (none: nothing is counted).
    void start(std::optional<std::pair<std::string, std::uint64_t>> page);
    // Whether a count may be scheduled now: a page is counted and no count waits.
    [[nodiscard]] bool may_schedule() const { return counts_.page_id && !counts_.counting; }
    // How long the next count waits, from `now`.
    [[nodiscard]] runtime::Duration wait(runtime::Instant now) const { return delay(counts_.counted_at, now); }
    void schedule(vorn::Task<void> count) { counts_.counting = std::move(count); }
    // The scheduled count runs at `now`: its own task is taken out without cancelling it.
    void counting(runtime::Instant now);
    // Whether the count is of this page.
    [[nodiscard]] bool counts(std::string_view page_id) const { return counts_.page_id == page_id; }
    // The page holds `words` now: the highest milestone newly reached, once; none.
    std::optional<std::uint64_t> reached(std::uint64_t words);

private:
    friend struct ::workspace::vael::VaelTestView;

    Milestones counts_;
};

}  // namespace workspace::vael::milestones
