// Starting, narrowing and ending the scan, and laying and drying the fresh ink.

#include "editor/tint_state.h"

#include <algorithm>

#include "editor/overlay_mapping.h"

namespace editor {

void TintState::start_scan(std::vector<document::Range> ranges, vorn::Instant now)
{
    scan_ = scan::Scan{scan::merged(std::move(ranges)), now, std::nullopt, std::nullopt};
}

bool TintState::set_scan_ranges(std::vector<document::Range> ranges)
{
    if (!scan_ || scan_->resolving) {
        return false;
    }
    scan_->ranges = scan::merged(std::move(ranges));
    return true;
}

std::optional<vorn::Duration> TintState::scan_shows_for(vorn::Instant now) const
{
    if (!scan_ || scan_->resolving) {
        return std::nullopt;
    }
    vorn::Duration const elapsed = now > scan_->started ? now - scan_->started : vorn::Duration::zero();
    return elapsed >= scan::shown_at_least ? vorn::Duration::zero() : scan::shown_at_least - elapsed;
}

void TintState::scan_answered(vorn::Instant now)
{
    if (scan_) {
        scan_->resolved = now;
    }
}

bool TintState::clear_scan() { return std::exchange(scan_, std::nullopt).has_value(); }

bool TintState::mark_ink(std::vector<document::Range> ranges, vorn::Instant now)
{
    std::erase_if(ranges, [](document::Range const& r) { return !(r.from < r.to); });
    if (ranges.empty()) {
        return false;
    }
    std::ranges::stable_sort(ranges, {}, &document::Range::from);
    fresh_ink_.batches.push_back({std::move(ranges), now});
    return true;
}

std::optional<vorn::Duration> TintState::dry(vorn::Instant now)
{
    std::erase_if(fresh_ink_.batches,
                  [&](fresh_ink::Batch const& b) { return b.written + fresh_ink::hold + fresh_ink::fade <= now; });
    if (fresh_ink_.batches.empty()) {
        fresh_ink_.wake.reset();
        return std::nullopt;
    }
    vorn::Instant next = vorn::Instant::max();
    for (fresh_ink::Batch const& b : fresh_ink_.batches) {
        if (b.written + fresh_ink::hold > now) {
            next = std::min(next, b.written + fresh_ink::hold);
        }
        next = std::min(next, b.written + fresh_ink::hold + fresh_ink::fade);
    }
    return next > now ? next - now : vorn::Duration::zero();
}

void TintState::map(std::span<document::Step const> steps)
{
    auto map_ranges = [&](std::vector<document::Range>& ranges) {
        for (document::Range& r : ranges) {
            r = {mapping::map(steps, r.from, mapping::Rule::Start), mapping::map(steps, r.to, mapping::Rule::End)};
        }
        std::erase_if(ranges, [](document::Range const& r) { return !(r.from < r.to); });
    };
    if (scan_) {
        map_ranges(scan_->ranges);
    }
    for (fresh_ink::Batch& batch : fresh_ink_.batches) {
        map_ranges(batch.ranges);
    }
    std::erase_if(fresh_ink_.batches, [](fresh_ink::Batch const& b) { return b.ranges.empty(); });
}

}  // namespace editor
