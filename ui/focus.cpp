// Tab stops, focus regions and the Tab and Shift-Tab navigation of the kit's controls.

#include "ui/focus.h"

#include <algorithm>
#include <vector>

#include "theme/theme.h"
#include "ui/roles.h"
#include "vorn/window/keyed_state.h"
#include "vorn/window_input/window_input.h"

namespace ui {

namespace {

// Gives controls that are rebuilt each frame a lasting place in keyboard navigation. Focus handles
// live in the window's keyed state, created on the first render under an id and found again by
// later ones, while the ids of regions are also gathered in one app-wide list as they are drawn.
// The listeners that focus_navigation puts on the root act on the window's input, and the region
// moves read that list, so a region must have been marked before F6 can reach it.
struct TabStop {
    vorn::FocusHandle handle;
};

struct Region {
    vorn::FocusHandle handle;
};

// The ids of the regions' handles; a region not drawn in a frame is passed over by F6, and one
// whose handles are all gone is dropped when F6 is pressed.
struct Regions {
    std::vector<vorn::FocusId> ids;
};

// Prunes the list before using it, so that focus_next_region is given only ids that still have a
// handle. In a window without input it does nothing, and the list stays as it was.
void move_to_region(bool forward, vorn::Window& window, vorn::App& app)
{
    vorn::WindowInput* input = window.input();
    if (!input) {
        return;
    }
    auto& ids = app.default_global<Regions>().ids;
    std::erase_if(ids, [&](vorn::FocusId id) { return !vorn::FocusHandle::for_id(id, app.focus_map()); });
    input->focus_next_region(ids, forward, app);
}

}  // namespace

vorn::FocusHandle tab_stop(vorn::ElementId id, vorn::Window& window, vorn::App& app)
{
    vorn::Entity<TabStop> state = window.use_keyed_state<TabStop>(std::move(id), app, [&](vorn::Window&, vorn::Context<TabStop>&) {
        vorn::FocusHandle handle = app.focus_handle();
        // Set once, at creation, because the handle is kept. The handle made in region() goes
        // without this call: it marks a container, whose own tab stops take the focus.
        handle.set_tab_stop(true);
        return TabStop{std::move(handle)};
    });
    return state.read(app).handle;
}

void mark_region(vorn::FocusHandle const& handle, vorn::App& app)
{
    auto& ids = app.default_global<Regions>().ids;
    // Marking happens on every frame a region is drawn, so an id already listed is not added
    // again; without this check the list would grow with each frame.
    if (std::ranges::find(ids, handle.id()) == ids.end()) {
        ids.push_back(handle.id());
    }
}

vorn::Div region(vorn::Div container, vorn::ElementId id, vorn::Window& window, vorn::App& app)
{
    vorn::Entity<Region> state = window.use_keyed_state<Region>(std::move(id), app, [&](vorn::Window&, vorn::Context<Region>&) {
        return Region{app.focus_handle()};
    });
    // A copy, so that nothing refers into the app's state while mark_region changes the app's
    // globals.
    vorn::FocusHandle const handle = state.read(app).handle;
    mark_region(handle, app);
    return std::move(container).track_focus(handle);
}

vorn::Div focus_navigation(vorn::Div root)
{
    return std::move(root)
        .on_action<FocusNextRegion>([](FocusNextRegion const&, vorn::Window& window, vorn::App& app) {
            move_to_region(true, window, app);
        })
        .on_action<FocusPreviousRegion>([](FocusPreviousRegion const&, vorn::Window& window, vorn::App& app) {
            move_to_region(false, window, app);
        })
        .on_action<FocusNext>([](FocusNext const&, vorn::Window& window, vorn::App& app) {
            if (vorn::WindowInput* input = window.input()) {
                input->focus_next(app);
            }
        })
        .on_action<FocusPrevious>([](FocusPrevious const&, vorn::Window& window, vorn::App& app) {
            if (vorn::WindowInput* input = window.input()) {
                input->focus_prev(app);
            }
        });
}

vorn::Div reachable(vorn::Div control, vorn::ElementId const& id, float radius, vorn::Window& window, vorn::App& app,
                    float outset)
{
    vorn::FocusHandle const handle = tab_stop(id, window, app);
    bool const ring = shows_focus_ring(handle, window);
    control = std::move(control).track_focus(handle);
    if (!ring) {
        return control;
    }
    vorn::Hsla const colour = theme::ActiveTheme::theme(app).palette().*roles::focus_ring;
    // The ring is laid over the control as an absolute child, so its coming and going does not
    // shift the layout. With radius 6 and outset 2 it reaches 2 pixels past each side and has
    // corners of 8, which keeps its curve parallel to the control's.
    return std::move(control).child(vorn::div()
                                        .absolute()
                                        .inset(vorn::px(-outset))
                                        .border_2()
                                        .border_color(colour)
                                        .rounded(vorn::px(radius + outset)));
}

vorn::Div keeps_focus_on_press(vorn::Div control)
{
    // The control's own press listener runs before its focus-on-press listener and those of the
    // containers around it, and each of them leaves the focus alone once the default is prevented.
    return std::move(control).on_mouse_down(vorn::MouseButton::left(), [](vorn::MouseDownEvent const&, vorn::Window& window, vorn::App&) {
        if (vorn::WindowInput* input = window.input()) {
            input->prevent_default();
        }
    });
}

bool shows_focus_ring(vorn::FocusHandle const& handle, vorn::Window& window)
{
    vorn::WindowInput const* input = window.input();
    // The modality is read at each render, not stored when the focus arrives: a control focused by
    // a click shows no ring, but gains one at a render after the keyboard is used while it still
    // has the focus.
    return input != nullptr && input->is_focused(handle) && input->input_modality() == vorn::InputModality::Keyboard;
}

}  // namespace ui
