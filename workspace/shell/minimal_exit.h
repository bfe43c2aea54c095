#pragma once

// The one way back from minimal mode drawn on screen: a small dot in the top-right corner that
// grows under the pointer and leaves minimal mode when pressed.

#include "theme/palette.h"
#include "ui/press.h"
#include "vorn/element/element.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

namespace workspace::shell {

// The dot's fills: faint at rest, plain text colour under the pointer.
struct ExitDotColours {
    vorn::Hsla rest;
    vorn::Hsla hover;
};
ExitDotColours exit_dot_colours(theme::Palette const& palette);

struct MinimalExit {
    ui::press::ClickHandler on_click;

    // The control, already the companion's target "editor.minimal.exit".
    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace workspace::shell
