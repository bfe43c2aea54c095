// The platform's answers about the application itself and the desktop's preferences for it: its
// program and helpers, its identity on the desktop, its link schemes and recent documents, the
// title bar's buttons, scroll bars, and the operations the Linux desktop has no counterpart for.

#include <chrono>

#include <fmt/format.h>

#include "util/log.h"
#include "util/try.h"
#include "util/utf8.h"
#include "vorn/input/touch_gestures.h"
#include "vorn/platform/app_paths.h"
#include "vorn_linux/desktop_files/scheme_handler.h"
#include "vorn_linux/desktop_requests.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/log_targets.h"
#include "vorn_linux/portal_settings.h"
#include "vorn_linux/recent/recent_files.h"

namespace vorn_linux {
namespace {

// Coroutines take their arguments by value: they live in the task's frame until it ends.
vorn::Task<util::Result<void>> register_scheme(std::filesystem::path program, std::string scheme)
{
    auto entry = register_scheme_handler(program, {scheme});
    if (!entry) {
        co_return std::unexpected(std::move(entry.error()).context("registering a URL scheme"));
    }
    util::log::info(log_targets::platform, "{} opens {}: links", entry->string(), scheme);
    co_return util::Result<void>();
}

}  // namespace

util::Result<std::filesystem::path> LinuxPlatform::app_path()
{
    std::error_code error;
    // The kernel keeps this link to the running executable, so the answer depends neither on how
    // the program was started nor on the working directory. The overload with an error code
    // reports failure without throwing.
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
    // Helpers are looked for starting from the directory that holds the running executable, not
    // from the working directory.
    return vorn::auxiliary_executable_path(program->parent_path(), name);
}

void LinuxPlatform::set_app_identity(std::string_view identity, std::string_view display_name)
{
    // Stored even without `requests_`, since add_own_window() reads it for windows that come
    // later; the loop below covers the windows already known.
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
    // The portal is asked only while the cache is empty. The fallback is cached too, so a failed
    // read is not repeated on each call.
    if (!button_layout_) {
        auto value = read_portal_setting("org.gnome.desktop.wm.preferences", "button-layout");
        // `text` is null both when the setting could not be read and when it is not a string;
        // those cases go to the default without a warning, and only text that does not parse is
        // logged.
        if (auto const* text = value ? std::get_if<std::string>(&*value) : nullptr) {
            button_layout_ = vorn::parse_window_button_layout(*text);
            if (!button_layout_) {
                util::log::warn(log_targets::platform, "the desktop's button layout {:?} is not understood", *text);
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
    // An empty optional means not asked yet, which is distinct from a stored false. The test is
    // therefore on the optional, and the value is read with * at the end.
    if (!auto_hide_scrollbars_) {
        auto value = read_portal_setting("org.gnome.desktop.interface", "overlay-scrolling");
        auto const* overlay = value ? std::get_if<bool>(&*value) : nullptr;
        // No answer, or one that is not a boolean, counts as false: the scroll bars then stay
        // visible.
        auto_hide_scrollbars_ = overlay && *overlay;
    }
    return *auto_hide_scrollbars_;
}

std::string LinuxPlatform::compositor_name() { return requests_ ? requests_->window_manager_name() : std::string(); }

vorn::Task<util::Result<void>> LinuxPlatform::register_url_scheme(std::string scheme)
{
    auto program = app_path();
    // The program's path is settled before anything is spawned, so this failure comes back as a
    // task that is already finished, with the same context that register_scheme() gives its own
    // errors.
    if (!program) {
        return vorn::Task<util::Result<void>>::ready(
            std::unexpected(std::move(program.error()).context("registering a URL scheme")));
    }
    return background_.spawn(register_scheme(std::move(*program), std::move(scheme)));
}

void LinuxPlatform::add_recent_document(std::filesystem::path const& path)
{
    // File names on Linux may hold arbitrary bytes. A path that is not valid UTF-8 is left out of
    // the list, without a log line.
    if (!util::utf8::is_valid(path.native())) {
        return;
    }
    auto program = app_path();
    if (!program) {
        util::log::warn(log_targets::platform, "{} is not among the recent documents: {}", path.string(), program.error().chain_text());
        return;
    }
    // The display name from set_app_identity() is used when it is there and not empty; otherwise a
    // fixed name stands in.
    RecentApplication application{app_identity_ && !app_identity_->second.empty() ? app_identity_->second : "Orlith",
                                  std::move(*program)};
    // The list is read, locked and flushed to disk: work for a background thread, not the frame.
    dispatcher_->dispatch(vorn::Runnable::from_fn(
                              [path, application = std::move(application)] {
                                  // This runs after add_recent_document() has returned, so the
                                  // lambda owns copies of the path and the application and does
                                  // not capture the platform. No caller is left to receive an
                                  // error, which is why it is logged here.
                                  auto added = add_to_recent_files(path, application, std::chrono::system_clock::now());
                                  if (!added) {
                                      util::log::warn(log_targets::platform, "{} is not among the recent documents: {}",
                                                      path.string(), added.error().chain_text());
                                  }
                              },
                              dispatcher_->now()),
                          vorn::Priority::Medium);
}

vorn::Task<util::Result<std::vector<std::shared_ptr<vorn::ScreenCaptureSource>>>> LinuxPlatform::screen_capture_sources()
{
    // The refusal is delivered as a finished task, so callers await it like any other result.
    return vorn::Task<util::Result<std::vector<std::shared_ptr<vorn::ScreenCaptureSource>>>>::ready(
        util::fail(vorn::screen_capture_unavailable));
}

std::optional<vorn::gestures::TouchGestureConfig> LinuxPlatform::gestures() { return std::nullopt; }

}  // namespace vorn_linux
