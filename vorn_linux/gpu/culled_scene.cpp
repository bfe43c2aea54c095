#include "vorn_linux/gpu/culled_scene.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "vorn/scene/frame_damage.h"

namespace vorn_linux {

using vorn::Bounds;
using vorn::DrawOrder;
using vorn::PrimitiveBatch;
using vorn::PrimitiveKind;
using vorn::ScaledPixels;

namespace {

bool inside(Bounds<ScaledPixels> const& inner, Bounds<ScaledPixels> const& outer)
{
    return outer.left() <= inner.left() && inner.right() <= outer.right() && outer.top() <= inner.top() &&
           inner.bottom() <= outer.bottom();
}

bool unbordered_and_square(vorn::Quad const& q)
{
    auto const& w = q.border_widths;
    auto const& r = q.corner_radii;
    return w.top.value == 0.0f && w.right.value == 0.0f && w.bottom.value == 0.0f && w.left.value == 0.0f &&
           r.top_left.value == 0.0f && r.top_right.value == 0.0f && r.bottom_right.value == 0.0f &&
           r.bottom_left.value == 0.0f;
}

// Where the quad's fragments are its fill colour as it is, and nothing else: inside its border and
// clear of its rounded corners, with a pixel to spare for the shader's half-pixel edges. All of it
// for a quad without border or rounded corner. Empty for a fill that changes across the quad.
std::optional<Bounds<ScaledPixels>> fill_only_part(vorn::Quad const& q)
{
    if (q.background.tag != vorn::Background::Tag::Solid) {
        return std::nullopt;
    }
    if (unbordered_and_square(q)) {
        return q.bounds;
    }
    auto const& r = q.corner_radii;
    float const corner = std::max({r.top_left.value, r.top_right.value, r.bottom_right.value, r.bottom_left.value});
    auto const& w = q.border_widths;
    float const left = std::max(w.left.value, corner) + 1.0f;
    float const right = std::max(w.right.value, corner) + 1.0f;
    float const top = std::max(w.top.value, corner) + 1.0f;
    float const bottom = std::max(w.bottom.value, corner) + 1.0f;
    return Bounds<ScaledPixels>{{q.bounds.origin.x + ScaledPixels(left), q.bounds.origin.y + ScaledPixels(top)},
                                {q.bounds.size.width - ScaledPixels(left + right),
                                 q.bounds.size.height - ScaledPixels(top + bottom)}};
}

// Whether every fragment of the quad within `within` is its fill colour.
bool only_fill_within(vorn::Quad const& q, Bounds<ScaledPixels> const& within)
{
    auto const part = fill_only_part(q);
    return part && inside(within, *part);
}

}  // namespace

CulledScene::CulledScene(vorn::Scene const& scene, Bounds<ScaledPixels> const& within)
{
    // A pixel on the rectangle's edge is reached by what covers any part of it.
    Bounds<ScaledPixels> const near = within.dilate(ScaledPixels(1.0f));
    // The last quad that paints all of the rectangle opaque hides whatever was drawn before it
    // there: the quads before it in its list and every record of a lower draw order. A page's
    // band lies on the page's panel, which lies on the window's background: drawing those again
    // under the panel cost a software renderer more than the band's text does.
    auto const& all_quads = scene.quads();
    std::size_t first_quad = 0;
    DrawOrder first_order = 0;
    for (std::size_t i = all_quads.size(); i-- > 0;) {
        vorn::Quad const& q = all_quads[i];
        if (q.background.solid.a == 1.0f && inside(within, q.content_mask.bounds) && only_fill_within(q, within)) {
            first_quad = i;
            first_order = q.order;
            covered_ = true;
            break;
        }
    }
    keep_quads(all_quads, first_quad, near, within);
    keep(scene.shadows(), shadows_, PrimitiveKind::Shadow, near, first_order);
    keep(scene.underlines(), underlines_, PrimitiveKind::Underline, near, first_order);
    keep(scene.monochrome_sprites(), monochrome_, PrimitiveKind::MonochromeSprite, near, first_order);
    keep(scene.polychrome_sprites(), polychrome_, PrimitiveKind::PolychromeSprite, near, first_order);
}

template <typename T>
void CulledScene::keep(std::vector<T> const& all, std::vector<T>& kept, PrimitiveKind kind,
                       Bounds<ScaledPixels> const& near, DrawOrder first_order)
{
    auto& before = kept_before_[static_cast<std::size_t>(kind)];
    before.reserve(all.size() + 1);
    before.push_back(0);
    for (T const& record : all) {
        if (first_order <= record.order && vorn::reach_of(record).intersects(near)) {
            kept.push_back(record);
        }
        before.push_back(static_cast<std::uint32_t>(kept.size()));
    }
}

void CulledScene::keep_quads(std::vector<vorn::Quad> const& all, std::size_t first, Bounds<ScaledPixels> const& near,
                             Bounds<ScaledPixels> const& within)
{
    auto& before = kept_before_[static_cast<std::size_t>(PrimitiveKind::Quad)];
    before.reserve(all.size() + 1);
    before.push_back(0);
    for (std::size_t i = 0; i < all.size(); ++i) {
        vorn::Quad const& q = all[i];
        bool const reaches = first <= i && vorn::reach_of(q).intersects(near);
        bool const fill_only = reaches && only_fill_within(q, within);
        // A clear fill is all a quad shows there: it changes nothing.
        bool const clear = q.background.tag == vorn::Background::Tag::Solid && q.background.solid.a == 0.0f &&
                           (fill_only || unbordered_and_square(q));
        if (reaches && !clear) {
            vorn::Quad& kept = quads_.emplace_back(q);
            if (fill_only) {
                // Drawn as the plain quad it is within the rectangle, by the renderer's cheapest
                // program: its border and corners lie outside the scissor.
                kept.border_widths = {};
                kept.corner_radii = {};
            }
        }
        before.push_back(static_cast<std::uint32_t>(quads_.size()));
    }
}

std::vector<Bounds<vorn::DevicePixels>> parts_by_cover(vorn::Scene const& scene, Bounds<vorn::DevicePixels> const& region)
{
    using vorn::DevicePixels;
    int const left = region.origin.x.value, top = region.origin.y.value;
    int const right = left + region.size.width.value, bottom = top + region.size.height.value;
    long const area = long(region.size.width.value) * region.size.height.value;
    auto const& quads = scene.quads();
    for (std::size_t i = quads.size(); i-- > 0;) {
        vorn::Quad const& q = quads[i];
        if (q.background.solid.a != 1.0f) {
            continue;
        }
        auto const part = fill_only_part(q);
        if (!part) {
            continue;
        }
        Bounds<ScaledPixels> const opaque = part->intersect(q.content_mask.bounds);
        // The whole pixels it covers within the region.
        int const l = std::max(left, int(std::ceil(opaque.left().value)));
        int const t = std::max(top, int(std::ceil(opaque.top().value)));
        int const r = std::min(right, int(std::floor(opaque.right().value)));
        int const b = std::min(bottom, int(std::floor(opaque.bottom().value)));
        if (!(l < r && t < b) || 2 * long(r - l) * (b - t) < area) {
            continue;
        }
        std::vector<Bounds<DevicePixels>> parts;
        auto add = [&](int x0, int y0, int x1, int y1) {
            if (x0 < x1 && y0 < y1) {
                parts.push_back({{DevicePixels(x0), DevicePixels(y0)}, {DevicePixels(x1 - x0), DevicePixels(y1 - y0)}});
            }
        };
        add(l, t, r, b);
        add(left, top, right, t);
        add(left, b, right, bottom);
        add(left, t, l, b);
        add(r, t, right, b);
        return parts;
    }
    return {region};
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
