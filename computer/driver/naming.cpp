#include "computer/driver/naming.h"

#include <algorithm>
#include <limits>

#include "util/ascii.h"

namespace computer::driver {

namespace {

Failure itself()
{
    return {Code::orlith_itself, std::string(orlith_itself_sentence)};
}

}  // namespace

std::vector<App> apps_of(std::vector<Window> const& windows, Host const& host)
{
    std::vector<App> apps;
    for (auto const& window : windows) {
        if (window.pid <= 0 || window.pid == host.pid || window.instance.empty()) {
            continue;
        }
        auto found = std::ranges::find_if(apps, [&](App const& a) { return a.bundle_id == window.instance && a.pid == window.pid; });
        if (found == apps.end()) {
            apps.push_back({window.app_class.empty() ? window.instance : window.app_class, window.instance, window.pid, false, {}});
            found = apps.end() - 1;
        }
        found->windows.push_back(window);
        found->frontmost = found->frontmost || window.active;
    }
    std::ranges::stable_partition(apps, [](App const& a) { return a.frontmost; });
    return apps;
}

App const* find(std::vector<App> const& apps, std::string_view name)
{
    for (auto const& app : apps) {
        if (app.bundle_id == name) {
            return &app;
        }
    }
    auto const wanted = util::ascii::lowered(name);
    App const* only = nullptr;
    for (auto const& app : apps) {
        if (util::ascii::lowered(app.name).find(wanted) != std::string::npos) {
            if (only != nullptr) {
                return nullptr;
            }
            only = &app;
        }
    }
    return only != nullptr && util::ascii::lowered(only->name) == wanted ? only : nullptr;
}

std::expected<std::int32_t, Failure> named_pid(Json const& arguments, std::vector<Window> const& windows, Host const& host,
                                               Session const& session)
{
    std::optional<std::int32_t> pid;
    if (auto const at = arguments.find("pid"); at != arguments.end() && at->is_number()) {
        if (!at->is_number_integer() || at->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            at->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            return std::unexpected(Failure{Code::invalid_arguments, "A pid is a whole number."});
        }
        pid = std::int32_t(at->get<std::int64_t>());
    } else if (auto const name = text_at(arguments, "app")) {
        if (!host.bundle_id.empty() && *name == host.bundle_id) {
            return std::unexpected(itself());
        }
        // The host is among the candidates, so that a name that only it answers to is refused as
        // itself rather than as no app.
        auto const apps = apps_of(windows, Host{});
        App const* app = find(apps, *name);
        if (app == nullptr) {
            return std::unexpected(Failure{Code::app_not_found, "No running app goes by that name alone; name it by its pid from list_apps."});
        }
        pid = app->pid;
    } else if (auto const id = text_at(arguments, "bundle_id")) {
        if (!host.bundle_id.empty() && *id == host.bundle_id) {
            return std::unexpected(itself());
        }
        auto const shown = std::ranges::find_if(windows, [&](Window const& w) { return w.instance == *id && w.pid > 0; });
        if (shown == windows.end()) {
            return std::unexpected(Failure{Code::app_not_found, "No running app has that bundle_id."});
        }
        pid = shown->pid;
    } else if (auto const token = text_at(arguments, "element_token")) {
        auto const snapshot = session.snapshot_of(*token);
        if (!snapshot) {
            return std::unexpected(snapshot.error());
        }
        pid = (*snapshot)->pid;
    }
    if (!pid) {
        return std::unexpected(Failure{Code::invalid_arguments, "Name the app by its pid, app or bundle_id from list_apps."});
    }
    if (*pid == host.pid && host.pid > 0) {
        return std::unexpected(itself());
    }
    bool const shows = std::ranges::any_of(windows, [&](Window const& w) { return w.pid == *pid; });
    if (!shows) {
        return std::unexpected(Failure{Code::app_not_found, "No app with a window runs as that pid now; find it again with list_apps."});
    }
    bool const host_class = !host.bundle_id.empty() &&
                            std::ranges::any_of(windows, [&](Window const& w) { return w.pid == *pid && w.instance == host.bundle_id; });
    if (host_class) {
        return std::unexpected(itself());
    }
    return *pid;
}

std::expected<Window, Failure> named_window(Json const& arguments, std::int32_t pid, std::vector<Window> const& windows)
{
    if (auto const at = arguments.find("window_id"); at != arguments.end()) {
        if (!at->is_number_unsigned() && !at->is_number_integer()) {
            return std::unexpected(Failure{Code::invalid_arguments, "A window_id is a whole number, as list_windows gives it."});
        }
        auto const id = at->get<std::int64_t>();
        auto const found = std::ranges::find_if(windows, [&](Window const& w) { return std::int64_t(w.id) == id && w.pid == pid; });
        if (found == windows.end()) {
            return std::unexpected(Failure{Code::window_not_found, "That app has no window with that window_id now."});
        }
        return *found;
    }
    auto const of_app = [&](Window const& w) { return w.pid == pid; };
    if (auto const active = std::ranges::find_if(windows, [&](Window const& w) { return of_app(w) && w.active; }); active != windows.end()) {
        return *active;
    }
    if (auto const shown = std::ranges::find_if(windows, [&](Window const& w) { return of_app(w) && w.on_screen && !w.hidden; });
        shown != windows.end()) {
        return *shown;
    }
    return std::unexpected(Failure{Code::window_not_found, "That app shows no window on screen."});
}

std::optional<std::string> text_at(Json const& arguments, char const* key)
{
    auto const at = arguments.find(key);
    return at != arguments.end() && at->is_string() ? std::optional(at->get<std::string>()) : std::nullopt;
}

bool names_desktop(Json const& arguments)
{
    return text_at(arguments, "kind") == "desktop" || text_at(arguments, "scope") == "desktop";
}

std::optional<std::pair<double, double>> named_point(Json const& arguments)
{
    auto const x = arguments.find("x");
    auto const y = arguments.find("y");
    if (x == arguments.end() || y == arguments.end() || !x->is_number() || !y->is_number()) {
        return std::nullopt;
    }
    return std::pair{x->get<double>(), y->get<double>()};
}

}  // namespace computer::driver
