#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "vorn/window/paint_recording.h"

namespace vorn {
class PaintPrimitives;
}

// What the stage keeps of its dot grid from frame to frame. While the camera stands still (cards
// dragged, a title typed, the rail open) the grid is the very same thousands of dots as the frame
// before: the second frame of the same grid records it, and the frames after push the recording
// again. While anything it is drawn from changes it is painted afresh, recording nothing, so a pan
// pays nothing for it. It is never moved: a dot's place snaps from a phase that wraps at the
// spacing, so the dots of a moved camera are not always the old ones moved by whole pixels.
namespace workspace::canvas {

class KeptGrid {
public:
    // What the grid is drawn from, besides the stage it covers.
    struct Dots {
        double spacing = 0;
        double x = 0;
        double y = 0;
        vorn::Hsla colour;
        float rem = 0;
        friend bool operator==(Dots const&, Dots const&) = default;
    };
    // Paints the grid over the stage on `target`, in window coordinates.
    using Paint = std::function<void(vorn::PaintPrimitives& target)>;

    // Paints the grid of `dots` over `stage` through `fresh`, or from the recording of the same.
    void paint(Dots const& dots, vorn::Bounds<vorn::Pixels> stage, Paint const& fresh, vorn::Window& window);

    // How the last frame's grid was painted (for tests).
    struct Counts {
        std::size_t painted = 0;
        std::size_t recorded = 0;
        std::size_t replayed = 0;
        friend bool operator==(Counts const&, Counts const&) = default;
    };
    Counts const& counts() const { return counts_; }

private:
    struct Shown {
        Dots dots;
        vorn::Bounds<vorn::Pixels> stage;
        float scale_factor = 0;
        friend bool operator==(Shown const&, Shown const&) = default;
    };

    vorn::PaintRecorder recorder_;
    // The grid of the last frame, and its recording once a second frame showed the same.
    std::optional<Shown> shown_;
    std::optional<vorn::PaintRecording> recording_;
    Counts counts_;
};

}  // namespace workspace::canvas
