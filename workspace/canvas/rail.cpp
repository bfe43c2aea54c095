// The action rail's behaviour: opening and closing its panels and running a row's action.

#include <variant>

#include "ui/anchors.h"
#include "ui/text_field/text_field.h"
#include "util/overloaded.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/chat.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/rail.h"
#include "workspace/canvas/selection.h"

namespace workspace::canvas {

// Keeps the open panel, the keyboard focus and the selection in step. press_rail opens or toggles
// a panel and gives it the focus, run_row closes it before acting, and rail_mouse_down closes it
// on a press elsewhere. follow_selection closes it once nothing is selected and passes the chat
// its new target.
void action_rail::ActionRail::start_connecting(vorn::App& app)
{
    connect_to_.reset();
    connect_kind_ = api::canvas::RelationKind::BelongsTo;
    connect_query_.update(app, [](ui::text_field::TextField& field, vorn::Context<ui::text_field::TextField>& c) { field.set_text("", c); });
}

api::canvas::Card const* Canvas::single_selected() const
{
    // Null for none or several selected cards; front() is read only once the size is known to be
    // 1.
    return selection_->size() == 1 ? card(selection_->ids().front()) : nullptr;
}

void Canvas::press_rail(action_rail::RailPanel panel, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    // A second press on the open panel's button closes it and opens nothing.
    if (rail_->open_panel() == panel) {
        rail_->close();
        cx.notify();
        return;
    }
    // Only the one-card connect panel has a query field, so it is reset and given the focus. With
    // several cards selected, Connect shows plain rows and takes the focus like the other panels.
    if (panel == action_rail::RailPanel::Connect && selection_->size() == 1) {
        rail_->start_connecting(cx);
        auto const query_focus = rail_->connect_query().read(cx).focus_handle;
        window.input()->focus(query_focus, cx);
    } else {
        window.input()->focus(rail_->panel_focus(), cx);
    }
    // A new panel is placed at the rail's height until it has been measured itself.
    links_->anchors().forget("canvas-card-action-panel");
    rail_->open(panel);
    cx.notify();
}

void Canvas::close_rail_panel(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    rail_->close();
    window.input()->focus(links_->focus(), cx);
    cx.notify();
}

void Canvas::run_row(action_rail::RowAction const& action, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    // Closing comes first because it focuses the canvas; done last, it would override any focus
    // set by the action.
    close_rail_panel(window, cx);
    std::visit(util::Overloaded{
                   [&](action_rail::Prompt const& prompt) { execute_on_selection(prompt.prompt, prompt.beside, cx); },
                   [&](action_rail::Compose const& compose) { run(compose.text, window, cx); },
                   [&](action_rail::Relate const& relate) {
                       for (auto& relation : connect_selection(relate.kind)) {
                           create_relation(std::move(relation), cx);
                       }
                   },
                   [&](action_rail::Duplicate const&) { duplicate_selection(cx); },
                   [&](action_rail::Delete const&) { (void)delete_selection(cx); },
               },
               action);
    cx.notify();
}

void Canvas::rail_mouse_down(vorn::Point<vorn::Pixels> position, vorn::Context<Canvas>& cx)
{
    if (!rail_->open_panel()) {
        return;
    }
    // Half-open: the right and bottom edges are outside.
    auto const inside = [&](std::string_view name) {
        auto const bounds = links_->anchors().get(name);
        // A name with no recorded bounds counts as outside.
        return bounds && position.x >= bounds->origin.x && position.y >= bounds->origin.y &&
               position.x < bounds->origin.x + bounds->size.width && position.y < bounds->origin.y + bounds->size.height;
    };
    // Presses on the rail are left to its buttons: closing here on mouse down would let the click
    // that follows open the same panel again.
    if (!inside("canvas-card-action-rail") && !inside("canvas-card-action-panel")) {
        rail_->close();
        cx.notify();
    }
}

void Canvas::follow_selection(vorn::Context<Canvas>& cx)
{
    // The panels act on selected cards, so none stays open without one.
    if (selection_->empty()) {
        rail_->close();
    }
    // An unchanged aim costs nothing: the chat ignores it.
    links_->chat().update(cx, [aim = target()](chat::CanvasChat& c, vorn::Context<chat::CanvasChat>& ccx) mutable { c.set_target(std::move(aim), ccx); });
}

}  // namespace workspace::canvas
