// Dispatching a file drop to the window's listeners.

#include "vorn/app/app.h"
#include "vorn/platform/platform.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

// Turns the platform's file-drag events into the mouse moves and releases that ordinary drag
// listeners handle, and hands a drag started in the window to the platform once the pointer leaves
// it. Both directions share the application's `active_drag`, so elements see one kind of drag
// whatever its source. The position is stored before each synthetic mouse event is dispatched, so
// listeners that read it find the new one.
void WindowInput::dispatch_file_drop(FileDropEvent const& event, App& app)
{
    WindowId const window = handle().window_id();
    switch (event.kind) {
    case FileDropEvent::Kind::Entered: {
        mouse_position_ = event.position;
        // Restoring comes first: a drag that went out from here and returns continues as itself.
        // The paths are wrapped only when no drag is active.
        if (!app.restore_platform_drag(window) && !app.active_drag) {
            // Files from another application become a drag like one started inside, without a
            // preview: the other application draws its own.
            app.active_drag = AnyDrag::of(std::make_shared<ExternalPaths>(event.paths), event.position);
        }
        MouseMoveEvent const moved{event.position, MouseButton::left(), {}};
        dispatch_mouse_event(EventRef(moved), app);
        break;
    }
    case FileDropEvent::Kind::Updated: {
        mouse_position_ = event.position;
        MouseMoveEvent const moved{event.position, MouseButton::left(), {}};
        dispatch_mouse_event(EventRef(moved), app);
        break;
    }
    case FileDropEvent::Kind::Dropped: {
        app.platform().activate(true);
        mouse_position_ = event.position;
        MouseUpEvent const released{MouseButton::left(), event.position, {}, 1};
        dispatch_mouse_event(EventRef(released), app);
        break;
    }
    case FileDropEvent::Kind::Exited:
        // A restored drag that goes back to the platform keeps its state; otherwise leaving the
        // window ends the drag here.
        if (!app.hand_restored_drag_to_platform(window)) {
            app.active_drag.reset();
        }
        refresh();
        dispatch_mouse_event(EventRef(event), app);
        break;
    case FileDropEvent::Kind::SessionEnded:
        app.end_platform_drag(window);
        refresh();
        dispatch_mouse_event(EventRef(event), app);
        break;
    }
}

void WindowInput::hand_out_drag_if_outside(MouseMoveEvent const& event, App& app)
{
    if (event.pressed_button != MouseButton::left()) {
        return;
    }
    Size<Pixels> const content = platform_window_->content_size();
    Point<Pixels> const p = event.position;
    // The far edges count as outside: with a width of 800, x = 799 is inside and x = 800 is not.
    bool const outside = p.x < px(0) || p.y < px(0) || p.x >= content.width || p.y >= content.height;
    if (!outside || !app.active_drag || !platform_window_->can_start_external_drag()) {
        return;
    }
    // The builder is used up by the first attempt, so a refused drag is not offered again.
    auto builder = std::exchange(app.active_drag->payload_builder, nullptr);
    if (!builder || !*builder) {
        return;
    }
    std::optional<ExternalDragPayload> const payload = (*builder)(*window_, app);
    if (!payload) {
        return;
    }
    // A refused start leaves the drag active inside the window.
    if (platform_window_->start_external_drag(*payload)) {
        app.begin_platform_drag(handle().window_id());
        refresh();
    }
}

}  // namespace vorn
