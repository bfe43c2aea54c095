// The scan's life on the editor: started, narrowed as answers arrive, resolved no sooner than its
// shortest showing, and cleared.

#include <algorithm>

#include "editor/editor.h"
#include "editor/tint_state.h"
#include "util/log.h"

namespace editor {

namespace scan {

std::vector<document::Range> merged(std::vector<document::Range> ranges)
{
    // Reversed ranges have to go before the sweep, which relies on the `to` of each kept range
    // lying past its `from`.
    std::erase_if(ranges, [](document::Range const& r) { return !(r.from < r.to); });
    std::ranges::stable_sort(ranges, {}, &document::Range::from);
    std::vector<document::Range> out;
    for (document::Range const& r : ranges) {
        // As the ranges are sorted by start, only the last one kept can meet the next. 2–5 and 5–8
        // touch and become 2–8; 4–6 after 2–9 changes nothing, because the larger end is kept.
        if (!out.empty() && r.from <= out.back().to) {
            out.back().to = std::max(out.back().to, r.to);
        } else {
            out.push_back(r);
        }
    }
    return out;
}

}  // namespace scan

void Editor::start_scan(std::vector<document::Range> ranges, vorn::Context<Editor>& cx)
{
    tints_->start_scan(std::move(ranges), cx->background_executor().now());
    cx.notify();
}

void Editor::set_scan_ranges(std::vector<document::Range> ranges, vorn::Context<Editor>& cx)
{
    if (tints_->set_scan_ranges(std::move(ranges))) {
        cx.notify();
    }
}

void Editor::resolve_scan(vorn::Context<Editor>& cx)
{
    // Without a value the call ends here, and no task is made.
    std::optional<vorn::Duration> const shows_for = tints_->scan_shows_for(cx->background_executor().now());
    if (!shows_for) {
        return;
    }
    vorn::Duration const wait = *shows_for;
    // The task waits out the showing, marks the scan as answered, then clears it after
    // `ends_after`. It is handed to `tints_` and holds the editor only weakly, so a scan under way
    // does not keep a closed editor alive; each update tells whether the editor is still there.
    tints_->resolve_scan(cx.spawn([wait](vorn::WeakEntity<Editor> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(wait);
        auto alive = self.update(cx, [](Editor& e, vorn::Context<Editor>& cx) {
            // The clock is read again after the wait, so the time passed on is that of the end of
            // the showing and not that of the call to `resolve_scan`.
            e.tints_->scan_answered(cx->background_executor().now());
            cx.notify();
        });
        if (!alive) {
            co_return;
        }
        // These 220 ms outlast the 180 ms of `settle`, so the tints reach their final level before
        // the scan is cleared.
        co_await cx.background_executor().timer(scan::ends_after);
        // Clearing drops the scan and with it this task: nothing may run here after the update.
        alive = self.update(cx, [](Editor& e, vorn::Context<Editor>& cx) { e.clear_scan(cx); });
        if (!alive) {
            util::log::debug("editor::scan", "the editor closed as its scan resolved");
        }
    }));
}

void Editor::clear_scan(vorn::Context<Editor>& cx)
{
    if (tints_->clear_scan()) {
        cx.notify();
    }
}

}  // namespace editor
