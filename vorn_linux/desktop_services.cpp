// Opening URLs, revealing files and choosing paths through the desktop.

#include "vorn_linux/desktop_services.h"

#include <thread>

#include "util/log.h"
#include "util/try.h"
#include "vorn/platform/url_policy.h"
#include "vorn_linux/dbus.h"
#include "vorn_linux/desktop_files/process.h"

namespace vorn_linux {

namespace {

// Reaps the child without keeping the caller waiting.
void reap_later(int pid)
{
    // An ended child stays a zombie until it is waited for. The exit status is dropped, so nobody
    // learns how the program ended.
    std::thread([pid] { (void)wait_program(pid); }).detach();
}

// A path given as an argument is absolute, so it can never start with "-" and be read as an option.
std::string absolute_argument(std::filesystem::path const& path)
{
    // The error_code overload does not throw; if the path cannot be made absolute, it is passed as
    // given.
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).string();
}

}  // namespace

// Success means that xdg-open was started, not that a handler opened the link.
util::Result<void> run_xdg_open(std::string_view url)
{
    auto pid = spawn_program({"xdg-open", std::string(url)});
    ORLITH_TRY(pid);
    reap_later(*pid);
    return {};
}

// Unlike run_xdg_open, the fallback waits for xdg-open to end, so the caller may block.
void reveal_in_file_manager(std::filesystem::path const& path)
{
    auto shown = show_in_file_manager(std::filesystem::absolute(path));
    if (shown) {
        return;
    }
    util::log::info("vorn_linux::platform", "{}; opening the folder instead", shown.error().chain_text());
    // A bare name such as "notes.txt" has an empty parent path, which stands for the current
    // folder.
    auto pid = spawn_program({"xdg-open", absolute_argument(path.parent_path().empty() ? "." : path.parent_path())});
    if (!pid) {
        util::log::error("vorn_linux::platform", "invoking xdg-open: {}", pid.error().chain_text());
        return;
    }
    (void)wait_program(*pid);
}

util::Result<std::optional<std::vector<std::filesystem::path>>> choose_paths(vorn::OpenPanelOptions const& options)
{
    // The panel picks folders only if files are not wanted as well: with both set, the third value
    // is false and it picks files.
    PortalOpenOptions portal{"Open", std::nullopt, options.directories && !options.files, options.multiple};
    if (options.prompt) {
        portal.accept_label = std::string(options.prompt->view());
    }
    return portal_open_file(portal);
}

util::Result<std::optional<std::filesystem::path>> choose_new_path(std::filesystem::path const& directory,
                                                                    std::optional<std::string> const& name)
{
    auto chosen = portal_save_file("Save", directory, name);
    ORLITH_TRY(chosen);
    if (*chosen) {
        return vorn::without_doubled_extension(**chosen);
    }
    // The panel answered without a path, which is a success holding nothing; a portal failure has
    // already returned above.
    return std::nullopt;
}

}  // namespace vorn_linux
