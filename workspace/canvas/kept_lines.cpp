#include "workspace/canvas/kept_lines.h"

#include <algorithm>
#include <cmath>

#include "vorn/window/window.h"

namespace workspace::canvas::relations {

using vorn::px;

namespace {

// The room around the lines on their recording's plane, for their strokes and arrowheads.
constexpr float margin = 32;
// A wheel step is a tenth; lines scaled from their recording by more than this are drawn afresh.
constexpr double largest_scaling = 1.25;
// Stage points are kept in single precision: a line moved by whole pixels lands within this.
constexpr float near_enough = 0.01f;

// Where `now` lies in the recorded lines' frame, as the one move `k * p + offset` of every
// recorded point `p` onto the window: none when the lines are other than the recorded ones moved.
std::optional<vorn::Point<float>> move_between(std::vector<Line> const& kept, vorn::Point<vorn::Pixels> kept_origin,
                                               std::vector<Line> const& now, vorn::Point<vorn::Pixels> origin, float k)
{
    if (kept.size() != now.size() || kept.empty()) {
        return std::nullopt;
    }
    auto on_window = [](StagePoint p, vorn::Point<vorn::Pixels> o) { return vorn::Point<float>{o.x.value + p.x, o.y.value + p.y}; };
    auto const first = on_window(kept.front().from, kept_origin);
    auto const first_now = on_window(now.front().from, origin);
    vorn::Point<float> const offset{first_now.x - k * first.x, first_now.y - k * first.y};
    auto lands = [&](StagePoint was, StagePoint is) {
        auto const p = on_window(was, kept_origin);
        auto const q = on_window(is, origin);
        return std::abs(k * p.x + offset.x - q.x) <= near_enough && std::abs(k * p.y + offset.y - q.y) <= near_enough;
    };
    for (std::size_t i = 0; i < kept.size(); ++i) {
        Line const& a = kept[i];
        Line const& b = now[i];
        if (a.directed != b.directed || a.highlighted != b.highlighted || !lands(a.from, b.from) || !lands(a.to, b.to)) {
            return std::nullopt;
        }
    }
    return offset;
}

}  // namespace

void KeptLines::paint(std::vector<Line> const& lines, LineColours const& colours, double zoom, vorn::Point<vorn::Pixels> origin,
                      Draw const& fresh, vorn::Window& window)
{
    float const s = window.scale_factor();
    bool const zooming = last_zoom_ && *last_zoom_ != zoom;
    last_zoom_ = zoom;
    if (lines.empty()) {
        recording_ = {};
        lines_.clear();
        last_.reset();
        return;
    }
    if (!recording_.empty() && colours == colours_ && s == scale_factor_) {
        double const k = zoom / zoom_;
        bool const scales = k != 1.0;
        if (!scales || (zooming && k <= largest_scaling && k >= 1 / largest_scaling)) {
            if (auto const offset = move_between(lines_, origin_, lines, origin, static_cast<float>(k))) {
                // A recorded device point is s * (p - plane); it goes to s * (k * p + offset).
                float const kf = static_cast<float>(k);
                vorn::replay(recording_,
                             {{vorn::ScaledPixels(s * (offset->x + kf * plane_.x.value)), vorn::ScaledPixels(s * (offset->y + kf * plane_.y.value))},
                              kf},
                             window);
                last_ = scales ? Painted::Scaled : Painted::Replayed;
                if (scales) {
                    window.request_animation_frame();
                }
                return;
            }
        }
    }

    // The plane takes every line and head: its corner lies a margin above and left of them all.
    float left = lines.front().from.x;
    float top = lines.front().from.y;
    float right = left;
    float bottom = top;
    for (auto const& each : lines) {
        for (StagePoint const p : {each.from, each.to}) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x);
            bottom = std::max(bottom, p.y);
        }
    }
    // Whole device pixels from the window, so the plane's pixels are the window's.
    vorn::Point<vorn::Pixels> const plane{px(std::floor((origin.x.value + left - margin) * s) / s),
                                          px(std::floor((origin.y.value + top - margin) * s) / s)};
    vorn::Size<vorn::Pixels> const extent{px(right - left + 3 * margin), px(bottom - top + 3 * margin)};
    vorn::Point<vorn::Pixels> const on_plane{origin.x - plane.x, origin.y - plane.y};
    recording_ = recorder_.record(window, extent, [&](vorn::PaintPrimitives& target) { fresh(on_plane, target); });
    lines_ = lines;
    origin_ = origin;
    plane_ = plane;
    colours_ = colours;
    zoom_ = zoom;
    scale_factor_ = s;
    vorn::replay(recording_, {{vorn::ScaledPixels(std::round(plane.x.value * s)), vorn::ScaledPixels(std::round(plane.y.value * s))}, 1.0f},
                 window);
    last_ = Painted::Recorded;
}

}  // namespace workspace::canvas::relations
