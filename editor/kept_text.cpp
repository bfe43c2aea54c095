// The text each block painted, kept from frame to frame.

#include "editor/kept_text.h"

#include <cmath>

#include "vorn/window/window.h"

namespace editor::kept_text {

namespace {

// The move that shows a whole recording made at `from` at `to`, when it is by whole device pixels
// but for a rounding error: each glyph then lands on the pixels painting it afresh puts it on.
std::optional<vorn::SceneScale> whole_pixel_move(vorn::Point<vorn::Pixels> from, vorn::Point<vorn::Pixels> to, float scale)
{
    float const dx = (to.x.value - from.x.value) * scale;
    float const dy = (to.y.value - from.y.value) * scale;
    constexpr float rounding = 1.0f / 256.0f;
    if (!(std::abs(dx - std::round(dx)) < rounding && std::abs(dy - std::round(dy)) < rounding)) {
        return std::nullopt;
    }
    return vorn::SceneScale{{vorn::ScaledPixels(std::round(dx)), vorn::ScaledPixels(std::round(dy))}, 1.0f};
}

// Whether the layout painted at `origin` lies on the window, with a line's room around it for ink
// past its rows: a plane as large as the window then cuts nothing of it.
bool on_window(layout::BlockLayout const& layout, vorn::Point<vorn::Pixels> origin, vorn::Size<vorn::Pixels> window)
{
    float const room = layout.line_height;
    return origin.x.value - room >= 0.0f && origin.y.value - room >= 0.0f &&
           origin.x.value + layout.wrap_width + room <= window.width.value &&
           origin.y.value + layout.height() + room <= window.height.value;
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
    vorn::Bounds<vorn::Pixels> const clip = window.content_mask().bounds;
    auto [found, first] = kept_.try_emplace(layout.get());
    Kept& kept = found->second;
    kept.frame = frame_;
    float const scale = window.scale_factor();
    bool const in_place = !first && kept.origin == origin && kept.clip == clip;
    // Moved by whole device pixels since the last frame, as a wheel step moves it, and may be again.
    bool const stepped = !first && whole_pixel_move(kept.origin, origin, scale).has_value();
    std::optional<vorn::SceneScale> const move =
        kept.recording && kept.whole ? whole_pixel_move(kept.recorded_at, origin, scale) : std::nullopt;
    kept.origin = origin;
    kept.clip = clip;
    if (kept.recording && (move || (!kept.whole && in_place))) {
        ++counts_.replayed;
        vorn::replay(*kept.recording, move.value_or(vorn::SceneScale{}), window);
        return;
    }
    // Seen before and not reshaped since: a layout lying on the window is recorded whole once it
    // stays or steps by whole pixels, one cut by the window's edge only where it stays.
    bool const whole = stepped && on_window(*layout, origin, window.viewport_size());
    if (!whole && !in_place) {
        kept.layout = layout;
        kept.recording.reset();
        ++counts_.fresh;
        layout->paint_text(origin, window);
        return;
    }
    // Painted on a plane as large as the window, from the same origin, the recording holds the
    // very primitives and layers a fresh paint pushes; one not whole under the same clip.
    kept.recording = recorder_.record(window, window.viewport_size(), [&](vorn::PaintPrimitives& target) {
        if (whole) {
            layout->paint_text(origin, target);
        } else {
            target.with_content_mask(vorn::ContentMask<vorn::Pixels>{clip}, [&] { layout->paint_text(origin, target); });
        }
    });
    kept.recorded_at = origin;
    kept.whole = whole;
    ++counts_.recorded;
    vorn::replay(*kept.recording, {}, window);
}

}  // namespace editor::kept_text
