// The X events of a window: structure, focus, visibility, the close protocol, keys and the
// XInput 2 pointer.

#include <cstdlib>

#include <xcb/xinput.h>

#include "util/log.h"
#include "vorn/window_input/input_handler.h"
#include "vorn_linux/dnd/xdnd_source.h"
#include "vorn_linux/dnd/xdnd_target.h"
#include "vorn_linux/gpu/gl_renderer.h"
#include "vorn_linux/input_method/window_input_method.h"
#include "vorn_linux/keyboard/x11_modifiers.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/log_targets.h"
#include "vorn_linux/window/x11_window.h"
#include "vorn_linux/x11_displays.h"

namespace vorn_linux {

namespace {

double from_fp1616(std::int32_t value) { return value / 65536.0; }
double from_fp3232(xcb_input_fp3232_t value) { return value.integral + value.frac / 4294967296.0; }

}  // namespace

void X11Window::handle_event(std::uint8_t type, void const* event)
{
    // A callback may let the framework drop the window while its event is being handled.
    auto const keep = shared_from_this();
    if (drag_source_->handle_event(static_cast<xcb_generic_event_t const*>(event))) {
        return;
    }
    switch (type) {
    case XCB_EXPOSE:
    case XCB_GRAPHICS_EXPOSURE:
        // The server lost what was shown, or could not move part of it for a scrolled frame: the
        // next frame presents again even when nothing changed.
        if (type == XCB_EXPOSE) {
            auto const& exposed = *static_cast<xcb_expose_event_t const*>(event);
            lose(exposed.sequence, exposed.x, exposed.y, exposed.width, exposed.height, exposed.count);
        } else {
            auto const& exposed = *static_cast<xcb_graphics_exposure_event_t const*>(event);
            lose(exposed.sequence, exposed.x, exposed.y, exposed.width, exposed.height, exposed.count);
        }
        break;
    case XCB_CONFIGURE_NOTIFY: handle_configure(*static_cast<xcb_configure_notify_event_t const*>(event)); break;
    case XCB_MAP_NOTIFY:
        mapped_ = true;
        set_visibility(vorn::WindowVisibility::Visible);
        present_again_ = true;
        contents_lost_ = true;
        request_frame();
        break;
    case XCB_UNMAP_NOTIFY:
        mapped_ = false;
        platform_.stop_frames(window_);
        set_visibility(vorn::WindowVisibility::Hidden);
        break;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        auto const* focus = static_cast<xcb_focus_in_event_t const*>(event);
        // Grabs (a menu of the window manager, a drag) and focus moving inside the window change
        // nothing for the framework.
        if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB ||
            focus->detail == XCB_NOTIFY_DETAIL_INFERIOR || focus->detail == XCB_NOTIFY_DETAIL_POINTER) {
            break;
        }
        handle_focus(type == XCB_FOCUS_IN);
        break;
    }
    case XCB_VISIBILITY_NOTIFY:
        switch (static_cast<xcb_visibility_notify_event_t const*>(event)->state) {
        case XCB_VISIBILITY_UNOBSCURED: set_visibility(vorn::WindowVisibility::Visible); break;
        case XCB_VISIBILITY_PARTIALLY_OBSCURED: set_visibility(vorn::WindowVisibility::PartiallyVisible); break;
        default: set_visibility(vorn::WindowVisibility::Hidden); break;
        }
        break;
    case XCB_SELECTION_NOTIFY:
        drop_target_->handle_event(static_cast<xcb_generic_event_t const*>(event));
        break;
    case XCB_CLIENT_MESSAGE: {
        if (drop_target_->handle_event(static_cast<xcb_generic_event_t const*>(event))) {
            break;
        }
        auto const* message = static_cast<xcb_client_message_event_t const*>(event);
        if (message->type == atoms_[X11Atoms::WM_PROTOCOLS] && message->format == 32 &&
            message->data.data32[0] == atoms_[X11Atoms::WM_DELETE_WINDOW]) {
            auto const answer = should_close_.call_keeping_running();
            if (!answer || *answer) {
                close();
            }
        }
        break;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: handle_key(*static_cast<xcb_key_press_event_t const*>(event)); break;
    default: break;
    }
}

void X11Window::close()
{
    if (closed_->exchange(true)) {
        return;
    }
    platform_.stop_frames(window_);
    if (auto close = std::exchange(close_callback_, nullptr)) {
        close();
    }
    xcb_unmap_window(connection_, window_);
    xcb_flush(connection_);
}

void X11Window::lose(std::uint16_t sequence, int x, int y, int width, int height, int count)
{
    // A frame presented by image draws the rectangle again, unless a move sent since took what
    // was lost elsewhere; other frames present the whole back buffer, which holds the frame.
    if (image_present_ && !image_present_->moved_after(sequence)) {
        lost_.push_back({{vorn::DevicePixels(x), vorn::DevicePixels(y)}, {vorn::DevicePixels(width), vorn::DevicePixels(height)}});
    } else {
        contents_lost_ = true;
    }
    if (count == 0) {
        present_again_ = true;
        request_frame();
    }
}

void X11Window::handle_configure(xcb_configure_notify_event_t const& event)
{
    auto const width = std::max<std::uint16_t>(event.width, 1);
    auto const height = std::max<std::uint16_t>(event.height, 1);
    vorn::Size<vorn::Pixels> const size{vorn::Pixels(width / scale_factor_), vorn::Pixels(height / scale_factor_)};
    if (size != content_size_) {
        content_size_ = size;
        renderer_->update_drawable_size({vorn::DevicePixels(width), vorn::DevicePixels(height)});
        resize_.call_keeping_running(content_size_, scale_factor_);
        request_frame();
    }
    // A window inside the window manager's frame learns its place on the desktop by asking.
    auto* translated = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window_, root_, 0, 0), nullptr);
    if (!translated) {
        return;
    }
    vorn::Point<std::int32_t> const position{translated->dst_x, translated->dst_y};
    std::free(translated);
    if (position != position_) {
        position_ = position;
        moved_.call_keeping_running();
    }
    a11y_->update_window_bounds({double(position_.x), double(position_.y), double(position_.x + width),
                                 double(position_.y + height)});
    // The display under the window's centre is its display.
    vorn::Point<vorn::Pixels> const center{vorn::Pixels(float(position_.x) + width / 2.0f),
                                           vorn::Pixels(float(position_.y) + height / 2.0f)};
    for (auto const& display : platform_.displays()) {
        auto const& info = std::static_pointer_cast<LinuxDisplay>(display)->info();
        if (info.desktop_bounds.contains(center) && display_id_ != info.id) {
            display_id_ = info.id;
            platform_.stop_frames(window_);
            request_frame();
            post([](X11Window& self) { self.display_changed_.call_keeping_running(); });
            break;
        }
    }
}

void X11Window::handle_focus(bool focus_in)
{
    if (input_method_) {
        focus_in ? input_method_->focus_in() : input_method_->focus_out();
    }
    if (!focus_in) {
        active_ = false;
        a11y_->update_window_active(false);
        post([](X11Window& self) { self.active_status_changed_.call_keeping_running(self.active_); });
        return;
    }
    auto* focus = xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    bool const still_key = focus && focus->focus == window_;
    std::free(focus);
    auto const on_focus = key_status_.became_key(still_key);
    if (on_focus == KeyStatus::OnFocus::Ignore) {
        return;
    }
    active_ = true;
    a11y_->update_window_active(true);
    if (on_focus == KeyStatus::OnFocus::DrawThenReport) {
        run_frame(vorn::RequestFrameOptions{});
    }
    post([](X11Window& self) { self.active_status_changed_.call_keeping_running(self.active_); });
}

void X11Window::set_visibility(vorn::WindowVisibility visibility)
{
    visibility_ = visibility;
    // Reported on a later turn with the visibility of that moment, and only when it changed.
    post([](X11Window& self) {
        if (auto report = self.visibility_reports_.changed(self.visibility_)) {
            self.visibility_changed_.call_keeping_running(*report);
        }
    });
}

// ---- keys ----------------------------------------------------------------------------------------

void X11Window::handle_key(xcb_key_press_event_t const& event)
{
    // A screen reader hears each key first: one it consumed was its own command (read the line,
    // say all) and is not the writer's.
    if (platform_.assistive_technology_consumes(event)) {
        return;
    }
    // An input method server sees keys before anything else; the ones it hands back come to
    // `route_key` later.
    if (input_method_ && input_method_->filter_key_event(event)) {
        return;
    }
    route_key(event);
}

void X11Window::route_key(xcb_key_press_event_t const& event)
{
    auto const keep = shared_from_this();
    if (!key_converter_) {
        util::log::debug(log_targets::window, "a key event without a keyboard converter is dropped");
        return;
    }
    std::optional<vorn::PlatformInput> input = key_converter_(event);
    if (!input) {
        return;
    }
    if (std::holds_alternative<vorn::ModifiersChangedEvent>(*input)) {
        route_pointer(std::move(*input));
        return;
    }
    key_router_.route(event, *input);
}

std::optional<vorn::DispatchEventResult> X11Window::dispatch(vorn::PlatformInput input)
{
    return input_.call_keeping_running(std::move(input));
}

namespace {

// Takes the window's input handler out for one question and puts it back (a handler installed
// meanwhile is dropped); none without a handler.
template <typename F>
auto with_handler(std::unique_ptr<vorn::PlatformInputHandler>& slot, F&& f)
    -> std::optional<std::invoke_result_t<F&, vorn::PlatformInputHandler&>>
{
    auto handler = std::move(slot);
    if (!handler) {
        return std::nullopt;
    }
    auto result = f(*handler);
    slot = std::move(handler);
    return result;
}

}  // namespace

bool X11Window::composing()
{
    return with_handler(input_handler_, [](auto& h) { return h.marked_text_range().has_value(); }).value_or(false);
}

std::optional<bool> X11Window::press_and_hold_enabled()
{
    // No accent menu opens for a held key here: a held key types itself again.
    return input_handler_ ? std::optional(false) : std::nullopt;
}

void X11Window::insert_text(std::string_view text)
{
    with_handler(input_handler_, [&](auto& h) {
        h.replace_text_in_range(std::nullopt, text);
        return true;
    });
}

bool X11Window::send_to_input_method(xcb_key_press_event_t const& press, vorn::KeyDownEvent const& event)
{
    if (input_method_) {
        // Typed or composed through the layout and the compose table, or left as a command.
        return input_method_->handle_key(press, event);
    }
    // Without a keyboard the key either types its text or is handed back as a command.
    auto const& keystroke = event.keystroke;
    if (keystroke.key_text && KeyRouter::is_printable(*keystroke.key_text) && !KeyRouter::is_key_equivalent(keystroke)) {
        insert_text(*keystroke.key_text);
        return true;
    }
    return false;
}

// ---- the pointer ---------------------------------------------------------------------------------

void X11Window::handle_xinput_event(std::uint16_t event_type, void const* event)
{
    auto const keep = shared_from_this();
    if (event_type == XCB_INPUT_GESTURE_PINCH_BEGIN || event_type == XCB_INPUT_GESTURE_PINCH_UPDATE ||
        event_type == XCB_INPUT_GESTURE_PINCH_END) {
        if (auto pinch = pinch_report(*static_cast<xcb_input_gesture_pinch_begin_event_t const*>(event), pinch_scale_)) {
            route_pointer(vorn::PinchEvent{logical(pinch->x, pinch->y), pinch->delta, modifiers_from_x_state(pinch->modifiers), pinch->phase});
        }
        return;
    }
    handle_pointer(event_type, event);
}

void X11Window::route_pointer(vorn::PlatformInput input)
{
    if (auto routed = mouse_router_.route(std::move(input))) {
        dispatch(std::move(*routed));
    }
}

void X11Window::read_scroll_axes(std::uint16_t device)
{
    auto* reply = xcb_input_xi_query_device_reply(connection_, xcb_input_xi_query_device(connection_, device), nullptr);
    std::vector<ScrollValuators::Axis> axes;
    if (reply) {
        for (auto infos = xcb_input_xi_query_device_infos_iterator(reply); infos.rem;
             xcb_input_xi_device_info_next(&infos)) {
            for (auto classes = xcb_input_xi_device_info_classes_iterator(infos.data); classes.rem;
                 xcb_input_device_class_next(&classes)) {
                if (classes.data->type != XCB_INPUT_DEVICE_CLASS_TYPE_SCROLL) {
                    continue;
                }
                auto const* scroll = reinterpret_cast<xcb_input_scroll_class_t const*>(classes.data);
                axes.push_back({scroll->number, scroll->scroll_type == XCB_INPUT_SCROLL_TYPE_VERTICAL,
                                from_fp3232(scroll->increment)});
            }
        }
        std::free(reply);
    }
    scroll_.set_axes(device, std::move(axes));
    scroll_devices_read_.insert(device);
}

void X11Window::handle_pointer(std::uint16_t event_type, void const* event)
{
    if (event_type == XCB_INPUT_ENTER || event_type == XCB_INPUT_LEAVE) {
        auto const* crossing = static_cast<xcb_input_enter_event_t const*>(event);
        if (crossing->mode != XCB_INPUT_NOTIFY_MODE_NORMAL || crossing->detail == XCB_INPUT_NOTIFY_DETAIL_INFERIOR) {
            return;
        }
        // The scroll axes may have moved while the pointer was elsewhere.
        scroll_.reset();
        if (event_type == XCB_INPUT_LEAVE) {
            route_pointer(vorn::MouseExitEvent{logical(from_fp1616(crossing->event_x), from_fp1616(crossing->event_y)),
                                               std::nullopt, modifiers_from_x_state(crossing->mods.effective)});
        }
        return;
    }

    // While a drag of files out of the window runs, the pointer drives it, not the framework.
    if (drag_source_->handle_pointer(event_type, event)) {
        if (event_type == XCB_INPUT_BUTTON_RELEASE) {
            pressed_button_.reset();
            raise_synthetic_drag_counter();
        }
        return;
    }
    auto const* e = static_cast<xcb_input_button_press_event_t const*>(event);
    last_pointer_device_ = e->deviceid;
    if (!scroll_devices_read_.contains(e->deviceid)) {
        read_scroll_axes(e->deviceid);
    }
    vorn::Point<vorn::Pixels> const position = logical(from_fp1616(e->event_x), from_fp1616(e->event_y));
    vorn::Modifiers const mods = modifiers_from_x_state(e->mods.effective);

    if (event_type == XCB_INPUT_MOTION) {
        // Scroll axes first: a smooth scroll arrives as motion of its valuators.
        std::map<std::uint16_t, double> values;
        std::uint32_t const* mask = xcb_input_button_press_valuator_mask(e);
        xcb_input_fp3232_t const* axis_values = xcb_input_button_press_axisvalues(e);
        int next = 0;
        for (int word = 0; word < e->valuators_len; ++word) {
            for (int bit = 0; bit < 32; ++bit) {
                if (mask[word] & (1u << bit)) {
                    values[static_cast<std::uint16_t>(word * 32 + bit)] = from_fp3232(axis_values[next++]);
                }
            }
        }
        if (auto lines = scroll_.scroll(e->deviceid, values)) {
            route_pointer(vorn::ScrollWheelEvent{position, vorn::ScrollDelta::in_lines(*lines), mods});
        }
        if (position != last_position_) {
            last_position_ = position;
            vorn::MouseMoveEvent const move{position, pressed_button_, mods};
            route_pointer(move);
            if (pressed_button_) {
                start_synthetic_drag(move);
            }
        }
        return;
    }

    bool const press = event_type == XCB_INPUT_BUTTON_PRESS;
    if (auto lines = wheel_lines_from_button(e->detail)) {
        // A device with scroll axes reports the wheel as axis motion too; its button presses are
        // the server's emulation for older clients.
        bool const emulated = e->flags & XCB_INPUT_POINTER_EVENT_FLAGS_POINTER_EMULATED;
        if (press && !(emulated && scroll_.has_axes(e->deviceid))) {
            route_pointer(vorn::ScrollWheelEvent{position, vorn::ScrollDelta::in_lines(*lines), mods});
        }
        return;
    }
    auto const button = mouse_button_from_x(e->detail);
    if (!button) {
        return;
    }
    if (!press) {
        pressed_button_.reset();
        raise_synthetic_drag_counter();
        route_pointer(vorn::MouseUpEvent{*button, position, mods, clicks_.count()});
        return;
    }
    if (!active_) {
        mouse_router_.accept_first_mouse();
    }
    if (overlay_input_ && !active_) {
        // An overlay never takes the keyboard by itself, so that leaving for it does not bring
        // the application back; a press in its region is the writer turning to it (its field,
        // its menu).
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window_, e->time);
        xcb_flush(connection_);
    }
    auto const count = clicks_.press(*button, position, vorn::Instant(std::chrono::milliseconds(e->time)));
    if (*button == vorn::MouseButton::left()) {
        // A press on the application's own title bar moves the window; twice maximises it.
        auto const area = hit_test_window_control_.call_keeping_running();
        if (area && *area == vorn::WindowControlArea::Drag) {
            if (count == 2) {
                titlebar_double_click(true, true);
            } else {
                start_window_move();
            }
            return;
        }
    }
    pressed_button_ = button;
    route_pointer(vorn::MouseDownEvent{*button, position, mods, count, false});
}

}  // namespace vorn_linux
