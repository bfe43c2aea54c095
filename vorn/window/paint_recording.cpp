// Recording paint once and replaying it, moved and scaled, into later frames.

#include "vorn/window/paint_recording.h"

#include "vorn/text/text_system.h"
#include "vorn/window/paint_primitives.h"
#include "vorn/window/window.h"

namespace vorn {

// A painter over a scene of its own, over the window's atlas (asked for only when a sprite is
// painted) and text system. Made again for another text system or scale factor: the glyph tiles it
// keeps are known by the font ids and sizes of those.
struct PaintRecorder::Painter final : PaintPrimitives {
    Painter(TextSystem& text, float scale) : text(text), scale(scale) {}

    float scale_factor() const override { return scale; }
    Size<Pixels> viewport_size() const override { return extent; }
    PlatformAtlas& sprite_atlas() override { return window->sprite_atlas(); }
    TextSystem& text_system() override { return text; }
    Scene& scene() override { return painted; }

    Window* window = nullptr;
    TextSystem& text;
    float scale;
    Size<Pixels> extent{};
    Scene painted;
};

PaintRecorder::PaintRecorder() = default;
PaintRecorder::~PaintRecorder() = default;
PaintRecorder::PaintRecorder(PaintRecorder&&) noexcept = default;
PaintRecorder& PaintRecorder::operator=(PaintRecorder&&) noexcept = default;

PaintPrimitives& PaintRecorder::begin(Window& window, Size<Pixels> extent)
{
    TextSystem& text = window.text_system();
    float const scale = window.scale_factor();
    if (!painter_ || &painter_->text != &text || painter_->scale != scale) {
        painter_ = std::make_unique<Painter>(text, scale);
    }
    painter_->window = &window;
    painter_->extent = extent;
    painter_->painted.clear();
    return *painter_;
}

PaintRecording PaintRecorder::end()
{
    PaintRecording out;
    Scene const& painted = painter_->painted;
    // A mask that is the whole plane is no mask of the painting's own: it becomes one that cuts
    // nothing, so that a replay leaves the clip in force, as a fresh paint would.
    Bounds<ScaledPixels> const plane = outward_bounds({{}, painter_->extent}, painter_->scale);
    Bounds<ScaledPixels> const everywhere{{ScaledPixels(-1e9f), ScaledPixels(-1e9f)}, {ScaledPixels(2e9f), ScaledPixels(2e9f)}};
    auto unplane = [&](Bounds<ScaledPixels>& mask) {
        if (mask == plane) {
            mask = everywhere;
        }
    };
    out.operations.reserve(painted.paint_operations().size());
    for (PaintOperation const& operation : painted.paint_operations()) {
        std::visit(
            [&](auto const& op) {
                using T = std::decay_t<decltype(op)>;
                if constexpr (std::is_same_v<T, RecordedPrimitive>) {
                    Primitive primitive = painted.recorded(op);
                    std::visit(
                        [&](auto& p) { unplane(p.content_mask.bounds); },
                        primitive);
                    out.operations.emplace_back(std::move(primitive));
                } else {
                    out.operations.emplace_back(op);
                }
            },
            operation);
    }
    painter_->painted.clear();
    return out;
}

void replay(PaintRecording const& recording, SceneScale const& move, Window& window)
{
    window.scene().push_recorded(recording.operations, move, outward_bounds(window.content_mask().bounds, window.scale_factor()));
}

void replay(std::span<BlockPart const> parts, BlockOrders const& orders, Window& window)
{
    window.scene().push_block(parts, orders, outward_bounds(window.content_mask().bounds, window.scale_factor()));
}

void replay(std::span<BlockPart const> parts, Window& window)
{
    Bounds<ScaledPixels> const clip = outward_bounds(window.content_mask().bounds, window.scale_factor());
    for (BlockPart const& part : parts) {
        window.scene().push_recorded(part.operations, part.move, clip);
    }
}

}  // namespace vorn
