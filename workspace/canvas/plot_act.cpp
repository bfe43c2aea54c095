// A plot card's act: the menu beside its badge, and the choice shown at once and saved after.

#include <fmt/format.h>

#include "ui/anchors.h"
#include "ui/context_menu.h"
#include "ui/menu_slot.h"
#include "ui/popup_opening.h"
#include "vorn/window/window.h"
#include "workspace/canvas/keep_saving.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/plot_act.h"
#include "connection/connection.h"
#include "connection/on_main.h"

namespace workspace::canvas {

// Offers the acts of a plot card in a menu and applies the choice before the server has confirmed
// it. open_act_menu gives each option a ChooseAct action with the card's id and an act number, and
// choose_act takes that action, writes the number to the loaded card and sends the update. If the
// save fails, the old act is put back. The menu and the reply both hold the card's id rather than
// a pointer, so the card is looked up afresh when they come back.
void Canvas::open_act_menu(api::canvas::CardId const& id, vorn::Window& window, vorn::Context<Canvas>& cx,
                           std::optional<vorn::Bounds<vorn::Pixels>> badge)
{
    auto const* shown = card(id);
    // A caller that painted the badge itself passes its bounds; for a card element they come from
    // the anchor recorded under the card's id. With neither, no menu opens.
    if (!badge) {
        badge = links_->anchors().get(fmt::format("canvas-act-{}", id));
    }
    if (!shown || !badge) {
        return;
    }
    std::string const heading =
        fmt::format("Plot act assignment for {}", shown->title.empty() ? std::string_view("Untitled canvas card") : std::string_view(shown->title));
    // Title and act are copied out before bring_to_front, which reorders the loaded cards in
    // place; `shown` must not be read after it.
    std::optional<std::uint32_t> const current = shown->act_number;
    bring_to_front(id);
    // The menu asks for 9.5 rem; the kit's 12 rem minimum decides its width.
    open_menu(plot_act::ActMenu{id}, ui::menu_slot::Placement::beside(*badge),
              [heading, current, id](ui::context_menu::ContextMenu menu, vorn::Window&, vorn::App&) {
                  // The kit's label names the menu for assistive technology; its heading line is
                  // drawn as the first of its small lines.
                  menu = std::move(menu)
                             .width(9.5f)
                             .label(util::SharedString(heading))
                             .metadata(util::SharedString(heading))
                             .metadata(util::SharedString::from_static("Include in"));
                  // Acts count from 1 to act_count. A card without an act equals none of them, so
                  // no option is marked as current.
                  for (std::uint32_t act = 1; act <= plot_act::act_count; ++act) {
                      menu = std::move(menu).option(util::SharedString(fmt::format("Act {}", act)), current == act,
                                                    plot_act::ChooseAct{id, act});
                  }
                  return menu;
              },
              window, cx);
    cx.notify();
}

void Canvas::choose_act(plot_act::ChooseAct const& action, vorn::Context<Canvas>& cx)
{
    auto* shown = card(action.card);
    if (!shown || shown->act_number == action.act) {
        return;
    }
    // Kept for the reply, which needs the value from before this choice.
    std::optional<std::uint32_t> const previous = shown->act_number;
    shown->act_number = action.act;
    api::canvas::CardUpdate update;
    update.act_number = action.act;
    auto request = connection::run(cx, links_->connection(), [project = links_->project_id(), id = action.card, update](api::Client const& client,
                                                                                                  std::string const& token) {
        return client.update_card(token, project, id, update);
    });
    keep_saving<api::canvas::Card>(
        std::move(request),
        [id = action.card, act = action.act, previous](Canvas& canvas, connection::RequestResult<api::canvas::Card> saved,
                                                      vorn::Context<Canvas>& cx) {
            if (saved) {
                return;
            }
            // Only when no later choice changed it since.
            if (auto* still = canvas.card(id); still && still->act_number == act) {
                // If act 1 was changed to 2 and then to 3, a failed save of the 2 finds 3 here and
                // leaves it.
                still->act_number = previous;
            }
            canvas.failed_to_save(saved.error(), "a plot card's act", cx);
        },
        cx);
    cx.notify();
}

}  // namespace workspace::canvas
