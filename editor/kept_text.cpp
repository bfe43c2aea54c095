#include "editor/kept_text.h"

#include <algorithm>
#include <cmath>

#include "vorn/window/window.h"

namespace editor::kept_text {

namespace {

using vorn::px;

// Room around a layout on its recording's plane, in logical pixels, for what glyphs draw past
// their advance: italic overhangs, accents above the first row, descenders below the last.
constexpr float margin = 64.0f;

// A device offset that lies within rounding of a whole pixel.
bool whole(double device) { return std::abs(device - std::round(device)) < 1e-3; }

// The widest any of the layout's rows can draw: a word longer than the wrap width overflows it.
float widest(layout::BlockLayout const& layout)
{
    float width = layout.wrap_width;
    for (vorn::WrappedLine const& line : layout.lines) {
        if (line.layout && line.layout->unwrapped_layout) {
            width = std::max(width, line.layout->unwrapped_layout->width.value);
        }
    }
    return width;
}

}  // namespace

void KeptText::begin_frame(vorn::Window& window)
{
    ++frame_;
    counts_ = {};
    float const scale = window.scale_factor();
    void const* const text = &window.text_system();
    if (scale != scale_factor_ || text != text_system_) {
        kept_.clear();
        scale_factor_ = scale;
        text_system_ = text;
    }
    std::erase_if(kept_, [&](auto const& entry) { return entry.second.frame + 1 < frame_; });
}

void KeptText::paint(std::shared_ptr<layout::BlockLayout const> const& layout, vorn::Point<vorn::Pixels> origin,
                     vorn::Window& window)
{
    // A recording is pushed without the element opacity in force: a fading page paints its text
    // afresh, under the opacity, until it is at rest.
    if (window.element_opacity() != 1.0f) {
        ++counts_.fresh;
        layout->paint_text(origin, window);
        return;
    }
    double const s = scale_factor_;
    auto found = kept_.find(layout.get());
    Kept* kept = found != kept_.end() ? &found->second : nullptr;
    double offset_x = 0.0;
    double offset_y = 0.0;
    if (kept) {
        offset_x = s * origin.x.value - s * kept->at.x.value;
        offset_y = s * origin.y.value - s * kept->at.y.value;
    }
    // Moved by part of a device pixel, its glyphs would snap otherwise than a fresh paint's.
    if (kept && whole(offset_x) && whole(offset_y)) {
        ++counts_.replayed;
    } else {
        kept = &record(layout, origin, window);
        offset_x = s * origin.x.value - s * kept->at.x.value;
        offset_y = s * origin.y.value - s * kept->at.y.value;
        ++counts_.recorded;
    }
    kept->frame = frame_;
    vorn::replay(kept->recording,
                 {{vorn::ScaledPixels(static_cast<float>(std::round(offset_x))),
                   vorn::ScaledPixels(static_cast<float>(std::round(offset_y)))},
                  1.0f},
                 window);
}

KeptText::Kept& KeptText::record(std::shared_ptr<layout::BlockLayout const> const& layout,
                                 vorn::Point<vorn::Pixels> origin, vorn::Window& window)
{
    double const s = scale_factor_;
    float const width = widest(*layout);
    // A centred or right-aligned row wider than the wrap width starts left of the origin.
    float const left = margin + (width - layout->wrap_width);
    // The origin lies inside the plane at the same fraction of a device pixel as on the window:
    // moved there by whole device pixels, every glyph snaps as it would have.
    auto place = [&](double inset, double window_at) {
        double const device = s * window_at;
        return px(static_cast<float>((std::ceil(inset * s) + (device - std::floor(device))) / s));
    };
    vorn::Point<vorn::Pixels> const at{place(left, origin.x.value), place(margin, origin.y.value)};
    vorn::Size<vorn::Pixels> const extent{at.x + px(width + margin + 1.0f), at.y + px(layout->height() + margin + 1.0f)};
    Kept& kept = kept_[layout.get()];
    kept.layout = layout;
    kept.at = at;
    kept.recording = recorder_.record(window, extent, [&](vorn::PaintPrimitives& target) { layout->paint_text(at, target); });
    return kept;
}

}  // namespace editor::kept_text
