// The driver's command line and environment.

#include "computer/apps/driver.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>

#include "util/utf8.h"

// Builds the command that starts a driver process, without starting it. Driver::command opens the
// log first, then driver_environment filters environ through inherit_environment and adds the
// fixed settings and the home variables. The command and the open log go back together, as the
// child needs that descriptor when it starts.
extern char** environ;

namespace computer::apps {

namespace {

// Kept in capitals because inherit_environment looks up an upper-cased copy; a lower-case name
// here would never match.
constexpr std::array<std::string_view, 29> passed_names{
    "TMP", "PATH", "HOME", "USER", "TEMP", "LANG", "SHELL", "TMPDIR", "WINDIR", "LOGNAME",
    "COMSPEC", "PATHEXT", "APPDATA", "DISPLAY", "SYSTEMROOT", "XAUTHORITY", "USERPROFILE",
    "PROGRAMDATA", "LOCALAPPDATA", "NO_AT_BRIDGE", "XDG_DATA_DIRS", "XDG_DATA_HOME",
    "WAYLAND_DISPLAY", "DESKTOP_SESSION", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE",
    "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DBUS_SESSION_BUS_ADDRESS",
};

}  // namespace

bool inherit_environment(std::string_view name)
{
    if (name.empty()) {
        return false;
    }
    std::string upper(name);
    // Only a to z change, whatever the process locale: "Path" becomes "PATH" and passes, "lc_time"
    // passes by its prefix, "http_proxy" matches neither and stays behind.
    std::ranges::transform(upper, upper.begin(), [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; });
    return upper.starts_with("LC_") || std::ranges::find(passed_names, upper) != passed_names.end();
}

std::vector<std::string> driver_environment(char const* const* own, std::filesystem::path const& home)
{
    std::vector<std::string> environment;
    // A null `own` leaves just the settings added below. The name ends at the first "=", so
    // "LANG=a=b" passes whole under LANG.
    for (auto entry = own; entry != nullptr && *entry != nullptr; ++entry) {
        std::string_view const text(*entry);
        auto const equals = text.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        auto const name = text.substr(0, equals);
        if (util::utf8::is_valid(name) && inherit_environment(name)) {
            environment.emplace_back(text);
        }
    }
    // The driver this service was written for reads these; ours has no telemetry, update check or
    // script tool, but honours the same contract.
    for (std::string_view fixed : {"CUA_DRIVER_EMBEDDED=1", "DO_NOT_TRACK=1", "CUA_DRIVER_RS_TELEMETRY_ENABLED=0",
                                   "CUA_DRIVER_RS_UPDATE_CHECK=false", "CUA_DRIVER_DISABLE_RUN_SCRIPT=1"}) {
        // Neither these names nor the home ones below are in passed_names, so no inherited entry
        // can stand beside them with another value.
        environment.emplace_back(fixed);
    }
    for (std::string_view name : {"CUA_DRIVER_HOME", "CUA_DRIVER_RS_HOME", "CUA_DRIVER_TELEMETRY_HOME"}) {
        environment.push_back(std::string(name) + "=" + home.native());
    }
    return environment;
}

std::expected<Driver::Prepared, AppsError> Driver::command(std::vector<std::string> leading) const
{
    // O_APPEND puts each write at the file's end, so processes sharing the log don't overwrite one
    // another. O_CREAT makes the file but not its folder, so the home must exist.
    int const log = ::open((home / "driver.log").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (log < 0) {
        return std::unexpected(AppsError::start_failed(std::error_code(errno, std::generic_category())));
    }
    Command command{.program = path, .arguments = std::move(leading), .environment = driver_environment(environ, home)};
    command.errors = Command::Errors::File;
    // The same descriptor as the returned `log`, not a duplicate: closed before the start, it
    // would leave the command without its error file.
    command.errors_file = log;
    return Prepared{std::move(command), log};
}

}  // namespace computer::apps
