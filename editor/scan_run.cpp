// The scan's life on the editor: started, narrowed as answers arrive, resolved no sooner than its
// shortest showing, and cleared.

#include <algorithm>

#include "editor/editor.h"
#include "editor/state.h"
#include "util/log.h"

namespace editor {

namespace scan {

std::vector<document::Range> merged(std::vector<document::Range> ranges)
{
    std::erase_if(ranges, [](document::Range const& r) { return !(r.from < r.to); });
    std::ranges::stable_sort(ranges, {}, &document::Range::from);
    std::vector<document::Range> out;
    for (document::Range const& r : ranges) {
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
    state_->scan = scan::Scan{scan::merged(std::move(ranges)), cx->background_executor().now(), std::nullopt, std::nullopt};
    cx.notify();
}

void Editor::set_scan_ranges(std::vector<document::Range> ranges, vorn::Context<Editor>& cx)
{
    if (!state_->scan || state_->scan->resolving) {
        return;
    }
    state_->scan->ranges = scan::merged(std::move(ranges));
    cx.notify();
}

void Editor::resolve_scan(vorn::Context<Editor>& cx)
{
    if (!state_->scan || state_->scan->resolving) {
        return;
    }
    vorn::Instant const now = cx->background_executor().now();
    vorn::Duration const elapsed = now > state_->scan->started ? now - state_->scan->started : vorn::Duration::zero();
    vorn::Duration const wait = elapsed >= scan::shown_at_least ? vorn::Duration::zero() : scan::shown_at_least - elapsed;
    state_->scan->resolving = cx.spawn([wait](vorn::WeakEntity<Editor> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(wait);
        auto alive = self.update(cx, [](Editor& e, vorn::Context<Editor>& cx) {
            if (e.state_->scan) {
                e.state_->scan->resolved = cx->background_executor().now();
            }
            cx.notify();
        });
        if (!alive) {
            co_return;
        }
        co_await cx.background_executor().timer(scan::ends_after);
        // Clearing drops the scan and with it this task: nothing may run here after the update.
        alive = self.update(cx, [](Editor& e, vorn::Context<Editor>& cx) { e.clear_scan(cx); });
        if (!alive) {
            util::log::debug("editor::scan", "the editor closed as its scan resolved");
        }
    });
}

void Editor::clear_scan(vorn::Context<Editor>& cx)
{
    if (!state_->scan) {
        return;
    }
    state_->scan.reset();
    cx.notify();
}

}  // namespace editor
