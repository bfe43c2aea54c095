#include "vorn_linux/gpu/culled_scene.h"

#include "vorn/scene/frame_damage.h"

namespace vorn_linux {

using vorn::Bounds;
using vorn::PrimitiveBatch;
using vorn::PrimitiveKind;
using vorn::ScaledPixels;

CulledScene::CulledScene(vorn::Scene const& scene, Bounds<ScaledPixels> const& within)
{
    // A pixel on the rectangle's edge is reached by what covers any part of it.
    Bounds<ScaledPixels> const near = within.dilate(ScaledPixels(1.0f));
    keep(scene.quads(), quads_, PrimitiveKind::Quad, near);
    keep(scene.shadows(), shadows_, PrimitiveKind::Shadow, near);
    keep(scene.underlines(), underlines_, PrimitiveKind::Underline, near);
    keep(scene.monochrome_sprites(), monochrome_, PrimitiveKind::MonochromeSprite, near);
    keep(scene.polychrome_sprites(), polychrome_, PrimitiveKind::PolychromeSprite, near);
}

template <typename T>
void CulledScene::keep(std::vector<T> const& all, std::vector<T>& kept, PrimitiveKind kind,
                       Bounds<ScaledPixels> const& within)
{
    auto& before = kept_before_[static_cast<std::size_t>(kind)];
    before.reserve(all.size() + 1);
    before.push_back(0);
    for (T const& record : all) {
        if (vorn::reach_of(record).intersects(within)) {
            kept.push_back(record);
        }
        before.push_back(static_cast<std::uint32_t>(kept.size()));
    }
}

PrimitiveBatch CulledScene::kept(PrimitiveBatch const& batch) const
{
    auto const& before = kept_before_[static_cast<std::size_t>(batch.kind)];
    if (before.empty()) {
        return batch;
    }
    return {batch.kind, before[batch.start], before[batch.end], batch.texture_id};
}

}  // namespace vorn_linux
