#pragma once

// The window's own navigation in the title-bar band: back, forward and, where the place has a
// sidebar, the sidebar toggle. Closed, the group sits clear of the window buttons at the top left;
// it slides with the sidebar and rests inside its right edge when the sidebar is open.

#include <optional>
#include <string_view>

#include "ui/press.h"
#include "vorn/element/element.h"
#include "vorn/style/style.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

namespace workspace::shell::title_bar {

// Where the group goes and how wide it is, in pixels of a window whose rem is `rem` pixels.
struct Geometry {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    friend bool operator==(Geometry const&, Geometry const&) = default;
};

Geometry geometry(bool with_toggle, float sidebar_progress, float rem);

struct TitleBarControls {
    // Absent: the place has no sidebar to toggle, and no toggle is drawn.
    std::optional<ui::press::ClickHandler> on_toggle_sidebar;
    ui::press::ClickHandler on_back;
    ui::press::ClickHandler on_forward;
    // What the companion is told the toggle does while it would open the sidebar.
    std::string_view sidebar_description;
    float sidebar_progress = 0.0f;
    bool sidebar_open = false;
    bool can_go_back = false;
    bool can_go_forward = false;

    bool shows_same(TitleBarControls const& other) const
    {
        return on_toggle_sidebar.has_value() == other.on_toggle_sidebar.has_value() && sidebar_description == other.sidebar_description &&
               sidebar_progress == other.sidebar_progress && sidebar_open == other.sidebar_open && can_go_back == other.can_go_back &&
               can_go_forward == other.can_go_forward;
    }
    // Where the group lies and its size, which it takes as a cached view.
    vorn::StyleRefinement placed(float rem) const;
    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace workspace::shell::title_bar
