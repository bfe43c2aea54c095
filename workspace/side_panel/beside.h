#pragma once

#include <optional>
#include <string_view>

#include "vorn/app/app.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "workspace/side_panel/motion.h"
#include "workspace/side_panel/resize.h"

// The view that stands to the right of the open page and holds the panel the workspace shows
// there, the chat or the outline: it owns the panel's width, the chat's resize edge and the motion
// with which a panel grows in and shrinks out. The panels draw themselves; it only places them.
namespace workspace::side_panel::beside {

inline constexpr std::string_view target = "workspace::side_panel::beside";

struct ShownPanel {
    vorn::AnyView view;
    // The chat has the resize edge; the outline is drawn at the same width without one.
    bool chat = false;
};

class Beside {
public:
    explicit Beside(vorn::FocusHandle edge_focus) : width(std::move(edge_focus)) {}

    // Replaces the shown panel; a panel coming into view or going out of it starts its motion.
    void show(std::optional<ShownPanel> next, vorn::Context<Beside>& cx);
    void set_sidebar_open(bool open, vorn::Context<Beside>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Beside>& cx);

    resize::SideWidth width;
    motion::Motion motion;
    std::optional<ShownPanel> shown;
    bool sidebar_open = true;
};

}  // namespace workspace::side_panel::beside
