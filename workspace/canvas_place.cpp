#include "vorn/window_input/window_input.h"
#include "workspace/canvas/canvas.h"
#include "util/log.h"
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
    if (!kept || cx.read_entity(kept->canvas).project_id() != place.project) {
        if (kept) {
            keep_typed_sends(kept->canvas, cx);
        }
        auto made = cx.new_entity<canvas::Canvas>([&](vorn::Context<canvas::Canvas>& c) {
            return canvas::Canvas(session_->local, session_->connection, session_->realtime, place.project, window, c);
        });
        auto events = cx.subscribe_in(made, window, [](Workspace& w, vorn::Entity<canvas::Canvas> const& canvas,
                                                       canvas::CanvasEvent const& event, vorn::Window& window,
                                                       vorn::Context<Workspace>& cx) {
            if (event == canvas::CanvasEvent::SessionEnded) {
                w.end_session(cx);
                return;
            }
            auto const project = cx.read_entity(canvas).project_id();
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
        if (c.set_sidebar_open(false)) {
            ccx.notify();
        }
    });
    window.input()->focus(cx.read_entity(kept->canvas).focus_handle(), cx);
    hand_over_made_cards(cx);
}

void Workspace::drop_canvas(vorn::Context<Workspace>& cx)
{
    if (auto kept = std::exchange(panels_->canvas, std::nullopt)) {
        keep_typed_sends(kept->canvas, cx);
    }
}

void Workspace::keep_typed_sends(vorn::Entity<canvas::Canvas> const& canvas, vorn::Context<Workspace>& cx)
{
    // Typed text still waiting its delay goes now, before the canvas does. The workspace holds each
    // send, so that one still waiting for its reply when the application ends is ended here, on
    // the main thread, and not by the I/O runtime that answers it.
    auto sends = canvas.update(cx, [](canvas::Canvas& c, vorn::Context<canvas::Canvas>& ccx) { return c.send_typed_now(ccx); });
    for (auto& send : sends) {
        auto const n = panels_->next_typed_send++;
        panels_->typed_sends.emplace(n, cx.spawn([send = std::move(send), n](vorn::WeakEntity<Workspace> self,
                                                                             vorn::AsyncApp cx) mutable -> vorn::Task<void> {
            auto saved = co_await std::move(send);
            if (!saved) {
                util::log::warn(canvas::log_target, "typed text of a closed canvas was not saved: {}", saved.error().message());
            }
            (void)self.update(cx, [n](Workspace& w, vorn::Context<Workspace>&) { w.panels_->typed_sends.erase(n); });
        }));
    }
}

vorn::Task<void> Workspace::finish_typed_sends(vorn::Context<Workspace>& cx)
{
    if (panels_->canvas) {
        keep_typed_sends(panels_->canvas->canvas, cx);
    }
    std::vector<vorn::Task<void>> sends;
    for (auto& [n, send] : std::exchange(panels_->typed_sends, {})) {
        sends.push_back(std::move(send));
    }
    return [](std::vector<vorn::Task<void>> sends) -> vorn::Task<void> {
        for (auto& send : sends) {
            co_await std::move(send);
        }
    }(std::move(sends));
}

void Workspace::hand_over_made_cards(vorn::Context<Workspace>& cx)
{
    auto const& kept = panels_->canvas;
    if (!companion_ || !kept || !navigation_->history.current.is<Place::Canvas>() || !companion_->made_cards) {
        return;
    }
    if (companion_->made_cards->first.project != cx.read_entity(kept->canvas).project_id()) {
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
