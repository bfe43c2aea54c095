#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "vorn/scene/scene.h"

namespace vorn_linux {

// The instances of a finished scene that a partial redraw must draw: those whose reach meets the
// redrawn rectangle, in draw order, and where each of the scene's batches lies among them. A
// scissor alone spares only the pixels: a software renderer still shades every instance's
// vertices and sets up its triangles, which for a page of text costs a caret blink what the whole
// window costs. Paths and surfaces are not culled (paths are few and cull themselves by bounds).
class CulledScene {
public:
    CulledScene(vorn::Scene const& scene, vorn::Bounds<vorn::ScaledPixels> const& within);

    std::span<vorn::Quad const> quads() const { return quads_; }
    std::span<vorn::Shadow const> shadows() const { return shadows_; }
    std::span<vorn::Underline const> underlines() const { return underlines_; }
    std::span<vorn::MonochromeSprite const> monochrome_sprites() const { return monochrome_; }
    std::span<vorn::PolychromeSprite const> polychrome_sprites() const { return polychrome_; }
    // The batch's range among the kept records of its kind (a path or surface batch unchanged).
    vorn::PrimitiveBatch kept(vorn::PrimitiveBatch const& batch) const;

private:
    template <typename T>
    void keep(std::vector<T> const& all, std::vector<T>& kept, vorn::PrimitiveKind kind,
              vorn::Bounds<vorn::ScaledPixels> const& within);

    std::vector<vorn::Quad> quads_;
    std::vector<vorn::Shadow> shadows_;
    std::vector<vorn::Underline> underlines_;
    std::vector<vorn::MonochromeSprite> monochrome_;
    std::vector<vorn::PolychromeSprite> polychrome_;
    // Per kind: at index i, how many of the kind's first i records were kept.
    std::array<std::vector<std::uint32_t>, vorn::primitive_kind_count> kept_before_;
};

}  // namespace vorn_linux
