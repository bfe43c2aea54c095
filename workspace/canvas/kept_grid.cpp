// The dot grid's recorded paint, kept while the camera stands still.

#include "workspace/canvas/kept_grid.h"

#include "vorn/window/window.h"

namespace workspace::canvas {

void KeptGrid::paint(Dots const& dots, vorn::Bounds<vorn::Pixels> stage, Paint const& fresh, vorn::Window& window)
{
    counts_ = {};
    // A recording replays no opacity: under a fade the grid is painted afresh.
    if (window.element_opacity() != 1.0f) {
        fresh(window);
        ++counts_.painted;
        return;
    }
    Shown const now{dots, stage, window.scale_factor()};
    if (shown_ != now) {
        fresh(window);
        shown_ = now;
        recording_.reset();
        ++counts_.painted;
        return;
    }
    if (!recording_) {
        // The plane is the window's from its corner to the stage's far one: the dots are recorded
        // where they lie and pushed again unmoved.
        vorn::Size<vorn::Pixels> const extent{stage.origin.x + stage.size.width, stage.origin.y + stage.size.height};
        recording_ = recorder_.record(window, extent, [&](vorn::PaintPrimitives& target) { fresh(target); });
        ++counts_.recorded;
    } else {
        ++counts_.replayed;
    }
    vorn::replay(*recording_, {}, window);
}

}  // namespace workspace::canvas
