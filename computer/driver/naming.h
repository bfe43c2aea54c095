#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "computer/desktop/open_app.h"
#include "computer/driver/arguments.h"
#include "computer/driver/outcome.h"
#include "computer/driver/sessions.h"

// What a call's arguments name: the app, its window and the element or point to act on. The
// driver acts only on client windows of its own display whose _NET_WM_PID is the named pid, and
// never on its host.
namespace computer::driver {

struct Geometry {
    std::int32_t x = 0, y = 0;
    std::uint32_t width = 0, height = 0;
    bool operator==(Geometry const&) const = default;
};

// A client window as the display lists it.
struct Window {
    std::uint32_t id = 0;
    std::int32_t pid = 0;
    std::string title;
    // WM_CLASS: the instance (the app's id here) and the class (its name).
    std::string instance;
    std::string app_class;
    bool on_screen = false;
    bool hidden = false;
    bool active = false;
    // On the root, in pixels.
    Geometry geometry;
};

// Who hosts the driver.
struct Host {
    std::int32_t pid = 0;
    std::string bundle_id;
};

// The open applications as the desktop lists them, the host among them, so that a name only the
// host answers to is refused as the host rather than as no app. Read only when a call names an app
// by its name or id.
using Running = std::function<std::vector<open::OpenApp>()>;

// The process a call names: "pid"; else "app", by the rule the companion's requests find an app
// by; else "bundle_id" as listed (else a window's WM_CLASS instance); else the snapshot of its
// "element_token". The host is refused as orlith_itself, by pid or by its bundle id.
[[nodiscard]] std::expected<std::int32_t, Failure> named_pid(Arguments const& arguments, std::vector<Window> const& windows,
                                                             Running const& running, Host const& host, Session const& session);

// The window a call acts in: "window_id" when it is a window of the pid, else the window of the
// snapshot its element is in (`element_window`), else the pid's active window, else its first on
// screen.
[[nodiscard]] std::expected<Window, Failure> named_window(Arguments const& arguments, std::int32_t pid,
                                                          std::vector<Window> const& windows,
                                                          std::optional<std::uint32_t> element_window = std::nullopt);

// Whether "kind" or "scope" is "desktop": the call is about the whole screen.
bool names_desktop(Arguments const& arguments);

// A point the call gives in window pixels ("x" and "y", both numbers).
std::optional<std::pair<double, double>> named_point(Arguments const& arguments);

}  // namespace computer::driver
