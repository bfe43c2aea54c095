// Culling a finished scene to the records a partial redraw can draw.

#include "vorn_linux/gpu/culled_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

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

bool unbordered(vorn::Quad const& q)
{
    auto const& w = q.border_widths;
    return w.top.value == 0.0f && w.right.value == 0.0f && w.bottom.value == 0.0f && w.left.value == 0.0f;
}

float largest_corner(vorn::Quad const& q)
{
    auto const& r = q.corner_radii;
    return std::max({r.top_left.value, r.top_right.value, r.bottom_right.value, r.bottom_left.value});
}

bool unbordered_and_square(vorn::Quad const& q)
{
    auto const& r = q.corner_radii;
    return unbordered(q) && r.top_left.value == 0.0f && r.top_right.value == 0.0f && r.bottom_right.value == 0.0f &&
           r.bottom_left.value == 0.0f;
}

// Where the quad's fragments are its fill colour as it is, and nothing else: inside its border and
// clear of its rounded corners, with a pixel to spare for the shader's half-pixel edges. Corners
// only round the rows at the quad's ends and the columns at its sides, so that is two rectangles:
// the rows between the corners, inside the side borders, and the columns between them, inside the
// top and bottom borders (a scrollbar's thumb lies near a page panel's side, in its straight rows).
// Both all of it for a quad without border or rounded corner; none for a fill that changes across it.
std::optional<std::array<Bounds<ScaledPixels>, 2>> fill_only_parts(vorn::Quad const& q)
{
    if (q.background.tag != vorn::Background::Tag::Solid) {
        return std::nullopt;
    }
    if (unbordered_and_square(q)) {
        return std::array{q.bounds, q.bounds};
    }
    float const corner = largest_corner(q);
    auto const& w = q.border_widths;
    auto inset = [&](float left, float top, float right, float bottom) {
        return Bounds<ScaledPixels>{{q.bounds.origin.x + ScaledPixels(left + 1.0f), q.bounds.origin.y + ScaledPixels(top + 1.0f)},
                                    {q.bounds.size.width - ScaledPixels(left + right + 2.0f),
                                     q.bounds.size.height - ScaledPixels(top + bottom + 2.0f)}};
    };
    return std::array{inset(w.left.value, std::max(w.top.value, corner), w.right.value, std::max(w.bottom.value, corner)),
                      inset(std::max(w.left.value, corner), w.top.value, std::max(w.right.value, corner), w.bottom.value)};
}

// Whether every fragment of the quad within `within` is its fill colour.
bool only_fill_within(vorn::Quad const& q, Bounds<ScaledPixels> const& within)
{
    auto const parts = fill_only_parts(q);
    return parts && (inside(within, (*parts)[0]) || inside(within, (*parts)[1]));
}

// The rows (columns, for a wide quad) of a rounded quad without border that its corners leave
// straight, as whole device pixels: every fragment there is its fill colour as it is. None where
// an edge along them lies on a row of pixel centres, whose fragments the shader shades as half in.
struct StraightMiddle {
    bool tall;
    float start;
    float end;
};
std::optional<StraightMiddle> straight_middle(vorn::Quad const& q)
{
    if (q.background.tag != vorn::Background::Tag::Solid || !unbordered(q) || unbordered_and_square(q)) {
        return std::nullopt;
    }
    float const corner = largest_corner(q);
    Bounds<ScaledPixels> const& b = q.bounds;
    bool const tall = b.size.height.value >= b.size.width.value;
    float const side_a = tall ? b.left().value : b.top().value;
    float const side_b = tall ? b.right().value : b.bottom().value;
    auto on_centres = [](float edge) { return std::abs(edge - std::floor(edge) - 0.5f) < 1.0f / 64.0f; };
    if (on_centres(side_a) || on_centres(side_b)) {
        return std::nullopt;
    }
    // The fragments of a pixel row lie at its centre, half a pixel clear of the row's edges.
    float const start = std::ceil((tall ? b.top().value : b.left().value) + corner);
    float const end = std::floor((tall ? b.bottom().value : b.right().value) - corner);
    if (!(start < end)) {
        return std::nullopt;
    }
    return StraightMiddle{tall, start, end};
}

// Whether the record's reach meets `near`. Most records reach no further than their bounds:
// those away from `near` are passed over on four comparisons, before their reach is worked out.
template <typename T>
bool reaches(T const& record, Bounds<ScaledPixels> const& near)
{
    if constexpr (!std::is_same_v<T, vorn::Shadow>) {
        Bounds<ScaledPixels> const& b = record.bounds;
        if (b.right().value <= near.left().value || near.right().value <= b.left().value ||
            b.bottom().value <= near.top().value || near.bottom().value <= b.top().value) [[likely]] {
            // A transformed sprite draws anywhere in its mask.
            if constexpr (requires { record.transformation; }) {
                if (!(record.transformation == vorn::TransformationMatrix::unit())) [[unlikely]] {
                    return vorn::reach_of(record).intersects(near);
                }
            }
            return false;
        }
    }
    return vorn::reach_of(record).intersects(near);
}

// Appends the records of `all` not drawn before `first_order` that reach any of `near`.
template <typename T>
void keep(std::span<T const> all, std::vector<T>& kept, std::span<Bounds<ScaledPixels> const> near,
          DrawOrder first_order = 0)
{
    for (T const& record : all) {
        if (first_order <= record.order &&
            std::ranges::any_of(near, [&](Bounds<ScaledPixels> const& n) { return reaches(record, n); })) {
            kept.push_back(record);
        }
    }
}

template <typename T>
vorn::BatchHead head_of(T const& record)
{
    if constexpr (requires { record.tile; }) {
        return {record.order, record.tile.texture_id};
    } else {
        return {record.order, {}};
    }
}

}  // namespace

// The rectangles are whole device pixels, and a record draws a pixel only where its reach covers
// the pixel's centre: one that merely meets a rectangle's edge, as the glyph before a caret does,
// draws nothing inside it.
NearRecords::NearRecords(vorn::Scene const& scene, std::span<Bounds<ScaledPixels> const> regions) : scene_(&scene)
{
    keep(std::span(scene.quads()), quads_, regions);
    keep(std::span(scene.shadows()), shadows_, regions);
    keep(std::span(scene.underlines()), underlines_, regions);
    keep(std::span(scene.monochrome_sprites()), monochrome_, regions);
    keep(std::span(scene.polychrome_sprites()), polychrome_, regions);
    if (!scene.paths().empty()) {
        auto batches = scene.batches();
        while (auto batch = batches.next()) {
            if (batch->kind == PrimitiveKind::Path) {
                path_batch_starts_.push_back(static_cast<std::uint32_t>(batch->start));
            }
        }
    }
}

bool NearRecords::path_batch_starts_at(std::size_t index) const
{
    return std::ranges::binary_search(path_batch_starts_, static_cast<std::uint32_t>(index));
}

CulledScene::CulledScene(NearRecords const& near, Bounds<ScaledPixels> const& within) { cull(near, within); }

CulledScene::CulledScene(vorn::Scene const& scene, Bounds<ScaledPixels> const& within)
{
    cull(NearRecords(scene, std::span(&within, 1)), within);
}

void CulledScene::cull(NearRecords const& records, Bounds<ScaledPixels> const& within)
{
    // The last quad that paints all of the rectangle opaque hides whatever was drawn before it
    // there: the quads before it in its list and every record of a lower draw order. A page's
    // band lies on the page's panel, which lies on the window's background: drawing those again
    // under the panel cost a software renderer more than the band's text does.
    auto const& all_quads = records.quads();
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
    keep_quads(all_quads, first_quad, within);
    std::span<Bounds<ScaledPixels> const> const only(&within, 1);
    keep(std::span(records.shadows()), shadows_, only, first_order);
    keep(std::span(records.underlines()), underlines_, only, first_order);
    keep(std::span(records.monochrome_sprites()), monochrome_, only, first_order);
    keep(std::span(records.polychrome_sprites()), polychrome_, only, first_order);
    make_batches(records);
}

void CulledScene::keep_quads(std::vector<vorn::Quad> const& all, std::size_t first, Bounds<ScaledPixels> const& within)
{
    for (std::size_t i = first; i < all.size(); ++i) {
        vorn::Quad const& q = all[i];
        if (!reaches(q, within)) {
            continue;
        }
        bool const fill_only = only_fill_within(q, within);
        // A clear fill is all a quad shows there: it changes nothing.
        bool const clear = q.background.tag == vorn::Background::Tag::Solid && q.background.solid.a == 0.0f &&
                           (fill_only || unbordered_and_square(q));
        if (clear) {
            continue;
        }
        if (!fill_only && keep_straight_middle(q, within)) {
            continue;
        }
        vorn::Quad& kept = quads_.emplace_back(q);
        if (fill_only) {
            // Drawn as the plain quad it is within the rectangle, by the renderer's cheapest
            // program: its border and corners lie outside the scissor.
            kept.border_widths = {};
            kept.corner_radii = {};
        }
    }
}

// A software renderer runs all of the rounded quad's shader for every fragment of a scrollbar's
// thumb, though only the rows at its ends are curved: a fade step of a tall thumb cost three typed
// characters. Every fragment of the straight rows is the fill as it is, and the pieces do not
// overlap, so the middle comes first (next to the plain quads before it, for one draw) and the
// ends after it, each clipped to its rows.
bool CulledScene::keep_straight_middle(vorn::Quad const& q, Bounds<ScaledPixels> const& within)
{
    auto const middle = straight_middle(q);
    if (!middle) {
        return false;
    }
    bool const tall = middle->tall;
    float const start = std::max(middle->start, tall ? within.top().value : within.left().value);
    float const end = std::min(middle->end, tall ? within.bottom().value : within.right().value);
    // Too short a middle within the rectangle saves less than its draw costs.
    if (end - start < straight_middle_at_least) {
        return false;
    }
    auto along = [&](Bounds<ScaledPixels> const& b, float from, float to) {
        from = std::max(from, tall ? b.top().value : b.left().value);
        to = std::min(to, tall ? b.bottom().value : b.right().value);
        Bounds<ScaledPixels> cut = b;
        if (tall) {
            cut.origin.y = ScaledPixels(from);
            cut.size.height = ScaledPixels(std::max(0.0f, to - from));
        } else {
            cut.origin.x = ScaledPixels(from);
            cut.size.width = ScaledPixels(std::max(0.0f, to - from));
        }
        return cut;
    };
    vorn::Quad& plain = quads_.emplace_back(q);
    plain.bounds = along(q.bounds, start, end);
    plain.corner_radii = {};
    float const lowest = -std::numeric_limits<float>::max();
    float const highest = std::numeric_limits<float>::max();
    for (auto [from, to] : {std::pair{lowest, start}, std::pair{end, highest}}) {
        Bounds<ScaledPixels> const mask = along(q.content_mask.bounds, from, to);
        if (mask.size.width.value > 0.0f && mask.size.height.value > 0.0f && mask.intersects(within)) {
            quads_.emplace_back(q).content_mask.bounds = mask;
        }
    }
    return true;
}

void CulledScene::make_batches(NearRecords const& near)
{
    // The kept records of every kind merged into one draw order as the scene's batch iterator
    // merges all of them: by order, a kind of a lower number first on a tie, each kind's records
    // in their own order. Paths, subpixel sprites and surfaces are the scene's own.
    vorn::Scene const& scene = near.scene();
    std::array<std::vector<vorn::BatchHead>, vorn::primitive_kind_count> heads;
    auto add = [&](PrimitiveKind kind, auto const& records) {
        auto& list = heads[static_cast<std::size_t>(kind)];
        list.reserve(records.size());
        for (auto const& record : records) {
            list.push_back(head_of(record));
        }
    };
    add(PrimitiveKind::Shadow, shadows_);
    add(PrimitiveKind::Quad, quads_);
    add(PrimitiveKind::Path, scene.paths());
    add(PrimitiveKind::Underline, underlines_);
    add(PrimitiveKind::MonochromeSprite, monochrome_);
    add(PrimitiveKind::SubpixelSprite, scene.subpixel_sprites());
    add(PrimitiveKind::PolychromeSprite, polychrome_);
    add(PrimitiveKind::Surface, scene.surfaces());

    struct Head {
        DrawOrder order;
        std::uint8_t kind;
        auto operator<=>(Head const&) const = default;
    };
    constexpr Head none{std::numeric_limits<DrawOrder>::max(), 0xff};
    std::array<std::size_t, vorn::primitive_kind_count> cursors{};
    for (;;) {
        Head first = none;
        Head second = none;
        for (std::uint8_t k = 0; k < vorn::primitive_kind_count; ++k) {
            if (cursors[k] == heads[k].size()) {
                continue;
            }
            Head const head{heads[k][cursors[k]].order, k};
            if (head < first) {
                second = first;
                first = head;
            } else if (head < second) {
                second = head;
            }
        }
        if (first.kind == none.kind) {
            return;
        }
        auto const kind = static_cast<PrimitiveKind>(first.kind);
        auto const& list = heads[first.kind];
        std::size_t& cursor = cursors[first.kind];
        bool const textured = kind == PrimitiveKind::MonochromeSprite || kind == PrimitiveKind::SubpixelSprite ||
                              kind == PrimitiveKind::PolychromeSprite;
        std::size_t const start = cursor;
        vorn::AtlasTextureId const texture = list[start].texture;
        for (++cursor; cursor < list.size(); ++cursor) {
            vorn::BatchHead const& head = list[cursor];
            if (!(Head{head.order, first.kind} < second) || (textured && !(head.texture == texture)) ||
                (kind == PrimitiveKind::Path && near.path_batch_starts_at(cursor))) {
                break;
            }
        }
        batches_.push_back({kind, start, cursor, textured ? std::optional(texture) : std::nullopt});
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
        auto const fill_only = fill_only_parts(q);
        if (!fill_only) {
            continue;
        }
        // The whole pixels it covers within the region, by the part of it that covers the most.
        int l = 0, t = 0, r = 0, b = 0;
        for (auto const& part : *fill_only) {
            Bounds<ScaledPixels> const opaque = part.intersect(q.content_mask.bounds);
            int const pl = std::max(left, int(std::ceil(opaque.left().value)));
            int const pt = std::max(top, int(std::ceil(opaque.top().value)));
            int const pr = std::min(right, int(std::floor(opaque.right().value)));
            int const pb = std::min(bottom, int(std::floor(opaque.bottom().value)));
            if (pl < pr && pt < pb && (!(l < r) || long(pr - pl) * (pb - pt) > long(r - l) * (b - t))) {
                l = pl, t = pt, r = pr, b = pb;
            }
        }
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

}  // namespace vorn_linux
