#pragma once

// The tints laid over the text for a while: the editorial checks' scan as they read the page, and
// the fresh ink of what the companion has just written. Each keeps the task that moves it on
// (the scan's end, the ink's next fade), which goes with it.

#include <optional>
#include <span>
#include <vector>

#include "document/position.h"
#include "document/step.h"
#include "editor/fresh_ink.h"
#include "editor/scan.h"
#include "vorn/base/runtime.h"

namespace editor {

class TintState {
public:
    std::optional<scan::Scan> const& scan() const { return scan_; }
    fresh_ink::FreshInk const& fresh_ink() const { return fresh_ink_; }

    // A new scan over the ranges, started at `now`, in place of any other.
    void start_scan(std::vector<document::Range> ranges, vorn::Instant now);
    // Narrows the scan as answers arrive; whether it changed (a resolving scan stays as it is).
    bool set_scan_ranges(std::vector<document::Range> ranges);
    // How long the scan must still show before it resolves; none with no scan or one resolving.
    std::optional<vorn::Duration> scan_shows_for(vorn::Instant now) const;
    // The task that carries the scan from its answer to its end.
    void resolve_scan(vorn::Task<void> resolving) { scan_->resolving = std::move(resolving); }
    void scan_answered(vorn::Instant now);
    // Whether there was a scan.
    bool clear_scan();

    // A batch of ink over the ranges written at `now`; false when they hold no text.
    bool mark_ink(std::vector<document::Range> ranges, vorn::Instant now);
    // Drops the dried batches and answers how long until the next one starts to fade or dries;
    // none once no ink is left, its wake ended.
    std::optional<vorn::Duration> dry(vorn::Instant now);
    void wake_with(vorn::Task<void> wake) { fresh_ink_.wake = std::move(wake); }

    // Carries the scan's and the ink's ranges through an edit's steps, dropping those emptied.
    void map(std::span<document::Step const> steps);

private:
    std::optional<scan::Scan> scan_;
    fresh_ink::FreshInk fresh_ink_;
};

}  // namespace editor
