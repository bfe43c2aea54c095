// The platform's answers about the application itself and the desktop's preferences for it: its
// program and helpers, its identity on the desktop, the title bar's buttons, scroll bars, and the
// operations the Linux desktop has no counterpart for.

#include <fmt/format.h>

#include "util/log.h"
#include "util/try.h"
#include "vorn/input/touch_gestures.h"
#include "vorn/platform/app_paths.h"
#include "vorn_linux/desktop_requests.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/portal_settings.h"

namespace vorn_linux {
namespace {

constexpr char const* log_target = "vorn_linux::platform";

}  // namespace

util::Result<std::filesystem::path> LinuxPlatform::app_path()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return util::fail(fmt::format("cannot tell the running program: {}", error.message()));
    }
    return path;
}

util::Result<std::filesystem::path> LinuxPlatform::path_for_auxiliary_executable(std::string_view name)
{
    auto program = app_path();
    ORLITH_TRY(program);
    return vorn::auxiliary_executable_path(program->parent_path(), name);
}

void LinuxPlatform::set_app_identity(std::string_view identity, std::string_view display_name)
{
    app_identity_.emplace(std::string(identity), std::string(display_name));
    if (!requests_) {
        return;
    }
    for (auto window : own_windows_.ids()) {
        requests_->set_class(window, identity, display_name);
    }
}

std::optional<vorn::WindowButtonLayout> LinuxPlatform::button_layout()
{
    if (!button_layout_) {
        auto value = read_portal_setting("org.gnome.desktop.wm.preferences", "button-layout");
        if (auto const* text = value ? std::get_if<std::string>(&*value) : nullptr) {
            button_layout_ = vorn::parse_window_button_layout(*text);
            if (!button_layout_) {
                util::log::warn(log_target, "the desktop's button layout {:?} is not understood", *text);
            }
        }
        if (!button_layout_) {
            button_layout_ = vorn::default_window_button_layout();
        }
    }
    return button_layout_;
}

bool LinuxPlatform::should_auto_hide_scrollbars()
{
    if (!auto_hide_scrollbars_) {
        auto value = read_portal_setting("org.gnome.desktop.interface", "overlay-scrolling");
        auto const* overlay = value ? std::get_if<bool>(&*value) : nullptr;
        auto_hide_scrollbars_ = overlay && *overlay;
    }
    return *auto_hide_scrollbars_;
}

std::string LinuxPlatform::compositor_name() { return requests_ ? requests_->window_manager_name() : std::string(); }

vorn::Task<util::Result<void>> LinuxPlatform::register_url_scheme(std::string scheme)
{
    util::log::info(log_target, "the {}: scheme is registered by the desktop entry, not at run time", scheme);
    return vorn::Task<util::Result<void>>::ready(
        util::fail("URL schemes are registered by the application's desktop entry"));
}

void LinuxPlatform::add_recent_document(std::filesystem::path const& path)
{
    util::log::debug(log_target, "the desktop keeps no recent documents for us: {} is not listed", path.string());
}

vorn::Task<util::Result<std::vector<std::shared_ptr<vorn::ScreenCaptureSource>>>> LinuxPlatform::screen_capture_sources()
{
    return vorn::Task<util::Result<std::vector<std::shared_ptr<vorn::ScreenCaptureSource>>>>::ready(
        util::fail(vorn::screen_capture_unavailable));
}

std::optional<vorn::gestures::TouchGestureConfig> LinuxPlatform::gestures() { return std::nullopt; }

}  // namespace vorn_linux
