#pragma once

#include <optional>

#include "ui/press.h"
#include "vorn/element/element.h"
#include "vorn/platform/window_buttons.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

// The window's own title bar controls, drawn over the top band of every screen: the menu button
// where the window buttons of the design's first desktop sat (top left), and the close, minimise
// and maximise buttons at the ends the desktop's button layout names.
namespace orlith::main_window {

struct WindowControls {
    vorn::WindowButtonLayout layout;
    ui::press::ClickHandler on_menu;
    bool menu_open = false;
    bool maximized = false;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

// The menu button's left edge and the top of the row, in rems.
inline constexpr float controls_inset = 0.75f;
float controls_top(float rem);

}  // namespace orlith::main_window
