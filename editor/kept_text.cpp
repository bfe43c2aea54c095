// The text each block painted, kept from frame to frame.

#include "editor/kept_text.h"

#include "vorn/window/window.h"

namespace editor::kept_text {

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
    bool const in_place = !first && kept.origin == origin && kept.clip == clip;
    if (!in_place) {
        kept.layout = layout;
        kept.origin = origin;
        kept.clip = clip;
        kept.recording.reset();
        ++counts_.fresh;
        layout->paint_text(origin, window);
        return;
    }
    if (kept.recording) {
        ++counts_.replayed;
    } else {
        // Painted on a plane as large as the window, from the same origin and under the same clip,
        // the recording holds the very primitives and layers a fresh paint pushes.
        kept.recording = recorder_.record(window, window.viewport_size(), [&](vorn::PaintPrimitives& target) {
            target.with_content_mask(vorn::ContentMask<vorn::Pixels>{clip}, [&] { layout->paint_text(origin, target); });
        });
        ++counts_.recorded;
    }
    vorn::replay(*kept.recording, {}, window);
}

}  // namespace editor::kept_text
