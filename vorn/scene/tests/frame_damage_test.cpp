// What differs between frames and must be redrawn.

#include "vorn/scene/frame_damage.h"
#include "vorn/geometry/tests/test_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <ranges>
#include <string_view>

#include <gtest/gtest.h>

#include "vorn/scene/damage_rects.h"

namespace vorn {
namespace {

using testing::scaled_rect;

Bounds<ScaledPixels> const screen = scaled_rect(0, 0, 400, 300);

Quad screen_quad(Bounds<ScaledPixels> b, std::uint32_t colour = 0xffffff)
{
    Quad q;
    q.bounds = b;
    q.content_mask = {screen};
    q.background = solid_background(rgb(colour));
    return q;
}

// A window: a background, a card with a drop shadow, and a line of three glyphs; `change` paints
// on top, or, with `under`, right above the background.
void window(Scene& scene, std::function<void(Scene&)> const& change, bool under = false)
{
    scene.clear();
    scene.push_primitive(screen_quad(screen, 0xf4f1ea));
    if (under) {
        change(scene);
    }
    Shadow shadow;
    shadow.bounds = scaled_rect(100, 100, 80, 40);
    shadow.blur_radius = ScaledPixels(4);
    shadow.content_mask = {screen};
    shadow.element_bounds = shadow.bounds;
    scene.push_primitive(shadow);
    scene.push_primitive(screen_quad(scaled_rect(100, 100, 80, 40)));
    for (int i = 0; i < 3; ++i) {
        MonochromeSprite glyph;
        glyph.bounds = scaled_rect(110 + 8.0f * float(i), 110, 8, 12);
        glyph.content_mask = {screen};
        glyph.tile.tile_id = TileId{std::uint32_t(i)};
        scene.push_primitive(glyph);
    }
    if (!under) {
        change(scene);
    }
    scene.finish();
}

TEST(FrameDamage, WhatDiffersBetweenTwoFramesIsRedrawn)
{
    auto nothing = [](Scene&) {};
    struct Case {
        char const* what;
        std::function<void(Scene&)> before, after;
        std::optional<Bounds<ScaledPixels>> damage;
        bool under = false;
    };
    Case const cases[] = {
        {"the same frame again", nothing, nothing, std::nullopt},
        {"a caret appears", nothing, [](Scene& s) { s.push_primitive(screen_quad(scaled_rect(134, 110, 2, 12), 0x000000)); },
         scaled_rect(134, 110, 2, 12)},
        {"a box changes colour", [](Scene& s) { s.push_primitive(screen_quad(scaled_rect(10, 10, 20, 20), 0xff0000)); },
         [](Scene& s) { s.push_primitive(screen_quad(scaled_rect(10, 10, 20, 20), 0x00ff00)); }, scaled_rect(10, 10, 20, 20)},
        {"a box moves: where it was and where it is",
         [](Scene& s) { s.push_primitive(screen_quad(scaled_rect(10, 10, 20, 20))); },
         [](Scene& s) { s.push_primitive(screen_quad(scaled_rect(50, 20, 20, 20))); }, scaled_rect(10, 10, 60, 30)},
        {"a box outside the window draws nothing", nothing,
         [](Scene& s) { s.push_primitive(screen_quad(scaled_rect(500, 10, 20, 20))); }, std::nullopt},
        {"a box put under the card lifts the card, its shadow and its glyphs: their draw orders change", nothing,
         [](Scene& s) { s.push_primitive(screen_quad(scaled_rect(108, 108, 4, 4))); }, scaled_rect(88, 88, 104, 64), true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDamage damage;
        Scene first, second;
        window(first, c.before);
        window(second, c.after, c.under);
        EXPECT_EQ(damage.record(first, screen), screen);
        EXPECT_EQ(damage.record(second, screen), c.damage);
        EXPECT_EQ(damage.since(1, screen), c.damage);
    }
}

// A record built in place over memory that held `fill` everywhere, as a record built on a stack
// or in a reused buffer starts: its fields are set, any byte between them keeps what was there.
template <typename T>
T* built_over(std::array<std::uint8_t, 512>& storage, std::uint8_t fill)
{
    static_assert(sizeof(T) <= 512);
    // Volatile, so that the stores are not dropped as dead before the record's construction.
    volatile std::uint8_t* bytes = storage.data();
    for (std::size_t i = 0; i < storage.size(); ++i) {
        bytes[i] = fill;
    }
    return new (storage.data()) T;
}

// Damage is found by comparing records byte by byte, so a padding byte carried in from where a
// background was built would make an unchanged record look changed from frame to frame (the
// whole-window quad did in an optimised build: every idle caret blink redrew the window).
TEST(FrameDamage, AFrameBuiltAgainOverOtherMemoryChangesNothing)
{
    alignas(Background) std::array<std::uint8_t, 512> storage;
    auto fill = [&](std::uint8_t byte) {
        Background* background = built_over<Background>(storage, byte);
        background->solid = rgb(0x336699);
        return [background](Scene& s) {
            Quad box = screen_quad(scaled_rect(10, 10, 20, 20));
            box.background = *background;
            s.push_primitive(box);
            Path<ScaledPixels> triangle;
            triangle.content_mask = {screen};
            triangle.push_triangle({{ScaledPixels(40), ScaledPixels(40)}, {ScaledPixels(60), ScaledPixels(40)},
                                    {ScaledPixels(50), ScaledPixels(60)}},
                                   {{0, 1}, {0, 1}, {0, 1}});
            triangle.color = *background;
            s.push_primitive(std::move(triangle));
        };
    };
    FrameDamage damage;
    Scene first, second;
    window(first, fill(0x00));
    window(second, fill(0xff));
    EXPECT_EQ(damage.record(first, screen), screen);
    EXPECT_EQ(damage.record(second, screen), std::nullopt);
}

TEST(FrameDamage, AShadowReachesPastItsBoundsByItsBlur)
{
    FrameDamage damage;
    Scene first, second;
    window(first, [](Scene&) {});
    window(second, [](Scene& s) {
        Shadow shadow;
        shadow.bounds = scaled_rect(20, 20, 10, 10);
        shadow.blur_radius = ScaledPixels(2);
        shadow.content_mask = {screen};
        shadow.element_bounds = shadow.bounds;
        s.push_primitive(shadow);
    });
    damage.record(first, screen);
    EXPECT_EQ(damage.record(second, screen), scaled_rect(14, 14, 22, 22));
}

// A back buffer holding an older frame misses every change since: the damage of the frames in
// between is united; a buffer of unknown age, one older than what is kept, and a frame after
// `forget` need everything.
TEST(FrameDamage, AnOlderBufferMissesEveryChangeSince)
{
    FrameDamage damage;
    Scene scene;
    auto caret_at = [](float x) { return [x](Scene& s) { s.push_primitive(screen_quad(scaled_rect(x, 110, 2, 12), 0)); }; };
    window(scene, caret_at(10));
    damage.record(scene, screen);
    window(scene, caret_at(20));
    damage.record(scene, screen);
    window(scene, caret_at(30));
    damage.record(scene, screen);

    EXPECT_EQ(damage.since(1, screen), scaled_rect(20, 110, 12, 12));
    EXPECT_EQ(damage.since(2, screen), scaled_rect(10, 110, 22, 12));
    EXPECT_EQ(damage.since(3, screen), screen);  // the first frame changed everything
    EXPECT_EQ(damage.since(0, screen), screen);
    EXPECT_EQ(damage.since(FrameDamage::kept_frames + 1, screen), screen);

    damage.widen(scaled_rect(300, 200, 5, 5));
    EXPECT_EQ(damage.since(1, screen), scaled_rect(20, 110, 285, 95));

    damage.forget();
    EXPECT_EQ(damage.record(scene, screen), screen);
    EXPECT_EQ(damage.since(1, screen), screen);
    EXPECT_EQ(damage.record(scene, screen), std::nullopt);
}


// Changes far apart stay apart: a caret by the text and a count in the corner are two small
// rectangles, not the window between them; many together are gathered into a few.
// What two finished scenes differ in, found the slow way: every record of one with no identical
// record left to pair with in the other counts where it reaches.
template <typename T>
void add_unpaired(std::vector<T> const& before, std::vector<T> const& now, std::optional<Bounds<ScaledPixels>>& into)
{
    std::vector<bool> paired(now.size(), false);
    auto add = [&](T const& record) {
        Bounds<ScaledPixels> const reach = reach_of(record);
        if (!reach.is_empty()) {
            into = into ? into->union_with(reach) : reach;
        }
    };
    for (T const& record : before) {
        auto const same = std::ranges::find_if(std::views::iota(std::size_t{0}, now.size()), [&](std::size_t i) {
            return !paired[i] && std::memcmp(&now[i], &record, sizeof(T)) == 0;
        });
        if (*same == now.size()) {
            add(record);
        } else {
            paired[*same] = true;
        }
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (!paired[i]) {
            add(now[i]);
        }
    }
}

std::optional<Bounds<ScaledPixels>> unpaired(Scene const& before, Scene const& now)
{
    std::optional<Bounds<ScaledPixels>> damage;
    add_unpaired(before.shadows(), now.shadows(), damage);
    add_unpaired(before.quads(), now.quads(), damage);
    add_unpaired(before.monochrome_sprites(), now.monochrome_sprites(), damage);
    return damage;
}

// Records equal to the ones at their place in the last frame are paired without being hashed
// again: a frame after frames that grew, shrank or changed at either end or in the middle, or
// repeated a record, must still differ from the one before in exactly what changed.
TEST(FrameDamage, AFrameAfterManyDiffersFromTheOneBeforeInWhatChanged)
{
    // Each glyph stands at a place of its own, so a line that loses or gains one keeps the rest.
    auto glyphs = [](std::vector<std::uint32_t> tiles, float y = 200) {
        return [tiles = std::move(tiles), y](Scene& s) {
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                MonochromeSprite glyph;
                glyph.bounds = scaled_rect(10.0f * float(tiles[i]), y, 8, 12);
                glyph.content_mask = {screen};
                glyph.tile.tile_id = TileId{tiles[i]};
                s.push_primitive(glyph);
            }
        };
    };
    struct Step {
        char const* what;
        std::function<void(Scene&)> paint;
    };
    Step const steps[] = {
        {"a line of glyphs", glyphs({1, 2, 3, 4, 5})},
        {"one changed in the middle", glyphs({1, 2, 9, 4, 5})},
        {"and back, as a caret blinks", glyphs({1, 2, 3, 4, 5})},
        {"and changed again", glyphs({1, 2, 9, 4, 5})},
        {"one added at the end", glyphs({1, 2, 9, 4, 5, 6})},
        {"the first taken away", glyphs({2, 9, 4, 5, 6})},
        {"the same frame again", glyphs({2, 9, 4, 5, 6})},
        {"a glyph repeated", glyphs({2, 2, 2, 4, 5, 6})},
        {"one of the repeats taken away", glyphs({2, 2, 4, 5, 6})},
        {"one changed at the front and one at the back", glyphs({7, 2, 4, 5, 8})},
        {"the line before", glyphs({2, 2, 4, 5, 6})},
        {"the line moved down", glyphs({2, 2, 4, 5, 6}, 240)},
        {"everything but the window gone", [](Scene&) {}},
        {"the first line back", glyphs({1, 2, 3, 4, 5})},
    };
    FrameDamage damage;
    Scene scenes[2];
    window(scenes[0], steps[0].paint);
    EXPECT_EQ(damage.record(scenes[0], screen), screen);
    for (std::size_t i = 1; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].what);
        Scene& before = scenes[(i - 1) % 2];
        Scene& now = scenes[i % 2];
        window(now, steps[i].paint);
        std::optional<Bounds<ScaledPixels>> const expected = unpaired(before, now);
        EXPECT_EQ(damage.record(now, screen), expected);
        EXPECT_EQ(expected.has_value(), std::string_view(steps[i].what) != "the same frame again");
    }
}

TEST(FrameDamage, ChangesFarApartAreKeptApart)
{
    FrameDamage damage;
    Scene scene;
    window(scene, [](Scene&) {});
    damage.record(scene, screen);
    window(scene, [](Scene& s) {
        s.push_primitive(screen_quad(scaled_rect(134, 110, 2, 12), 0));
        s.push_primitive(screen_quad(scaled_rect(360, 280, 30, 10), 0));
    });
    damage.record(scene, screen);
    auto const apart = damage.stale(1, screen).rects();
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_TRUE(std::ranges::count(apart, scaled_rect(134, 110, 2, 12)) == 1 && std::ranges::count(apart, scaled_rect(360, 280, 30, 10)) == 1);
    EXPECT_EQ(damage.since(1, screen), scaled_rect(134, 110, 256, 180));

    window(scene, [](Scene& s) {
        for (int i = 0; i < 20; ++i) {
            s.push_primitive(screen_quad(scaled_rect(10 + 19.0f * float(i), 10 + 13.0f * float(i), 4, 4), 0));
        }
    });
    damage.record(scene, screen);
    auto const rects = damage.stale(1, screen).rects();
    EXPECT_LE(rects.size(), DamageRects::most);
    for (int i = 0; i < 20; ++i) {
        auto const box = scaled_rect(10 + 19.0f * float(i), 10 + 13.0f * float(i), 4, 4);
        EXPECT_TRUE(std::ranges::any_of(rects, [&](auto const& r) { return covers(r, box); })) << i;
    }
}

// A page of words in a clip, scrolled up by `offset`, under a title bar; `extra` paints on top.
void page(Scene& scene, float offset, std::function<void(Scene&)> const& extra = [](Scene&) {}, float corner = 0)
{
    Bounds<ScaledPixels> const view = scaled_rect(20, 40, 300, 200);
    scene.clear();
    scene.push_primitive(screen_quad(screen, 0xf4f1ea));
    scene.push_primitive(screen_quad(scaled_rect(0, 0, 400, 30), 0x303030));
    Quad ground = screen_quad(view);
    ground.content_mask = {view};
    ground.corner_radii = {ScaledPixels(corner), ScaledPixels(corner), ScaledPixels(corner), ScaledPixels(corner)};
    scene.push_primitive(ground);
    for (int line = 0; line < 20; ++line) {
        for (int word = 0; word < 6; ++word) {
            MonochromeSprite glyph;
            glyph.bounds = scaled_rect(30 + 40.0f * float(word), 44 + 16.0f * float(line) - offset, 30, 12);
            glyph.content_mask = {view};
            glyph.tile.tile_id = TileId{std::uint32_t(line * 6 + word)};
            scene.push_primitive(glyph);
        }
    }
    extra(scene);
    scene.finish();
}

TEST(FrameDamage, ChangesThatNearlyFillTheirUnionAreOne)
{
    struct Case {
        char const* name;
        std::vector<Bounds<ScaledPixels>> added;
        std::vector<Bounds<ScaledPixels>> kept;
    } const cases[] = {
        // A typed character, the caret where it was (over the character) and where it is now.
        {"a keystroke", {scaled_rect(547, 836, 11, 24), scaled_rect(547, 836, 2, 24), scaled_rect(559, 836, 2, 24)},
         {scaled_rect(547, 836, 14, 24)}},
        {"side by side", {scaled_rect(10, 10, 20, 10), scaled_rect(30, 10, 20, 10)}, {scaled_rect(10, 10, 40, 10)}},
        {"a row below", {scaled_rect(10, 10, 20, 10), scaled_rect(10, 20, 20, 10)}, {scaled_rect(10, 10, 20, 20)}},
        // Joining these would draw the corners between them, a pass's worth.
        {"diagonal neighbours", {scaled_rect(10, 10, 100, 100), scaled_rect(110, 110, 100, 100)},
         {scaled_rect(10, 10, 100, 100), scaled_rect(110, 110, 100, 100)}},
        {"a pixel apart", {scaled_rect(10, 10, 20, 10), scaled_rect(31, 10, 20, 10)}, {scaled_rect(10, 10, 41, 10)}},
        {"a gap between", {scaled_rect(10, 10, 200, 100), scaled_rect(400, 10, 200, 100)},
         {scaled_rect(10, 10, 200, 100), scaled_rect(400, 10, 200, 100)}},
        // A union this small costs less drawn again than a pass of its own.
        {"small diagonal neighbours", {scaled_rect(10, 10, 10, 10), scaled_rect(20, 20, 10, 10)}, {scaled_rect(10, 10, 20, 20)}},
        // The caret where it was and where it is, a glyph's advance apart, with the glyph typed
        // between them, lower than the line.
        {"a keystroke a glyph wide", {scaled_rect(497, 586, 2, 24), scaled_rect(495, 593, 19, 13), scaled_rect(513, 586, 2, 24)},
         {scaled_rect(495, 586, 20, 24)}},
    };
    for (Case const& c : cases) {
        DamageRects rects;
        for (auto const& r : c.added) {
            rects.add(r);
        }
        EXPECT_EQ(rects.rects(), c.kept) << c.name;
    }
}

TEST(FrameDamage, AScrollIsFoundWhereCopyingTheLastFrameSparesMostOfTheDrawing)
{
    struct Case {
        char const* what;
        float offset;
        std::function<void(Scene&)> extra;
        std::optional<float> dy;
        float ground_corner = 0;
        // Drawn besides the band, at most, where that is not just the ground's corners.
        std::optional<float> more_at_most;
    };
    auto nothing = [](Scene&) {};
    Case const cases[] = {
        {"a wheel step down", 16, nothing, -16.0f},
        {"a wheel step up", -24, nothing, 24.0f},
        {"a move of part of a pixel cannot be copied", 7.5f, nothing, std::nullopt},
        // Rows placed by summing heights from another anchor land a rounding error off.
        {"a step of whole pixels a rounding error off", 16.001f, nothing, -16.0f},
        // The two top corners stay where the copy lands, the two bottom ones are copied up.
        {"the page's ground has rounded corners: they are drawn again where they were and where they are copied to",
         16, nothing, -16.0f, 12},
        // A frame with a clear fill paints only its border and corners, and its sides the same all
        // down them: the page moves under it, and only its corners and top are drawn again.
        {"a clear frame with a rounded border stays over the page: only its corners and top are drawn again", 16,
         [](Scene& s) {
             Quad frame = screen_quad(scaled_rect(20, 40, 300, 200));
             frame.background = solid_background(rgba(0x00000000));
             frame.border_widths = {ScaledPixels(1), ScaledPixels(1), ScaledPixels(1), ScaledPixels(1)};
             frame.corner_radii = {ScaledPixels(8), ScaledPixels(8), ScaledPixels(8), ScaledPixels(8)};
             frame.border_color = rgb(0x808080);
             s.push_primitive(frame);
         },
         -16.0f, 0, 1600.0f},
        // A veil of one colour paints the same down each column but near its top and bottom: the
        // page moves under it, and only the rows by its edges are drawn again.
        {"a veil over the whole page stays while the page moves under it", 16,
         [](Scene& s) {
             Quad veil = screen_quad(scaled_rect(20, 40, 300, 200));
             veil.background = solid_background(rgba(0x00000040));
             veil.border_widths = {ScaledPixels(1), ScaledPixels(1), ScaledPixels(1), ScaledPixels(1)};
             s.push_primitive(veil);
         },
         -16.0f, 0, 300.0f * 2 * 2 + 2 * 2 * 16 * 2},
        {"a veil shading down the page stays over it: the whole page is drawn", 16,
         [](Scene& s) {
             Quad veil = screen_quad(scaled_rect(20, 40, 300, 200));
             veil.background = linear_gradient(180, linear_color_stop(rgba(0x00000040), 0),
                                               linear_color_stop(rgba(0x00000000), 1));
             s.push_primitive(veil);
         },
         std::nullopt},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDamage damage;
        Scene first, second;
        page(first, 0, c.extra, c.ground_corner);
        page(second, c.offset, c.extra, c.ground_corner);
        damage.record(first, screen);
        auto const changed = damage.record(second, screen);
        ASSERT_TRUE(changed);
        auto const& scroll = damage.scroll();
        ASSERT_EQ(scroll.has_value(), c.dy.has_value());
        if (!scroll) {
            continue;
        }
        EXPECT_EQ(scroll->dy, *c.dy);
        // The copy lands on the part of the page the page still covers; the band it uncovered is
        // drawn, and nothing much else.
        Bounds<ScaledPixels> const view = scaled_rect(20, 40, 300, 200);
        EXPECT_EQ(scroll->to, view.intersect(view.offset({ScaledPixels(0), ScaledPixels(*c.dy)})));
        float drawn = 0;
        for (auto const& r : scroll->redraw) {
            drawn += r.size.width.value * r.size.height.value;
        }
        if (c.more_at_most) {
            EXPECT_GE(drawn, 300.0f * std::abs(*c.dy));
            EXPECT_LE(drawn, 300.0f * std::abs(*c.dy) + *c.more_at_most) << drawn;
        } else {
            EXPECT_EQ(drawn, 300.0f * std::abs(*c.dy) + 4 * c.ground_corner * c.ground_corner);
        }
    }
}

// The glyphs a scroll moved are paired by the stretches they moved in, not hashed: in the frames
// after, whatever changes must still be found, whether the page moves again or stays.
TEST(FrameDamage, APageScrolledAndChangedDiffersFromTheFrameBeforeInWhatChanged)
{
    // The page's words `offset` pixels up, two of them (near its top and its bottom in view)
    // shown as `one` and `other`.
    auto words = [](float offset, std::uint32_t one = 12, std::uint32_t other = 83) {
        return [=](Scene& s) {
            for (std::uint32_t i = 0; i < 120; ++i) {
                MonochromeSprite glyph;
                glyph.bounds = scaled_rect(30 + 40.0f * float(i % 6), 44 + 16.0f * float(i / 6) - offset, 30, 12);
                glyph.content_mask = {scaled_rect(20, 40, 300, 200)};
                glyph.tile.tile_id = TileId{i == 12 ? one : i == 83 ? other : i};
                s.push_primitive(glyph);
            }
        };
    };
    struct Step {
        char const* what;
        std::function<void(Scene&)> paint;
        bool scrolled;
        // What the frame's rectangles may cover at most, when only a few words changed.
        std::optional<float> area_at_most;
    };
    Step const steps[] = {
        {"the page", words(0), false},
        {"a wheel step down", words(16), true},
        {"another", words(32), true},
        // Its rectangles are the two words': every other word is matched where it stands, hashed
        // for the first time since it moved.
        {"two words far apart changed where they stand", words(32, 500, 501), false, 2 * 30 * 12},
        {"a wheel step back up", words(16, 500, 501), true},
        {"the same frame again", words(16, 500, 501), false},
    };
    FrameDamage damage;
    Scene scenes[2];
    window(scenes[0], steps[0].paint);
    damage.record(scenes[0], screen);
    for (std::size_t i = 1; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].what);
        Scene& before = scenes[(i - 1) % 2];
        Scene& now = scenes[i % 2];
        window(now, steps[i].paint);
        EXPECT_EQ(damage.record(now, screen), unpaired(before, now));
        EXPECT_EQ(damage.scroll().has_value(), steps[i].scrolled);
        if (steps[i].area_at_most) {
            EXPECT_LE(damage.stale(1, screen).area_sum(), *steps[i].area_at_most);
        }
    }
}

// A page whose lines repeat holds each glyph again a line's height lower. A digit added to a count
// above it puts every glyph after it one place further along the list, though none moved: that is
// no move of the page by the lines' height, and only the count and the typed letter are drawn.
TEST(FrameDamage, AGlyphAddedAboveARepeatingPageIsAllThatChangesBesidesTheTypedOne)
{
    auto page = [](std::uint32_t digits, bool typed) {
        return [=](Scene& s) {
            for (std::uint32_t d = 0; d < digits; ++d) {
                MonochromeSprite digit;
                digit.bounds = scaled_rect(300 + 8.0f * float(d), 20, 8, 12);
                digit.content_mask = {screen};
                digit.tile.tile_id = TileId{100 + d};
                s.push_primitive(digit);
            }
            for (std::uint32_t line = 0; line < 12; ++line) {
                for (std::uint32_t column = 0; column < (typed && line == 11 ? 31u : 30u); ++column) {
                    MonochromeSprite glyph;
                    glyph.bounds = scaled_rect(20 + 9.0f * float(column), 40 + 16.0f * float(line), 8, 12);
                    glyph.content_mask = {screen};
                    glyph.tile.tile_id = TileId{column % 7};
                    s.push_primitive(glyph);
                }
            }
        };
    };
    FrameDamage damage;
    Scene before, now;
    window(before, page(2, false));
    window(now, page(3, true));
    damage.record(before, screen);
    EXPECT_EQ(damage.record(now, screen), unpaired(before, now));
    EXPECT_FALSE(damage.scroll());
    EXPECT_LE(damage.stale(1, screen).area_sum(), 2 * 8 * 12);
}

TEST(FrameDamage, AFewThingsMovingIsNoScroll)
{
    FrameDamage damage;
    Scene first, second;
    window(first, [](Scene& s) { s.push_primitive(screen_quad(scaled_rect(10, 10, 20, 20))); });
    window(second, [](Scene& s) { s.push_primitive(screen_quad(scaled_rect(10, 30, 20, 20))); });
    damage.record(first, screen);
    damage.record(second, screen);
    EXPECT_FALSE(damage.scroll());
}

}  // namespace
}  // namespace vorn
