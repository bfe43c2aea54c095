#pragma once

#include <functional>
#include <string_view>

#include "computer/driver/naming.h"
#include "computer/driver/outcome.h"
#include "computer/driver/sessions.h"

// The tools on the writer's X11 desktop.
namespace computer::driver {

class Accessibility;
class Clipboard;
class Display;

class Tools {
public:
    // Without accessibility (no bus), windows are known by their title and geometry alone.
    Tools(Display& display, Clipboard& clipboard, Accessibility const* accessibility, Host host);

    // One tool of the list with its arguments (an object).
    Outcome run(std::string_view name, Json const& arguments);

private:
    Outcome session_tool(std::string_view name, Json const& arguments);
    Outcome list_apps();
    Outcome list_windows(Json const& arguments);
    Outcome launch_app(Json const& arguments);
    Outcome desktop_state(Json const& arguments);
    Outcome window_state(Json const& arguments);
    Outcome zoom(Json const& arguments);
    Outcome acting(std::string_view name, Json const& arguments);
    Outcome run_steps(Json const& arguments);
    Outcome clipboard_tool(std::string_view name, Json const& arguments);

    // Acting in a window: what the arguments name, checked, with the window raised.
    struct Target {
        std::int32_t pid = 0;
        Window window;
        bool desktop = false;
    };
    [[nodiscard]] std::expected<Target, Failure> target(Json const& arguments);

    Display& display_;
    Clipboard& clipboard_;
    Accessibility const* accessibility_;
    Host host_;
    Sessions sessions_;
};

}  // namespace computer::driver
