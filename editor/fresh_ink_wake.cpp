// Fresh ink on the editor: each companion write leaves a batch; one task wakes the editor as the
// earliest batch starts to fade or has dried.

#include "editor/editor.h"
#include "editor/tint_state.h"
#include "util/log.h"

namespace editor {

void Editor::mark_fresh_ink(std::vector<document::Range> ranges, vorn::Context<Editor>& cx)
{
    if (!tints_->mark_ink(std::move(ranges), cx->background_executor().now())) {
        return;
    }
    wake_for_fresh_ink(cx);
    cx.notify();
}

void Editor::wake_for_fresh_ink(vorn::Context<Editor>& cx)
{
    std::optional<vorn::Duration> const until = tints_->dry(cx->background_executor().now());
    if (!until) {
        return;
    }
    vorn::Duration const wait = *until;
    tints_->wake_with(cx.spawn([wait](vorn::WeakEntity<Editor> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(wait);
        auto alive = self.update(cx, [](Editor& e, vorn::Context<Editor>& cx) {
            e.wake_for_fresh_ink(cx);
            cx.notify();
        });
        if (!alive) {
            util::log::debug("editor::fresh_ink", "the editor closed while its ink dried");
        }
    }));
}

}  // namespace editor
