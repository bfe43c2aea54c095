// The camera: every change goes through `look`, which keeps the service's viewport current 250 ms
// after the last change, so that the canvas reopens where the writer left it.

#include "workspace/canvas/viewport.h"

#include "ui/anchors.h"
#include "util/log.h"
#include "vorn/input/events.h"
#include "vorn/window/window.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/editing.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/loaded.h"
#include "workspace/canvas/stage.h"
#include "connection/connection.h"
#include "connection/on_main.h"

namespace workspace::canvas {

// Takes a camera that came from the service, so its rounded form counts as saved already.
// Otherwise the first `look` after opening could send back the very value just read.
void Viewport::read(camera::Camera camera)
{
    camera_ = camera;
    saved_ = camera::rounded(camera);
}

// Moves the camera at once and returns the rounded camera to save, or nothing when it equals the
// saved one. In that case the waiting save is dropped too: panning away and back within the delay
// would otherwise store the place just left.
std::optional<camera::Camera> Viewport::look(camera::Camera next)
{
    camera_ = next;
    auto const rounded = camera::rounded(camera_);
    if (saved_ == rounded) {
        save_.reset();
        return std::nullopt;
    }
    return rounded;
}

// After a failure `saved_` keeps its old value, so the next change of the camera compares with
// what the service last accepted and asks for a save again.
void Viewport::saved(camera::Camera rounded, bool succeeded)
{
    save_.reset();
    if (succeeded) {
        saved_ = rounded;
    }
}

namespace {

constexpr std::chrono::milliseconds viewport_delay{250};

// +1 to zoom in, -1 to zoom out, 0 for nothing: only the sign of a step counts.
int direction(double delta) { return delta > 0 ? 1 : delta < 0 ? -1 : 0; }

}  // namespace

std::optional<vorn::Bounds<vorn::Pixels>> Canvas::stage() const { return links_->anchors().get("canvas-stage"); }

// Only the stage's origin is subtracted: with the stage at (240, 100), a pointer at (540, 300)
// becomes (300, 200). The zoom is not applied, and a point outside the stage is not refused.
std::optional<camera::Point> Canvas::stage_point(vorn::Point<vorn::Pixels> window_position) const
{
    auto const bounds = stage();
    if (!bounds) {
        return std::nullopt;
    }
    return camera::Point{static_cast<double>(window_position.x.value - bounds->origin.x.value),
                         static_cast<double>(window_position.y.value - bounds->origin.y.value)};
}

void Canvas::look(camera::Camera next, vorn::Context<Canvas>& cx)
{
    // An unchanged camera must stop here; going on would start the delay of a waiting save anew
    // and repaint for nothing.
    if (next == viewport_->camera()) {
        return;
    }
    if (editing_) {
        editing_->follow_zoom(next.zoom, cx);
    }
    if (auto const rounded = viewport_->look(next)) {
        save_viewport(*rounded, cx);
    }
    cx.notify();
}

void Canvas::save_viewport(camera::Camera rounded, vorn::Context<Canvas>& cx)
{
    // The new task takes the place of the one waiting, so a burst of changes ends in one save:
    // changes at 0, 100 and 200 ms are saved at about 450 ms. The connection and project are
    // copied in, as the canvas may close during the wait.
    viewport_->saving(cx.spawn([rounded, connection = links_->connection(), project = links_->project_id()](vorn::WeakEntity<Canvas> self,
                                                                                      vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(viewport_delay);
        auto started = cx.update([&](vorn::App& app) {
            return connection::run(app, connection, [project, rounded](api::Client const& client, std::string const& token) {
                return client.save_canvas_viewport(token, project, api::canvas::Viewport{rounded.x, rounded.y, rounded.zoom});
            });
        });
        if (!started) {
            co_return;
        }
        auto saved = co_await std::move(*started);
        bool const alive = self.update(cx, [&](Canvas& canvas, vorn::Context<Canvas>& cx) {
                                   // Records the value that was sent, not the camera of the
                                   // moment.
                                   canvas.viewport_->saved(rounded, saved.has_value());
                                   if (!saved) {
                                       canvas.failed_to_save(saved.error(), "the canvas viewport", cx);
                                   }
                               }).has_value();
        if (!alive) {
            util::log::debug(log_target, "the canvas closed as its viewport was saved");
        }
    }));
}

void Canvas::wheel(vorn::ScrollWheelEvent const& event, vorn::Window&, vorn::Context<Canvas>& cx)
{
    // Only the vertical part counts, in lines or pixels; sideways scrolling gives a step of 0 and
    // does nothing.
    double const vertical = event.delta.unit == vorn::ScrollDelta::Unit::Lines ? event.delta.lines.y : event.delta.pixels.y.value;
    int const step = direction(vertical);
    auto const p = stage_point(event.position);
    if (step == 0 || !p) {
        return;
    }
    // A plain wheel over a painted card's body stays with the card, as over a card element's.
    if (!event.modifiers.control && !event.modifiers.platform) {
        // With control or the platform key held this test is skipped, so the wheel zooms even over
        // a card's body.
        if (auto const found = stage_->hit(*p); found && found->hit == painted::Hit::Body) {
            return;
        }
    }
    look(camera::zoom_at(viewport_->camera(), *p, step > 0 ? camera::zoom_in_step : camera::zoom_out_step), cx);
}

void Canvas::pinch(vorn::PinchEvent const& event, vorn::Window&, vorn::Context<Canvas>& cx)
{
    int const step = direction(event.delta);
    auto const p = stage_point(event.position);
    if (step == 0 || !p) {
        return;
    }
    look(camera::zoom_at(viewport_->camera(), *p, step > 0 ? camera::zoom_in_step : camera::zoom_out_step), cx);
}

void Canvas::zoom_in(vorn::Context<Canvas>& cx)
{
    if (auto const bounds = stage()) {
        // Without a pointer the zoom is anchored at the stage's centre: a stage of 1000 by 600
        // gives (500, 300).
        camera::Point const centre{bounds->size.width.value / 2.0, bounds->size.height.value / 2.0};
        look(camera::zoom_at(viewport_->camera(), centre, camera::zoom_in_step), cx);
    }
}

void Canvas::zoom_out(vorn::Context<Canvas>& cx)
{
    if (auto const bounds = stage()) {
        camera::Point const centre{bounds->size.width.value / 2.0, bounds->size.height.value / 2.0};
        look(camera::zoom_at(viewport_->camera(), centre, camera::zoom_out_step), cx);
    }
}

void Canvas::reset_view(vorn::Context<Canvas>& cx)
{
    auto const bounds = stage();
    if (!bounds) {
        return;
    }
    // The span stays empty until the cards are loaded, and `fitted` is then called with no cards.
    // It only views the loaded list, so it must be used before that list can change.
    std::span<api::canvas::Card const> cards;
    if (auto const* shown = loaded()) {
        cards = shown->cards;
    }
    look(camera::fitted(viewport_->camera(), cards, {bounds->size.width.value, bounds->size.height.value}), cx);
}

}  // namespace workspace::canvas
