// Live opacities: primitives a frame painted under them, faded again without a new frame.

#include "vorn/window/live_opacity.h"

#include <algorithm>
#include <utility>

#include "vorn/scene/scene.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"

namespace vorn {

struct LiveOpacities::Entry {
    LiveOpacityKey key;
    float opacity = 1.0f;
    std::vector<std::pair<RecordedPrimitive, Primitive>> painted;
};

// Defined here, where Entry is complete, since destroying the entry lists needs its definition.
LiveOpacities::LiveOpacities() = default;
LiveOpacities::~LiveOpacities() = default;

void LiveOpacities::painted(LiveOpacityKey key, float opacity, Scene const& scene, std::size_t start)
{
    auto entry = std::ranges::find(building_, key, &Entry::key);
    if (entry == building_.end()) {
        entry = building_.insert(building_.end(), Entry{key, opacity, {}});
    }
    // A key painted twice in a frame keeps one entry, and the later opacity then applies to the
    // primitives of both.
    entry->opacity = opacity;
    std::vector<PaintOperation> const& operations = scene.paint_operations();
    for (std::size_t i = start; i < operations.size(); ++i) {
        if (auto const* primitive = std::get_if<RecordedPrimitive>(&operations[i])) {
            entry->painted.emplace_back(*primitive, scene.recorded(*primitive));
        }
    }
}

bool LiveOpacities::apply(Entry const& entry, Scene& scene)
{
    for (auto const& [at, full] : entry.painted) {
        Primitive shown = full;
        fade(shown, entry.opacity);
        if (!scene.recolour(at, shown)) {
            return false;
        }
    }
    return true;
}

void LiveOpacities::finish(Scene& scene)
{
    shown_.clear();
    // The frame's entries become the shown ones and `building_` starts the next frame empty, so a
    // key this frame did not paint can no longer be shown.
    std::swap(shown_, building_);
    std::erase_if(shown_, [&](Entry const& entry) { return !apply(entry, scene); });
}

bool LiveOpacities::show(LiveOpacityKey key, float opacity, Scene& scene)
{
    auto entry = std::ranges::find(shown_, key, &Entry::key);
    if (entry == shown_.end()) {
        return false;
    }
    entry->opacity = opacity;
    if (!apply(*entry, scene)) {
        shown_.erase(entry);
        return false;
    }
    return true;
}

void Window::with_live_opacity(LiveOpacityKey key, float opacity, FunctionRef<void()> paint)
{
    std::size_t const start = scene().paint_position();
    paint();
    if (!live_opacities_) {
        live_opacities_ = std::make_unique<LiveOpacities>();
    }
    live_opacities_->painted(key, opacity, scene(), start);
}

bool Window::show_live_opacity(LiveOpacityKey key, float opacity)
{
    // Anything else waiting to be drawn takes a frame built as ever, which paints the key at the
    // opacity its owner asks for then.
    WindowInvalidator const invalidator = this->invalidator();
    // show() stands last because it recolours the scene: the other conditions must rule out a full
    // frame before it is touched.
    if (invalidator.is_dirty() || invalidator.is_drawing() || has_next_frame_callbacks() ||
        !live_opacities_ || !live_opacities_->show(key, opacity, rendered_frame_->scene)) {
        return false;
    }
    // Lets the next frame request present the recoloured scene even when nothing is dirty.
    needs_present_ = true;
    invalidator.wake_platform();
    return true;
}

}  // namespace vorn
