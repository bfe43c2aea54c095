// The platform's requests to the desktop about the application as a whole: activation policy and
// windowing, activating and hiding, the window stack, the appearance, the pointer and idle sleep.

#include <algorithm>
#include <cerrno>

#include <xcb/xcb.h>

#include "util/log.h"
#include "util/try.h"
#include "vorn_linux/desktop_appearance.h"
#include "vorn_linux/desktop_requests.h"
#include "vorn_linux/idle_inhibitor.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/log_targets.h"
#include "vorn_linux/x11_cursors.h"

namespace vorn_linux {

// ---- own windows -----------------------------------------------------------------------------

void LinuxPlatform::add_own_window(std::uint32_t window, vorn::AnyWindowHandle handle)
{
    own_windows_.add(window, handle);
    // Gives a window added after set_app_identity() the identity that call could not set on it.
    if (requests_ && app_identity_) {
        requests_->set_class(window, app_identity_->first, app_identity_->second);
    }
    if (connection_ && cursors_) {
        // apply_cursor() reaches only the windows known when it runs, so a new window takes the
        // present state here, including the blank cursor while the pointer is hidden.
        std::uint32_t const cursor = cursor_.visible() ? cursors_->cursor(cursor_.style()) : cursors_->blank();
        xcb_change_window_attributes(connection_, window, XCB_CW_CURSOR, &cursor);
        // xcb buffers requests; without the flush the cursor change could sit unsent until
        // something else flushes the connection.
        xcb_flush(connection_);
    }
    update_active_state();
}

void LinuxPlatform::remove_own_window(std::uint32_t window)
{
    own_windows_.remove(window);
    // Otherwise unhide_other_apps() would try to restore a window that is gone, or another one, as
    // X may hand out its number again.
    std::erase(hidden_own_, window);
}

std::vector<std::uint32_t> LinuxPlatform::own_windows_front_to_back()
{
    auto stacking = requests_ ? requests_->window_list("_NET_CLIENT_LIST_STACKING") : std::vector<std::uint32_t>{};
    auto ordered = own_windows_.front_to_back(stacking);
    // Windows the window manager does not list (none runs, or not yet mapped) follow.
    for (auto window : own_windows_.ids()) {
        // With 3, 7 and 9 ours and {3, 5, 7} stacked, `ordered` starts as {7, 3} and 9 is
        // appended. Without `requests_` the stacking is empty and all own windows follow in
        // ascending order of number.
        if (std::find(ordered.begin(), ordered.end(), window) == ordered.end()) {
            ordered.push_back(window);
        }
    }
    return ordered;
}

std::optional<vorn::AnyWindowHandle> LinuxPlatform::active_window()
{
    if (!requests_) {
        return std::nullopt;
    }
    // The active window may belong to another client; the lookup then finds no handle and the
    // result is empty.
    return own_windows_.handle_of(requests_->active_window());
}

std::vector<vorn::AnyWindowHandle> LinuxPlatform::window_stack()
{
    std::vector<vorn::AnyWindowHandle> stack;
    for (auto window : own_windows_front_to_back()) {
        // The dereference relies on own_windows_front_to_back() returning nothing but numbers held
        // in own_windows_.
        stack.push_back(*own_windows_.handle_of(window));
    }
    return stack;
}

// ---- activation and windowing ----------------------------------------------------------------

void LinuxPlatform::set_activation_policy(vorn::ActivationPolicy policy)
{
    if (activation_.set_policy(policy)) {
        apply_activation_policy();
    }
}

void LinuxPlatform::set_initial_windowing(bool windowed)
{
    set_activation_policy(windowed ? vorn::ActivationPolicy::Regular : vorn::ActivationPolicy::Accessory);
}

util::Result<void> LinuxPlatform::request_windowing(bool windowed)
{
    auto policy = activation_.windowing_switch(windowed);
    ORLITH_TRY(policy);
    // Reached only with a policy that windowing_switch() has granted; the change then takes the
    // same path as a direct set_activation_policy().
    set_activation_policy(*policy);
    return {};
}

void LinuxPlatform::apply_activation_policy()
{
    if (!requests_) {
        return;
    }
    // Every policy other than Accessory clears the flag, so switching back puts the windows on the
    // taskbar again.
    bool const skip = activation_.policy() == vorn::ActivationPolicy::Accessory;
    for (auto window : own_windows_.ids()) {
        requests_->skip_taskbar(window, skip);
    }
}

void LinuxPlatform::activate(bool)
{
    auto windows = own_windows_front_to_back();
    if (!requests_ || windows.empty()) {
        util::log::debug(log_targets::platform, "activate: no window to raise");
        return;
    }
    // Only the frontmost own window is raised. No event's timestamp is at hand here, so the
    // server's current time is named instead; the argument of activate() is not used.
    requests_->activate(windows.front(), XCB_CURRENT_TIME);
}

void LinuxPlatform::hide()
{
    if (!requests_) {
        return;
    }
    for (auto window : own_windows_.ids()) {
        requests_->iconify(window);
        // Keeps each window in the list once when hide() is called repeatedly.
        if (std::find(hidden_own_.begin(), hidden_own_.end(), window) == hidden_own_.end()) {
            hidden_own_.push_back(window);
        }
    }
}

void LinuxPlatform::hide_other_apps()
{
    if (!requests_) {
        return;
    }
    for (auto window : requests_->window_list("_NET_CLIENT_LIST")) {
        // Own windows, windows recorded by an earlier call and those that hideable() turns down
        // are passed over. The rest are recorded, which lets unhide_other_apps() tell them from
        // windows minimized by other means.
        if (!own_windows_.contains(window) &&
            std::find(hidden_others_.begin(), hidden_others_.end(), window) == hidden_others_.end() &&
            requests_->hideable(window)) {
            requests_->iconify(window);
            hidden_others_.push_back(window);
        }
    }
}

void LinuxPlatform::unhide_other_apps()
{
    if (!requests_) {
        return;
    }
    // Only what we iconified comes back: a window its own application withdrew stays withdrawn.
    auto still_listed = requests_->window_list("_NET_CLIENT_LIST");
    for (auto window : hidden_others_) {
        if (std::find(still_listed.begin(), still_listed.end(), window) != still_listed.end()) {
            requests_->restore(window);
        }
    }
    // Windows that hide() iconified come back here as well. They need no check against the list,
    // because remove_own_window() takes departed ones out of hidden_own_.
    for (auto window : hidden_own_) {
        requests_->restore(window);
    }
    // Both lists start afresh, so a second call restores nothing.
    hidden_others_.clear();
    hidden_own_.clear();
}

// ---- appearance ------------------------------------------------------------------------------

void LinuxPlatform::ensure_desktop_appearance()
{
    if (desktop_appearance_read_) {
        return;
    }
    // Set before the attempt, so a connection that fails is not tried again on every query of the
    // appearance.
    desktop_appearance_read_ = true;
    desktop_appearance_ = DesktopAppearance::connect([this] {
        // While the application has chosen an appearance, a change on the desktop does not alter
        // the effective one. Otherwise the news is posted, so that appearance_changed() does not
        // run inside the bus's processing.
        if (!chosen_appearance_) {
            post([this] { appearance_changed(); });
        }
    });
    if (desktop_appearance_) {
        loop_.add(desktop_appearance_->fd(), [this] { desktop_appearance_->process(); });
        // Only the call that read the preference can have left messages read but not handled
        // where the fd no longer announces them: nothing calls on this bus after, so they are
        // handled once here rather than polled on every turn of the loop.
        desktop_appearance_->process();
    }
}

vorn::WindowAppearance LinuxPlatform::window_appearance()
{
    // A choice by the application wins and spares the connection to the desktop; with neither a
    // choice nor a connection the answer is Light.
    if (chosen_appearance_) {
        return *chosen_appearance_;
    }
    ensure_desktop_appearance();
    return desktop_appearance_ ? desktop_appearance_->appearance() : vorn::WindowAppearance::Light;
}

void LinuxPlatform::set_window_appearance(std::optional<vorn::WindowAppearance> appearance)
{
    // The effective appearances are compared, not the choices: choosing Dark on a desktop that is
    // already dark announces nothing, while clearing a Light choice there does.
    auto before = window_appearance();
    chosen_appearance_ = appearance;
    if (window_appearance() != before) {
        post([this] { appearance_changed(); });
    }
}

// ---- pointer ---------------------------------------------------------------------------------

void LinuxPlatform::apply_cursor()
{
    if (!connection_ || !cursors_) {
        return;
    }
    std::uint32_t const cursor = cursor_.visible() ? cursors_->cursor(cursor_.style()) : cursors_->blank();
    for (auto window : own_windows_.ids()) {
        xcb_change_window_attributes(connection_, window, XCB_CW_CURSOR, &cursor);
    }
    // One flush after the loop sends the changes for all windows together.
    xcb_flush(connection_);
}

void LinuxPlatform::set_cursor_style(vorn::CursorStyle style)
{
    // While hidden, the new style waits for the pointer to move.
    if (cursor_.set_style(style) && cursor_.visible()) {
        apply_cursor();
    }
}

void LinuxPlatform::hide_cursor_until_mouse_moves()
{
    if (cursor_.hide()) {
        // The hidden state is already recorded at this point, so apply_cursor() picks the blank
        // cursor.
        apply_cursor();
    }
}

// ---- idle sleep ------------------------------------------------------------------------------

std::unique_ptr<vorn::IdleSleepGuard> LinuxPlatform::prevent_idle_sleep(std::string_view reason)
{
    // The name passed is glibc's short program name, without its directory.
    if (auto inhibitor = IdleInhibitor::take(program_invocation_short_name, reason)) {
        return inhibitor;
    }
    // When no inhibitor can be had, a plain guard is returned that prevents nothing, so callers
    // get a non-null pointer in either case.
    return std::make_unique<vorn::IdleSleepGuard>();
}

}  // namespace vorn_linux
