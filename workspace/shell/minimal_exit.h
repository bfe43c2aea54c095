#pragma once

// The one way back from minimal mode drawn on screen: a small dot in the top-right corner that
// grows under the pointer and leaves minimal mode when pressed. Escape leaves it too (the
// workspace binds it in `minimal_mode_context`).

#include <string_view>

#include "theme/palette.h"
#include "ui/press.h"
#include "vorn/element/element.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

namespace workspace::writing_view::header {
struct WindowButtonsReach;
}

namespace workspace::shell {

// The key context of the workspace's root while minimal mode is in effect.
inline constexpr std::string_view minimal_mode_context = "MinimalMode";

// The dot's fills: faint at rest, plain text colour under the pointer.
struct ExitDotColours {
    vorn::Hsla rest;
    vorn::Hsla hover;
};
ExitDotColours exit_dot_colours(theme::Palette const& palette);

// How far in from the frame's right edge the control sits, in pixels: 12, and clear of the
// window's own buttons where the application draws them over the corner.
float exit_right(float rem, writing_view::header::WindowButtonsReach const* reach);

struct MinimalExit {
    ui::press::ClickHandler on_click;

    // The control, already the companion's target "editor.minimal.exit".
    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace workspace::shell
