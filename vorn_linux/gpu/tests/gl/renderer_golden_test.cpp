// The GL renderer's primitives and redraws against golden pictures.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vorn/scene/path_builder.h"
#include "vorn_linux/gpu/culled_scene.h"
#include "vorn_linux/gpu/tests/gl/cpu_reference.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace vorn_linux::testing {

using vorn::AtlasContent;
using vorn::AtlasKey;
using vorn::Background;
using vorn::BorderStyle;
using vorn::Bounds;
using vorn::ColorSpace;
using vorn::Corners;
using vorn::DevicePixels;
using vorn::Edges;
using vorn::Hsla;
using vorn::ImageAtlasKey;
using vorn::MonochromeSprite;
using vorn::Path;
using vorn::PathBuilder;
using vorn::Pixels;
using vorn::Point;
using vorn::PolychromeSprite;
using vorn::Quad;
using vorn::ScaledPixels;
using vorn::Scene;
using vorn::Shadow;
using vorn::SvgAtlasKey;
using vorn::TransformationMatrix;
using vorn::Underline;
using vorn::checkerboard;
using vorn::linear_color_stop;
using vorn::linear_gradient;
using vorn::pattern_slash;
using vorn::px;
using vorn::rgb;
using vorn::rgba;
using vorn::solid_background;

namespace {

namespace ref = reference;

Quad quad(Bounds<ScaledPixels> b, Hsla fill)
{
    Quad q;
    q.bounds = b;
    q.content_mask = everywhere();
    q.background = solid_background(fill);
    return q;
}

void expect_near_rgb(std::array<int, 4> got, float r, float g, float b, int tolerance = 2)
{
    EXPECT_NEAR(got[0], r * 255.0f, tolerance);
    EXPECT_NEAR(got[1], g * 255.0f, tolerance);
    EXPECT_NEAR(got[2], b * 255.0f, tolerance);
}

Bounds<DevicePixels> device(int x, int y, int w, int h)
{
    return {{DevicePixels(x), DevicePixels(y)}, {DevicePixels(w), DevicePixels(h)}};
}

// A part of a frame to redraw, named for the trace.
struct NamedPart {
    char const* name;
    Bounds<DevicePixels> part;
};

// What a partial redraw of `scene` within `parts` does to a buffer filled magenta: the pixels
// outside the parts it touched, and those inside them that differ from `expected` (the scene drawn
// whole).
struct PartRedrawn {
    int outside_touched = 0;
    int inside_wrong = 0;
};

PartRedrawn redraw_over_magenta(GlRenderer& renderer, Scene const& scene, std::vector<Bounds<DevicePixels>> const& parts,
                                std::vector<std::uint8_t> const& expected)
{
    vorn::Size<DevicePixels> const size = renderer.drawable_size();
    int const width = size.width.value;
    OffscreenTarget stale(size);
    Scene magenta;
    magenta.push_primitive(quad(Bounds<ScaledPixels>{{}, {ScaledPixels(float(width)), ScaledPixels(float(size.height.value))}},
                                rgb(0xff00ff)));
    magenta.finish();
    EXPECT_TRUE(renderer.render_frame(magenta, stale.framebuffer()));
    FramePlan plan;
    for (auto const& part : parts) {
        plan.changed = plan.changed ? plan.changed->union_with(part) : part;
    }
    plan.changed_parts = parts;
    plan.redraw = parts;
    EXPECT_TRUE(renderer.render_plan(scene, stale.framebuffer(), plan));
    auto const drawn = stale.read_rgba();
    PartRedrawn counted;
    for (int y = 0; y < size.height.value; ++y) {
        for (int x = 0; x < width; ++x) {
            std::size_t const i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            std::array const got{drawn[i], drawn[i + 1], drawn[i + 2]};
            if (std::ranges::any_of(parts, [&](auto const& part) { return part.contains({DevicePixels(x), DevicePixels(y)}); })) {
                counted.inside_wrong += got != std::array{expected[i], expected[i + 1], expected[i + 2]};
            } else {
                counted.outside_touched += got != std::array<std::uint8_t, 3>{0xff, 0x00, 0xff};
            }
        }
    }
    return counted;
}

// `scene` drawn whole into a buffer of `size`: what every partial redraw of it must show.
std::vector<std::uint8_t> drawn_whole(GlRenderer& renderer, Scene const& scene, vorn::Size<DevicePixels> size)
{
    renderer.update_drawable_size(size);
    OffscreenTarget whole(size);
    EXPECT_TRUE(renderer.render_frame(scene, whole.framebuffer()));
    return whole.read_rgba();
}

TEST_F(GlTest, EmptySceneClearsOpaqueBlackOrTransparent)
{
    Scene scene;
    auto opaque = render(scene, 8, 8);
    EXPECT_EQ(opaque.at(3, 3), (std::array<int, 4>{0, 0, 0, 255}));
    renderer_->set_opaque(false);
    Scene again;
    auto transparent = render(again, 8, 8);
    EXPECT_EQ(transparent.at(3, 3), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(GlTest, Quads)
{
    Scene scene;
    Hsla red = rgb(0xff0000);
    Hsla blue = rgb(0x2060ff);
    Hsla white_ = rgb(0xffffff);
    // Plain, rounded, bordered and dashed boxes.
    scene.push_primitive(quad(rect(10, 10, 60, 40), red));
    Quad rounded = quad(rect(80, 10, 60, 40), blue);
    rounded.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(12));
    scene.push_primitive(rounded);
    Quad mixed = quad(rect(150, 10, 60, 40), rgb(0x30c060));
    mixed.corner_radii = {ScaledPixels(0), ScaledPixels(20), ScaledPixels(4), ScaledPixels(10)};
    mixed.border_widths = {ScaledPixels(2), ScaledPixels(6), ScaledPixels(2), ScaledPixels(1)};
    mixed.border_color = white_;
    scene.push_primitive(mixed);
    Quad dashed = quad(rect(220, 10, 60, 40), rgba(0x00000000));
    dashed.border_style = BorderStyle::Dashed;
    dashed.border_widths = Edges<ScaledPixels>::all(ScaledPixels(3));
    dashed.border_color = white_;
    scene.push_primitive(dashed);
    Quad dashed_round = dashed;
    dashed_round.bounds = rect(290, 10, 60, 40);
    dashed_round.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(14));
    scene.push_primitive(dashed_round);
    // Fills: gradients in both colour spaces and the two patterns.
    Quad gradient = quad(rect(10, 60, 100, 40), red);
    gradient.background = linear_gradient(90, linear_color_stop(red, 0), linear_color_stop(blue, 1));
    scene.push_primitive(gradient);
    Quad oklab = gradient;
    oklab.bounds = rect(120, 60, 100, 40);
    oklab.background.color_space = ColorSpace::Oklab;
    scene.push_primitive(oklab);
    Quad slash = quad(rect(230, 60, 50, 40), rgb(0xffcc00));
    slash.background = pattern_slash(rgb(0xffcc00), 2.0f * 65535.0f * 255.0f + 4.0f * 255.0f);
    scene.push_primitive(slash);
    Quad checks = quad(rect(290, 60, 60, 40), white_);
    checks.background = checkerboard(white_, 10);
    scene.push_primitive(checks);
    // Clipped by its content mask.
    Quad clipped = quad(rect(10, 110, 100, 40), red);
    clipped.content_mask = {rect(30, 110, 40, 20)};
    clipped.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(8));
    scene.push_primitive(clipped);

    auto image = render(scene, 360, 160);
    expect_golden("quads", image);

    // CPU reference: a plain quad is its fill everywhere, edges included.
    expect_near_rgb(image.at(10, 10), 1, 0, 0, 0);
    expect_near_rgb(image.at(69, 49), 1, 0, 0, 0);
    // A rounded corner: coverage from the distance field at the pixel centre.
    auto blue_rgba = blue.to_rgba();
    for (auto [x, y] : {std::pair{82, 12}, {83, 13}, {81, 14}}) {
        float a = ref::saturate(0.5f - ref::quad_sdf(x + 0.5f, y + 0.5f, 80, 10, 60, 40, 12));
        expect_near_rgb(image.at(x, y), blue_rgba.r * a, blue_rgba.g * a, blue_rgba.b * a);
    }
    // A 90-degree gradient runs from the left edge to the right.
    auto left = image.at(10, 80);
    auto right = image.at(109, 80);
    EXPECT_GT(left[0], 240);
    EXPECT_LT(right[0], 50);
    EXPECT_GT(right[2], 240);
    // Outside the content mask nothing is drawn.
    EXPECT_EQ(image.at(20, 115)[0], 0);
    EXPECT_EQ(image.at(50, 140)[0], 0);
    EXPECT_GT(image.at(50, 120)[0], 250);
}

TEST_F(GlTest, Shadows)
{
    Scene scene;
    auto shadow = [](Bounds<ScaledPixels> b, float blur, float radius) {
        Shadow s;
        s.bounds = b;
        s.content_mask = everywhere();
        s.blur_radius = ScaledPixels(blur);
        s.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(radius));
        s.color = rgb(0xffffff);
        s.element_bounds = b;
        s.element_corner_radii = s.corner_radii;
        return s;
    };
    scene.push_primitive(shadow(rect(20, 20, 60, 40), 0, 6));
    scene.push_primitive(shadow(rect(120, 20, 60, 40), 8, 6));
    Shadow inset = shadow(rect(220, 20, 60, 40), 6, 10);
    inset.inset = 1;
    scene.push_primitive(inset);
    auto image = render(scene, 300, 90);
    expect_golden("shadows", image);

    // Blur 0: a one-pixel antialiased edge at the bounds.
    EXPECT_GT(image.at(50, 20)[0], 250);
    EXPECT_EQ(image.at(50, 18)[0], 0);
    // Blur 8 extends up to 3 sigma beyond the bounds, with the closed-form integral's values.
    for (auto [x, y] : {std::pair{150, 15}, {150, 5}, {115, 40}, {185, 65}}) {
        float a = ref::shadow_alpha(x + 0.5f, y + 0.5f, 120, 20, 60, 40, 6, 8);
        EXPECT_NEAR(image.at(x, y)[0], a * 255.0f, 2.5f) << x << "," << y;
    }
    EXPECT_EQ(image.at(150, 86)[0], 0);  // beyond 3 sigma under the bounds
}

TEST_F(GlTest, Underlines)
{
    Scene scene;
    Underline straight;
    straight.bounds = rect(10, 10, 200, 2);
    straight.content_mask = everywhere();
    straight.color = rgb(0xffffff);
    straight.thickness = ScaledPixels(2);
    scene.push_primitive(straight);
    Underline wavy = straight;
    wavy.bounds = rect(10, 30, 200, 8);
    wavy.thickness = ScaledPixels(2);
    wavy.wavy = 1;
    scene.push_primitive(wavy);
    auto image = render(scene, 220, 50);
    expect_golden("underlines", image);

    EXPECT_EQ(image.at(50, 10)[0], 255);
    EXPECT_EQ(image.at(50, 12)[0], 0);
    for (int x : {13, 40, 77, 150}) {
        for (int y = 30; y < 38; ++y) {
            float a = ref::wavy_alpha(x + 0.5f, y + 0.5f, 10, 30, 8, 2);
            EXPECT_NEAR(image.at(x, y)[0], a * 255.0f, 2.5f) << x << "," << y;
        }
    }
}

// A white disc of radius r as an alpha mask.
AtlasContent disc(int size)
{
    std::vector<std::uint8_t> mask(std::size_t(size * size));
    float c = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            mask[std::size_t(y * size + x)] = std::uint8_t(255 * ref::saturate(c - 1 - d + 0.5f));
        }
    }
    return {{DevicePixels(size), DevicePixels(size)}, std::move(mask)};
}

// Four colour quadrants (blue-green-red-alpha bytes): red, green, blue, white.
AtlasContent quadrants(int size)
{
    std::vector<std::uint8_t> bgra(std::size_t(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bool right = x >= size / 2, bottom = y >= size / 2;
            std::uint8_t r = (!right && !bottom) || (right && bottom) ? 255 : 0;
            std::uint8_t g = (right && !bottom) || (right && bottom) ? 255 : 0;
            std::uint8_t b = (!right && bottom) || (right && bottom) ? 255 : 0;
            std::size_t i = std::size_t(y * size + x) * 4;
            bgra[i] = b, bgra[i + 1] = g, bgra[i + 2] = r, bgra[i + 3] = 255;
        }
    }
    return {{DevicePixels(size), DevicePixels(size)}, std::move(bgra)};
}

TEST_F(GlTest, MonochromeAndPolychromeSprites)
{
    auto& atlas = *renderer_->sprite_atlas();
    auto disc_tile = **atlas.get_or_insert_with(AtlasKey{SvgAtlasKey{util::SharedString(std::string_view("disc")), {}}},
                                                [] { return util::Result<std::optional<AtlasContent>>(disc(32)); });
    auto image_tile = **atlas.get_or_insert_with(AtlasKey{ImageAtlasKey{1, 0}},
                                                 [] { return util::Result<std::optional<AtlasContent>>(quadrants(32)); });

    Scene scene;
    auto mono = [&](float x, float y) {
        MonochromeSprite s;
        s.bounds = rect(x, y, 32, 32);
        s.content_mask = everywhere();
        s.color = rgb(0xffffff);
        s.tile = disc_tile;
        return s;
    };
    scene.push_primitive(mono(10, 10));
    MonochromeSprite faded = mono(50, 10);
    faded.color = rgb(0x40ff40);
    faded.fade = {ScaledPixels(76), ScaledPixels(16)};
    scene.push_primitive(faded);
    MonochromeSprite rotated = mono(100, 10);
    rotated.transformation = TransformationMatrix::rotate_about({ScaledPixels(116), ScaledPixels(26)}, 0.6f);
    rotated.content_mask = {rect(100, 10, 32, 16)};  // only the top half, also when transformed
    scene.push_primitive(rotated);

    auto poly = [&](float x, float y) {
        PolychromeSprite s;
        s.bounds = rect(x, y, 32, 32);
        s.content_mask = everywhere();
        s.tile = image_tile;
        return s;
    };
    scene.push_primitive(poly(10, 60));
    PolychromeSprite round = poly(50, 60);
    round.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(10));
    round.grayscale = 1;
    scene.push_primitive(round);
    PolychromeSprite dim = poly(90, 60);
    dim.opacity = 0.5f;
    dim.fade = {ScaledPixels(122), ScaledPixels(16)};
    scene.push_primitive(dim);

    auto image = render(scene, 140, 100);
    expect_golden("sprites", image);

    // The fade: whole up to end - width, half way at its middle, gone at the end.
    EXPECT_GT(image.at(56, 26)[1], 250);
    float half = ref::fade(67.5f, 76, 16);
    EXPECT_NEAR(image.at(67, 26)[1], 255 * half, 3);
    EXPECT_EQ(image.at(77, 26)[1], 0);
    // The clipped rotation shows nothing below the mask.
    EXPECT_EQ(image.at(116, 30)[0], 0);
    EXPECT_GT(image.at(116, 20)[0], 250);
    // Colour tiles sample straight: the red quadrant is red.
    expect_near_rgb(image.at(15, 65), 1, 0, 0, 1);
    // Grayscale keeps luminance: 0.2126 of red.
    EXPECT_NEAR(image.at(58, 68)[0], 0.2126 * 255, 2);
    EXPECT_EQ(image.at(50, 60)[0], 0);  // cut by the rounded corner
    // Opacity one half over black.
    EXPECT_NEAR(image.at(95, 65)[0], 128, 2);
}

TEST_F(GlTest, FilledAndStrokedPaths)
{
    auto star = PathBuilder::fill();
    for (int i = 0; i < 5; ++i) {
        float a = -std::numbers::pi_v<float> / 2 + i * 4 * std::numbers::pi_v<float> / 5;
        Point<Pixels> p{px(50 + 40 * std::cos(a)), px(50 + 40 * std::sin(a))};
        i == 0 ? star.move_to(p) : star.line_to(p);
    }
    star.close();
    auto filled = std::move(star).build();
    ASSERT_TRUE(filled);

    auto wave = PathBuilder::stroke(px(4));
    wave.move_to({px(110), px(80)}).cubic_bezier_to({px(140), px(0)}, {px(170), px(120)}, {px(200), px(30)});
    wave.dash_array({px(12), px(6)});
    auto stroked = std::move(wave).build();
    ASSERT_TRUE(stroked);

    Scene scene;
    auto push = [&](Path<Pixels> const& path, Background color) {
        Path<ScaledPixels> scaled = path.scale(1.0f);
        scaled.content_mask = everywhere();
        scaled.color = color;
        scene.push_primitive(std::move(scaled));
    };
    push(*filled, solid_background(rgb(0xffcc00)));
    push(*stroked, linear_gradient(90, linear_color_stop(rgb(0xff0000), 0), linear_color_stop(rgb(0x00aaff), 1)));
    auto image = render(scene, 210, 100);
    expect_golden("paths", image);

    EXPECT_GT(image.at(50, 30)[0], 250);  // a point of the star
    EXPECT_EQ(image.at(50, 52)[0], 0);    // the pentagon in the middle is outside (even-odd)
}

TEST_F(GlTest, PathsNeedTheIntermediateTexture)
{
    auto built = std::move(PathBuilder::fill().move_to({px(0), px(0)}).line_to({px(10), px(0)}).line_to({px(0), px(10)}).close()).build();
    Scene scene;
    Path<ScaledPixels> path = built->scale(1.0f);
    path.content_mask = everywhere();
    scene.push_primitive(path);
    scene.finish();
    OffscreenTarget target({DevicePixels(16), DevicePixels(16)});
    renderer_->update_drawable_size({DevicePixels(0), DevicePixels(16)});
    auto result = renderer_->render_frame(scene, target.framebuffer());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "missing path intermediate texture");

    Scene quads_only;
    quads_only.push_primitive(quad(rect(0, 0, 4, 4), rgb(0xffffff)));
    quads_only.finish();
    EXPECT_TRUE(renderer_->render_frame(quads_only, target.framebuffer()));
}

// The path textures cover the paths, not the frame, wherever the paths lie: a triangle in the far
// corner of a frame, then one near its top left drawn through the same textures.
TEST_F(GlTest, PathTexturesCoverOnlyWhereThePathsDraw)
{
    auto triangle = [](float x, float y) {
        auto built = std::move(PathBuilder::fill()
                                   .move_to({px(x), px(y)})
                                   .line_to({px(x + 40), px(y)})
                                   .line_to({px(x), px(y + 40)})
                                   .close())
                         .build();
        Path<ScaledPixels> path = built->scale(1.0f);
        path.content_mask = everywhere();
        path.color = solid_background(rgb(0xff0000));
        return path;
    };
    OffscreenTarget target({DevicePixels(400), DevicePixels(300)});
    renderer_->update_drawable_size(target.size());
    for (auto [x, y] : {std::pair{340.0f, 250.0f}, std::pair{20.0f, 10.0f}}) {
        Scene scene;
        scene.push_primitive(quad(rect(0, 0, 400, 300), rgb(0x0000ff)));
        scene.push_primitive(triangle(x, y));
        scene.finish();
        ASSERT_TRUE(renderer_->render_frame(scene, target.framebuffer()));
        Rendered image{target.size(), target.read_rgba()};
        expect_near_rgb(image.at(int(x) + 8, int(y) + 8), 1, 0, 0);  // inside the triangle
        expect_near_rgb(image.at(int(x) + 36, int(y) + 36), 0, 0, 1);  // beside its long edge
        expect_near_rgb(image.at(int(x) - 4, int(y) + 8), 0, 0, 1);  // left of it
        EXPECT_LE(renderer_->path_texture_size().width.value, 64);
        EXPECT_LE(renderer_->path_texture_size().height.value, 64);
    }
}

// A window's frame redraws only what changed since the frame its buffer holds. Drawn that way over
// the previous frame, it shows exactly what drawing it whole shows: a box that moved, a caret that
// appeared, a shadow, a path, and an image whose place in the atlas was freed and written again
// with other pixels under an unchanged sprite.
TEST_F(GlTest, AFrameRedrawnWithinItsDamageMatchesOneDrawnWhole)
{
    auto& atlas = *renderer_->sprite_atlas();
    auto image = [&](std::uint64_t id, std::uint8_t blue) {
        return **atlas.get_or_insert_with(AtlasKey{ImageAtlasKey{id, 0}}, [blue] {
            std::vector<std::uint8_t> bgra;
            for (int i = 0; i < 16 * 16; ++i) {
                bgra.insert(bgra.end(), {blue, 0x40, 0xc0, 0xff});
            }
            return util::Result<std::optional<AtlasContent>>(AtlasContent{{DevicePixels(16), DevicePixels(16)}, bgra});
        });
    };
    auto star = std::move(PathBuilder::fill().move_to({px(70), px(40)}).line_to({px(90), px(44)}).line_to({px(74), px(60)}).close()).build();
    auto frame = [&](Scene& scene, float box_x, bool caret, vorn::AtlasTile const& picture) {
        scene.clear();
        scene.push_primitive(quad(rect(0, 0, 120, 80), rgb(0xf4f1ea)));
        Shadow shadow;
        shadow.bounds = rect(box_x, 10, 30, 20);
        shadow.blur_radius = ScaledPixels(3);
        shadow.content_mask = everywhere();
        shadow.element_bounds = shadow.bounds;
        shadow.color = rgba(0x00000060);
        scene.push_primitive(shadow);
        scene.push_primitive(quad(rect(box_x, 10, 30, 20), rgb(0x4a7bd0)));
        if (caret) {
            scene.push_primitive(quad(rect(100.5f, 50, 1.5f, 14), rgb(0x000000)));
        }
        Path<ScaledPixels> path = star->scale(1.0f);
        path.content_mask = everywhere();
        path.color = solid_background(rgb(0xd9a441));
        scene.push_primitive(path);
        PolychromeSprite sprite;
        sprite.bounds = rect(10, 50, 16, 16);
        sprite.content_mask = everywhere();
        sprite.tile = picture;
        scene.push_primitive(sprite);
        scene.finish();
    };

    vorn::Size<DevicePixels> const size{DevicePixels(120), DevicePixels(80)};
    renderer_->update_drawable_size(size);
    OffscreenTarget window(size);
    Scene first;
    frame(first, 10, false, image(1, 0x20));
    auto const all = renderer_->plan_frame(first, 0);
    ASSERT_EQ(all.changed, (Bounds<DevicePixels>{{}, size}));
    ASSERT_TRUE(renderer_->render_plan(first, window.framebuffer(), all));

    // The same frame again changes nothing.
    auto const again = renderer_->plan_frame(first, 1);
    EXPECT_EQ(again.changed, std::nullopt);
    EXPECT_TRUE(again.redraw.empty());

    atlas.remove(AtlasKey{ImageAtlasKey{1, 0}});
    Scene second;
    frame(second, 40, true, image(2, 0xff));
    auto const plan = renderer_->plan_frame(second, 1);
    ASSERT_TRUE(plan.changed);
    EXPECT_LT(plan.changed->size.width.value * plan.changed->size.height.value, 120 * 80);
    ASSERT_EQ(plan.redraw, plan.changed_parts);
    ASSERT_GT(plan.redraw.size(), 1u);
    renderer_->wait_until_complete();
    ASSERT_TRUE(renderer_->render_plan(second, window.framebuffer(), plan));
    // Its rectangles are one frame behind one fence: a fence each made a software renderer
    // rasterise every rectangle in a pass of its own.
    EXPECT_EQ(renderer_->frames_in_flight(), 1u);

    OffscreenTarget whole(size);
    ASSERT_TRUE(renderer_->render_frame(second, whole.framebuffer()));
    auto const expected = whole.read_rgba();
    EXPECT_EQ(window.read_rgba(), expected);

    // Over a buffer of another colour, the plan touches nothing outside what it redraws: the box
    // where it was and where it is, the caret and the picture, not the page between them.
    OffscreenTarget stale(size);
    Scene magenta;
    magenta.push_primitive(quad(rect(0, 0, 120, 80), rgb(0xff00ff)));
    magenta.finish();
    ASSERT_TRUE(renderer_->render_frame(magenta, stale.framebuffer()));
    ASSERT_TRUE(renderer_->render_plan(second, stale.framebuffer(), plan));
    auto const drawn = stale.read_rgba();
    int outside_touched = 0, inside_wrong = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) {
            std::size_t const i = (std::size_t(y) * 120 + std::size_t(x)) * 4;
            std::array const got{drawn[i], drawn[i + 1], drawn[i + 2]};
            if (std::ranges::any_of(plan.changed_parts, [&](auto const& part) {
                    return part.contains({DevicePixels(x), DevicePixels(y)});
                })) {
                inside_wrong += got != std::array{expected[i], expected[i + 1], expected[i + 2]};
            } else {
                outside_touched += got != std::array<std::uint8_t, 3>{0xff, 0x00, 0xff};
            }
        }
    }
    EXPECT_EQ(outside_touched, 0);
    EXPECT_EQ(inside_wrong, 0);
}

// A caret's blink beside the glyph it follows changes only the caret's own pixels: the frame redraws
// exactly those, leaves out the glyph whose edge meets the caret's (and one that ends a fraction
// inside it draws the same), draws the page under the caret and the caret as one, and shows what
// drawing the frame whole shows. A caret on a fraction of a pixel redraws the pixels it touches.
TEST_F(GlTest, ACaretsBlinkRedrawsOnlyTheCaretsPixels)
{
    auto& atlas = *renderer_->sprite_atlas();
    auto const disc_tile = **atlas.get_or_insert_with(AtlasKey{SvgAtlasKey{util::SharedString(std::string_view("disc")), {}}},
                                                      [] { return util::Result<std::optional<AtlasContent>>(disc(32)); });
    struct Case {
        char const* name;
        Bounds<ScaledPixels> caret;
        float glyph_right;
        Bounds<DevicePixels> pixels;
        std::size_t glyphs_drawn;
    };
    for (auto const& c : {
             Case{"on whole pixels, the glyph meeting its edge", rect(40, 10, 2, 14), 40.0f, device(40, 10, 2, 14), 0},
             Case{"on whole pixels, the glyph a fraction inside", rect(40, 10, 2, 14), 40.25f, device(40, 10, 2, 14), 1},
             Case{"on a fraction of a pixel", rect(40.5f, 10.25f, 1.5f, 14), 40.0f, device(40, 10, 2, 15), 0},
         }) {
        SCOPED_TRACE(c.name);
        auto frame = [&](Scene& scene, float opacity) {
            scene.clear();
            scene.push_primitive(quad(rect(0, 0, 64, 32), rgb(0xfdfcfa)));
            for (int i = 0; i < 4; ++i) {
                MonochromeSprite glyph;
                glyph.bounds = rect(c.glyph_right - 8.0f * float(4 - i), 12, 8, 10);
                glyph.content_mask = everywhere();
                glyph.color = rgb(0x202020);
                glyph.tile = disc_tile;
                scene.push_primitive(glyph);
            }
            Quad caret = quad(c.caret, rgba(0x22d3ee00 | std::uint32_t(opacity * 255.0f)));
            caret.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(1));
            scene.push_primitive(caret);
            scene.finish();
        };
        vorn::Size<DevicePixels> const size{DevicePixels(64), DevicePixels(32)};
        renderer_->update_drawable_size(size);
        OffscreenTarget window(size);
        Scene shown, faded;
        frame(shown, 1.0f);
        ASSERT_TRUE(renderer_->render_plan(shown, window.framebuffer(), renderer_->plan_frame(shown, 0)));
        frame(faded, 0.4f);
        auto const plan = renderer_->plan_frame(faded, 1);
        EXPECT_EQ(plan.changed, c.pixels);
        ASSERT_EQ(plan.redraw, (std::vector{c.pixels}));
        ASSERT_TRUE(renderer_->render_plan(faded, window.framebuffer(), plan));

        OffscreenTarget whole(size);
        ASSERT_TRUE(renderer_->render_frame(faded, whole.framebuffer()));
        EXPECT_EQ(window.read_rgba(), whole.read_rgba());

        Bounds<DevicePixels> const& p = c.pixels;
        CulledScene const culled(faded, rect(float(p.origin.x.value), float(p.origin.y.value), float(p.size.width.value),
                                             float(p.size.height.value)));
        EXPECT_EQ(culled.monochrome_sprites().size(), c.glyphs_drawn);
        EXPECT_TRUE(culled.covered());
        if (c.glyphs_drawn == 0) {
            ASSERT_EQ(culled.batches().size(), 1u) << "the page and the caret, in one batch";
            EXPECT_EQ(culled.batches()[0].size(), 2u);
        }
    }
}

// A page scrolled by a wheel step: the frame moves what the last one drew within the page's clip
// and draws only the uncovered band (and the scroll bar's thumb, which moves the other way), and
// shows exactly what drawing it whole shows: with nothing over the page, under a frame of a
// rounded border over a clear fill (whose sides the copy leaves as they are), and under a veil.
TEST_F(GlTest, AScrolledPageIsCopiedAndOnlyTheUncoveredBandIsDrawn)
{
    vorn::Size<DevicePixels> const size{DevicePixels(160), DevicePixels(120)};
    Bounds<ScaledPixels> const view = rect(10, 20, 130, 90);
    struct Case {
        char const* name;
        std::optional<Quad> over;
    };
    Quad frame = quad(rect(9.5f, 19.5f, 131, 91), rgba(0x00000000));
    frame.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(10));
    frame.border_widths = {ScaledPixels(1), ScaledPixels(1), ScaledPixels(1), ScaledPixels(1)};
    frame.border_color = rgb(0x8a8070);
    Quad veil = quad(view, rgba(0x2040a038));
    veil.border_widths = {ScaledPixels(2), ScaledPixels(1), ScaledPixels(2), ScaledPixels(1)};
    veil.border_color = rgba(0x80402080);
    veil.content_mask = {view};
    for (Case const& c : {Case{"nothing over the page", std::nullopt}, Case{"a frame over its edge", frame},
                          Case{"a veil over it", veil}}) {
        SCOPED_TRACE(c.name);
        auto page = [&](Scene& scene, float offset) {
            scene.clear();
            scene.push_primitive(quad(rect(0, 0, 160, 120), rgb(0xf4f1ea)));
            scene.push_primitive(quad(rect(0, 0, 160, 16), rgb(0x303030)));  // a title bar above the page
            Quad ground = quad(view, rgb(0xffffff));
            ground.content_mask = {view};
            scene.push_primitive(ground);
            for (int line = 0; line < 12; ++line) {
                for (int word = 0; word < 5; ++word) {
                    // The first word of each line reaches under the frame's side.
                    Quad w = quad(rect(word == 0 ? 8 : 16 + 22.0f * float(word), 24 + 14.0f * float(line) - offset, 18, 9),
                                  rgb(0x202020 + 0x111111 * std::uint32_t((line + word) % 5)));
                    w.corner_radii = {ScaledPixels(2), ScaledPixels(2), ScaledPixels(2), ScaledPixels(2)};
                    w.content_mask = {view};
                    scene.push_primitive(w);
                }
            }
            Quad thumb = quad(rect(134, 22 + offset / 2, 4, 30), rgb(0x909090));
            thumb.content_mask = {view};
            scene.push_primitive(thumb);
            if (c.over) {
                scene.push_primitive(*c.over);
            }
            scene.finish();
        };
        renderer_->update_drawable_size(size);
        OffscreenTarget window(size);
        Scene first, second;
        page(first, 0);
        ASSERT_TRUE(renderer_->render_plan(first, window.framebuffer(), renderer_->plan_frame(first, 1)));
        for (float const offset : {12.0f, 0.0f}) {
            page(second, offset);
            auto const plan = renderer_->plan_frame(second, 1);
            ASSERT_TRUE(plan.copy);
            EXPECT_EQ(plan.copy->dy, offset == 0 ? 12 : -12);
            EXPECT_EQ(plan.copy->to, (Bounds<DevicePixels>{{DevicePixels(10), DevicePixels(offset == 0 ? 32 : 20)},
                                                           {DevicePixels(130), DevicePixels(78)}}));
            int drawn = 0;
            for (auto const& r : plan.redraw) {
                drawn += r.size.width.value * r.size.height.value;
            }
            EXPECT_LT(drawn, 130 * 90 / 3) << "the band, the thumb and the edges over the page, not the page";
            ASSERT_TRUE(renderer_->render_plan(second, window.framebuffer(), plan));

            OffscreenTarget whole(size);
            ASSERT_TRUE(renderer_->render_frame(second, whole.framebuffer()));
            EXPECT_EQ(window.read_rgba(), whole.read_rgba());
            std::swap(first, second);
        }
    }

    // A buffer older than the last frame cannot be brought up by the copy: the plan draws.
    Scene older_page;
    older_page.push_primitive(quad(rect(0, 0, 160, 120), rgb(0xf4f1ea)));
    older_page.finish();
    auto const older = renderer_->plan_frame(older_page, 2);
    EXPECT_FALSE(older.copy);
    EXPECT_EQ(older.redraw, older.changed_parts);
}

// Parts of a window redrawn alone over a stack of panels show exactly what the whole frame shows,
// though within each part the renderer leaves out what an opaque panel hides and quads that change
// nothing there, and draws a panel whose edge lies outside the part as a plain one: a band across
// the panel (cut where the panel stops covering it), a strip down its rounded, bordered edge, a
// band inside it, and one over quads of every narrower and wider kind.
TEST_F(GlTest, PartsRedrawnOverPanelsMatchTheWholeFrame)
{
    vorn::Size<DevicePixels> const size{DevicePixels(160), DevicePixels(120)};
    Corners<ScaledPixels> const round{ScaledPixels(12), ScaledPixels(12), ScaledPixels(12), ScaledPixels(12)};
    Scene scene;
    Shadow shadow;
    shadow.bounds = rect(20, 10, 120, 100);
    shadow.corner_radii = round;
    shadow.blur_radius = ScaledPixels(4);
    shadow.content_mask = everywhere();
    shadow.element_bounds = shadow.bounds;
    shadow.color = rgba(0x00000050);
    scene.push_primitive(quad(rect(0, 0, 160, 120), rgb(0xe8e4dc)));
    scene.push_primitive(shadow);
    Quad panel = quad(rect(20, 10, 120, 100), rgb(0xfdfcfa));
    panel.corner_radii = round;
    scene.push_primitive(panel);
    // The panel's frame: a clear fill inside a 1-pixel border, in two pieces clipped to its sides.
    Quad frame = quad(rect(20, 10, 120, 100), rgba(0x00000000));
    frame.corner_radii = round;
    frame.border_widths = {ScaledPixels(1), ScaledPixels(1), ScaledPixels(1), ScaledPixels(1)};
    frame.border_color = rgb(0x8a8070);
    frame.content_mask = {rect(20, 10, 14, 100)};
    scene.push_primitive(frame);
    frame.content_mask = {rect(34, 10, 106, 100)};
    scene.push_primitive(frame);
    scene.push_primitive(quad(rect(30, 60, 100, 6), rgba(0x00000000)));  // clear and unbordered
    Quad dashed = quad(rect(40, 70, 30, 20), rgb(0xd0e0f0));
    dashed.border_widths = {ScaledPixels(2), ScaledPixels(2), ScaledPixels(2), ScaledPixels(2)};
    dashed.border_style = BorderStyle::Dashed;
    dashed.border_color = rgb(0x204060);
    scene.push_primitive(dashed);
    Quad gradient = quad(rect(80, 70, 40, 20), rgb(0));
    gradient.background = linear_gradient(90, linear_color_stop(rgb(0xff8000), 0), linear_color_stop(rgb(0x0080ff), 1));
    gradient.corner_radii = {ScaledPixels(3), ScaledPixels(3), ScaledPixels(3), ScaledPixels(3)};
    scene.push_primitive(gradient);
    for (int word = 0; word < 6; ++word) {
        Quad w = quad(rect(36 + 16.0f * float(word), 30, 12, 8), rgb(0x303030));
        w.corner_radii = {ScaledPixels(2), ScaledPixels(2), ScaledPixels(2), ScaledPixels(2)};
        scene.push_primitive(w);
    }
    scene.finish();

    renderer_->update_drawable_size(size);
    OffscreenTarget whole(size);
    ASSERT_TRUE(renderer_->render_frame(scene, whole.framebuffer()));
    auto const expected = whole.read_rgba();
    NamedPart const cases[] = {
        {"a band across the panel", device(18, 26, 124, 16)},
        {"a strip down its edge", device(18, 12, 16, 96)},
        {"a band inside it", device(34, 26, 92, 28)},
        {"over narrower and wider quads", device(36, 56, 90, 38)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PartRedrawn const redrawn = redraw_over_magenta(*renderer_, scene, {c.part}, expected);
        EXPECT_EQ(redrawn.outside_touched, 0);
        EXPECT_EQ(redrawn.inside_wrong, 0);
    }

    // Inside the panel only the panel, as a plain quad, and what lies on it are drawn.
    CulledScene const inside(scene, rect(34, 26, 92, 28));
    ASSERT_EQ(inside.quads().size(), 1u + 6u);
    EXPECT_EQ(inside.quads()[0].bounds, panel.bounds);
    EXPECT_EQ(inside.quads()[0].corner_radii, (Corners<ScaledPixels>{}));
    EXPECT_TRUE(inside.shadows().empty());
    EXPECT_TRUE(inside.covered());
    // A band across the panel is drawn as its middle on the panel and its two ends.
    EXPECT_EQ(parts_by_cover(scene, device(18, 26, 124, 16)).size(), 3u);
}

// A rounded quad without border is redrawn as its straight middle, plain, and its two ends: a
// scrollbar's thumb on a panel, a wide button, a thumb half cut off by its view, and a thumb whose
// sides lie on pixel centres (whose straight rows the shader shades as half in, so it is kept
// whole), each redrawn within its bounds and across its end, show exactly what the whole frame shows.
TEST_F(GlTest, RoundedQuadsRedrawnAsTheirStraightMiddleMatchTheWholeFrame)
{
    Scene scene;
    scene.push_primitive(quad(rect(0, 0, 160, 120), rgb(0xfdfcfa)));
    Quad thumb = quad(rect(150, 4, 4, 100), rgba(0x40404080));
    thumb.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(2));
    scene.push_primitive(thumb);
    Quad button = quad(rect(10, 20.3f, 100, 24.4f), rgb(0x3060c0));
    button.corner_radii = {ScaledPixels(6), ScaledPixels(3), ScaledPixels(6), ScaledPixels(0)};
    scene.push_primitive(button);
    Quad cut = thumb;
    cut.bounds = rect(130, 60, 6, 100);
    cut.content_mask = {rect(0, 0, 160, 130)};
    scene.push_primitive(cut);
    Quad on_centres = thumb;
    on_centres.bounds = rect(120.5f, 10, 5, 100);
    scene.push_primitive(on_centres);
    scene.finish();

    auto const expected = drawn_whole(*renderer_, scene, {DevicePixels(160), DevicePixels(120)});
    NamedPart const cases[] = {
        {"the thumb", device(150, 4, 4, 100)},
        {"across the thumb's lower end", device(146, 30, 12, 80)},
        {"the button", device(10, 20, 100, 25)},
        {"the cut thumb", device(130, 60, 6, 70)},
        {"the thumb on pixel centres", device(120, 10, 6, 100)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PartRedrawn const redrawn = redraw_over_magenta(*renderer_, scene, {c.part}, expected);
        EXPECT_EQ(redrawn.outside_touched, 0);
        EXPECT_EQ(redrawn.inside_wrong, 0);
    }

    // The thumb: the panel, its middle (plain, whole rows clear of the corners) and its two ends.
    CulledScene const culled(scene, rect(150, 4, 4, 100));
    ASSERT_EQ(culled.quads().size(), 4u);
    EXPECT_EQ(culled.quads()[1].bounds, rect(150, 6, 4, 96));
    EXPECT_EQ(culled.quads()[1].corner_radii, (Corners<ScaledPixels>{}));
    EXPECT_EQ(culled.quads()[2].content_mask.bounds.bottom(), ScaledPixels(6));
    EXPECT_EQ(culled.quads()[3].content_mask.bounds.top(), ScaledPixels(102));
    // The wide button's straight columns lie between its widest corners.
    CulledScene const wide(scene, rect(10, 20, 100, 25));
    ASSERT_EQ(wide.quads().size(), 4u);
    EXPECT_EQ(wide.quads()[1].bounds.left(), ScaledPixels(16));
    EXPECT_EQ(wide.quads()[1].bounds.right(), ScaledPixels(104));
    // Past its view the cut thumb has no end to draw; sides on pixel centres keep a quad whole.
    EXPECT_EQ(CulledScene(scene, rect(130, 60, 6, 70)).quads().size(), 3u);
    EXPECT_EQ(CulledScene(scene, rect(120, 10, 6, 100)).quads().size(), 2u);
    // A part that fits in a tile is drawn in one draw whatever its quads: a caret stays whole.
    EXPECT_EQ(CulledScene(scene, rect(150, 40, 4, 40)).quads().size(), 2u);
}

// A rounded panel's corners round only its end rows and side columns: a scrollbar's thumb a few
// pixels in from the panel's side, down most of its height, lies in the panel's straight rows.
// Redrawn there, the panel covers the part (nothing under it is drawn) and its frame, a clear fill
// inside a border clear of the thumb, changes nothing; the thumb's rows that reach the panel's
// rounded ends are parts of their own. All show exactly what the whole frame shows.
TEST_F(GlTest, APartInARoundedPanelsStraightRowsIsCoveredByThePanel)
{
    Corners<ScaledPixels> const round = Corners<ScaledPixels>::all(ScaledPixels(12));
    Scene scene;
    scene.push_primitive(quad(rect(0, 0, 160, 120), rgb(0xe8e4dc)));
    Quad panel = quad(rect(8, 3, 149, 114), rgb(0xfdfcfa));
    panel.corner_radii = round;
    scene.push_primitive(panel);
    Quad thumb = quad(rect(150, 10, 4, 104), rgba(0x40404080));
    thumb.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(2));
    scene.push_primitive(thumb);
    Quad frame = quad(rect(8, 3, 149, 114), rgba(0x00000000));
    frame.corner_radii = round;
    frame.border_widths = {ScaledPixels(1), ScaledPixels(1), ScaledPixels(1), ScaledPixels(1)};
    frame.border_color = rgb(0x8a8070);
    scene.push_primitive(frame);
    scene.finish();

    auto const expected = drawn_whole(*renderer_, scene, {DevicePixels(160), DevicePixels(120)});
    Bounds<DevicePixels> const at_thumb = device(150, 10, 4, 104);
    PartRedrawn const redrawn = redraw_over_magenta(*renderer_, scene, {at_thumb}, expected);
    EXPECT_EQ(redrawn.outside_touched, 0);
    EXPECT_EQ(redrawn.inside_wrong, 0);

    // The rows clear of the panel's corners, and the thumb's ends beyond them.
    auto const parts = parts_by_cover(scene, at_thumb);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], device(150, 16, 4, 88));
    CulledScene const covered(scene, rect(150, 16, 4, 88));
    EXPECT_TRUE(covered.covered());
    // The panel and the thumb's middle, both plain: the ground and the frame are left out.
    ASSERT_EQ(covered.quads().size(), 2u);
    EXPECT_EQ(covered.quads()[0].bounds, panel.bounds);
    EXPECT_EQ(covered.quads()[0].corner_radii, (Corners<ScaledPixels>{}));
    EXPECT_EQ(covered.quads()[1].corner_radii, (Corners<ScaledPixels>{}));
}

// A partial redraw draws only the records near its parts, in batches of their own: what lies
// between two of the scene's batches but away from the parts no longer parts them, while paths keep
// the scene's batches (each is drawn through the intermediate texture as one). Over a row of glyphs
// interleaved with highlights, two overlapping paths with a quad between them, a path far off and a
// rotated glyph that draws past its bounds, the parts, redrawn one at a time and all in one plan,
// show exactly what the whole frame shows.
TEST_F(GlTest, PartsRedrawnFromTheRecordsNearThemMatchTheWholeFrame)
{
    auto& atlas = *renderer_->sprite_atlas();
    auto const disc_tile = **atlas.get_or_insert_with(AtlasKey{SvgAtlasKey{util::SharedString(std::string_view("disc")), {}}},
                                                      [] { return util::Result<std::optional<AtlasContent>>(disc(32)); });
    auto glyph = [&](float x, float y, float side) {
        MonochromeSprite s;
        s.bounds = rect(x, y, side, side);
        s.content_mask = everywhere();
        s.color = rgb(0x202020);
        s.tile = disc_tile;
        return s;
    };
    auto triangle = [](float x, float y, Hsla colour) {
        auto built = std::move(PathBuilder::fill()
                                   .move_to({px(x), px(y)})
                                   .line_to({px(x + 24), px(y + 4)})
                                   .line_to({px(x + 6), px(y + 22)})
                                   .close())
                         .build();
        Path<ScaledPixels> path = built->scale(1.0f);
        path.content_mask = everywhere();
        path.color = solid_background(colour);
        return path;
    };
    Scene scene;
    scene.push_primitive(quad(rect(0, 0, 160, 100), rgb(0xf4f1ea)));
    for (int i = 0; i < 14; ++i) {
        scene.push_primitive(glyph(10 + 10.0f * float(i), 10, 8));
        if (i % 2 == 0) {
            scene.push_primitive(quad(rect(8 + 10.0f * float(i), 8, 12, 12), rgba(0xffd04060)));
        }
    }
    // The second path lies over the quad, which lies over the first one's tip: three draws.
    scene.push_primitive(triangle(24, 50, rgb(0x3366cc)));
    scene.push_primitive(quad(rect(40, 50, 10, 6), rgba(0x20a02080)));
    scene.push_primitive(triangle(44, 52, rgba(0xcc3333c0)));
    scene.push_primitive(triangle(120, 60, rgb(0x8040c0)));
    MonochromeSprite rotated = glyph(60, 40, 16);
    // Turned about its corner, its disc reaches past the bounds' right edge.
    rotated.transformation = TransformationMatrix::rotate_about({ScaledPixels(60), ScaledPixels(40)}, -0.8f);
    rotated.content_mask = {rect(50, 26, 40, 40)};
    scene.push_primitive(rotated);
    scene.finish();

    vorn::Size<DevicePixels> const size{DevicePixels(160), DevicePixels(100)};
    renderer_->update_drawable_size(size);
    OffscreenTarget whole(size);
    ASSERT_TRUE(renderer_->render_frame(scene, whole.framebuffer()));
    auto const expected = whole.read_rgba();
    NamedPart const cases[] = {
        {"a stretch of the row", device(35, 6, 30, 16)},
        {"over both paths, clear of the quad between them", device(44, 60, 6, 10)},
        {"beside the rotated glyph's bounds", device(77, 30, 4, 20)},
        {"a corner holding only the ground", device(140, 82, 16, 16)},
    };
    std::vector<Bounds<DevicePixels>> all;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PartRedrawn const redrawn = redraw_over_magenta(*renderer_, scene, {c.part}, expected);
        EXPECT_EQ(redrawn.outside_touched, 0);
        EXPECT_EQ(redrawn.inside_wrong, 0);
        all.push_back(c.part);
    }
    PartRedrawn const redrawn = redraw_over_magenta(*renderer_, scene, all, expected);
    EXPECT_EQ(redrawn.outside_touched, 0);
    EXPECT_EQ(redrawn.inside_wrong, 0);

    auto count = [](CulledScene const& culled, vorn::PrimitiveKind kind) {
        return std::ranges::count_if(culled.batches(), [&](auto const& b) { return b.kind == kind; });
    };
    // The stretch meets four glyphs and two highlights, on the ground.
    CulledScene const row(scene, rect(35, 6, 30, 16));
    EXPECT_EQ(row.monochrome_sprites().size(), 4u);
    EXPECT_EQ(row.quads().size(), 3u);
    // In the ground's corner only the ground is drawn of all the quads and glyphs: one draw.
    CulledScene const corner(scene, rect(140, 82, 16, 16));
    EXPECT_EQ(corner.quads().size(), 1u);
    EXPECT_EQ(count(corner, vorn::PrimitiveKind::Quad), 1);
    EXPECT_EQ(count(corner, vorn::PrimitiveKind::MonochromeSprite), 0);
    // The two paths stay two draws, though the quad between them is left out.
    CulledScene const paths(scene, rect(44, 60, 6, 10));
    EXPECT_TRUE(paths.quads().size() == 1u && paths.quads()[0].bounds == rect(0, 0, 160, 100));
    EXPECT_EQ(count(paths, vorn::PrimitiveKind::Path), 2);
    // The rotated glyph draws beside its bounds.
    EXPECT_EQ(CulledScene(scene, rect(77, 30, 4, 20)).monochrome_sprites().size(), 1u);
}

// Where no opaque quad paints over all of a redrawn part, what the buffer held there is cleared
// before the part is drawn: a translucent ground and a box that covers only some of it blend over
// the clear colour, not over the last frame's pixels.
TEST_F(GlTest, APartNoOpaqueQuadCoversIsClearedFirst)
{
    vorn::Size<DevicePixels> const size{DevicePixels(40), DevicePixels(30)};
    Scene scene;
    scene.push_primitive(quad(rect(0, 0, 40, 30), rgba(0x4a7bd080)));
    scene.push_primitive(quad(rect(10, 8, 12, 10), rgb(0x303030)));
    scene.finish();
    renderer_->update_drawable_size(size);
    OffscreenTarget whole(size);
    ASSERT_TRUE(renderer_->render_frame(scene, whole.framebuffer()));
    auto const expected = whole.read_rgba();

    EXPECT_FALSE(CulledScene(scene, rect(4, 4, 24, 20)).covered());
    EXPECT_TRUE(CulledScene(scene, rect(12, 10, 6, 4)).covered()) << "inside the opaque box";
    Bounds<DevicePixels> const part{{DevicePixels(4), DevicePixels(4)}, {DevicePixels(24), DevicePixels(20)}};
    PartRedrawn const redrawn = redraw_over_magenta(*renderer_, scene, {part}, expected);
    EXPECT_EQ(redrawn.outside_touched, 0);
    EXPECT_EQ(redrawn.inside_wrong, 0);
}

TEST_F(GlTest, FramesReturnTheirBufferToThePool)
{
    Scene scene;
    scene.push_primitive(quad(rect(0, 0, 4, 4), rgb(0xffffff)));
    render(scene, 8, 8);
    Scene second;
    second.push_primitive(quad(rect(0, 0, 4, 4), rgb(0xffffff)));
    render(second, 8, 8);
    renderer_.reset();  // waits for the fences
    EXPECT_GE(pool_->idle_count(), 1u);
}

TEST(EglContext, WithoutAUsableDisplayItSaysSo)
{
    auto context = EglContext::create_for_window(0x1234, nullptr, nullptr);
    ASSERT_FALSE(context);
    EXPECT_TRUE(context.error().chain_text().starts_with("no GL context can be made: no EGL display for platform 0x1234"))
        << context.error().chain_text();
}

}  // namespace
}  // namespace vorn_linux::testing
