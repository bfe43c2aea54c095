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
// Within the rectangle it also leaves out what an opaque quad hides and quads that change nothing
// there, and hands over a quad whose border and corners lie outside it as a plain one: each draws
// the same pixels within it as the whole scene does.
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
    // Whether an opaque quad paints over all of the rectangle, so that whatever the buffer held
    // there before the redraw ends up hidden.
    bool covered() const { return covered_; }

private:
    // Keeps the records of `all` that reach `near` and are not drawn before `first_order`.
    template <typename T>
    void keep(std::vector<T> const& all, std::vector<T>& kept, vorn::PrimitiveKind kind,
              vorn::Bounds<vorn::ScaledPixels> const& near, vorn::DrawOrder first_order);
    // Keeps the quads from `first` on that reach `near` and change a pixel within `within`.
    void keep_quads(std::vector<vorn::Quad> const& all, std::size_t first, vorn::Bounds<vorn::ScaledPixels> const& near,
                    vorn::Bounds<vorn::ScaledPixels> const& within);

    std::vector<vorn::Quad> quads_;
    std::vector<vorn::Shadow> shadows_;
    std::vector<vorn::Underline> underlines_;
    std::vector<vorn::MonochromeSprite> monochrome_;
    std::vector<vorn::PolychromeSprite> polychrome_;
    // Per kind: at index i, how many of the kind's first i records were kept.
    std::array<std::vector<std::uint32_t>, vorn::primitive_kind_count> kept_before_;
    bool covered_ = false;
};

// `region` cut where the topmost opaque quad that covers most of it stops covering it: the covered
// part, where a partial redraw draws only what lies over that quad, and up to four parts around it.
// `region` alone where no quad covers most of it, or one covers all of it. The parts do not overlap.
std::vector<vorn::Bounds<vorn::DevicePixels>> parts_by_cover(vorn::Scene const& scene,
                                                             vorn::Bounds<vorn::DevicePixels> const& region);

}  // namespace vorn_linux
