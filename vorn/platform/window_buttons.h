#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace vorn {

// The buttons a title bar the application draws itself carries.
enum class WindowButton { Close, Minimize, Maximize, Menu };

// Which buttons sit at the left and at the right end of a title bar, each side in the order drawn
// from left to right.
struct WindowButtonLayout {
    std::vector<WindowButton> left;
    std::vector<WindowButton> right;

    friend bool operator==(WindowButtonLayout const&, WindowButtonLayout const&) = default;
};

// The layout most desktops show when they say nothing: minimize, maximize and close at the right.
WindowButtonLayout default_window_button_layout();

// Reads a desktop's decoration layout, "left:right" with comma-separated names
// ("appmenu:minimize,maximize,close"). Names this system does not draw ("spacer", "icon", a later
// desktop's own) are passed over; a button named twice shows once. Text without a colon lists the
// left end only. None for text with more than one colon, which no desktop writes.
std::optional<WindowButtonLayout> parse_window_button_layout(std::string_view text);

}  // namespace vorn
