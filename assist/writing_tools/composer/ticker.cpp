// The ticker motion of the suggested prompts.

#include "assist/writing_tools/composer/ticker.h"

#include <algorithm>

#include "assist/writing_tools/writing_tools.h"
#include "theme/easing.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace assist::writing_tools::composer::ticker {

// The offset's x turns negative as the row moves left, so an offset of -120 reads as position 120.
// moved() writes with the same flip, so the two must change together.
float position(vorn::ScrollHandle const& handle) { return -handle.offset().x.value; }

// A distance of 1000 px runs at 125 px/s and takes 8 s; 320 px would give 40 px/s, so the floor
// lifts it to 64 and it takes 5 s.
float speed(float distance) { return std::max(distance * 0.125f, 64.0f); }

bool moved(vorn::WeakEntity<WritingTools> const& tools, vorn::ScrollHandle handle, float position, vorn::App& app)
{
    handle.set_offset({vorn::px(-position), vorn::px(0)});
    return tools.update(app, [](WritingTools&, vorn::Context<WritingTools>& cx) { cx.notify(); }).has_value();
}

// Assigning the task drops a hover scroll that is still running, so the two loops never write the
// handle against each other. The caller has already ruled out reduced motion and a start of 0.
void rewind(WritingTools&, Ticker& ticker, float start, vorn::Context<WritingTools>& cx)
{
    ticker.task = cx.spawn([handle = ticker.handle, start](vorn::WeakEntity<WritingTools> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        // The theme's easing: fast at first, settling at the start.
        theme::Easing const easing{0.2f, 0.0f, 0.0f, 1.0f};
        float elapsed = 0.0f;
        while (elapsed < rewind_seconds) {
            co_await cx.background_executor().timer(tick);
            // Twenty-six ticks reach 0.416 s; the twenty-seventh would overshoot to 0.432 and is
            // cut to 0.42, so the last step eases over the full range and the loop ends.
            elapsed = std::min(elapsed + tick_seconds, rewind_seconds);
            float const e = easing.ease(std::clamp(elapsed / rewind_seconds, 0.0f, 1.0f));
            // Stays false if the update never runs the callback, which ends the loop just as
            // dropped tools do.
            bool alive = false;
            (void)cx.update([&](vorn::App& app) { alive = moved(self, handle, start * (1.0f - e), app); });
            if (!alive) {
                co_return;
            }
        }
    });
}

}  // namespace assist::writing_tools::composer::ticker

namespace assist::writing_tools {

namespace ticking {

composer::ticker::Ticker* open_ticker(WritingTools& tools, vorn::App& app)
{
    auto* open = tools.open_now_mut(app);
    auto* composer = open ? std::get_if<composer::Composer>(&open->menu) : nullptr;
    return composer ? &composer->ticker : nullptr;
}

}  // namespace ticking

void WritingTools::suggestions_hovered(bool hovered, vorn::Context<WritingTools>& cx)
{
    namespace ticker = composer::ticker;
    auto* ticking = ticking::open_ticker(*this, cx);
    if (ticking == nullptr) {
        return;
    }
    bool const still = cx->reduced_motion;
    if (!hovered) {
        float const start = ticker::position(ticking->handle);
        if (still || start <= 0.0f) {
            // The row may be at 0 because the hover delay is still running; clearing the task
            // keeps that scroll from starting after the pointer has left.
            ticking->task.reset();
            ticking->handle.set_offset({vorn::px(0), ticking->handle.offset().y});
            cx.notify();
            return;
        }
        ticker::rewind(*this, *ticking, start, cx);
        return;
    }
    float const distance = ticking->handle.max_offset().width.value;
    if (still || distance <= 0.0f) {
        return;
    }
    ticking->task = cx.spawn([handle = ticking->handle, distance](vorn::WeakEntity<WritingTools> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        // Leaving during this wait replaces or clears the task, so a pointer merely crossing the
        // row does not start the scroll.
        co_await cx.background_executor().timer(ticker::hover_delay);
        float const speed = ticker::speed(distance);
        // From wherever an earlier hover or rewind left the row.
        float position = ticker::position(handle);
        while (position < distance) {
            co_await cx.background_executor().timer(ticker::tick);
            position = std::min(position + speed * ticker::tick_seconds, distance);
            bool alive = false;
            (void)cx.update([&](vorn::App& app) { alive = ticker::moved(self, handle, position, app); });
            if (!alive) {
                co_return;
            }
        }
    });
}

// Stops a hover scroll and a rewind alike and leaves the offset as it stands; a loop left running
// would overwrite the wheel's movement on its next tick.
void WritingTools::suggestions_wheeled()
{
    if (open_) {
        if (auto* composer = std::get_if<composer::Composer>(&open_->menu)) {
            composer->ticker.task.reset();
        }
    }
}

void WritingTools::suggest(std::string_view text, vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    // The prompt replaces everything in the field, not just the selected part, and stays there for
    // the writer to edit; nothing is sent from here.
    composer_field_.update(cx, [&](ui::text_area::TextArea& field, vorn::Context<ui::text_area::TextArea>& fcx) {
        field.content.select(0, field.content.text.size());
        field.content.replace(0, field.content.text.size(), text);
        field.after_edit(fcx);
    });
    if (window.input()) {
        window.input()->focus(cx.read_entity(composer_field_).focus_handle, cx);
    }
}

}  // namespace assist::writing_tools
