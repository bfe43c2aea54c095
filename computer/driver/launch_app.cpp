// The launch_app tool.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <thread>
#include <unistd.h>

#include <fmt/format.h>

#include "computer/desktop/desktop_entries.h"
#include "computer/driver/answers.h"
#include "computer/driver/display.h"
#include "computer/driver/launch.h"
#include "computer/driver/tools.h"

extern char** environ;

namespace computer::driver {

namespace {

// The client's seven keys but "path" and "launch_path", which would start any program: the host
// refuses them, and so does the driver.
constexpr std::array<std::string_view, 6> launch_keys{"bundle_id", "name", "urls", "aumid", "start_minimized", "session"};

Failure extra_launch_arguments()
{
    return {Code::invalid_arguments,
            "Vael opens only an installed app and the files or pages to open in it; extra launch arguments are not allowed."};
}

// The driver's own environment but its CUA_DRIVER_ variables, which are the host's words to the
// driver and nothing a launched app should see.
std::vector<std::string> launch_environment()
{
    std::vector<std::string> kept;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with("CUA_DRIVER_")) {
            kept.emplace_back(*entry);
        }
    }
    return kept;
}

[[nodiscard]] std::expected<pid_t, Failure> spawn(std::vector<std::string> const& argv, std::string const& folder)
{
    std::vector<char*> args;
    for (auto const& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    auto const environment = launch_environment();
    std::vector<char*> env;
    for (auto const& e : environment) {
        env.push_back(const_cast<char*>(e.c_str()));
    }
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its input is not the host's liveness pipe, which only the daemon reads.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // A session of its own: the app outlives the driver and takes no signal meant for it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    int const error = ::posix_spawnp(&pid, args.front(), &actions, &attributes, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        return std::unexpected(Failure{Code::unsupported, fmt::format("The app could not be started: {}.", std::strerror(error))});
    }
    return pid;
}

}  // namespace

Outcome Tools::launch_app(Arguments const& arguments)
{
    for (auto const& member : arguments.members()) {
        if (std::ranges::find(launch_keys, member.key) == launch_keys.end()) {
            return Outcome::of(extra_launch_arguments());
        }
    }
    auto const bundle_id = arguments.text("bundle_id");
    if (!bundle_id) {
        return Outcome::of({Code::invalid_arguments, "Open one installed app by its identifier from list_apps."});
    }
    std::vector<std::string> urls;
    if (auto const* given = arguments.find("urls")) {
        if (!given->is(util::json::Value::Type::Array)) {
            return Outcome::of({Code::invalid_arguments, "Give urls as a list of absolute paths and http(s) addresses."});
        }
        for (auto const& url : given->items) {
            if (!url.is(util::json::Value::Type::String) || !openable(std::string(url.text))) {
                return Outcome::of({Code::invalid_arguments, "Give urls as a list of absolute paths and http(s) addresses."});
            }
            urls.push_back(std::string(url.text));
        }
    }
    if (!host_.bundle_id.empty() && *bundle_id == host_.bundle_id) {
        return Outcome::of({Code::orlith_itself, std::string(orlith_itself_sentence)});
    }
    Failure const missing{Code::app_not_found, "No app is installed with that bundle_id."};
    auto const installed = apps::installed_entry(*bundle_id);
    if (!installed) {
        return Outcome::of(missing);
    }
    auto const entry = entry_of(installed->keys);
    // A terminal program would need a terminal the driver does not pick.
    if (entry.type != "Application" || entry.hidden || entry.terminal) {
        return Outcome::of(missing);
    }
    auto const commands = commands_of(entry, installed->file, urls);
    if (!commands) {
        return Outcome::of(commands.error());
    }
    char const* home = std::getenv("HOME");
    std::string const folder = !entry.path.empty() ? entry.path : home != nullptr ? home : "";
    std::vector<pid_t> started;
    for (auto const& argv : *commands) {
        auto const pid = spawn(argv, folder);
        if (!pid) {
            return Outcome::of(pid.error());
        }
        started.push_back(*pid);
    }
    // Anything but true, a text or a number included, leaves the window as the app opens it.
    if (arguments.flag("start_minimized") == true) {
        // The app's first window, once it maps one within 10 seconds, goes to its icon.
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            auto const windows = display_.windows();
            auto const first = std::ranges::find_if(windows, [&](Window const& w) { return w.pid == started.front(); });
            if (first != windows.end()) {
                display_.iconify(*first);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    Outcome outcome;
    outcome.text = fmt::format("Started {} as pid {}.", entry.name.empty() ? *bundle_id : entry.name, started.front());
    outcome.structured = content(Launched{started.front(), *bundle_id});
    return outcome;
}

}  // namespace computer::driver
