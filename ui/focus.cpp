#include "ui/focus.h"

#include "vorn/window/keyed_state.h"
#include "vorn/window_input/window_input.h"

namespace ui {

namespace {

struct TabStop {
    vorn::FocusHandle handle;
};

}  // namespace

vorn::FocusHandle tab_stop(vorn::ElementId id, vorn::Window& window, vorn::App& app)
{
    vorn::Entity<TabStop> state = window.use_keyed_state<TabStop>(std::move(id), app, [&](vorn::Window&, vorn::Context<TabStop>&) {
        vorn::FocusHandle handle = app.focus_handle();
        handle.set_tab_stop(true);
        return TabStop{std::move(handle)};
    });
    return state.read(app).handle;
}

vorn::Div focus_navigation(vorn::Div root)
{
    return std::move(root)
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

bool shows_focus_ring(vorn::FocusHandle const& handle, vorn::Window& window)
{
    vorn::WindowInput const* input = window.input();
    return input != nullptr && input->is_focused(handle) && input->input_modality() == vorn::InputModality::Keyboard;
}

}  // namespace ui
