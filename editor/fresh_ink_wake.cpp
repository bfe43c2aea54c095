// Fresh ink on the editor: each companion write leaves a batch; one task wakes the editor as the
// earliest batch starts to fade or has dried.

#include <algorithm>

#include "editor/editor.h"
#include "editor/state.h"
#include "util/log.h"

namespace editor {

void Editor::mark_fresh_ink(std::vector<document::Range> ranges, vorn::Context<Editor>& cx)
{
    std::erase_if(ranges, [](document::Range const& r) { return !(r.from < r.to); });
    if (ranges.empty()) {
        return;
    }
    std::ranges::stable_sort(ranges, {}, &document::Range::from);
    state_->fresh_ink.batches.push_back({std::move(ranges), cx->background_executor().now()});
    wake_for_fresh_ink(cx);
    cx.notify();
}

void Editor::wake_for_fresh_ink(vorn::Context<Editor>& cx)
{
    vorn::Instant const now = cx->background_executor().now();
    std::erase_if(state_->fresh_ink.batches,
                  [&](fresh_ink::Batch const& b) { return b.written + fresh_ink::hold + fresh_ink::fade <= now; });
    if (state_->fresh_ink.batches.empty()) {
        state_->fresh_ink.wake.reset();
        return;
    }
    vorn::Instant next = vorn::Instant::max();
    for (fresh_ink::Batch const& b : state_->fresh_ink.batches) {
        if (b.written + fresh_ink::hold > now) {
            next = std::min(next, b.written + fresh_ink::hold);
        }
        next = std::min(next, b.written + fresh_ink::hold + fresh_ink::fade);
    }
    vorn::Duration const wait = next > now ? next - now : vorn::Duration::zero();
    state_->fresh_ink.wake = cx.spawn([wait](vorn::WeakEntity<Editor> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(wait);
        auto alive = self.update(cx, [](Editor& e, vorn::Context<Editor>& cx) {
            e.wake_for_fresh_ink(cx);
            cx.notify();
        });
        if (!alive) {
            util::log::debug("editor::fresh_ink", "the editor closed while its ink dried");
        }
    });
}

}  // namespace editor
