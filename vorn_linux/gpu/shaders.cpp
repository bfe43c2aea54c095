// The GLSL text of the renderer's pipelines.

#include "vorn_linux/gpu/shaders.h"

#include <fmt/format.h>

#include "vorn_linux/gpu/shader_records.h"

namespace vorn_linux {

namespace glsl {

namespace {

// Appends one GLSL struct to `out`, with members in list order. Offsets and sizes are not printed:
// GLSL works them out from the order and the types, and the static_asserts beside the lists have
// already shown that this gives the C++ layout. Since text is only appended, the order of calls is
// the order of declarations, and GLSL needs a struct declared before another one uses it.
template <std::size_t N>
void declare(std::string& out, std::string_view name, Field const (&fields)[N])
{
    // The doubled brace is how fmt writes a single literal one. For path_sprite_fields the
    // finished text is a struct named PathSprite with the single member line "Bounds bounds;".
    out += fmt::format("struct {} {{\n", name);
    for (auto const& f : fields) {
        // Type and name reach the shader unchanged, and C++ checks neither as GLSL. A field whose
        // name is a GLSL keyword would build here and fail only when the driver compiles the
        // shader.
        out += fmt::format("    {} {};\n", f.type, f.name);
    }
    // Appended directly and not through fmt, so this brace is not doubled.
    out += "};\n";
}

}  // namespace

// Writes the small shared types by hand and generates the records from their field lists. The text
// is the same for every kind and both stages; a shader simply leaves the structs it does not use
// alone. It is built anew on each call, so a caller that needs it often should keep the result. A
// new record needs a field list, a static_assert and a declare call here, placed after whatever
// types it contains.
std::string record_declarations()
{
    // These structs are not compared member by member with C++; size_of vouches for their total
    // size alone. Swapping `s` and `l` in Hsla would still pass at 16 bytes and draw wrong
    // colours. Members are plain scalars on purpose: std430 aligns a vec4 to 16 bytes, so an Hsla
    // made of one would move from offset 8 to 16 inside Background and shift all that follows. The
    // shader builds vectors from the scalars with helpers such as b_origin and b_size.
    // LinearColorStop contains an Hsla, so it has to come after it.
    std::string out = R"(struct Point { float x; float y; };
struct Bounds { float x; float y; float width; float height; };
struct Hsla { float h; float s; float l; float a; };
struct Corners { float top_left; float top_right; float bottom_right; float bottom_left; };
struct Edges { float top; float right; float bottom; float left; };
struct LinearColorStop { Hsla color; float percentage; };
struct TransformationMatrix { float m00; float m01; float m10; float m11; float tx; float ty; };
struct SpriteFade { float end; float width; };
struct AtlasTile { uint texture_index; uint texture_kind; uint tile_id; uint padding; int x; int y; int width; int height; };
)";
    // Must precede Quad and PathRasterizationVertex, which hold one by value. In fill_color, tag 1
    // is a two-stop gradient, 2 diagonal stripes, 3 a checkerboard, and other values the solid
    // colour. One float serves three tags: for a gradient it is an angle, where 90 runs left to
    // right and 180 top to bottom; for a checkerboard it is the cell size; for stripes it packs
    // two lengths, so 33424380, or 510 * 65535 + 1530, gives a stripe about 2 wide and an interval
    // of 6. Gradients mix in Oklab when the colour space is 1, and get slight noise against
    // banding.
    declare(out, "Background", background_fields);
    // An ordinary shadow is drawn larger than its bounds by three blur radii on each side, as the
    // blur reaches that far: a radius of 4 turns 100 by 40 into 124 by 64. An inset one covers
    // element_bounds instead and uses the inverse of the blurred alpha. The fragment stage solves
    // the blur along x with an error function and sums four samples along y. A blur radius of 0
    // takes a separate path with a plain antialiased edge, because the blur formulas divide by the
    // radius.
    declare(out, "Shadow", shadow_fields);
    // The fragment stage measures distance to the outer edge and to the border's inner edge, and
    // turns each into coverage half a pixel either way. With a border of 2, a pixel centre 0.5
    // inside the edge has an inner distance of -1.5 and gets the full border; one 2.5 inside has
    // 0.5 and gets none. A side of width 0 counts as -0.5, which keeps border colour off it right
    // up to the edge. Plain square quads, and pixels well inside the border and away from rounded
    // corners, return early with the background alone.
    declare(out, "Quad", quad_fields);
    // With `wavy` at 0 the whole bounds are filled and `thickness` is not read, so the height of
    // the bounds sets the line's weight. Otherwise the fragment stage draws a sine about the
    // middle of the bounds, in units of their height. A thickness of 2 in a height of 6 gives a
    // swing of 1.6 pixels each way and a wave 18 pixels long. The distance to the curve is divided
    // by its slope term, so that steep parts do not look thicker than flat ones.
    declare(out, "Underline", underline_fields);
    // The atlas's red channel is coverage and multiplies the alpha of `color`. The transformation
    // acts on frame positions, after the bounds are applied, so tx and ty are in pixels and a
    // rotation turns about the frame's origin unless they make up for it. `fade` lowers alpha
    // towards the right: with end 100 and width 20, a pixel at x 80 is whole, at 90 half and from
    // 100 on gone. A width of 0 or less turns fading off, which also avoids dividing by zero.
    declare(out, "MonochromeSprite", monochrome_sprite_fields);
    // Here the atlas supplies the colour itself, and the record only adjusts it: `grayscale` equal
    // to 1 replaces it with a weighted grey, while opacity, rounded corners and fade multiply the
    // alpha. Tile positions are in atlas texels and are divided by u_atlas_size, so a tile at x 32
    // and 16 wide in a 1024-wide atlas spans 0.03125 to 0.046875. That uniform has to follow the
    // size of the bound atlas texture, or sprites sample their neighbours' texels.
    declare(out, "PolychromeSprite", polychrome_sprite_fields);
    // Unlike the other records these are vertices: the shader reads them from binding 0 by
    // gl_VertexID, with no instancing. st_position describes a curve edge, where s * s - t is
    // negative inside and positive outside; dividing by its screen gradient gives a distance in
    // pixels for antialiasing. Where s hardly changes across the pixel, the fragment counts as
    // fully covered. The fill and its bounds come from one vertex of a primitive, as the id is
    // passed flat, so its vertices should agree on them. The colour written is already multiplied
    // by alpha.
    declare(out, "PathRasterizationVertex", path_vertex_fields);
    // Needs no colour or mask, as the fragment stage copies finished pixels from the intermediate
    // texture, already multiplied by alpha; blending for this kind must allow for that. Texels are
    // fetched by whole pixel without filtering. The row is flipped, since frame rows count down
    // and texture rows count up: with an origin of (100, 299), frame pixel (110, 290) reads texel
    // (10, 9). The bounds must stay within the area the texture covers, because texelFetch does
    // not clamp its coordinates.
    declare(out, "PathSprite", path_sprite_fields);
    return out;
}

}  // namespace glsl

namespace {

// Shared functions, then one section per kind chosen by KIND_* and VERTEX_SHADER/FRAGMENT_SHADER.
constexpr char const* shader_body = R"GLSL(
const float PI = 3.1415926535897932384626433832795;
const vec2 unit_vertices[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(0, 1), vec2(0, 1), vec2(1, 0), vec2(1, 1));

uniform vec2 u_viewport_size;
uniform int u_base_instance;
uniform vec2 u_atlas_size;

vec2 b_origin(Bounds b) { return vec2(b.x, b.y); }
vec2 b_size(Bounds b) { return vec2(b.width, b.height); }
vec4 hsla_vec(Hsla c) { return vec4(c.h, c.s, c.l, c.a); }

// Metal's fmod: the result takes the sign of x.
float fmod_t(float x, float y) { return x - y * trunc(x / y); }
float saturate(float x) { return clamp(x, 0.0, 1.0); }

vec4 to_device_position_at(vec2 p) { return vec4(p / u_viewport_size * vec2(2.0, -2.0) + vec2(-1.0, 1.0), 0.0, 1.0); }
vec4 to_device_position(vec2 unit, Bounds b) { return to_device_position_at(unit * b_size(b) + b_origin(b)); }
vec4 clip_distances_at(vec2 p, Bounds clip)
{
    return vec4(p.x - clip.x, clip.x + clip.width - p.x, p.y - clip.y, clip.y + clip.height - p.y);
}
vec4 distance_from_clip_rect(vec2 unit, Bounds b, Bounds clip) { return clip_distances_at(unit * b_size(b) + b_origin(b), clip); }
vec2 transformed_point(vec2 unit, Bounds b, TransformationMatrix m)
{
    vec2 p = unit * b_size(b) + b_origin(b);
    return vec2(m.m00 * p.x + m.m01 * p.y + m.tx, m.m10 * p.x + m.m11 * p.y + m.ty);
}
vec2 to_tile_position(vec2 unit, AtlasTile tile)
{
    return (vec2(tile.x, tile.y) + unit * vec2(tile.width, tile.height)) / u_atlas_size;
}

vec4 hsla_to_rgba(Hsla hsla)
{
    float h = hsla.h * 6.0;
    float s = hsla.s;
    float l = hsla.l;
    float a = hsla.a;
    float c = (1.0 - abs(2.0 * l - 1.0)) * s;
    float x = c * (1.0 - abs(fmod_t(h, 2.0) - 1.0));
    float m = l - c / 2.0;
    vec3 rgb;
    if (h >= 0.0 && h < 1.0) rgb = vec3(c, x, 0.0);
    else if (h >= 1.0 && h < 2.0) rgb = vec3(x, c, 0.0);
    else if (h >= 2.0 && h < 3.0) rgb = vec3(0.0, c, x);
    else if (h >= 3.0 && h < 4.0) rgb = vec3(0.0, x, c);
    else if (h >= 4.0 && h < 5.0) rgb = vec3(x, 0.0, c);
    else rgb = vec3(c, 0.0, x);
    return vec4(rgb + m, a);
}

vec3 srgb_to_linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 linear_to_srgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

vec4 srgb_to_oklab(vec4 color)
{
    vec3 c = srgb_to_linear(color.rgb);
    float l = 0.4122214708 * c.r + 0.5363325363 * c.g + 0.0514459929 * c.b;
    float m = 0.2119034982 * c.r + 0.6806995451 * c.g + 0.1073969566 * c.b;
    float s = 0.0883024619 * c.r + 0.2817188376 * c.g + 0.6299787005 * c.b;
    float l_ = pow(l, 1.0 / 3.0);
    float m_ = pow(m, 1.0 / 3.0);
    float s_ = pow(s, 1.0 / 3.0);
    return vec4(0.2104542553 * l_ + 0.7936177850 * m_ - 0.0040720468 * s_,
                1.9779984951 * l_ - 2.4285922050 * m_ + 0.4505937099 * s_,
                0.0259040371 * l_ + 0.7827717662 * m_ - 0.8086757660 * s_, color.a);
}

vec4 oklab_to_srgb(vec4 color)
{
    float l_ = color.x + 0.3963377774 * color.y + 0.2158037573 * color.z;
    float m_ = color.x - 0.1055613458 * color.y - 0.0638541728 * color.z;
    float s_ = color.x - 0.0894841775 * color.y - 1.2914855480 * color.z;
    float l = l_ * l_ * l_;
    float m = m_ * m_ * m_;
    float s = s_ * s_ * s_;
    vec3 lin = vec3(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
                    -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
                    -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s);
    return vec4(linear_to_srgb(lin), color.a);
}

float pick_corner_radius(vec2 v, Corners r)
{
    if (v.x < 0.0) {
        return v.y < 0.0 ? r.top_left : r.bottom_left;
    }
    return v.y < 0.0 ? r.top_right : r.bottom_right;
}

float quad_sdf_impl(vec2 q, float r)
{
    if (r == 0.0) {
        return max(q.x, q.y);
    }
    return length(max(q, vec2(0.0))) + min(0.0, max(q.x, q.y)) - r;
}

float quad_sdf(vec2 p, Bounds b, Corners radii)
{
    vec2 h = b_size(b) / 2.0;
    vec2 v = p - (b_origin(b) + h);
    float r = pick_corner_radius(v, radii);
    vec2 q = abs(v) - h + r;
    return quad_sdf_impl(q, r);
}

float quarter_ellipse_sdf(vec2 p, vec2 radii) { return (length(p / radii) - 1.0) * (radii.x + radii.y) * -0.5; }

vec4 over(vec4 below, vec4 above)
{
    float a = above.a + below.a * (1.0 - above.a);
    if (a == 0.0) {
        return vec4(0.0);
    }
    vec3 rgb = (above.rgb * above.a + below.rgb * below.a * (1.0 - above.a)) / a;
    return vec4(rgb, a);
}

float gaussian(float x, float sigma) { return exp(-(x * x) / (2.0 * sigma * sigma)) / (sqrt(2.0 * PI) * sigma); }

vec2 erf_approx(vec2 x)
{
    vec2 s = sign(x);
    vec2 a = abs(x);
    vec2 r = 1.0 + (0.278393 + (0.230389 + (0.000972 + 0.078108 * a) * a) * a) * a;
    r *= r;
    return s - s / (r * r);
}

float blur_along_x(float x, float y, float sigma, float corner, vec2 half_size)
{
    float delta = min(half_size.y - corner - abs(y), 0.0);
    float curved = half_size.x - corner + sqrt(max(0.0, corner * corner - delta * delta));
    vec2 integral = 0.5 + 0.5 * erf_approx((x + vec2(-curved, curved)) * (sqrt(0.5) / sigma));
    return integral.y - integral.x;
}

// Fills: colours that are the same for every fragment are prepared once per vertex.
struct PreparedFill { vec4 solid; vec4 color0; vec4 color1; };

PreparedFill prepare_fill_color(Background bg)
{
    PreparedFill f;
    f.solid = hsla_to_rgba(bg.solid);
    f.color0 = hsla_to_rgba(bg.color0.color);
    f.color1 = hsla_to_rgba(bg.color1.color);
    if (bg.tag == 1u && (bg.color_space & 0xffu) == 1u) {
        f.color0 = srgb_to_oklab(f.color0);
        f.color1 = srgb_to_oklab(f.color1);
    }
    return f;
}

vec4 fill_color(Background bg, vec2 position, Bounds bounds, vec4 solid, vec4 color0, vec4 color1)
{
    vec2 origin = b_origin(bounds);
    vec2 size = b_size(bounds);
    if (bg.tag == 1u) {
        vec2 half_size = size / 2.0;
        vec2 center = origin + half_size;
        float radians = (fmod_t(bg.gradient_angle_or_pattern_height, 360.0) - 90.0) * (PI / 180.0);
        vec2 direction = vec2(cos(radians), sin(radians));
        if (size.x > size.y) {
            direction.y *= size.y / size.x;
        } else {
            direction.x *= size.x / size.y;
        }
        float t = dot(position - center, direction) / length(direction);
        if (abs(direction.x) > abs(direction.y)) {
            t = (t + half_size.x) / size.x;
        } else {
            t = (t + half_size.y) / size.y;
        }
        float p0 = bg.color0.percentage;
        float p1 = bg.color1.percentage;
        t = clamp((t - p0) / (p1 - p0), 0.0, 1.0);
        vec4 color;
        if ((bg.color_space & 0xffu) == 1u) {
            color = oklab_to_srgb(mix(color0, color1, t));
        } else {
            color = mix(color0, color1, t);
        }
        vec2 seed = position * 0.6180339887;
        float r1 = fract(sin(dot(seed, vec2(12.9898, 78.233))) * 43758.5453);
        float r2 = fract(sin(dot(seed, vec2(39.3460, 11.135))) * 24634.6345);
        float n = r1 + r2 - 1.0;
        color.rgb += n * 2.0 / 255.0;
        color.a += n * 3.0 / 255.0;
        return color;
    }
    if (bg.tag == 2u) {
        float v = bg.gradient_angle_or_pattern_height;
        float stripe_width = v / 65535.0 / 255.0;
        float interval = fmod_t(v, 65535.0) / 255.0;
        float pattern_height = stripe_width + interval;
        float period = pattern_height * sin(PI / 4.0);
        vec2 rel = position - origin;
        float rotated = cos(PI / 4.0) * rel.x + sin(PI / 4.0) * rel.y;
        float m = fmod_t(rotated, period);
        float distance = min(m, period - m) - period * (stripe_width / pattern_height) / 2.0;
        return vec4(solid.rgb, solid.a * saturate(0.5 - distance));
    }
    if (bg.tag == 3u) {
        float cell_size = bg.gradient_angle_or_pattern_height;
        vec2 rel = position - origin;
        float cell = floor(rel.x / cell_size) + floor(rel.y / cell_size);
        return vec4(solid.rgb, solid.a * saturate(fmod_t(cell, 2.0)));
    }
    return solid;
}

float sprite_fade(float x, SpriteFade fade)
{
    if (fade.width <= 0.0) {
        return 1.0;
    }
    return saturate((fade.end - x) / fade.width);
}

#ifdef VERTEX_SHADER
out gl_PerVertex { vec4 gl_Position; float gl_ClipDistance[4]; };
void set_clip(vec4 d)
{
    gl_ClipDistance[0] = d.x;
    gl_ClipDistance[1] = d.y;
    gl_ClipDistance[2] = d.z;
    gl_ClipDistance[3] = d.w;
}
vec2 unit_vertex() { return unit_vertices[gl_VertexID % 6]; }
uint instance_index() { return uint(gl_InstanceID + u_base_instance); }
#endif

#ifdef FRAGMENT_SHADER
layout(origin_upper_left) in vec4 gl_FragCoord;
out vec4 frag_color;
#endif

// ---------------------------------------------------------------- quads
#ifdef KIND_QUADS
layout(std430, binding = 1) readonly buffer Records { Quad quads[]; };
#ifdef VERTEX_SHADER
flat out uint v_quad_id;
flat out vec4 v_border_color;
flat out vec4 v_solid;
flat out vec4 v_color0;
flat out vec4 v_color1;
void main()
{
    vec2 unit = unit_vertex();
    uint id = instance_index();
    Quad quad = quads[id];
    gl_Position = to_device_position(unit, quad.bounds);
    set_clip(distance_from_clip_rect(unit, quad.bounds, quad.content_mask));
    v_border_color = hsla_to_rgba(quad.border_color);
    PreparedFill f = prepare_fill_color(quad.background);
    v_solid = f.solid;
    v_color0 = f.color0;
    v_color1 = f.color1;
    v_quad_id = id;
}
#endif
#ifdef FRAGMENT_SHADER
flat in uint v_quad_id;
flat in vec4 v_border_color;
flat in vec4 v_solid;
flat in vec4 v_color0;
flat in vec4 v_color1;

float dash_alpha(float t, float period, float dash_length, float velocity)
{
    float centered = fmod_t(t + period / 2.0 - dash_length / 2.0, period) - period / 2.0;
    float distance = abs(centered) - dash_length / 2.0;
    return saturate(0.5 - distance / velocity);
}

// QUADS_FLAT and QUADS_SOLID build the same function for narrower quads, without what they never
// reach: a software renderer runs every branch of a fragment shader for every fragment, so the
// gradient, pattern and dash code cost each page pixel under a plain panel several times what its
// own colour does. The arithmetic they keep is the full shader's, so they draw the same pixels.
#if defined(QUADS_FLAT)
// A solid fill without border or rounded corner.
void main() { frag_color = v_solid; }
#else
void main()
{
    Quad quad = quads[v_quad_id];
    vec2 p = gl_FragCoord.xy;
#if defined(QUADS_SOLID)
    // A solid fill, with a solid border if any.
    vec4 background = v_solid;
#else
    vec4 background = fill_color(quad.background, p, quad.bounds, v_solid, v_color0, v_color1);
#endif
    Edges bw = quad.border_widths;
    Corners cr = quad.corner_radii;
    bool unbordered = bw.top == 0.0 && bw.right == 0.0 && bw.bottom == 0.0 && bw.left == 0.0;
    bool square = cr.top_left == 0.0 && cr.top_right == 0.0 && cr.bottom_right == 0.0 && cr.bottom_left == 0.0;
    if (unbordered && square) {
        frag_color = background;
        return;
    }

    vec2 size = b_size(quad.bounds);
    vec2 half_size = size / 2.0;
    vec2 point = p - b_origin(quad.bounds);
    vec2 center_to_point = point - half_size;
    float antialias_threshold = 0.5;
    float corner_radius = pick_corner_radius(center_to_point, cr);
    vec2 border = vec2(center_to_point.x < 0.0 ? bw.left : bw.right, center_to_point.y < 0.0 ? bw.top : bw.bottom);
    vec2 reduced_border = vec2(border.x == 0.0 ? -antialias_threshold : border.x,
                               border.y == 0.0 ? -antialias_threshold : border.y);
    vec2 corner_to_point = abs(center_to_point) - half_size;
    vec2 corner_center_to_point = corner_to_point + corner_radius;
    bool is_near_rounded_corner = corner_center_to_point.x >= 0.0 && corner_center_to_point.y >= 0.0;
    vec2 straight_border_inner_corner_to_point = corner_to_point + reduced_border;
    bool is_beyond_inner_straight_border =
        straight_border_inner_corner_to_point.x > 0.0 || straight_border_inner_corner_to_point.y > 0.0;
    bool is_within_inner_straight_border = straight_border_inner_corner_to_point.x < -antialias_threshold &&
                                           straight_border_inner_corner_to_point.y < -antialias_threshold;
    if (is_within_inner_straight_border && !is_near_rounded_corner) {
        frag_color = background;
        return;
    }

    float outer_sdf = quad_sdf_impl(corner_center_to_point, corner_radius);
    float inner_sdf = 0.0;
    if (corner_center_to_point.x <= 0.0 || corner_center_to_point.y <= 0.0) {
        inner_sdf = -max(straight_border_inner_corner_to_point.x, straight_border_inner_corner_to_point.y);
    } else if (is_beyond_inner_straight_border) {
        inner_sdf = -1.0;
    } else if (reduced_border.x == reduced_border.y) {
        inner_sdf = -(outer_sdf + reduced_border.x);
    } else {
        vec2 ellipse_radii = max(vec2(0.0), vec2(corner_radius) - reduced_border);
        inner_sdf = quarter_ellipse_sdf(corner_center_to_point, ellipse_radii);
    }

    vec4 color = background;
    if (max(inner_sdf, outer_sdf) < antialias_threshold) {
        vec4 border_color = v_border_color;
#if !defined(QUADS_SOLID)
        if ((quad.border_style & 0xffu) == 1u) {
            float t = 0.0;
            float total = 1.0;
            float velocity = 1.0;
            float dash_velocity = 1.0 / 3.0;
            float dash_length = 2.0 / 3.0;
            if (square) {
                bool horizontal = corner_center_to_point.x < corner_center_to_point.y;
                float width = horizontal ? max(bw.bottom, bw.top) : max(bw.right, bw.left);
                velocity = dash_velocity / width;
                t = (horizontal ? point.x : point.y) * velocity;
                total = (horizontal ? size.x : size.y) * velocity;
            } else {
                float v_t = bw.top <= 0.0 ? 0.0 : dash_velocity / bw.top;
                float v_r = bw.right <= 0.0 ? 0.0 : dash_velocity / bw.right;
                float v_b = bw.bottom <= 0.0 ? 0.0 : dash_velocity / bw.bottom;
                float v_l = bw.left <= 0.0 ? 0.0 : dash_velocity / bw.left;
                float v_tr = v_t == 0.0 ? v_r : (v_r == 0.0 ? v_t : min(v_t, v_r));
                float v_br = v_b == 0.0 ? v_r : (v_r == 0.0 ? v_b : min(v_b, v_r));
                float v_bl = v_b == 0.0 ? v_l : (v_l == 0.0 ? v_b : min(v_b, v_l));
                float v_tl = v_t == 0.0 ? v_l : (v_l == 0.0 ? v_t : min(v_t, v_l));
                float top = (size.x - cr.top_left - cr.top_right) * v_t;
                float right = (size.y - cr.top_right - cr.bottom_right) * v_r;
                float bottom = (size.x - cr.bottom_right - cr.bottom_left) * v_b;
                float left = (size.y - cr.bottom_left - cr.top_left) * v_l;
                float c_tr = cr.top_right * (PI / 2.0) * v_tr;
                float c_br = cr.bottom_right * (PI / 2.0) * v_br;
                float c_bl = cr.bottom_left * (PI / 2.0) * v_bl;
                float c_tl = cr.top_left * (PI / 2.0) * v_tl;
                float at_tr = top;
                float at_r = at_tr + c_tr;
                float at_br = at_r + right;
                float at_b = at_br + c_br;
                float at_bl = at_b + bottom;
                float at_l = at_bl + c_bl;
                float at_tl = at_l + left;
                total = at_tl + c_tl;
                if (is_near_rounded_corner) {
                    float radians = atan(corner_center_to_point.y, corner_center_to_point.x);
                    float corner_t = radians * corner_radius;
                    if (center_to_point.x >= 0.0) {
                        if (center_to_point.y < 0.0) {
                            velocity = v_tr;
                            t = at_r - corner_t * velocity;
                        } else {
                            velocity = v_br;
                            t = at_br + corner_t * velocity;
                        }
                    } else {
                        if (center_to_point.y >= 0.0) {
                            velocity = v_bl;
                            t = at_l - corner_t * velocity;
                        } else {
                            velocity = v_tl;
                            t = at_tl + corner_t * velocity;
                        }
                    }
                } else {
                    bool horizontal = corner_center_to_point.x < corner_center_to_point.y;
                    if (horizontal) {
                        if (center_to_point.y < 0.0) {
                            velocity = v_t;
                            t = (point.x - cr.top_left) * velocity;
                        } else {
                            velocity = v_b;
                            t = at_bl - (point.x - cr.bottom_left) * velocity;
                        }
                    } else {
                        if (center_to_point.x < 0.0) {
                            velocity = v_l;
                            t = at_tl - (point.y - cr.top_left) * velocity;
                        } else {
                            velocity = v_r;
                            t = at_r + (point.y - cr.top_right) * velocity;
                        }
                    }
                }
            }
            if (square) {
                total -= dash_length;
            }
            float coverage = 1.0;
            if (total >= 1.0) {
                float period = total / floor(total);
                coverage = dash_alpha(t, period, dash_length, velocity);
            } else if (square) {
                float gap = total - dash_length;
                if (gap > 0.0) {
                    coverage = dash_alpha(t, dash_length + gap, dash_length, velocity);
                }
            }
            border_color.a *= coverage;
        }
#endif
        vec4 blended = over(background, border_color);
        color = mix(background, blended, saturate(antialias_threshold - inner_sdf));
    }
    frag_color = vec4(color.rgb, color.a * saturate(antialias_threshold - outer_sdf));
}
#endif
#endif
#endif

// ---------------------------------------------------------------- shadows
#ifdef KIND_SHADOWS
layout(std430, binding = 1) readonly buffer Records { Shadow shadows[]; };
#ifdef VERTEX_SHADER
flat out uint v_shadow_id;
flat out vec4 v_color;
void main()
{
    vec2 unit = unit_vertex();
    uint id = instance_index();
    Shadow shadow = shadows[id];
    Bounds b = shadow.bounds;
    if (shadow.inset == 1u) {
        b = shadow.element_bounds;
    } else {
        float margin = 3.0 * shadow.blur_radius;
        b.x -= margin;
        b.y -= margin;
        b.width += 2.0 * margin;
        b.height += 2.0 * margin;
    }
    gl_Position = to_device_position(unit, b);
    set_clip(distance_from_clip_rect(unit, b, shadow.content_mask));
    v_color = hsla_to_rgba(shadow.color);
    v_shadow_id = id;
}
#endif
#ifdef FRAGMENT_SHADER
flat in uint v_shadow_id;
flat in vec4 v_color;
void main()
{
    Shadow shadow = shadows[v_shadow_id];
    vec2 p = gl_FragCoord.xy;
    vec2 half_size = b_size(shadow.bounds) / 2.0;
    vec2 center = b_origin(shadow.bounds) + half_size;
    vec2 point = p - center;
    float corner_radius = pick_corner_radius(point, shadow.corner_radii);
    float alpha;
    if (shadow.blur_radius == 0.0) {
        alpha = saturate(0.5 - quad_sdf(p, shadow.bounds, shadow.corner_radii));
    } else {
        float sigma = shadow.blur_radius;
        float low = point.y - half_size.y;
        float high = point.y + half_size.y;
        float start = clamp(-3.0 * sigma, low, high);
        float end = clamp(3.0 * sigma, low, high);
        float step = (end - start) / 4.0;
        float y = start + step * 0.5;
        alpha = 0.0;
        for (int i = 0; i < 4; i++) {
            alpha += blur_along_x(point.x, point.y - y, sigma, corner_radius, half_size) * gaussian(y, sigma) * step;
            y += step;
        }
    }
    if (shadow.inset == 1u) {
        alpha = (1.0 - alpha) * saturate(0.5 - quad_sdf(p, shadow.element_bounds, shadow.element_corner_radii));
    }
    frag_color = vec4(v_color.rgb, v_color.a * alpha);
}
#endif
#endif

// ---------------------------------------------------------------- underlines
#ifdef KIND_UNDERLINES
layout(std430, binding = 1) readonly buffer Records { Underline underlines[]; };
#ifdef VERTEX_SHADER
flat out uint v_underline_id;
flat out vec4 v_color;
void main()
{
    vec2 unit = unit_vertex();
    uint id = instance_index();
    Underline u = underlines[id];
    gl_Position = to_device_position(unit, u.bounds);
    set_clip(distance_from_clip_rect(unit, u.bounds, u.content_mask));
    v_color = hsla_to_rgba(u.color);
    v_underline_id = id;
}
#endif
#ifdef FRAGMENT_SHADER
flat in uint v_underline_id;
flat in vec4 v_color;
void main()
{
    Underline u = underlines[v_underline_id];
    if (u.wavy == 0u) {
        frag_color = v_color;
        return;
    }
    float half_thickness = u.thickness * 0.5;
    float h = u.bounds.height;
    vec2 st = (gl_FragCoord.xy - b_origin(u.bounds)) / h - vec2(0.0, 0.5);
    float frequency = PI * 2.0 * u.thickness / h;
    float amplitude = u.thickness * 0.8 / h;
    float sine = sin(st.x * frequency) * amplitude;
    float slope = cos(st.x * frequency) * amplitude * frequency;
    float distance = (st.y - sine) / sqrt(1.0 + slope * slope) * h;
    float alpha = saturate(0.5 - max(-(distance + half_thickness), distance - half_thickness));
    frag_color = vec4(v_color.rgb, v_color.a * alpha);
}
#endif
#endif

// ---------------------------------------------------------------- monochrome sprites
#ifdef KIND_MONOCHROME_SPRITES
layout(std430, binding = 1) readonly buffer Records { MonochromeSprite sprites[]; };
layout(binding = 4) uniform sampler2D u_atlas;
#ifdef VERTEX_SHADER
out vec2 v_tile_position;
out vec4 v_clip_distance;
flat out vec4 v_color;
flat out vec2 v_fade;
void main()
{
    vec2 unit = unit_vertex();
    MonochromeSprite sprite = sprites[instance_index()];
    vec2 p = transformed_point(unit, sprite.bounds, sprite.transformation);
    gl_Position = to_device_position_at(p);
    // Clipped per fragment, so a transformed sprite is cut along the mask, not along its corners.
    set_clip(vec4(1.0));
    v_clip_distance = clip_distances_at(p, sprite.content_mask);
    v_tile_position = to_tile_position(unit, sprite.tile);
    v_color = hsla_to_rgba(sprite.color);
    v_fade = vec2(sprite.fade.end, sprite.fade.width);
}
#endif
#ifdef FRAGMENT_SHADER
in vec2 v_tile_position;
in vec4 v_clip_distance;
flat in vec4 v_color;
flat in vec2 v_fade;
void main()
{
    if (any(lessThan(v_clip_distance, vec4(0.0)))) {
        frag_color = vec4(0.0);
        return;
    }
    float sample_alpha = texture(u_atlas, v_tile_position).r;
    SpriteFade fade = SpriteFade(v_fade.x, v_fade.y);
    frag_color = vec4(v_color.rgb, v_color.a * sample_alpha * sprite_fade(gl_FragCoord.x, fade));
}
#endif
#endif

// ---------------------------------------------------------------- polychrome sprites
#ifdef KIND_POLYCHROME_SPRITES
layout(std430, binding = 1) readonly buffer Records { PolychromeSprite sprites[]; };
layout(binding = 4) uniform sampler2D u_atlas;
#ifdef VERTEX_SHADER
out vec2 v_tile_position;
flat out uint v_sprite_id;
void main()
{
    vec2 unit = unit_vertex();
    uint id = instance_index();
    PolychromeSprite sprite = sprites[id];
    gl_Position = to_device_position(unit, sprite.bounds);
    set_clip(distance_from_clip_rect(unit, sprite.bounds, sprite.content_mask));
    v_tile_position = to_tile_position(unit, sprite.tile);
    v_sprite_id = id;
}
#endif
#ifdef FRAGMENT_SHADER
in vec2 v_tile_position;
flat in uint v_sprite_id;
void main()
{
    PolychromeSprite sprite = sprites[v_sprite_id];
    vec4 color = texture(u_atlas, v_tile_position);
    if (sprite.grayscale == 1u) {
        float grey = 0.2126 * color.r + 0.7152 * color.g + 0.0722 * color.b;
        color.rgb = vec3(grey);
    }
    color.a *= sprite.opacity * saturate(0.5 - quad_sdf(gl_FragCoord.xy, sprite.bounds, sprite.corner_radii)) *
               sprite_fade(gl_FragCoord.x, sprite.fade);
    frag_color = color;
}
#endif
#endif

// ---------------------------------------------------------------- path rasterisation
#ifdef KIND_PATH_RASTERIZATION
layout(std430, binding = 0) readonly buffer Vertices { PathRasterizationVertex vertices[]; };
// What moves a pixel of the intermediate texture to where it lies in the frame: the texture covers
// only where the paths draw.
uniform vec2 u_frame_offset;
#ifdef VERTEX_SHADER
out vec2 v_st_position;
flat out uint v_vertex_id;
flat out vec4 v_solid;
flat out vec4 v_color0;
flat out vec4 v_color1;
void main()
{
    PathRasterizationVertex v = vertices[gl_VertexID];
    vec2 xy = vec2(v.xy_position.x, v.xy_position.y);
    gl_Position = vec4(xy * vec2(2.0 / u_viewport_size.x, -2.0 / u_viewport_size.y) + vec2(-1.0, 1.0), 0.0, 1.0);
    set_clip(clip_distances_at(xy, v.bounds));
    v_st_position = vec2(v.st_position.x, v.st_position.y);
    v_vertex_id = uint(gl_VertexID);
    PreparedFill f = prepare_fill_color(v.color);
    v_solid = f.solid;
    v_color0 = f.color0;
    v_color1 = f.color1;
}
#endif
#ifdef FRAGMENT_SHADER
in vec2 v_st_position;
flat in uint v_vertex_id;
flat in vec4 v_solid;
flat in vec4 v_color0;
flat in vec4 v_color1;
void main()
{
    vec2 dx = dFdx(v_st_position);
    vec2 dy = dFdy(v_st_position);
    float alpha;
    if (length(vec2(dx.x, dy.x)) < 0.001) {
        alpha = 1.0;
    } else {
        float f = v_st_position.x * v_st_position.x - v_st_position.y;
        vec2 gradient = vec2(2.0 * v_st_position.x * dx.x - dx.y, 2.0 * v_st_position.x * dy.x - dy.y);
        alpha = saturate(0.5 - f / length(gradient));
    }
    PathRasterizationVertex v = vertices[v_vertex_id];
    vec4 color = fill_color(v.color, gl_FragCoord.xy + u_frame_offset, v.bounds, v_solid, v_color0, v_color1);
    frag_color = vec4(color.rgb * color.a * alpha, color.a * alpha);
}
#endif
#endif

// ---------------------------------------------------------------- path sprites
#ifdef KIND_PATH_SPRITES
layout(std430, binding = 1) readonly buffer Records { PathSprite sprites[]; };
layout(binding = 4) uniform sampler2D u_intermediate;
// The frame pixel of the intermediate texture's first column and first row, its bottom one (GL
// counts rows from the bottom): the texture covers only where the paths draw.
uniform ivec2 u_intermediate_origin;
#ifdef VERTEX_SHADER
void main()
{
    vec2 unit = unit_vertex();
    PathSprite sprite = sprites[instance_index()];
    gl_Position = to_device_position(unit, sprite.bounds);
    set_clip(vec4(1.0));
}
#endif
#ifdef FRAGMENT_SHADER
void main()
{
    ivec2 p = ivec2(gl_FragCoord.xy);
    frag_color = texelFetch(u_intermediate, ivec2(p.x - u_intermediate_origin.x, u_intermediate_origin.y - p.y), 0);
}
#endif
#endif
)GLSL";

}  // namespace

// Builds the source of one stage of one pipeline. `kind_define` has to be one of the KIND_ names
// tested in the body, such as KIND_QUADS; nothing checks it here, and another name gives a shader
// without main. Both stages of a program need the same kind, since each kind declares its own
// varyings. Except for path rasterisation, a draw issues six vertices per instance, and the record
// read is gl_InstanceID plus u_base_instance, because gl_InstanceID starts from 0 in each draw.
// Clipping to the content mask uses gl_ClipDistance, so the caller has to enable clip distances 0
// to 3.
std::string shader_source(std::string_view kind_define, bool vertex, std::string_view variant_define)
{
    // An empty variant adds no line, which selects the full shader. QUADS_FLAT and QUADS_SOLID
    // matter to the quad fragment stage alone, so one quad vertex shader suits all three.
    // QUADS_SOLID leaves out dashes too, so quads of border style 1 need the full shader. There a
    // dash is two border widths long and a gap one, stretched so that a whole number fits: on a
    // square quad's 60-pixel side with a 2-pixel border, nine periods of about 6.22 pixels and a
    // closing dash fill the side exactly.
    std::string const variant = variant_define.empty() ? std::string() : fmt::format("#define {}\n", variant_define);
    // The order matters: GLSL wants the version line first, the defines must come before the
    // conditionals that test them, and the records before the buffers and functions that use them.
    // The body is passed as an argument and not as part of the format string, so its braces stay
    // single. Positions are in pixels with y downwards, and the vertex stages turn them into clip
    // space: in an 800 by 600 viewport, (400, 150) becomes (0, 0.5). Fragment coordinates are
    // declared with an upper-left origin, to match the record bounds they are compared with.
    return fmt::format("#version 450 core\n#define {}\n#define {}\n{}{}{}", vertex ? "VERTEX_SHADER" : "FRAGMENT_SHADER",
                       kind_define, variant, glsl::record_declarations(), shader_body);
}

}  // namespace vorn_linux
