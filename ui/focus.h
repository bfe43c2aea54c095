#pragma once

// Keyboard focus for the kit's controls: a tab stop that survives the frame-by-frame rebuild of a
// stateless control, the two actions Tab and Shift-Tab run, and the root listeners that move
// focus along the window's tab order.

#include <string_view>

#include "vorn/base/focus.h"
#include "vorn/element/element_id.h"
#include "vorn/elements/div.h"
#include "vorn/input/action.h"

namespace ui {

struct FocusNext : vorn::TypedAction<FocusNext> {
    static constexpr std::string_view action_name = "ui::FocusNext";
};

struct FocusPrevious : vorn::TypedAction<FocusPrevious> {
    static constexpr std::string_view action_name = "ui::FocusPrevious";
};

// F6 and Shift-F6: on to the window's next or previous region.
struct FocusNextRegion : vorn::TypedAction<FocusNextRegion> {
    static constexpr std::string_view action_name = "ui::FocusNextRegion";
};

struct FocusPreviousRegion : vorn::TypedAction<FocusPreviousRegion> {
    static constexpr std::string_view action_name = "ui::FocusPreviousRegion";
};

// The control's tab-stop focus handle, kept as keyed state under `id` so that every render of the
// same control at the same place returns the same handle. Call it while a view renders.
vorn::FocusHandle tab_stop(vorn::ElementId id, vorn::Window& window, vorn::App& app);

// A region of the window that F6 moves between, as desktop applications do (the sidebar, the
// page, a side panel): the container tracks a handle of its own, kept under `id`, and F6 lands on
// its first tab stop.
vorn::Div region(vorn::Div container, vorn::ElementId id, vorn::Window& window, vorn::App& app);
// A tab stop that is a region on its own (the manuscript): F6 lands on it. Call it each frame the
// element tracking `handle` is drawn.
void mark_region(vorn::FocusHandle const& handle, vorn::App& app);

// The root of a window's view, moving focus to the next or previous tab stop when Tab or
// Shift-Tab reaches it unhandled, and to the next or previous region on F6 and Shift-F6.
vorn::Div focus_navigation(vorn::Div root);

// Whether a control with `handle` draws its focus ring: it has the focus and the window's latest
// input came from the keyboard, so a click never leaves a ring behind.
bool shows_focus_ring(vorn::FocusHandle const& handle, vorn::Window& window);

// A control that Tab reaches wherever a click does: its tab stop (kept under `id`), Return and
// Space pressing it as a click, and the focus ring `outset` pixels around it, with corners of
// `radius` pixels, while the keyboard put the focus there. The control must be `relative` for the
// ring to sit around it.
vorn::Div reachable(vorn::Div control, vorn::ElementId const& id, float radius, vorn::Window& window, vorn::App& app,
                    float outset = 2.0f);

// `control` with a press of the pointer leaving the focus where it was: Tab and the keys still reach
// it, but a click on it (a suggestion, the model picker) keeps the focus in the field the writer
// types into, and no container around it takes the focus either.
vorn::Div keeps_focus_on_press(vorn::Div control);

}  // namespace ui
