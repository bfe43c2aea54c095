// The relation lines' recorded paint, kept from frame to frame.

#include "workspace/canvas/kept_lines.h"

#include <algorithm>
#include <cmath>

#include "vorn/window/window.h"

namespace workspace::canvas::relations {

using vorn::px;

namespace {

// The room around a line on its recording's plane, for its stroke and arrowhead.
constexpr float margin = 32;
// A wheel step is a tenth; a line scaled from its recording by more than this is drawn afresh.
constexpr double largest_scaling = 1.25;
// Stage points are kept in single precision: a line moved by whole pixels lands within this.
constexpr float near_enough = 0.01f;

StagePoint less(StagePoint p, StagePoint camera) { return {p.x - camera.x, p.y - camera.y}; }

}  // namespace

void KeptLines::paint(std::vector<Line> const& lines, LineColours const& colours, double zoom, StagePoint camera,
                      vorn::Bounds<vorn::Pixels> layer, Draw const& fresh, vorn::Window& window)
{
    float const s = window.scale_factor();
    bool const zooming = last_zoom_ && *last_zoom_ != zoom;
    last_zoom_ = zoom;
    counts_ = {};
    if (colours != colours_ || s != scale_factor_ || lines.size() != kept_.size()) {
        kept_.clear();
        kept_.resize(lines.size());
        colours_ = colours;
        scale_factor_ = s;
    }
    vorn::Point<vorn::Pixels> const origin = layer.origin;
    vorn::Point<float> const anchor{origin.x.value + camera.x, origin.y.value + camera.y};

    // One layer for every line and head, ordered once by the scene, in the order painted.
    bool const layered = window.push_layer(layer);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Kept& kept = kept_[i];
        Line const& line = lines[i];
        double const k = kept.zoom > 0 ? zoom / kept.zoom : 0;
        bool const scales = k != 1.0;
        auto const lands = [&](StagePoint was, StagePoint is) {
            StagePoint const now = less(is, camera);
            float const kf = static_cast<float>(k);
            return std::abs(kf * was.x - now.x) <= near_enough && std::abs(kf * was.y - now.y) <= near_enough;
        };
        bool const serves = kept.zoom > 0 && (!scales || (zooming && k <= largest_scaling && k >= 1 / largest_scaling)) &&
                            kept.directed == line.directed && kept.highlighted == line.highlighted && lands(kept.from, line.from) &&
                            lands(kept.to, line.to);
        if (!serves) {
            // The lines before it go first, so the layer keeps the lines' order.
            vorn::replay(moved_, window);
            moved_.clear();
            record(kept, line, camera, zoom, origin, fresh, window);
            ++counts_.recorded;
            continue;
        }
        // A recorded device point is s * (p - plane) for a window point p; it goes to
        // s * (anchor + k * (p - kept anchor)).
        float const kf = static_cast<float>(k);
        moved_.push_back({kept.recording.operations,
                          {{vorn::ScaledPixels(s * (anchor.x - kf * (kept.anchor.x - kept.plane.x.value))),
                            vorn::ScaledPixels(s * (anchor.y - kf * (kept.anchor.y - kept.plane.y.value)))},
                           kf}});
        ++(scales ? counts_.scaled : counts_.replayed);
    }
    vorn::replay(moved_, window);
    moved_.clear();
    if (layered) {
        window.pop_layer();
    }
    if (counts_.scaled > 0) {
        window.request_animation_frame();
    }
}

void KeptLines::record(Kept& kept, Line const& line, StagePoint camera, double zoom, vorn::Point<vorn::Pixels> origin, Draw const& fresh,
                       vorn::Window& window)
{
    float const s = window.scale_factor();
    // The plane takes the line and its head: its corner lies a margin above and left of both ends,
    // on whole device pixels from the window, so the plane's pixels are the window's.
    float const left = std::min(line.from.x, line.to.x);
    float const top = std::min(line.from.y, line.to.y);
    float const right = std::max(line.from.x, line.to.x);
    float const bottom = std::max(line.from.y, line.to.y);
    vorn::Point<vorn::Pixels> const plane{px(std::floor((origin.x.value + left - margin) * s) / s),
                                          px(std::floor((origin.y.value + top - margin) * s) / s)};
    vorn::Size<vorn::Pixels> const extent{px(right - left + 3 * margin), px(bottom - top + 3 * margin)};
    vorn::Point<vorn::Pixels> const on_plane{origin.x - plane.x, origin.y - plane.y};
    kept.recording = recorder_.record(window, extent, [&](vorn::PaintPrimitives& target) { fresh(line, on_plane, target); });
    kept.from = less(line.from, camera);
    kept.to = less(line.to, camera);
    kept.directed = line.directed;
    kept.highlighted = line.highlighted;
    kept.zoom = zoom;
    kept.plane = plane;
    kept.anchor = {origin.x.value + camera.x, origin.y.value + camera.y};
    vorn::replay(kept.recording, {{vorn::ScaledPixels(std::round(plane.x.value * s)), vorn::ScaledPixels(std::round(plane.y.value * s))}, 1.0f},
                 window);
}

}  // namespace workspace::canvas::relations
