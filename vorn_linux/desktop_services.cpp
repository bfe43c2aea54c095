#include "vorn_linux/desktop_services.h"

#include <sstream>
#include <thread>

#include "util/log.h"
#include "util/try.h"
#include "vorn/platform/url_policy.h"
#include "vorn_linux/dbus.h"
#include "vorn_linux/process.h"

namespace vorn_linux {

namespace {

// Reaps the child without keeping the caller waiting.
void reap_later(int pid)
{
    std::thread([pid] { (void)wait_program(pid); }).detach();
}

// A path given as an argument is absolute, so it can never start with "-" and be read as an option.
std::string absolute_argument(std::filesystem::path const& path)
{
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).string();
}

}  // namespace

util::Result<void> run_xdg_open(std::string_view url)
{
    auto pid = spawn_program({"xdg-open", std::string(url)});
    ORLITH_TRY(pid);
    reap_later(*pid);
    return {};
}

void reveal_in_file_manager(std::filesystem::path const& path)
{
    auto shown = show_in_file_manager(std::filesystem::absolute(path));
    if (shown) {
        return;
    }
    util::log::info("vorn_linux::platform", "{}; opening the folder instead", shown.error().chain_text());
    auto pid = spawn_program({"xdg-open", absolute_argument(path.parent_path().empty() ? "." : path.parent_path())});
    if (!pid) {
        util::log::error("vorn_linux::platform", "invoking xdg-open: {}", pid.error().chain_text());
        return;
    }
    (void)wait_program(*pid);
}

namespace {

std::vector<std::filesystem::path> lines_as_paths(std::string const& output)
{
    std::vector<std::filesystem::path> paths;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            paths.emplace_back(line);
        }
    }
    return paths;
}

}  // namespace

util::Result<std::optional<std::vector<std::filesystem::path>>> choose_paths(vorn::OpenPanelOptions const& options)
{
    PortalOpenOptions portal{"Open", std::nullopt, options.directories && !options.files, options.multiple};
    if (options.prompt) {
        portal.accept_label = std::string(options.prompt->view());
    }
    auto chosen = portal_open_file(portal);
    if (chosen) {
        return chosen;
    }
    util::log::info("vorn_linux::platform", "{}; asking through zenity", chosen.error().chain_text());
    std::vector<std::string> argv{"zenity", "--file-selection", "--separator=\n"};
    if (portal.directories) {
        argv.push_back("--directory");
    }
    if (options.multiple) {
        argv.push_back("--multiple");
    }
    auto run = run_program(argv);
    if (!run) {
        return std::unexpected(std::move(run.error()).context("no file chooser: neither the desktop portal nor zenity"));
    }
    if (run->status != 0) {
        return std::nullopt;  // cancelled
    }
    return lines_as_paths(run->output);
}

util::Result<std::optional<std::filesystem::path>> choose_new_path(std::filesystem::path const& directory,
                                                                    std::optional<std::string> const& name)
{
    auto correct = [](std::optional<std::filesystem::path> path) -> std::optional<std::filesystem::path> {
        if (path) {
            return vorn::without_doubled_extension(*path);
        }
        return path;
    };
    auto chosen = portal_save_file("Save", directory, name);
    if (chosen) {
        return correct(std::move(*chosen));
    }
    util::log::info("vorn_linux::platform", "{}; asking through zenity", chosen.error().chain_text());
    std::vector<std::string> argv{"zenity", "--file-selection", "--save", "--confirm-overwrite"};
    if (!directory.empty() || name) {
        auto start = directory.empty() ? std::filesystem::path() : std::filesystem::path(absolute_argument(directory));
        argv.push_back("--filename=" + (start / name.value_or("")).string());
    }
    auto run = run_program(argv);
    if (!run) {
        return std::unexpected(std::move(run.error()).context("no file chooser: neither the desktop portal nor zenity"));
    }
    auto paths = lines_as_paths(run->output);
    if (run->status != 0 || paths.empty()) {
        return std::nullopt;
    }
    return correct(paths.front());
}

}  // namespace vorn_linux
