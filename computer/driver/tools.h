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
    Outcome run(std::string_view name, Arguments const& arguments);

private:
    Outcome session_tool(std::string_view name, Arguments const& arguments);
    Outcome list_apps();
    Outcome list_windows(Arguments const& arguments);
    Outcome launch_app(Arguments const& arguments);
    Outcome desktop_state(Arguments const& arguments);
    Outcome window_state(Arguments const& arguments);
    Outcome zoom(Arguments const& arguments);
    Outcome acting(std::string_view name, Arguments const& arguments);
    Outcome run_steps(Arguments const& arguments);
    Outcome clipboard_tool(std::string_view name, Arguments const& arguments);

    // Acting in a window: what the arguments name, checked, with the window raised.
    struct Target {
        std::int32_t pid = 0;
        Window window;
        bool desktop = false;
    };
    [[nodiscard]] std::expected<Target, Failure> target(Arguments const& arguments);

    // The steps of an acting tool, once its arguments are checked into the keys or the scroll they
    // ask for.
    struct Asked {
        std::vector<std::uint32_t> keys;
        std::uint8_t scroll_button = 0;
        int scroll_amount = 3;
    };
    [[nodiscard]] static std::expected<Asked, Failure> asked_of(std::string_view name, Arguments const& arguments);
    Outcome choose_menu(Target const& target, Arguments const& arguments, Outcome outcome);
    Outcome set_value(std::optional<Element> const& element, Arguments const& arguments, Outcome outcome);
    // Through the element's own action or text, when it has them; nothing when keys must do it.
    std::optional<Outcome> act_through_tree(std::string_view name, Target const& target, std::optional<Element> const& element,
                                            Arguments const& arguments, Asked const& asked, Outcome& outcome);
    Outcome act_by_input(std::string_view name, Window const& window, std::optional<Element> const& element, Arguments const& arguments,
                         Asked const& asked, Outcome outcome);

    Display& display_;
    Clipboard& clipboard_;
    Accessibility const* accessibility_;
    Host host_;
    Sessions sessions_;
};

}  // namespace computer::driver
