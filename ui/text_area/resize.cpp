// The text area's resize grip and the drag that follows it.

#include "ui/text_area/resize.h"

#include <algorithm>

#include "ui/icon/icon.h"
#include "ui/roles.h"
#include "util/log.h"
#include "vorn/app/context.h"
#include "vorn/elements/canvas.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace ui::text_area::resize {

namespace {

constexpr std::string_view target = "ui::text_area::resize";

void closed() { util::log::debug(target, "the text area closed while it was resized"); }

// Registers, for the frame being painted, the listeners that follow the pointer anywhere in the
// window while the grip is held.
void follow_resize(vorn::WeakEntity<TextArea> area, vorn::Pixels rem, vorn::Window& window)
{
    // Without window input there is nothing to listen on, so this frame follows no drag; the drag
    // state in the area is left as it is.
    vorn::WindowInput* input = window.input();
    if (input == nullptr) {
        return;
    }
    // The closures hold a weak handle, so a drag under way does not keep the area alive. `rem` is
    // copied in because the minimum height depends on it.
    input->on_mouse_event<vorn::MouseMoveEvent>(
        [area, rem](vorn::MouseMoveEvent const& event, vorn::DispatchPhase phase, vorn::Window&, vorn::App& app) {
            // Acting in one phase keeps a move from being applied twice, and a move without the
            // left button held leaves the height alone.
            if (phase != vorn::DispatchPhase::Bubble || event.pressed_button != vorn::MouseButton::left()) {
                return;
            }
            auto updated =
                area.update(app, [&](TextArea& a, vorn::Context<TextArea>& cx) { a.drag_resize(event.position.y, rem, cx); });
            if (!updated) {
                closed();
            }
        });
    input->on_mouse_event<vorn::MouseUpEvent>(
        [area](vorn::MouseUpEvent const&, vorn::DispatchPhase phase, vorn::Window&, vorn::App& app) {
            // The capture phase comes before the bubble phase, so an element under the pointer
            // that stops the event while it bubbles cannot keep the drag from ending. The button
            // is not checked: the release of any button ends it.
            if (phase != vorn::DispatchPhase::Capture) {
                return;
            }
            auto updated = area.update(app, [&](TextArea& a, vorn::Context<TextArea>& cx) { a.end_resize(cx); });
            if (!updated) {
                closed();
            }
        });
}

}  // namespace

vorn::Pixels dragged_height(ResizeDrag const& drag, vorn::Pixels pointer_y, vorn::Pixels rem)
{
    // With a start height of 128, a press at y 500 and a rem of 16, a pointer at 540 gives 168. At
    // 380 the sum is 8, so the minimum of 36 applies.
    return vorn::px(std::max(drag.start_height.value + (pointer_y.value - drag.start_y.value), 2.25f * rem.value));
}

vorn::AnyElement grip(TextArea const& area, vorn::Pixels start_height, theme::Palette const& palette,
                      vorn::Window& window, vorn::Context<TextArea>& cx)
{
    // Placed against the area's root, which `render` makes `relative`, so the grip stays in the
    // corner as the height changes.
    vorn::Div div = vorn::div()
                        .id(vorn::ElementId("resize-grip"))
                        .absolute()
                        .right(vorn::rems(0.125f))
                        .bottom(vorn::rems(0.125f))
                        .cursor(vorn::CursorStyle::ResizeUpDown)
                        .on_mouse_down(vorn::MouseButton::left(),
                                       [weak = cx.entity().downgrade(), start_height](
                                           vorn::MouseDownEvent const& event, vorn::Window&, vorn::App& app) {
                                           (void)weak.update(app, [&](TextArea& a, vorn::Context<TextArea>& cx) {
                                               // The press position is stored with the height, so
                                               // the drag measures movement from there and the area
                                               // does not jump when the press lands off the grip's
                                               // centre.
                                               a.start_resize(event.position.y, start_height, cx);
                                           });
                                           // The area's own press (focus, caret) must not run.
                                           app.stop_propagation();
                                       })
                        .child(icon::Icon{icon::IconName::ResizeGrip, 0.75f, palette.*roles::text_muted});
    if (area.resizing()) {
        vorn::Pixels const rem = window.rem_size();
        // The canvas draws nothing and its first callback returns a dummy value; it exists for its
        // paint callback, which registers the listeners again in each frame painted during the
        // drag. Once `end_resize` has cleared the drag, the next render leaves it out and the
        // listeners go with it.
        div = std::move(div).child(vorn::canvas([](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; },
                                                [weak = cx.entity().downgrade(), rem](vorn::Bounds<vorn::Pixels>, int,
                                                                                      vorn::Window& window, vorn::App&) {
                                                    follow_resize(weak, rem, window);
                                                }));
    }
    return vorn::into_any_element(std::move(div));
}

}  // namespace ui::text_area::resize
