#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "vorn/scene/scene.h"

namespace vorn_linux {

// The records of a finished scene whose reach meets any of a few rectangles (a frame's redrawn
// parts), in draw order: all a redraw of them can draw. A frame culls the scene once, so that each
// part's own cull (`CulledScene`) walks these few instead of the page's thousands of records.
// Paths and surfaces are not culled (paths are few and cull themselves by bounds).
class NearRecords {
public:
    NearRecords(vorn::Scene const& scene, std::span<vorn::Bounds<vorn::ScaledPixels> const> regions);

    vorn::Scene const& scene() const { return *scene_; }
    std::vector<vorn::Quad> const& quads() const { return quads_; }
    std::vector<vorn::Shadow> const& shadows() const { return shadows_; }
    std::vector<vorn::Underline> const& underlines() const { return underlines_; }
    std::vector<vorn::MonochromeSprite> const& monochrome_sprites() const { return monochrome_; }
    std::vector<vorn::PolychromeSprite> const& polychrome_sprites() const { return polychrome_; }
    // Whether the scene's batch of paths ends before path `index`: each batch of paths is drawn
    // through the intermediate texture as one, so the cull keeps the scene's batches of them.
    bool path_batch_starts_at(std::size_t index) const;

private:
    vorn::Scene const* scene_;
    std::vector<vorn::Quad> quads_;
    std::vector<vorn::Shadow> shadows_;
    std::vector<vorn::Underline> underlines_;
    std::vector<vorn::MonochromeSprite> monochrome_;
    std::vector<vorn::PolychromeSprite> polychrome_;
    // Ascending; empty without paths.
    std::vector<std::uint32_t> path_batch_starts_;
};

// The instances of a finished scene that a partial redraw must draw: those whose reach meets the
// redrawn rectangle, in draw order, and the batches that draw them. A scissor alone spares only
// the pixels: a software renderer still shades every instance's vertices and sets up its
// triangles, which for a page of text costs a caret blink what the whole window costs; walking
// the whole scene's records and batches cost it the same again.
// Within the rectangle it also leaves out what an opaque quad hides and quads that change nothing
// there, hands over a quad whose border and corners lie outside it as a plain one, and a rounded
// quad without border as its straight middle, plain, and its two ends: each draws the same pixels
// within it as the whole scene does.
class CulledScene {
public:
    // `within` must lie inside one of the rectangles `near` was culled for.
    CulledScene(NearRecords const& near, vorn::Bounds<vorn::ScaledPixels> const& within);
    CulledScene(vorn::Scene const& scene, vorn::Bounds<vorn::ScaledPixels> const& within);

    std::span<vorn::Quad const> quads() const { return quads_; }
    std::span<vorn::Shadow const> shadows() const { return shadows_; }
    std::span<vorn::Underline const> underlines() const { return underlines_; }
    std::span<vorn::MonochromeSprite const> monochrome_sprites() const { return monochrome_; }
    std::span<vorn::PolychromeSprite const> polychrome_sprites() const { return polychrome_; }
    // The draws, in order: ranges of the kept records of their kind, of the scene's own records for
    // paths and surfaces. What lies between two draws of one kind in the scene but outside the
    // rectangle no longer parts them.
    std::vector<vorn::PrimitiveBatch> const& batches() const { return batches_; }
    // Whether an opaque quad paints over all of the rectangle, so that whatever the buffer held
    // there before the redraw ends up hidden.
    bool covered() const { return covered_; }

private:
    void cull(NearRecords const& near, vorn::Bounds<vorn::ScaledPixels> const& within);
    // Keeps the quads from `first` on that reach `within` and change a pixel there.
    void keep_quads(std::vector<vorn::Quad> const& all, std::size_t first, vorn::Bounds<vorn::ScaledPixels> const& within);
    // Keeps a rounded quad as its straight middle, drawn plain, and its ends: false, keeping
    // nothing, where it has no such middle within `within`.
    bool keep_straight_middle(vorn::Quad const& q, vorn::Bounds<vorn::ScaledPixels> const& within);
    // The shortest middle worth a draw of its own (device pixels): a software renderer's tile side,
    // as the renderer draws a part that fits in a tile in one draw, by a program that serves all.
    static constexpr float straight_middle_at_least = 64.0f;
    void make_batches(NearRecords const& near);

    std::vector<vorn::Quad> quads_;
    std::vector<vorn::Shadow> shadows_;
    std::vector<vorn::Underline> underlines_;
    std::vector<vorn::MonochromeSprite> monochrome_;
    std::vector<vorn::PolychromeSprite> polychrome_;
    std::vector<vorn::PrimitiveBatch> batches_;
    bool covered_ = false;
};

// `region` cut where the topmost opaque quad that covers most of it stops covering it: the covered
// part, where a partial redraw draws only what lies over that quad, and up to four parts around it.
// `region` alone where no quad covers most of it, or one covers all of it. The parts do not overlap.
std::vector<vorn::Bounds<vorn::DevicePixels>> parts_by_cover(vorn::Scene const& scene,
                                                             vorn::Bounds<vorn::DevicePixels> const& region);

}  // namespace vorn_linux
