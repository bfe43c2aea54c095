#pragma once

// The scene's primitive records. They are also the instance data the GPU reads, byte for byte:
// 4-byte fields in declared order, explicit pad fields, booleans as 32-bit 0 or 1. The shader
// source declares the same layouts, so every size and offset is checked here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "vorn/geometry/background.h"
#include "vorn/geometry/geometry.h"
#include "vorn/scene/atlas_types.h"

namespace vorn {

using DrawOrder = std::uint32_t;
using PaddedBool32 = std::uint32_t;

// A 2-by-2 rotation and scale (row-major) followed by a translation, applied to sprite corners.
struct TransformationMatrix {
    float rotation_scale[2][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    float translation[2] = {0.0f, 0.0f};

    static constexpr TransformationMatrix unit() { return {}; }
    // Rotation by `radians` about `center` (device pixels).
    static TransformationMatrix rotate_about(Point<ScaledPixels> center, float radians);
    Point<ScaledPixels> apply(Point<ScaledPixels> p) const
    {
        return {ScaledPixels(rotation_scale[0][0] * p.x.value + rotation_scale[0][1] * p.y.value + translation[0]),
                ScaledPixels(rotation_scale[1][0] * p.x.value + rotation_scale[1][1] * p.y.value + translation[1])};
    }
    friend bool operator==(TransformationMatrix const&, TransformationMatrix const&) = default;
};

// Sprites under a fade are whole up to `end - width` and gone at `end` (device pixels from the
// window's left edge); a width of 0 fades nothing.
struct SpriteFade {
    ScaledPixels end{};
    ScaledPixels width{};
    friend bool operator==(SpriteFade const&, SpriteFade const&) = default;
};

struct Shadow {
    DrawOrder order = 0;
    ScaledPixels blur_radius{};
    Bounds<ScaledPixels> bounds{};
    Corners<ScaledPixels> corner_radii{};
    ContentMask<ScaledPixels> content_mask{};
    Hsla color{};
    Bounds<ScaledPixels> element_bounds{};
    Corners<ScaledPixels> element_corner_radii{};
    // 0: a drop shadow drawn outside the element; 1: an inset shadow drawn inside it.
    PaddedBool32 inset = 0;
    std::uint32_t pad = 0;
};

struct Quad {
    DrawOrder order = 0;
    BorderStyle border_style = BorderStyle::Solid;
    std::uint8_t border_style_pad[3] = {};
    Bounds<ScaledPixels> bounds{};
    ContentMask<ScaledPixels> content_mask{};
    Background background{};
    Hsla border_color{};
    Corners<ScaledPixels> corner_radii{};
    Edges<ScaledPixels> border_widths{};
};

struct Underline {
    DrawOrder order = 0;
    std::uint32_t pad = 0;
    Bounds<ScaledPixels> bounds{};
    ContentMask<ScaledPixels> content_mask{};
    Hsla color{};
    ScaledPixels thickness{};
    PaddedBool32 wavy = 0;
};

// An alpha-only tile (a glyph or an icon) tinted with `color`.
struct MonochromeSprite {
    DrawOrder order = 0;
    std::uint32_t pad = 0;
    Bounds<ScaledPixels> bounds{};
    ContentMask<ScaledPixels> content_mask{};
    Hsla color{};
    AtlasTile tile{};
    TransformationMatrix transformation{};
    SpriteFade fade{};
};

// A glyph rasterised for per-channel coverage; the same layout as a monochrome sprite.
struct SubpixelSprite {
    DrawOrder order = 0;
    std::uint32_t pad = 0;
    Bounds<ScaledPixels> bounds{};
    ContentMask<ScaledPixels> content_mask{};
    Hsla color{};
    AtlasTile tile{};
    TransformationMatrix transformation{};
    SpriteFade fade{};
};

// A colour tile (an image frame or a colour emoji) with rounded corners.
struct PolychromeSprite {
    DrawOrder order = 0;
    std::uint32_t pad = 0;
    PaddedBool32 grayscale = 0;
    float opacity = 1.0f;
    Bounds<ScaledPixels> bounds{};
    ContentMask<ScaledPixels> content_mask{};
    Corners<ScaledPixels> corner_radii{};
    AtlasTile tile{};
    SpriteFade fade{};
};

// A frame of pixels owned outside the scene (a video frame), drawn as is. Linux has no producer
// of such frames yet; the record keeps its place in the kind order.
struct SurfaceImage {
    virtual ~SurfaceImage() = default;
};

struct PaintSurface {
    DrawOrder order = 0;
    Bounds<ScaledPixels> bounds{};
    ContentMask<ScaledPixels> content_mask{};
    // Shared: copying a surface retains the frame, dropping the copy releases it.
    std::shared_ptr<SurfaceImage const> image_buffer;
};

// What the surface shader reads of a surface.
struct SurfaceBounds {
    Bounds<ScaledPixels> bounds{};
    ContentMask<ScaledPixels> content_mask{};
};

template <typename P>
struct PathVertex {
    Point<P> xy_position{};
    // The curve coordinates the path shader reads; (0, 1) on all three corners fills solid.
    Point<float> st_position{};
};

// The number of paths the scene held when the path was pushed: its index before sorting.
struct PathId {
    std::size_t value = 0;
    friend constexpr auto operator<=>(PathId, PathId) = default;
};

template <typename P>
struct Path {
    PathId id{};
    DrawOrder order = 0;
    Bounds<P> bounds{};
    ContentMask<P> content_mask{};
    std::vector<PathVertex<P>> vertices;
    Background color{};

    Path() { color.solid = transparent_black(); }
    // An empty path whose bounds start at `start` with zero size.
    explicit Path(Point<P> start) : Path() { bounds.origin = start; }

    void push_triangle(Point<P> const (&xy)[3], Point<float> const (&st)[3])
    {
        for (auto const& p : xy) {
            bounds = bounds.union_with(Bounds<P>{p, {}});
        }
        for (int i = 0; i < 3; ++i) {
            vertices.push_back({xy[i], st[i]});
        }
    }

    // The same path with positions and its mask multiplied by `factor` (to device pixels).
    Path<ScaledPixels> scale(float factor) const
        requires std::is_same_v<P, Pixels>
    {
        auto to_scaled = [factor](Pixels v) { return ScaledPixels(v.value * factor); };
        Path<ScaledPixels> out;
        out.id = id;
        out.order = order;
        out.color = color;
        out.bounds = bounds.map(to_scaled);
        out.content_mask.bounds = content_mask.bounds.map(to_scaled);
        out.vertices.reserve(vertices.size());
        for (auto const& v : vertices) {
            out.vertices.push_back({v.xy_position.map(to_scaled), v.st_position});
        }
        return out;
    }
};

// One vertex as the path rasterisation shader reads it.
struct PathRasterizationVertex {
    Point<ScaledPixels> xy_position{};
    Point<float> st_position{};
    Background color{};
    Bounds<ScaledPixels> bounds{};
};

// The rectangle of the intermediate path texture composited onto the frame.
struct PathSprite {
    Bounds<ScaledPixels> bounds{};
};

#define VORN_LAYOUT(type, field, offset) static_assert(offsetof(type, field) == (offset), #type "::" #field)

static_assert(sizeof(Hsla) == 16 && sizeof(Bounds<ScaledPixels>) == 16 && sizeof(Corners<ScaledPixels>) == 16);
static_assert(sizeof(TransformationMatrix) == 24 && sizeof(SpriteFade) == 8 && sizeof(LinearColorStop) == 20);
static_assert(sizeof(Background) == 72);
VORN_LAYOUT(Background, color_space, 4);
VORN_LAYOUT(Background, color_space_pad, 5);
VORN_LAYOUT(Background, solid, 8);
VORN_LAYOUT(Background, gradient_angle_or_pattern_height, 24);
VORN_LAYOUT(Background, colors, 28);
VORN_LAYOUT(Background, pad, 68);

static_assert(sizeof(Shadow) == 112);
VORN_LAYOUT(Shadow, blur_radius, 4);
VORN_LAYOUT(Shadow, bounds, 8);
VORN_LAYOUT(Shadow, corner_radii, 24);
VORN_LAYOUT(Shadow, content_mask, 40);
VORN_LAYOUT(Shadow, color, 56);
VORN_LAYOUT(Shadow, element_bounds, 72);
VORN_LAYOUT(Shadow, element_corner_radii, 88);
VORN_LAYOUT(Shadow, inset, 104);

static_assert(sizeof(Quad) == 160);
VORN_LAYOUT(Quad, border_style, 4);
VORN_LAYOUT(Quad, bounds, 8);
VORN_LAYOUT(Quad, content_mask, 24);
VORN_LAYOUT(Quad, background, 40);
VORN_LAYOUT(Quad, border_color, 112);
VORN_LAYOUT(Quad, corner_radii, 128);
VORN_LAYOUT(Quad, border_widths, 144);

static_assert(sizeof(Underline) == 64);
VORN_LAYOUT(Underline, bounds, 8);
VORN_LAYOUT(Underline, content_mask, 24);
VORN_LAYOUT(Underline, color, 40);
VORN_LAYOUT(Underline, thickness, 56);
VORN_LAYOUT(Underline, wavy, 60);

static_assert(sizeof(MonochromeSprite) == 120 && sizeof(SubpixelSprite) == 120);
VORN_LAYOUT(MonochromeSprite, bounds, 8);
VORN_LAYOUT(MonochromeSprite, content_mask, 24);
VORN_LAYOUT(MonochromeSprite, color, 40);
VORN_LAYOUT(MonochromeSprite, tile, 56);
VORN_LAYOUT(MonochromeSprite, transformation, 88);
VORN_LAYOUT(MonochromeSprite, fade, 112);
VORN_LAYOUT(SubpixelSprite, tile, 56);
VORN_LAYOUT(SubpixelSprite, fade, 112);

static_assert(sizeof(PolychromeSprite) == 104);
VORN_LAYOUT(PolychromeSprite, grayscale, 8);
VORN_LAYOUT(PolychromeSprite, opacity, 12);
VORN_LAYOUT(PolychromeSprite, bounds, 16);
VORN_LAYOUT(PolychromeSprite, content_mask, 32);
VORN_LAYOUT(PolychromeSprite, corner_radii, 48);
VORN_LAYOUT(PolychromeSprite, tile, 64);
VORN_LAYOUT(PolychromeSprite, fade, 96);

static_assert(sizeof(PathVertex<ScaledPixels>) == 16);
static_assert(sizeof(PathRasterizationVertex) == 104);
VORN_LAYOUT(PathRasterizationVertex, st_position, 8);
VORN_LAYOUT(PathRasterizationVertex, color, 16);
VORN_LAYOUT(PathRasterizationVertex, bounds, 88);
static_assert(sizeof(PathSprite) == 16 && sizeof(SurfaceBounds) == 32);

#undef VORN_LAYOUT

}  // namespace vorn
