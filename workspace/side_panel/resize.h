#pragma once

#include <optional>

#include "vorn/app/app.h"
#include "vorn/base/focus.h"
#include "vorn/element/element.h"
#include "vorn/input/events.h"
#include "vorn/window/window.h"

// The width of the panel beside the page: the bounds the window's width allows, what the writer
// chose by dragging the chat's left edge or with keys on it, and that edge itself.
namespace workspace::side_panel::beside {
class Beside;
}

namespace workspace::side_panel::resize {

// The least and the most the panel may be: the natural width is also the least.
struct Bounds {
    float natural = 0.0f;
    float widest = 0.0f;
    friend bool operator==(Bounds const&, Bounds const&) = default;
};

// For a window content `width` and `rem` size in logical pixels; an open sidebar takes 18 rem.
Bounds bounds(float width, float rem, bool sidebar_open);

struct Drag {
    float start_x = 0.0f;
    float start_width = 0.0f;
};

struct SideWidth {
    explicit SideWidth(vorn::FocusHandle edge_focus) : edge_focus(std::move(edge_focus)) {}

    // Unset until the writer first resizes; kept across panel switches, never across restarts.
    std::optional<float> chosen;
    vorn::FocusHandle edge_focus;
    std::optional<Drag> drag;

    // The chosen width, else the natural one, within the bounds.
    float effective(Bounds const& bounds) const;
};

// The window's bounds for the panel, with the sidebar as the `Beside` knows it.
Bounds bounds_in(vorn::Window const& window, bool sidebar_open);

// The chat's left edge, to be placed in the panel's container.
vorn::AnyElement render_resize_edge(beside::Beside const& beside, Bounds const& bounds, vorn::Window& window,
                                    vorn::Context<beside::Beside>& cx);
// The window-wide listeners of a drag, registered while its frame is painted.
void follow_drag(vorn::WeakEntity<beside::Beside> const& beside, vorn::Window& window);
// The focused edge's keys; true when the key was one of the four it handles.
bool resize_by_key(beside::Beside& beside, vorn::KeyDownEvent const& event, vorn::Window& window, vorn::Context<beside::Beside>& cx);

}  // namespace workspace::side_panel::resize
