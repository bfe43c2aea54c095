#pragma once

#include "workspace/canvas/canvas.h"
#include "workspace/canvas/state.h"

namespace workspace::canvas {

// What the canvas keeps, for the tests and benchmarks that set up or check a state no operation
// reaches or shows (a gesture in the middle, a save that failed, the camera's exact place).
struct CanvasTestView {
    static Canvas::State& of(Canvas& canvas) { return *canvas.state_; }
    static Canvas::State const& of(Canvas const& canvas) { return *canvas.state_; }
};

}  // namespace workspace::canvas
