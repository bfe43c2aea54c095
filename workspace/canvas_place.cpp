#include "workspace/canvas/canvas.h"
#include "workspace/parts/parts.h"

// The canvas as one of the workspace's places: one kept canvas, shown again without reading it
// when the writer comes back to the same project, replaced by another project's, dropped at the
// library; and the cards the companion made, handed to it while they are fresh.
namespace workspace {

namespace {

// Made cards older than this are not framed any more.
constexpr std::chrono::seconds made_cards_fresh{15};

}  // namespace

void Workspace::show_canvas(Place::Canvas const& place, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto& kept = panels_->canvas;
    if (!kept || cx.read_entity(kept->canvas).project_id != place.project) {
        if (kept) {
            // Typed text still waiting its delay goes now, before the canvas does.
            kept->canvas.update(cx, [](canvas::Canvas& c, vorn::Context<canvas::Canvas>& ccx) { c.send_typed_now(ccx); });
        }
        auto made = cx.new_entity<canvas::Canvas>([&](vorn::Context<canvas::Canvas>& c) {
            return canvas::Canvas(session_->local, session_->connection, place.project, c);
        });
        auto events = cx.subscribe_in(made, window, [](Workspace& w, vorn::Entity<canvas::Canvas> const& canvas,
                                                       canvas::CanvasEvent const& event, vorn::Window& window,
                                                       vorn::Context<Workspace>& cx) {
            if (event == canvas::CanvasEvent::SessionEnded) {
                w.end_session(cx);
                return;
            }
            auto const project = cx.read_entity(canvas).project_id;
            auto const& open = cx.read_entity(w.views_->library).open_page();
            if (open && open->project_id == project) {
                w.navigate(Place::Page{project, open->id}, window, cx);
            } else {
                w.navigate(Place::Project{project}, window, cx);
            }
        });
        kept = parts::Panels::KeptCanvas{std::move(made), std::move(events)};
    }
    canvas_sidebar_open = false;
    kept->canvas.update(cx, [](canvas::Canvas& c, vorn::Context<canvas::Canvas>& ccx) {
        if (std::exchange(c.sidebar_open, false)) {
            ccx.notify();
        }
    });
    window.input()->focus(cx.read_entity(kept->canvas).focus, cx);
    hand_over_made_cards(cx);
}

void Workspace::drop_canvas(vorn::Context<Workspace>& cx)
{
    if (auto kept = std::exchange(panels_->canvas, std::nullopt)) {
        kept->canvas.update(cx, [](canvas::Canvas& c, vorn::Context<canvas::Canvas>& ccx) { c.send_typed_now(ccx); });
    }
}

void Workspace::hand_over_made_cards(vorn::Context<Workspace>& cx)
{
    auto const& kept = panels_->canvas;
    if (!companion_ || !kept || !navigation_->history.current.is<Place::Canvas>() || !companion_->made_cards) {
        return;
    }
    if (companion_->made_cards->first.project != cx.read_entity(kept->canvas).project_id) {
        return;
    }
    auto [made, at] = *std::exchange(companion_->made_cards, std::nullopt);
    auto const now = cx.background_executor().now();
    if (at > now || now - at < made_cards_fresh) {
        kept->canvas.update(cx, [ids = std::move(made.card_ids)](canvas::Canvas& c, vorn::Context<canvas::Canvas>& ccx) mutable {
            c.hand_over(std::move(ids), ccx);
        });
    }
}

std::optional<vorn::Entity<canvas::Canvas>> Workspace::kept_canvas() const
{
    if (!panels_->canvas) {
        return std::nullopt;
    }
    return panels_->canvas->canvas;
}

}  // namespace workspace
