// The view beside the open page that holds the chat or the outline.

#include "workspace/side_panel/beside.h"

#include "ui/focus.h"
#include "util/log.h"
#include "vorn/elements/canvas.h"
#include "vorn/elements/div.h"

namespace workspace::side_panel::beside {

void Beside::show(std::optional<ShownPanel> next, vorn::Context<Beside>& cx)
{
    // The old panel is kept in a local because its view is still needed below, to be drawn while
    // it slides out.
    std::optional<ShownPanel> previous = std::exchange(shown, std::move(next));
    if (previous.has_value() == shown.has_value()) {
        // A switch between the chat and the outline takes the old one's place at the progress
        // already reached; hiding what is hidden changes nothing.
        cx.notify();
        return;
    }
    vorn::Instant const now = cx->background_executor().now();
    // Must be read before showing and started change, since progress depends on both. A panel
    // hidden partway through its entry then shrinks from the width it had reached instead of
    // jumping to full width first.
    motion.from = motion.progress(now);
    motion.showing = shown.has_value();
    bool const moving = !cx->reduced_motion;
    // Under reduced motion started stays empty, which makes progress return its target at once.
    motion.started = moving ? std::optional(now) : std::nullopt;
    if (shown) {
        // A panel shown again during the slide out replaces the leaving view, and the timer task
        // stored with that view goes too.
        motion.leaving.reset();
    } else if (moving) {
        vorn::Task<void> task = cx.spawn([](vorn::WeakEntity<Beside> self, vorn::AsyncApp cx) -> vorn::Task<void> {
            // The wait equals the length of the leave motion, so the view goes when its width has
            // reached zero.
            co_await cx.background_executor().timer(motion::leave_time);
            auto alive = self.update(cx, [](Beside& beside, vorn::Context<Beside>& cx) {
                beside.motion.leaving.reset();
                cx.notify();
            });
            if (!alive) {
                util::log::debug(target, "the window closed while the panel beside the page closed");
            }
        });
        // Here previous holds a value: the two states differ and the new one is empty.
        motion.leaving = motion::Leaving{std::move(previous->view), std::move(task)};
    }
    cx.notify();
}

void Beside::set_sidebar_open(bool open, vorn::Context<Beside>& cx)
{
    if (sidebar_open != open) {
        sidebar_open = open;
        cx.notify();
    }
}

vorn::AnyElement Beside::render(vorn::Window& window, vorn::Context<Beside>& cx)
{
    // A shown panel takes precedence over a leaving one; with neither, an empty div is drawn.
    std::optional<vorn::AnyView> view = shown ? std::optional(shown->view) : motion.leaving ? std::optional(motion.leaving->view) : std::nullopt;
    if (!view) {
        return vorn::into_any_element(vorn::div());
    }
    resize::Bounds const bounds = resize::bounds_in(window, sidebar_open);
    vorn::Instant const now = cx->background_executor().now();
    float const progress = motion.progress(now);
    bool const moving = !motion.finished(now);
    if (moving) {
        // Each frame of the motion asks for the next, and the chain stops by itself once the
        // motion has finished.
        window.request_animation_frame();
    }
    // The width is scaled by progress: a 504 px panel at progress 0.5 takes 252 px of the row.
    vorn::Div container = ui::region(vorn::div(), "side-panel-region", window, cx)
                              .relative()
                              .flex_none()
                              .h_full()
                              .w(vorn::px(width.effective(bounds) * progress))
                              .child(*view);
    if (moving) {
        // Clipping is limited to the motion because the resize edge reaches out past the panel's
        // left side and would be cut at rest.
        container = std::move(container).overflow_hidden();
    }
    if (shown && shown->chat) {
        container = std::move(container).child(resize::render_resize_edge(*this, bounds, window, cx));
    }
    // A canvas of zero size serves as a paint hook: its paint callback registers the drag's
    // listeners anew for each frame painted while the drag lasts.
    if (width.drag) {
        container = std::move(container).child(
            vorn::canvas([](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; },
                         [self = cx.weak_entity()](vorn::Bounds<vorn::Pixels>, int, vorn::Window& window, vorn::App&) {
                             resize::follow_drag(self, window);
                         })
                .absolute()
                .size(vorn::px(0)));
    }
    return vorn::into_any_element(std::move(container));
}

}  // namespace workspace::side_panel::beside
