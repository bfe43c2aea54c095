// What a call's arguments name: the app, its window and the point or element.

#include "computer/driver/naming.h"

#include <algorithm>
#include <limits>

#include "computer/desktop/named_app.h"

namespace computer::driver {

namespace {

// The one refusal for the host, shared by the checks on its bundle id, its pid and its windows, so
// a call gets the same code and sentence however it named the host.
Failure itself()
{
    return {Code::orlith_itself, std::string(orlith_itself_sentence)};
}

}  // namespace

// Keys are tried in order and the first usable one decides. A "pid" that isn't a number counts as
// absent, so {"pid": "12", "app": "x"} goes by the app. Whichever key found the pid, it then
// passes the same host and window checks before it is returned.
std::expected<std::int32_t, Failure> named_pid(Arguments const& arguments, std::vector<Window> const& windows, Running const& running,
                                               Host const& host, Session const& session)
{
    std::optional<std::int32_t> pid;
    if (auto const* at = arguments.find("pid"); at != nullptr && at->is(util::json::Value::Type::Number)) {
        auto const whole = whole_number(*at);
        // The range is checked before the cast below, which would otherwise turn an outsized
        // number into some other pid: 4294967297 would become 1.
        if (!whole || *whole < std::numeric_limits<std::int32_t>::min() || *whole > std::numeric_limits<std::int32_t>::max()) {
            return std::unexpected(Failure{Code::invalid_arguments, "A pid is a whole number."});
        }
        pid = std::int32_t(*whole);
    } else if (auto const name = arguments.text("app")) {
        // Refused before the list is read, so the host's id gets this answer even when the list
        // lacks the host. A display name that resolves to the host is caught later by its pid.
        if (!host.bundle_id.empty() && *name == host.bundle_id) {
            return std::unexpected(itself());
        }
        auto const listed = running();
        std::vector<apps::App> named;
        for (auto const& app : listed) {
            named.push_back({app.bundle_id, app.name});
        }
        auto const app = apps::find(named, *name);
        if (!app) {
            return std::unexpected(Failure{Code::app_not_found, "No running app goes by that name alone; name it by its pid from list_apps."});
        }
        // The first of that id and name: the one the rule chose, as the names list it.
        pid = std::ranges::find_if(listed, [&](open::OpenApp const& a) { return a.bundle_id == app->bundle_id && a.name == app->name; })->pid;
    } else if (auto const id = arguments.text("bundle_id")) {
        if (!host.bundle_id.empty() && *id == host.bundle_id) {
            return std::unexpected(itself());
        }
        auto const listed = running();
        if (auto const app = std::ranges::find(listed, *id, &open::OpenApp::bundle_id); app != listed.end()) {
            // The list comes first. A window's instance serves only when no listed app has the id,
            // and only with a pid above 0, since a window without one gives no process to act on.
            pid = app->pid;
        } else if (auto const shown = std::ranges::find_if(windows, [&](Window const& w) { return w.instance == *id && w.pid > 0; });
                   shown != windows.end()) {
            pid = shown->pid;
        } else {
            return std::unexpected(Failure{Code::app_not_found, "No running app has that bundle_id."});
        }
    } else if (auto const token = arguments.text("element_token")) {
        // Only the token's snapshot matters here; whether its element number exists is not checked
        // at this step.
        auto const snapshot = session.snapshot_of(*token);
        if (!snapshot) {
            return std::unexpected(snapshot.error());
        }
        pid = (*snapshot)->pid;
    }
    if (!pid) {
        return std::unexpected(Failure{Code::invalid_arguments, "Name the app by its pid, app or bundle_id from list_apps."});
    }
    // A host pid of 0 means the host's pid is unknown, so it must not match a call that names pid
    // 0.
    if (*pid == host.pid && host.pid > 0) {
        return std::unexpected(itself());
    }
    // A pid from the app list or an old snapshot may have no window by now, so each is checked
    // against the current windows. This follows the pid check so that the host is named as itself
    // even when it shows no window.
    bool const shows = std::ranges::any_of(windows, [&](Window const& w) { return w.pid == *pid; });
    if (!shows) {
        return std::unexpected(Failure{Code::app_not_found, "No app with a window runs as that pid now; find it again with list_apps."});
    }
    // Catches the host when its pid is unknown or another of its processes owns the window: one
    // window of the pid with the host's id as its instance is enough.
    bool const host_class = !host.bundle_id.empty() &&
                            std::ranges::any_of(windows, [&](Window const& w) { return w.pid == *pid && w.instance == host.bundle_id; });
    if (host_class) {
        return std::unexpected(itself());
    }
    return *pid;
}

// An id, once given, is binding: if it matches no window of the pid the call fails rather than
// fall back to the active window.
std::expected<Window, Failure> named_window(Arguments const& arguments, std::int32_t pid, std::vector<Window> const& windows,
                                            std::optional<std::uint32_t> element_window)
{
    // Widened to 64 bits so that any "window_id" compares exactly. 4294967301 matches nothing,
    // where a 32-bit cast would make it window 5.
    std::optional<std::int64_t> id = element_window;
    if (auto const* at = arguments.find("window_id")) {
        id = whole_number(*at);
        if (!id) {
            return std::unexpected(Failure{Code::invalid_arguments, "A window_id is a whole number, as list_windows gives it."});
        }
    }
    if (id) {
        // Both id and pid must match, so a call can't name one app and act in another's window.
        auto const found = std::ranges::find_if(windows, [&](Window const& w) { return std::int64_t(w.id) == *id && w.pid == pid; });
        if (found == windows.end()) {
            return std::unexpected(Failure{Code::window_not_found, "That app has no window with that window_id now."});
        }
        return *found;
    }
    auto const of_app = [&](Window const& w) { return w.pid == pid; };
    if (auto const active = std::ranges::find_if(windows, [&](Window const& w) { return of_app(w) && w.active; }); active != windows.end()) {
        return *active;
    }
    // The first in the order of the list that is on screen and not hidden. The active window above
    // is taken without these two tests.
    if (auto const shown = std::ranges::find_if(windows, [&](Window const& w) { return of_app(w) && w.on_screen && !w.hidden; });
        shown != windows.end()) {
        return *shown;
    }
    return std::unexpected(Failure{Code::window_not_found, "That app shows no window on screen."});
}

bool names_desktop(Arguments const& arguments)
{
    // An absent argument compares unequal to the text, so a call with neither key is not about the
    // desktop.
    return arguments.text("kind") == "desktop" || arguments.text("scope") == "desktop";
}

// Both or nothing: {"x": 10} alone gives no point. Fractions are kept, and whether the point lies
// inside the window is not checked here.
std::optional<std::pair<double, double>> named_point(Arguments const& arguments)
{
    auto const* x = arguments.find("x");
    auto const* y = arguments.find("y");
    if (x == nullptr || y == nullptr || !x->is(util::json::Value::Type::Number) || !y->is(util::json::Value::Type::Number)) {
        return std::nullopt;
    }
    return std::pair{x->number, y->number};
}

}  // namespace computer::driver
