#pragma once

#include <optional>

#include "ui/press.h"
#include "vorn/element/element.h"
#include "vorn/style/style.h"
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

    bool shows_same(WindowControls const& other) const
    {
        return layout == other.layout && menu_open == other.menu_open && maximized == other.maximized;
    }
    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

// The size the controls take as their own view: the whole window, against whose corners they sit.
vorn::StyleRefinement controls_size();

// The right end's buttons stop this far from the window's edge, in rems.
inline constexpr float end_inset = 0.75f;
// The menu button's left edge, in rems: as far in as the right end's buttons, with the sidebar's
// search after the left end's row.
inline constexpr float start_inset = end_inset;
// The top of both rows in pixels, in line with the workspace's title bar controls.
float controls_top(float rem);
// How far in from the window's right edge the right end's buttons reach, in rems; 0 when the
// layout puts none there.
float end_reach(vorn::WindowButtonLayout const& layout);
// How far in from the window's left edge the left end's row reaches, in rems: the menu button and
// the buttons the layout puts there.
float start_reach(vorn::WindowButtonLayout const& layout);

}  // namespace orlith::main_window
