/*
 * Describes the scene records to the shaders and proves at compile time that both sides agree on
 * every byte offset. Each record has a constexpr list of fields in memory order; the
 * static_asserts run layout_matches over the lists, and record_declarations later prints the same
 * lists as GLSL structs. A change to a C++ record therefore stops the build here until its list is
 * changed too. The inner layout of types such as Bounds or Hsla is checked by total size only.
 */
#pragma once

// The GLSL declarations of the scene records, made from one list of fields per record. Each list
// is checked against the C++ layout at compile time, so the shaders read exactly what the CPU
// writes. GLSL std430 gives structs of scalars 4-byte alignment and no gaps, matching the records.

#include <cstddef>
#include <string>
#include <string_view>

#include "vorn/scene/primitives.h"

namespace vorn_linux::glsl {

using vorn::Background;
using vorn::MonochromeSprite;
using vorn::PathRasterizationVertex;
using vorn::PathSprite;
using vorn::PolychromeSprite;
using vorn::Quad;
using vorn::Shadow;
using vorn::Underline;

// One GLSL member: `type` and `name` are printed into the shader, while `offset` and `size` come
// from the C++ side and serve the check alone.
struct Field {
    std::string_view type;
    std::string_view name;
    std::size_t offset;
    std::size_t size;
};

// Bytes a GLSL type takes in std430. An unknown name gives 0, which matches no C++ member, so a
// misspelt type fails the static_assert. Background's 72 is the sum of its own list: 4 + 4 + 16 +
// 4 + 20 + 20 + 4.
constexpr std::size_t size_of(std::string_view type)
{
    if (type == "uint" || type == "float" || type == "int") return 4;
    if (type == "Point" || type == "SpriteFade") return 8;
    if (type == "Bounds" || type == "Hsla" || type == "Corners" || type == "Edges") return 16;
    if (type == "LinearColorStop") return 20;
    if (type == "TransformationMatrix") return 24;
    if (type == "AtlasTile") return 32;
    if (type == "Background") return 72;
    return 0;
}

template <std::size_t N>
constexpr bool layout_matches(Field const (&fields)[N], std::size_t record_size)
{
    std::size_t offset = 0;
    for (auto const& f : fields) {
        // Each field must start where the one before it ended, so a skipped member, a swapped pair
        // or a compiler-made gap is caught here.
        if (f.offset != offset || f.size != size_of(f.type)) {
            return false;
        }
        offset += f.size;
    }
    // Catches trailing members or padding that the list leaves out; otherwise the array stride
    // would differ and each record after the first would be read from the wrong place.
    return offset == record_size;
}

// The size is taken from the C++ member and not from the type string, so the two are really
// compared.
#define VORN_FIELD(record, type, name) Field{type, #name, offsetof(record, name), sizeof(record::name)}

// The two-element `colors` array is listed as two members. Their sizes are literals, so the offset
// of the following field is what proves them: `pad` has to lie at 68.
inline constexpr Field background_fields[] = {
    VORN_FIELD(Background, "uint", tag),
    Field{"uint", "color_space", offsetof(Background, color_space), 4},  // a byte and 3 pad bytes: the shader masks it
    VORN_FIELD(Background, "Hsla", solid),
    VORN_FIELD(Background, "float", gradient_angle_or_pattern_height),
    Field{"LinearColorStop", "color0", offsetof(Background, colors), 20},
    Field{"LinearColorStop", "color1", offsetof(Background, colors) + 20, 20},
    VORN_FIELD(Background, "uint", pad),
};

inline constexpr Field shadow_fields[] = {
    VORN_FIELD(Shadow, "uint", order),
    VORN_FIELD(Shadow, "float", blur_radius),
    VORN_FIELD(Shadow, "Bounds", bounds),
    VORN_FIELD(Shadow, "Corners", corner_radii),
    VORN_FIELD(Shadow, "Bounds", content_mask),
    VORN_FIELD(Shadow, "Hsla", color),
    VORN_FIELD(Shadow, "Bounds", element_bounds),
    VORN_FIELD(Shadow, "Corners", element_corner_radii),
    VORN_FIELD(Shadow, "uint", inset),
    VORN_FIELD(Shadow, "uint", pad),
};

// Adds up to 160 bytes: 4 + 4 + 16 + 16 + 72 + 16 + 16 + 16.
inline constexpr Field quad_fields[] = {
    VORN_FIELD(Quad, "uint", order),
    Field{"uint", "border_style", offsetof(Quad, border_style), 4},  // a byte and its explicit pad
    VORN_FIELD(Quad, "Bounds", bounds),
    VORN_FIELD(Quad, "Bounds", content_mask),
    VORN_FIELD(Quad, "Background", background),
    VORN_FIELD(Quad, "Hsla", border_color),
    VORN_FIELD(Quad, "Corners", corner_radii),
    VORN_FIELD(Quad, "Edges", border_widths),
};

inline constexpr Field underline_fields[] = {
    VORN_FIELD(Underline, "uint", order),
    VORN_FIELD(Underline, "uint", pad),
    VORN_FIELD(Underline, "Bounds", bounds),
    VORN_FIELD(Underline, "Bounds", content_mask),
    VORN_FIELD(Underline, "Hsla", color),
    VORN_FIELD(Underline, "float", thickness),
    VORN_FIELD(Underline, "uint", wavy),
};

inline constexpr Field monochrome_sprite_fields[] = {
    VORN_FIELD(MonochromeSprite, "uint", order),
    VORN_FIELD(MonochromeSprite, "uint", pad),
    VORN_FIELD(MonochromeSprite, "Bounds", bounds),
    VORN_FIELD(MonochromeSprite, "Bounds", content_mask),
    VORN_FIELD(MonochromeSprite, "Hsla", color),
    VORN_FIELD(MonochromeSprite, "AtlasTile", tile),
    VORN_FIELD(MonochromeSprite, "TransformationMatrix", transformation),
    VORN_FIELD(MonochromeSprite, "SpriteFade", fade),
};

inline constexpr Field polychrome_sprite_fields[] = {
    VORN_FIELD(PolychromeSprite, "uint", order),
    VORN_FIELD(PolychromeSprite, "uint", pad),
    VORN_FIELD(PolychromeSprite, "uint", grayscale),
    VORN_FIELD(PolychromeSprite, "float", opacity),
    VORN_FIELD(PolychromeSprite, "Bounds", bounds),
    VORN_FIELD(PolychromeSprite, "Bounds", content_mask),
    VORN_FIELD(PolychromeSprite, "Corners", corner_radii),
    VORN_FIELD(PolychromeSprite, "AtlasTile", tile),
    VORN_FIELD(PolychromeSprite, "SpriteFade", fade),
};

// `color` is a whole Background here, not an Hsla, so paths can have gradient and pattern fills.
inline constexpr Field path_vertex_fields[] = {
    VORN_FIELD(PathRasterizationVertex, "Point", xy_position),
    VORN_FIELD(PathRasterizationVertex, "Point", st_position),
    VORN_FIELD(PathRasterizationVertex, "Background", color),
    VORN_FIELD(PathRasterizationVertex, "Bounds", bounds),
};

inline constexpr Field path_sprite_fields[] = {
    VORN_FIELD(PathSprite, "Bounds", bounds),
};

#undef VORN_FIELD

// Also backs the 72 that size_of gives for a Background nested in Quad and
// PathRasterizationVertex.
static_assert(layout_matches(background_fields, sizeof(Background)));
static_assert(layout_matches(shadow_fields, sizeof(Shadow)));
static_assert(layout_matches(quad_fields, sizeof(Quad)));
static_assert(layout_matches(underline_fields, sizeof(Underline)));
static_assert(layout_matches(monochrome_sprite_fields, sizeof(MonochromeSprite)));
static_assert(layout_matches(polychrome_sprite_fields, sizeof(PolychromeSprite)));
static_assert(layout_matches(path_vertex_fields, sizeof(PathRasterizationVertex)));
static_assert(layout_matches(path_sprite_fields, sizeof(PathSprite)));

// The GLSL struct declarations of every record, building blocks first.
std::string record_declarations();

}  // namespace vorn_linux::glsl
