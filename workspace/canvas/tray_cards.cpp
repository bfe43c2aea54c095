// New cards from the tray and the empty state: placed in the free spot nearest the middle of the
// view, clear of the cards shown and of those still being made, and shown once the service answers.

#include "util/log.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/controls.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/loaded.h"
#include "workspace/canvas/saves.h"
#include "workspace/canvas/tray.h"
#include "workspace/canvas/viewport.h"
#include "connection/connection.h"
#include "connection/on_main.h"

namespace workspace::canvas {

void Canvas::add_card(api::canvas::CardKind kind, vorn::Context<Canvas>& cx)
{
    auto const bounds = stage();
    if (!bounds) {
        return;
    }
    std::vector<camera::Area> occupied;
    if (auto const* shown = loaded()) {
        for (auto const& each : shown->cards) {
            occupied.push_back({each.position_x, each.position_y, each.width, each.height});
        }
    }
    for (auto const& reserved : saves_->reserved()) {
        occupied.push_back(reserved);
    }
    camera::Area const spot =
        camera::open_position(viewport_->camera(), {bounds->size.width.value, bounds->size.height.value}, occupied);

    api::canvas::NewCard made;
    made.card_type = kind;
    made.title = "New " + std::string(tray::label(kind));
    made.position_x = spot.x;
    made.position_y = spot.y;
    made.width = camera::NEW_CARD_WIDTH;
    made.height = camera::NEW_CARD_HEIGHT;
    auto request = connection::run(cx, links_->connection(), [project = links_->project_id(), made](api::Client const& client, std::string const& token) {
        return client.create_card(token, project, made);
    });
    std::uint64_t const n = saves_->number();
    auto task = cx.spawn([request = std::move(request), n](vorn::WeakEntity<Canvas> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto created = co_await std::move(request);
        bool const alive = self.update(cx, [&](Canvas& canvas, vorn::Context<Canvas>& cx) {
                                   canvas.saves_->made(n);
                                   if (!created) {
                                       canvas.failed_to_save(created.error(), "a new canvas card", cx);
                                   } else if (auto* shown = canvas.loaded()) {
                                       shown->cards.push_back(std::move(*created));
                                       // The canvas has a card now: the legend that opened
                                       // by itself on the empty canvas is dismissed for good.
                                       if (canvas.legend_->undismissed() || canvas.legend_->opened()) {
                                           canvas.dismiss_legend(cx);
                                       }
                                   }
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug("workspace::canvas::tray", "the canvas closed as a card was made");
        }
    });
    saves_->reserve(n, spot, std::move(task));
}

}  // namespace workspace::canvas
