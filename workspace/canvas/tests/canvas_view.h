#pragma once

#include <optional>
#include <vector>

#include "workspace/canvas/canvas.h"
#include "workspace/canvas/kept_cards.h"
#include "workspace/canvas/kept_grid.h"
#include "workspace/canvas/kept_lines.h"
#include "workspace/canvas/state.h"

namespace workspace::canvas {

// What the canvas keeps, for the tests and benchmarks that set up or check a state no operation
// reaches or shows (a gesture in the middle, a save that failed, the camera's exact place).
struct CanvasTestView {
    static Canvas::State& of(Canvas& canvas) { return *canvas.state_; }
    static Canvas::State const& of(Canvas const& canvas) { return *canvas.state_; }

    // The camera the service holds, as the canvas last knew it.
    static std::optional<camera::Camera> saved_viewport(Canvas const& canvas) { return canvas.state_->viewport.saved_; }
    // The gesture under way, to set one up in its middle.
    static std::optional<gesture::Gesture>& gesture(Canvas& canvas) { return canvas.state_->stage.gesture_; }
    // The cards the stage painted in the frame last drawn, in drawing order.
    static std::vector<painted::Placed> const& painted(Canvas const& canvas) { return canvas.state_->stage.painted_; }
    static painted::KeptCards& kept_cards(Canvas const& canvas) { return *canvas.state_->stage.kept_cards_; }
    static relations::KeptLines& kept_lines(Canvas const& canvas) { return *canvas.state_->stage.kept_lines_; }
    static KeptGrid& kept_grid(Canvas const& canvas) { return *canvas.state_->stage.kept_grid_; }
    // Drops what the stage keeps of its cards and grid, so that the next frame paints them afresh.
    static void drop_kept(Canvas& canvas)
    {
        canvas.state_->stage.kept_cards_.reset();
        canvas.state_->stage.kept_grid_.reset();
    }
};

}  // namespace workspace::canvas
