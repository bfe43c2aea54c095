// Reading the desktop's title-bar button layout.

#include "vorn/platform/window_buttons.h"

#include <algorithm>

namespace vorn {
namespace {

// Turns a desktop's layout text into the buttons for each end of a title bar.
// parse_window_button_layout splits the text at its colon, and read_side cuts each half at the
// commas, trims the names and looks them up with button_named. The left half is read first, so a
// button named on both sides stays at the left.
std::optional<WindowButton> button_named(std::string_view name)
{
    if (name == "close") {
        return WindowButton::Close;
    }
    if (name == "minimize") {
        return WindowButton::Minimize;
    }
    if (name == "maximize") {
        return WindowButton::Maximize;
    }
    if (name == "menu" || name == "appmenu") {
        return WindowButton::Menu;
    }
    return std::nullopt;
}

std::string_view trimmed(std::string_view text)
{
    auto const first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void read_side(std::string_view side, std::vector<WindowButton>& into, WindowButtonLayout const& so_far)
{
    while (!side.empty()) {
        auto const comma = side.find(',');
        auto const name = trimmed(side.substr(0, comma));
        side = comma == std::string_view::npos ? std::string_view{} : side.substr(comma + 1);
        auto button = button_named(name);
        auto shown = [&](std::vector<WindowButton> const& list) {
            return std::find(list.begin(), list.end(), *button) != list.end();
        };
        // The test of button comes first because shown dereferences it. The list being filled is
        // part of so_far, so a repeat within one side is caught as well.
        if (button && !shown(so_far.left) && !shown(so_far.right)) {
            into.push_back(*button);
        }
    }
}

}  // namespace

WindowButtonLayout default_window_button_layout()
{
    return {{}, {WindowButton::Minimize, WindowButton::Maximize, WindowButton::Close}};
}

std::optional<WindowButtonLayout> parse_window_button_layout(std::string_view text)
{
    auto const colon = text.find(':');
    if (colon != std::string_view::npos && text.find(':', colon + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    WindowButtonLayout layout;
    // Without a colon the length is npos, and substr then takes the whole text.
    read_side(text.substr(0, colon), layout.left, layout);
    if (colon != std::string_view::npos) {
        read_side(text.substr(colon + 1), layout.right, layout);
    }
    return layout;
}

}  // namespace vorn
