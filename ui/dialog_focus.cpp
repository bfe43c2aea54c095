// A modal dialog's keyboard focus, held inside and given back when it closes.

#include "ui/dialog_focus.h"

#include <vector>

#include "ui/focus.h"
#include "vorn/app/context.h"
#include "vorn/window/keyed_state.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace ui::dialog {

namespace {

// What a shown dialog remembers about the focus.
struct DialogFocus {
    // Tracked by the scrim, so that whatever the dialog holds lies inside it.
    vorn::FocusHandle own;
    // The focus when the dialog opened.
    std::optional<vorn::FocusHandle> returns_to;
    // The last focus inside the dialog while it was drawn.
    std::optional<vorn::FocusId> last_inside;
    bool placed = false;
    std::vector<vorn::Subscription> subscriptions;
};

// When the dialog is gone: the focus goes back where it was, if it is nowhere now or was left on
// what the dialog held.
void give_back(DialogFocus const& state, vorn::WindowId window, vorn::App& app)
{
    if (!state.returns_to) {
        return;
    }
    app.defer([window, returns_to = *state.returns_to, last_inside = state.last_inside, own = state.own.id()](vorn::App& app) {
        (void)app.update_window_id<vorn::Window>(window, [&](vorn::Window& w, vorn::App& app) {
            vorn::WindowInput* input = w.input();
            if (!input) {
                return;
            }
            std::optional<vorn::FocusId> const now = input->focus();
            bool const left_behind = !input->focused(app) || now == own || (now && now == last_inside);
            if (left_behind) {
                input->focus(returns_to, app);
            }
        });
    });
}

}  // namespace

vorn::Div hold_focus(vorn::Div scrim, vorn::ElementId const& id, std::optional<vorn::FocusHandle> const& first,
                     vorn::Window& window, vorn::App& app)
{
    vorn::Entity<DialogFocus> state =
        window.use_keyed_state<DialogFocus>(id, app, [](vorn::Window& w, vorn::Context<DialogFocus>& cx) {
            vorn::WindowInput* input = w.input();
            DialogFocus focus{cx.focus_handle(), input ? input->focused(cx) : std::nullopt, std::nullopt, false, {}};
            focus.subscriptions.push_back(cx.on_release([window = w.handle().window_id()](DialogFocus& f, vorn::App& app) {
                give_back(f, window, app);
            }));
            return focus;
        });
    vorn::FocusHandle const own = state.read(app).own;
    vorn::WindowInput* input = window.input();
    state.update(app, [&](DialogFocus& f, vorn::Context<DialogFocus>&) {
        if (input && input->contains_focused(own.id(), app)) {
            f.last_inside = input->focus();
        }
        // In the frame that shows it, so that a reader hears the dialog with the control it opens
        // on, not its body a frame before.
        if (!f.placed && input) {
            f.placed = true;
            input->place_focus_within(own.id(), first ? std::optional(first->id()) : std::nullopt);
        }
    });
    return std::move(scrim)
        .track_focus(own)
        .on_action<FocusNext>([own](FocusNext const&, vorn::Window& w, vorn::App& app) {
            if (vorn::WindowInput* in = w.input()) {
                in->focus_next_within(own.id(), app);
            }
        })
        .on_action<FocusPrevious>([own](FocusPrevious const&, vorn::Window& w, vorn::App& app) {
            if (vorn::WindowInput* in = w.input()) {
                in->focus_prev_within(own.id(), app);
            }
        });
}

}  // namespace ui::dialog
