// What a window asks of the window manager (EWMH and ICCCM messages to the root window), its
// geometry on the desktop, and its title bar. Without a window manager most requests change
// nothing; focus and stacking are then set directly.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <xcb/xinput.h>

#include "util/log.h"
#include "vorn_linux/desktop_requests.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/log_targets.h"
#include "vorn_linux/window/x11_window.h"
#include "vorn_linux/x11_client_message.h"
#include "vorn_linux/x11_displays.h"

namespace vorn_linux {

namespace {

// The _NET_WM_MOVERESIZE direction of a move.
constexpr std::uint32_t moveresize_move = 8;

bool is_ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool X11Window::window_manager_running()
{
    auto* reply = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, root_, atoms_[X11Atoms::_NET_SUPPORTING_WM_CHECK], XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    bool const running = reply && xcb_get_property_value_length(reply) == 4;
    std::free(reply);
    return running;
}

void X11Window::send_wm_state(std::uint32_t action, X11Atoms::Name first, X11Atoms::Name second)
{
    send_to_window_manager(connection_, root_, window_, atoms_[X11Atoms::_NET_WM_STATE],
                           {action, atoms_[first], second == X11Atoms::Count ? 0 : atoms_[second], from_application, 0});
    xcb_flush(connection_);
}

bool X11Window::has_wm_state(X11Atoms::Name state)
{
    auto* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window_, atoms_[X11Atoms::_NET_WM_STATE], XCB_ATOM_ATOM, 0, 64),
        nullptr);
    bool found = false;
    if (reply) {
        auto const* states = static_cast<xcb_atom_t const*>(xcb_get_property_value(reply));
        int const count = xcb_get_property_value_length(reply) / 4;
        found = std::find(states, states + count, atoms_[state]) != states + count;
        std::free(reply);
    }
    return found;
}

// ---- geometry ------------------------------------------------------------------------------------

vorn::Bounds<vorn::Pixels> X11Window::bounds()
{
    vorn::Point<vorn::Pixels> origin{vorn::Pixels(float(position_.x)), vorn::Pixels(float(position_.y))};
    if (auto display = linux_display()) {
        origin = origin - display->info().desktop_bounds.origin;
    }
    return {{origin.x / scale_factor_, origin.y / scale_factor_}, content_size_};
}

vorn::WindowBounds X11Window::window_bounds()
{
    std::optional<vorn::Bounds<vorn::Pixels>> simple_restore;
    if (simple_fullscreen_) {
        simple_restore = simple_fullscreen_restore_bounds_;
    }
    return vorn_linux::window_bounds(bounds(), is_fullscreen(), fullscreen_restore_bounds_, simple_restore);
}

bool X11Window::is_maximized()
{
    return has_wm_state(X11Atoms::_NET_WM_STATE_MAXIMIZED_VERT) && has_wm_state(X11Atoms::_NET_WM_STATE_MAXIMIZED_HORZ);
}

bool X11Window::is_fullscreen() { return has_wm_state(X11Atoms::_NET_WM_STATE_FULLSCREEN); }

// ---- deferred requests ---------------------------------------------------------------------------

void X11Window::activate()
{
    post([](X11Window& self) {
        if (!self.mapped_) {
            xcb_map_window(self.connection_, self.window_);
        }
        if (self.window_manager_running()) {
            DesktopRequests(self.connection_, self.root_).activate(self.window_, XCB_CURRENT_TIME);
        } else {
            // Nobody else gives focus: the window takes it and comes to the top itself.
            std::uint32_t const above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(self.connection_, self.window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_set_input_focus(self.connection_, XCB_INPUT_FOCUS_PARENT, self.window_, XCB_CURRENT_TIME);
        }
        xcb_flush(self.connection_);
    });
}

void X11Window::zoom()
{
    post([](X11Window& self) {
        self.send_wm_state(state_toggle, X11Atoms::_NET_WM_STATE_MAXIMIZED_VERT, X11Atoms::_NET_WM_STATE_MAXIMIZED_HORZ);
    });
}

void X11Window::resize(vorn::Size<vorn::Pixels> size)
{
    post([size](X11Window& self) {
        std::uint32_t const values[] = {
            static_cast<std::uint32_t>(std::max(1L, std::lround(size.width.value * self.scale_factor_))),
            static_cast<std::uint32_t>(std::max(1L, std::lround(size.height.value * self.scale_factor_)))};
        xcb_configure_window(self.connection_, self.window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(self.connection_);
    });
}

void X11Window::toggle_fullscreen()
{
    post([](X11Window& self) {
        if (!self.is_fullscreen()) {
            auto display = self.linux_display();
            std::optional<vorn::Bounds<vorn::Pixels>> monitor;
            if (display) {
                monitor = vorn::Bounds<vorn::Pixels>{{}, display->info().desktop_bounds.size};
            }
            self.fullscreen_restore_bounds_ = RestoreBounds::of(self.bounds(), monitor);
        }
        self.send_wm_state(state_toggle, X11Atoms::_NET_WM_STATE_FULLSCREEN);
    });
}

void X11Window::minimize()
{
    DesktopRequests(connection_, root_).iconify(window_);
    xcb_flush(connection_);
}

void X11Window::request_attention()
{
    if (active_) {
        return;
    }
    post([](X11Window& self) { self.send_wm_state(state_add, X11Atoms::_NET_WM_STATE_DEMANDS_ATTENTION); });
}

void X11Window::play_system_bell()
{
    // At the volume the desktop set for the bell.
    xcb_bell(connection_, 0);
    xcb_flush(connection_);
}

void X11Window::start_window_move()
{
    if (!window_manager_running()) {
        util::log::debug(log_targets::window, "no window manager moves windows here");
        return;
    }
    auto* pointer = xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
    if (!pointer) {
        return;
    }
    // The press that started the move holds the pointer; the window manager needs it free.
    xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
    xcb_input_xi_ungrab_device(connection_, XCB_CURRENT_TIME, last_pointer_device_);
    std::uint32_t const left_button = 1;
    send_to_window_manager(connection_, root_, window_, atoms_[X11Atoms::_NET_WM_MOVERESIZE],
                           {static_cast<std::uint32_t>(pointer->root_x), static_cast<std::uint32_t>(pointer->root_y),
                            moveresize_move, left_button, from_application});
    std::free(pointer);
    xcb_flush(connection_);
}

void X11Window::titlebar_double_click(bool zoom_allowed, bool)
{
    // The desktop's convention for a double click on a title bar is to maximise or restore.
    if (zoom_allowed) {
        zoom();
    }
}

// ---- title bar and appearance --------------------------------------------------------------------

void X11Window::set_title(std::string_view title)
{
    // `title` may be a view of the title held now.
    std::string owned(title);
    title = owned;
    auto const length = static_cast<std::uint32_t>(title.size());
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atoms_[X11Atoms::_NET_WM_NAME],
                        atoms_[X11Atoms::UTF8_STRING], 8, length, title.data());
    // WM_NAME is Latin-1 text for older window managers; a title beyond ASCII goes as UTF-8, which
    // they show as well as any.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                        is_ascii(title) ? xcb_atom_t{XCB_ATOM_STRING} : atoms_[X11Atoms::UTF8_STRING], 8, length, title.data());
    xcb_flush(connection_);
    title_ = std::move(owned);
}

void X11Window::set_app_id(std::string_view app_id)
{
    // WM_CLASS: the instance name and the class name, each ending with a zero byte.
    std::string klass = std::string(app_id) + '\0' + std::string(app_id) + '\0';
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(klass.size()), klass.data());
    xcb_flush(connection_);
}

void X11Window::set_opacity(float opacity)
{
    if (!(opacity < 1.0f)) {
        xcb_delete_property(connection_, window_, atoms_[X11Atoms::_NET_WM_WINDOW_OPACITY]);
    } else {
        auto const value = static_cast<std::uint32_t>(std::max(opacity, 0.0f) * 4294967295.0);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atoms_[X11Atoms::_NET_WM_WINDOW_OPACITY],
                            XCB_ATOM_CARDINAL, 32, 1, &value);
    }
    xcb_flush(connection_);
}

void X11Window::set_edited(bool)
{
    util::log::debug(log_targets::window, "the desktop shows no edited mark on a window");
}

void X11Window::set_document_path(std::optional<std::string> const&)
{
    util::log::debug(log_targets::window, "the desktop shows no represented file on a window");
}

void X11Window::set_traffic_light_position(vorn::Point<vorn::Pixels>)
{
    util::log::debug(log_targets::window, "windows here have no traffic-light buttons to place");
}

void X11Window::set_tabbing_identifier(std::optional<std::string> const&)
{
    util::log::debug(log_targets::window, "the desktop has no window tabs");
}

std::optional<std::vector<std::uint8_t>> X11Window::native_window_state()
{
    util::log::debug(log_targets::window, "the desktop keeps no native window state to save");
    return std::nullopt;
}

void X11Window::restore_native_window_state(std::vector<std::uint8_t> const& state)
{
    if (!state.empty()) {
        util::log::debug(log_targets::window, "the desktop restores no native window state ({} bytes left alone)", state.size());
    }
}

}  // namespace vorn_linux
