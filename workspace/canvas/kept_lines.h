#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "vorn/window/paint_recording.h"
#include "workspace/canvas/relations.h"

namespace vorn {
class PaintPrimitives;
}

// What the relation layer keeps of its lines from frame to frame, line by line: a pan moves them
// all by one offset and a wheel step scales them, so each line's recording is pushed again, moved,
// and a line is drawn afresh only when it changed (a drag moves the dragged cards' lines alone), or
// when the zoom rests after scaling it.
namespace workspace::canvas::relations {

struct LineColours {
    vorn::Hsla line;
    vorn::Hsla highlighted;
    vorn::Hsla arrowhead;
    friend bool operator==(LineColours const&, LineColours const&) = default;
};

class KeptLines {
public:
    // Draws `line` on `target` with the window-relative `origin` its stage points lie from.
    using Draw = std::function<void(Line const& line, vorn::Point<vorn::Pixels> origin, vorn::PaintPrimitives& target)>;

    // Paints `lines` in one layer over `layer`, the stage whose points they lie from, laid out at
    // `zoom` with the camera at `camera` (the stage point of the world's origin): each line from its
    // recording moved where that serves, else drawn afresh through `fresh` and kept.
    void paint(std::vector<Line> const& lines, LineColours const& colours, double zoom, StagePoint camera,
               vorn::Bounds<vorn::Pixels> layer, Draw const& fresh, vorn::Window& window);

    // How the last frame's lines were painted (for tests and benchmarks).
    struct Counts {
        std::size_t recorded = 0;
        std::size_t replayed = 0;
        std::size_t scaled = 0;
        friend bool operator==(Counts const&, Counts const&) = default;
    };
    Counts const& counts() const { return counts_; }

private:
    struct Kept {
        // The line as recorded, its stage points less the camera then: its world points times `zoom`.
        StagePoint from;
        StagePoint to;
        bool directed = false;
        bool highlighted = false;
        // 0 while nothing is recorded.
        double zoom = 0;
        // Where the recording's plane and the world's origin lay on the window.
        vorn::Point<vorn::Pixels> plane;
        vorn::Point<float> anchor;
        vorn::PaintRecording recording;
    };

    void record(Kept& kept, Line const& line, StagePoint camera, double zoom, vorn::Point<vorn::Pixels> origin, Draw const& fresh,
                vorn::Window& window);

    vorn::PaintRecorder recorder_;
    // One per line, in the order of the lines they were recorded from.
    std::vector<Kept> kept_;
    // The served lines waiting to be pushed with their moves: pushed a run at a time, the window's
    // clip is worked out once for a run instead of once a line.
    std::vector<vorn::BlockPart> moved_;
    LineColours colours_{};
    float scale_factor_ = 0;
    std::optional<double> last_zoom_;
    Counts counts_;
};

}  // namespace workspace::canvas::relations
