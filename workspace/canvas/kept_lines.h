#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "vorn/window/paint_recording.h"
#include "workspace/canvas/relations.h"

namespace vorn {
class PaintPrimitives;
}

// What the relation layer keeps of its lines from frame to frame: a pan moves them all by one
// offset and a wheel step scales them, so their recording is pushed again, moved, and the lines
// are drawn afresh only when one of them changed, or when the zoom rests after scaling them.
namespace workspace::canvas::relations {

struct LineColours {
    vorn::Hsla line;
    vorn::Hsla highlighted;
    vorn::Hsla arrowhead;
    friend bool operator==(LineColours const&, LineColours const&) = default;
};

class KeptLines {
public:
    // Draws `lines` on `target` with the window-relative `origin` their stage points lie from.
    using Draw = std::function<void(vorn::Point<vorn::Pixels> origin, vorn::PaintPrimitives& target)>;

    // Paints `lines`, laid out at `zoom` from `origin`: their recording moved where it serves, else
    // drawn afresh through `fresh` and kept.
    void paint(std::vector<Line> const& lines, LineColours const& colours, double zoom, vorn::Point<vorn::Pixels> origin, Draw const& fresh,
               vorn::Window& window);

    // How the last frame's lines were painted (for tests and benchmarks).
    enum class Painted : std::uint8_t { Recorded, Replayed, Scaled };
    std::optional<Painted> last() const { return last_; }

private:
    vorn::PaintRecorder recorder_;
    vorn::PaintRecording recording_;
    // The lines as recorded, on the window, and where the recording's plane lay on the window.
    std::vector<Line> lines_;
    vorn::Point<vorn::Pixels> origin_;
    vorn::Point<vorn::Pixels> plane_;
    LineColours colours_{};
    double zoom_ = 0;
    float scale_factor_ = 0;
    std::optional<double> last_zoom_;
    std::optional<Painted> last_;
};

}  // namespace workspace::canvas::relations
