// The scene's ordering, clipping, layers and batches.

#include "vorn/scene/scene.h"
#include "vorn/scene/frame_damage.h"
#include "vorn/geometry/tests/test_geometry.h"
#include "vorn/scene/tests/allocation_count.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::scaled_rect;

ContentMask<ScaledPixels> everywhere() { return {scaled_rect(0, 0, 10000, 10000)}; }

Quad quad(Bounds<ScaledPixels> b)
{
    Quad q;
    q.bounds = b;
    q.content_mask = everywhere();
    return q;
}

Shadow shadow(Bounds<ScaledPixels> b)
{
    Shadow s;
    s.bounds = b;
    s.content_mask = everywhere();
    return s;
}

MonochromeSprite sprite(Bounds<ScaledPixels> b, std::uint32_t texture, std::uint32_t tile)
{
    MonochromeSprite s;
    s.bounds = b;
    s.content_mask = everywhere();
    s.tile.texture_id = {texture, AtlasTextureKind::Monochrome};
    s.tile.tile_id = {tile};
    return s;
}

Path<ScaledPixels> path(Bounds<ScaledPixels> b)
{
    Path<ScaledPixels> p(b.origin);
    p.bounds = b;
    p.content_mask = everywhere();
    return p;
}

std::vector<PrimitiveBatch> all_batches(Scene const& scene)
{
    std::vector<PrimitiveBatch> out;
    auto it = scene.batches();
    while (auto batch = it.next()) {
        out.push_back(*batch);
    }
    return out;
}

TEST(Scene, OrdersByOverlapAndDropsClippedAway)
{
    Scene scene;
    scene.push_primitive(quad(scaled_rect(0, 0, 10, 10)));
    scene.push_primitive(quad(scaled_rect(5, 5, 10, 10)));
    scene.push_primitive(quad(scaled_rect(50, 50, 10, 10)));
    Quad touching = quad(scaled_rect(100, 0, 10, 10));
    touching.content_mask = {scaled_rect(110, 0, 10, 10)};  // zero-width intersection
    scene.push_primitive(touching);

    ASSERT_EQ(scene.quads().size(), 3u);
    EXPECT_EQ(scene.quads()[0].order, 1u);
    EXPECT_EQ(scene.quads()[1].order, 2u);
    EXPECT_EQ(scene.quads()[2].order, 1u);
    EXPECT_EQ(scene.paint_operations().size(), 3u);
}

TEST(Scene, ClipsOnlyForOrderingAndKeepsOwnBounds)
{
    Scene scene;
    Quad big = quad(scaled_rect(0, 0, 100, 100));
    big.content_mask = {scaled_rect(0, 0, 10, 10)};
    scene.push_primitive(big);
    scene.push_primitive(quad(scaled_rect(20, 20, 5, 5)));  // overlaps the quad, not its clipped part
    EXPECT_EQ(scene.quads()[0].bounds, scaled_rect(0, 0, 100, 100));
    EXPECT_EQ(scene.quads()[1].order, 1u);
}

TEST(Scene, LayersShareOneOrderAndBatchTogether)
{
    Scene scene;
    scene.push_primitive(quad(scaled_rect(0, 0, 100, 100)));
    scene.push_layer(scaled_rect(0, 0, 50, 50));
    scene.push_primitive(quad(scaled_rect(40, 0, 10, 10)));
    scene.push_primitive(quad(scaled_rect(0, 0, 10, 10)));
    scene.pop_layer();
    scene.pop_layer();  // surplus: still recorded
    scene.finish();

    ASSERT_EQ(scene.quads().size(), 3u);
    EXPECT_EQ(scene.quads()[1].order, 2u);
    EXPECT_EQ(scene.quads()[2].order, 2u);
    EXPECT_EQ(scene.quads()[1].bounds, scaled_rect(40, 0, 10, 10));  // push order kept
    EXPECT_EQ(scene.paint_operations().size(), 6u);
    auto batches = all_batches(scene);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0], (PrimitiveBatch{PrimitiveKind::Quad, 0, 3, std::nullopt}));
}

TEST(Scene, BatchesFollowKindOrderWithinOneDrawOrder)
{
    Scene scene;
    scene.push_primitive(quad(scaled_rect(0, 0, 10, 10)));
    scene.push_primitive(shadow(scaled_rect(20, 0, 10, 10)));
    scene.push_primitive(sprite(scaled_rect(40, 0, 10, 10), 0, 1));
    scene.push_primitive(path(scaled_rect(60, 0, 10, 10)));
    scene.finish();
    auto batches = all_batches(scene);
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].kind, PrimitiveKind::Shadow);
    EXPECT_EQ(batches[1].kind, PrimitiveKind::Quad);
    EXPECT_EQ(batches[2].kind, PrimitiveKind::Path);
    EXPECT_EQ(batches[3].kind, PrimitiveKind::MonochromeSprite);
}

TEST(Scene, DrawOrderAcrossLayersInterleavesKinds)
{
    Scene scene;
    scene.push_primitive(quad(scaled_rect(0, 0, 100, 20)));                 // 1
    scene.push_primitive(sprite(scaled_rect(0, 0, 10, 10), 0, 1));          // 2
    scene.push_primitive(sprite(scaled_rect(10, 0, 10, 10), 0, 2));         // 2
    scene.push_primitive(quad(scaled_rect(5, 0, 10, 10)));                  // 3
    scene.push_layer(scaled_rect(0, 0, 100, 20));                            // 4
    scene.push_primitive(sprite(scaled_rect(50, 0, 10, 10), 0, 3));         // 4
    scene.push_primitive(quad(scaled_rect(80, 0, 10, 10)));                 // 4
    scene.pop_layer();
    scene.finish();
    auto batches = all_batches(scene);
    std::vector<std::pair<PrimitiveKind, std::size_t>> got;
    for (auto const& b : batches) {
        got.emplace_back(b.kind, b.size());
    }
    std::vector<std::pair<PrimitiveKind, std::size_t>> want{{PrimitiveKind::Quad, 1},
                                                            {PrimitiveKind::MonochromeSprite, 2},
                                                            {PrimitiveKind::Quad, 2},
                                                            {PrimitiveKind::MonochromeSprite, 1}};
    EXPECT_EQ(got, want);
}

TEST(Scene, SpriteBatchesBreakAtTextureChanges)
{
    Scene scene;
    // Equal orders; sorted by tile id they lie on textures A, A, B.
    scene.push_primitive(sprite(scaled_rect(40, 0, 10, 10), 1, 9));
    scene.push_primitive(sprite(scaled_rect(0, 0, 10, 10), 0, 2));
    scene.push_primitive(sprite(scaled_rect(20, 0, 10, 10), 0, 5));
    scene.finish();
    auto batches = all_batches(scene);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0], (PrimitiveBatch{PrimitiveKind::MonochromeSprite, 0, 2, AtlasTextureId{0}}));
    EXPECT_EQ(batches[1], (PrimitiveBatch{PrimitiveKind::MonochromeSprite, 2, 3, AtlasTextureId{1}}));

    // Two textures interleaved by tile id split into more batches.
    Scene mixed;
    mixed.push_primitive(sprite(scaled_rect(0, 0, 10, 10), 0, 1));
    mixed.push_primitive(sprite(scaled_rect(20, 0, 10, 10), 1, 2));
    mixed.push_primitive(sprite(scaled_rect(40, 0, 10, 10), 0, 3));
    mixed.finish();
    EXPECT_EQ(all_batches(mixed).size(), 3u);
}

// Sorting moves the records, yet each paint operation still names its primitive as it was pushed
// (a path with its vertices), and a scene pushed to after finishing sorts everything it holds again.
TEST(Scene, PaintOperationsNameThePushedPrimitivesAfterSorting)
{
    Scene scene;
    scene.push_primitive(quad(scaled_rect(0, 0, 10, 10)));
    scene.push_primitive(quad(scaled_rect(5, 5, 10, 10)));
    scene.push_primitive(quad(scaled_rect(50, 50, 10, 10)));
    Path<ScaledPixels> drawn = path(scaled_rect(0, 0, 20, 20));
    drawn.vertices.resize(3);
    scene.push_primitive(drawn);
    scene.push_primitive(path(scaled_rect(100, 100, 5, 5)));
    scene.finish();

    auto bounds_in_draw_order = [&] {
        std::vector<Bounds<ScaledPixels>> out;
        for (Quad const& q : scene.quads()) {
            out.push_back(q.bounds);
        }
        return out;
    };
    EXPECT_EQ(bounds_in_draw_order(), (std::vector{scaled_rect(0, 0, 10, 10), scaled_rect(50, 50, 10, 10), scaled_rect(5, 5, 10, 10)}));
    auto recorded = [&](std::size_t i) { return scene.recorded(std::get<RecordedPrimitive>(scene.paint_operations()[i])); };
    EXPECT_EQ(bounds_of(recorded(1)), scaled_rect(5, 5, 10, 10));
    EXPECT_EQ(order_of(recorded(1)), 2u);
    EXPECT_EQ(bounds_of(recorded(2)), scaled_rect(50, 50, 10, 10));
    Primitive const third = recorded(3);
    auto const& recorded_path = std::get<Path<ScaledPixels>>(third);
    EXPECT_EQ(recorded_path.vertices.size(), 3u);
    EXPECT_EQ(recorded_path.id.value, 0u);
    ASSERT_EQ(scene.paths().size(), 2u);
    EXPECT_EQ(scene.paths()[1].vertices.size(), 3u);  // order 3, above the second quad

    scene.push_primitive(quad(scaled_rect(200, 200, 10, 10)));
    scene.finish();
    scene.finish();
    EXPECT_EQ(bounds_in_draw_order(), (std::vector{scaled_rect(0, 0, 10, 10), scaled_rect(50, 50, 10, 10), scaled_rect(200, 200, 10, 10),
                                                   scaled_rect(5, 5, 10, 10)}));
    EXPECT_EQ(bounds_of(recorded(2)), scaled_rect(50, 50, 10, 10));
    EXPECT_EQ(bounds_of(recorded(5)), scaled_rect(200, 200, 10, 10));
    EXPECT_EQ(std::get<Path<ScaledPixels>>(recorded(3)).vertices.size(), 3u);
}

TEST(Scene, PathIdsCountPathsAndReplayGivesFreshOrders)
{
    Scene previous;
    previous.push_primitive(quad(scaled_rect(0, 0, 10, 10)));
    for (int i = 0; i < 5; ++i) {
        previous.push_primitive(path(scaled_rect(0, 0, 10, 10)));
    }
    EXPECT_EQ(previous.paths()[4].id.value, 4u);
    EXPECT_EQ(previous.paths()[4].order, 6u);
    previous.finish();

    Scene next;
    next.replay(1, 3, previous);
    ASSERT_EQ(next.paths().size(), 2u);
    EXPECT_EQ(next.paths()[0].order, 1u);
    EXPECT_EQ(next.paths()[1].order, 2u);
    EXPECT_EQ(next.paths()[1].id.value, 1u);
    next.replay(2, 2, previous);
    EXPECT_EQ(next.paint_operations().size(), 2u);

    next.clear();
    next.push_primitive(quad(scaled_rect(0, 0, 10, 10)));
    EXPECT_EQ(next.quads()[0].order, 1u);
}

// Pushes the recorded operations of [start, end) one by one: the rule a replay must follow.
void push_one_by_one(Scene& scene, Scene const& previous, std::size_t start, std::size_t end)
{
    for (std::size_t i = start; i < end; ++i) {
        PaintOperation const& op = previous.paint_operations()[i];
        if (auto const* primitive = std::get_if<RecordedPrimitive>(&op)) {
            scene.push_primitive(previous.recorded(*primitive));
        } else if (auto const* layer = std::get_if<StartLayer>(&op)) {
            scene.push_layer(layer->bounds);
        } else {
            scene.pop_layer();
        }
    }
}

std::vector<DrawOrder> orders(Scene const& scene)
{
    std::vector<DrawOrder> out;
    for (PaintOperation const& op : scene.paint_operations()) {
        if (auto const* primitive = std::get_if<RecordedPrimitive>(&op)) {
            out.push_back(order_of(scene.recorded(*primitive)));
        }
    }
    return out;
}

// Cached views' output replayed over content that differs from the frame it was recorded in gets
// the orders that pushing it primitive by primitive gives, whether the view's first primitive
// covers the rest (a background under everything) or not, with layers inside the range, or
// recorded inside a layer the new frame does not open. The finished lists are sorted stably.
TEST(Scene, ReplayedRangesOrderAsPushingThemOneByOne)
{
    std::mt19937 rng(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto chance = [&](float p) { return uniform(0, 1) < p; };

    for (int round = 0; round < 40; ++round) {
        // The frame the views were recorded in: other content, then each view's range.
        Scene previous;
        auto other_content = [&](Scene& scene, int count) {
            for (int i = 0; i < count; ++i) {
                scene.push_primitive(quad(scaled_rect(uniform(0, 900), uniform(0, 900), uniform(1, 200), uniform(1, 200))));
            }
        };
        other_content(previous, 30);
        std::vector<std::pair<std::size_t, std::size_t>> views;
        for (int v = 0; v < 12; ++v) {
            float const x = uniform(0, 800);
            float const y = uniform(0, 800);
            bool const in_outer_layer = chance(0.15f);
            if (in_outer_layer) {
                previous.push_layer(scaled_rect(x, y, 100, 100));
            }
            std::size_t const start = previous.paint_position();
            bool const covered = chance(0.7f);
            if (covered) {
                previous.push_primitive(quad(scaled_rect(x, y, 100, 100)));
            }
            for (int i = 0; i < 8; ++i) {
                Bounds<ScaledPixels> b = scaled_rect(x + uniform(0, 90), y + uniform(0, 90), uniform(1, 10), uniform(1, 10));
                if (!covered) {
                    b.origin.x += ScaledPixels(uniform(-40, 40));
                }
                if (chance(0.1f)) {
                    previous.push_layer(b);
                    previous.push_primitive(quad(b));
                    previous.pop_layer();
                } else if (chance(0.3f)) {
                    previous.push_primitive(sprite(b, 0, static_cast<std::uint32_t>(i % 3)));
                } else {
                    Quad q = quad(b);
                    q.content_mask = {scaled_rect(x, y, chance(0.2f) ? 50.0f : 100.0f, 100)};
                    previous.push_primitive(q);
                }
            }
            views.emplace_back(start, previous.paint_position());
            if (in_outer_layer) {
                previous.pop_layer();
            }
        }
        previous.finish();

        // The next frame: different content around the views, replayed and pushed one by one.
        Scene replayed;
        Scene reference;
        for (auto [start, end] : views) {
            std::uint32_t const seed = rng();
            for (Scene* scene : {&replayed, &reference}) {
                std::mt19937 local(seed);
                for (int i = 0; i < 3; ++i) {
                    std::uniform_real_distribution<float> at(0, 900);
                    scene->push_primitive(quad(scaled_rect(at(local), at(local), 150, 150)));
                }
            }
            replayed.replay(start, end, previous);
            push_one_by_one(reference, previous, start, end);
        }
        ASSERT_EQ(orders(replayed), orders(reference)) << "round " << round;

        replayed.finish();
        std::vector<Quad> expected = replayed.quads();
        std::vector<Quad> pushed;
        for (PaintOperation const& op : replayed.paint_operations()) {
            if (auto const* primitive = std::get_if<RecordedPrimitive>(&op); primitive && primitive->kind == PrimitiveKind::Quad) {
                pushed.push_back(std::get<Quad>(replayed.recorded(*primitive)));
            }
        }
        std::stable_sort(pushed.begin(), pushed.end(), [](Quad const& a, Quad const& b) { return a.order < b.order; });
        ASSERT_EQ(pushed.size(), expected.size());
        for (std::size_t i = 0; i < pushed.size(); ++i) {
            ASSERT_EQ(pushed[i].order, expected[i].order);
            ASSERT_EQ(pushed[i].bounds, expected[i].bounds) << "stable position " << i;
        }
    }
}

// A recording of every kind the canvas replays: quads in a layer and out, shadows, sprites and
// paths (each a triangle), some masked to a part of themselves, some reaching past the clip.
std::vector<RecordedOperation> a_recording(std::mt19937& rng)
{
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto somewhere = [&] { return scaled_rect(uniform(-50, 400), uniform(-50, 400), uniform(1, 80), uniform(1, 80)); };
    std::vector<RecordedOperation> out;
    for (int i = 0; i < 60; ++i) {
        Bounds<ScaledPixels> const b = somewhere();
        switch (i % 6) {
        case 0:
            out.emplace_back(StartLayer{b});
            out.emplace_back(Primitive(quad(b)));
            out.emplace_back(Primitive(sprite(b, 0, static_cast<std::uint32_t>(i))));
            out.emplace_back(EndLayer{});
            break;
        case 1: out.emplace_back(Primitive(shadow(b))); break;
        case 2: {
            Path<ScaledPixels> p(b.origin);
            p.push_triangle({b.origin, {b.origin.x + b.size.width, b.origin.y}, {b.origin.x, b.origin.y + b.size.height}},
                            {{0, 1}, {0, 1}, {0, 1}});
            p.content_mask = everywhere();
            out.emplace_back(Primitive(std::move(p)));
            break;
        }
        case 3: {
            Quad q = quad(b);
            q.content_mask = {scaled_rect(b.origin.x.value, b.origin.y.value, 5, 5)};
            q.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(2));
            out.emplace_back(Primitive(q));
            break;
        }
        default: out.emplace_back(Primitive(quad(b))); break;
        }
    }
    return out;
}

// What pushing a recording's operations one by one gives, each moved, cut to `clip`, then
// scaled by the scale in force: the rule `push_recorded` must follow.
void push_each(Scene& scene, std::vector<RecordedOperation> const& recording, SceneScale const& move, Bounds<ScaledPixels> clip)
{
    SceneScale const* outer = scene.current_scale();
    for (RecordedOperation const& op : recording) {
        if (auto const* recorded = std::get_if<Primitive>(&op)) {
            Primitive p = *recorded;
            move.apply(p);
            std::visit([&](auto& r) { r.content_mask.bounds = r.content_mask.bounds.intersect(clip); }, p);
            if (outer) {
                outer->apply(p);
            }
            scene.push_primitive(std::move(p));
        } else if (auto const* layer = std::get_if<StartLayer>(&op)) {
            Bounds<ScaledPixels> const b = move.bounds(layer->bounds);
            scene.push_layer(outer ? outer->bounds(b) : b);
        } else {
            scene.pop_layer();
        }
    }
}

template <typename T>
void expect_same_records(std::vector<T> const& a, std::vector<T> const& b, char const* kind)
{
    ASSERT_EQ(a.size(), b.size()) << kind;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(T)), 0) << kind << " " << i;
        } else {
            EXPECT_EQ(a[i].order, b[i].order) << kind << " " << i;
            EXPECT_EQ(a[i].id, b[i].id) << kind << " " << i;
            EXPECT_EQ(a[i].bounds, b[i].bounds) << kind << " " << i;
            EXPECT_EQ(a[i].content_mask.bounds, b[i].content_mask.bounds) << kind << " " << i;
            ASSERT_EQ(a[i].vertices.size(), b[i].vertices.size()) << kind << " " << i;
            for (std::size_t v = 0; v < a[i].vertices.size(); ++v) {
                EXPECT_EQ(a[i].vertices[v].xy_position, b[i].vertices[v].xy_position);
                EXPECT_EQ(a[i].vertices[v].st_position, b[i].vertices[v].st_position);
            }
        }
    }
}

// Pushed whole, a recording gives the lists, orders, paint operations and batches that pushing it
// one by one gives: moved or not, scaled or not, under a scene scale, inside an outer layer, and
// cut by a clip that drops some of it. The same scenes cleared and pushed again, the paths taking
// the storage the frame before left, give the same again.
TEST(Scene, PushedRecordingsAreWhatPushingThemOneByOneGives)
{
    std::mt19937 rng(7);
    struct Case {
        char const* name;
        SceneScale move;
        bool scaled_scene;
        bool in_layer;
    };
    Case const cases[] = {
        {"in place", {}, false, false},
        {"moved by whole pixels", {{ScaledPixels(37), ScaledPixels(-4)}, 1.0f}, false, false},
        {"moved and scaled", {{ScaledPixels(3.5f), ScaledPixels(9.25f)}, 1.1f}, false, false},
        {"under a scene scale", {{ScaledPixels(-12), ScaledPixels(6)}, 1.0f}, true, false},
        {"inside a layer", {{ScaledPixels(5), ScaledPixels(5)}, 0.9f}, false, true},
    };
    Bounds<ScaledPixels> const clip = scaled_rect(0, 0, 300, 260);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const first = a_recording(rng);
        auto const second = a_recording(rng);
        Scene whole;
        Scene each;
        for (int frame = 0; frame < 2; ++frame) {
            for (Scene* scene : {&whole, &each}) {
                scene->clear();
                scene->push_primitive(quad(scaled_rect(40, 40, 100, 100)));
                if (c.scaled_scene) {
                    scene->push_scale({ScaledPixels(100), ScaledPixels(100)}, 1.5f);
                }
                if (c.in_layer) {
                    scene->push_layer(scaled_rect(0, 0, 500, 500));
                }
            }
            whole.push_recorded(first, c.move, clip);
            whole.push_recorded(second, {}, clip);
            push_each(each, first, c.move, clip);
            push_each(each, second, {}, clip);
            ASSERT_EQ(orders(whole), orders(each)) << "frame " << frame;
            ASSERT_EQ(whole.paint_operations().size(), each.paint_operations().size());
            whole.finish();
            each.finish();
            expect_same_records(whole.quads(), each.quads(), "quads");
            expect_same_records(whole.shadows(), each.shadows(), "shadows");
            expect_same_records(whole.monochrome_sprites(), each.monochrome_sprites(), "sprites");
            expect_same_records(whole.paths(), each.paths(), "paths");
            EXPECT_EQ(all_batches(whole), all_batches(each));
        }
    }
}

// Each pushed primitive of a finished scene, in push order, with where it draws and when: its
// draw order, then its kind, then (a sprite) its tile, then its place in push order among that
// kind's records.
struct Drawn {
    Primitive primitive;
    std::tuple<DrawOrder, PrimitiveKind, std::uint32_t, std::uint32_t> when;
};

std::vector<Drawn> drawn(Scene const& scene)
{
    std::vector<Drawn> out;
    for (PaintOperation const& op : scene.paint_operations()) {
        if (auto const* recorded = std::get_if<RecordedPrimitive>(&op)) {
            Primitive p = scene.recorded(*recorded);
            std::uint32_t const tile = std::visit(
                [](auto const& r) -> std::uint32_t {
                    if constexpr (requires { r.tile.tile_id; }) {
                        return r.tile.tile_id.value;
                    } else {
                        return 0;
                    }
                },
                p);
            out.push_back({p, {order_of(p), recorded->kind, tile, recorded->index}});
        }
    }
    return out;
}

// The primitive with its draw order and path id put aside: what it draws, wherever it lies in order.
Primitive unordered(Primitive p)
{
    std::visit(
        [](auto& r) {
            r.order = 0;
            if constexpr (requires { r.id; }) {
                r.id = {};
            }
        },
        p);
    return p;
}

bool same_drawing(Primitive const& a, Primitive const& b)
{
    return std::visit(
        [&](auto const& x) {
            using T = std::decay_t<decltype(x)>;
            auto const& y = std::get<T>(b);
            bool const placed = x.bounds == y.bounds && x.content_mask.bounds == y.content_mask.bounds;
            if constexpr (std::is_trivially_copyable_v<T>) {
                return std::memcmp(&x, &y, sizeof(T)) == 0;
            } else if constexpr (requires { x.vertices; }) {
                return placed && x.vertices.size() == y.vertices.size();
            } else {
                return placed;
            }
        },
        a);
}

// Two finished scenes draw alike: the same primitives pushed in the same order, and between any
// two that overlap the same one on top.
void expect_drawn_alike(Scene const& block, Scene const& each)
{
    auto const a = drawn(block);
    auto const b = drawn(each);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(block.paint_operations().size(), each.paint_operations().size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_TRUE(same_drawing(unordered(a[i].primitive), unordered(b[i].primitive))) << i;
        Bounds<ScaledPixels> const shown = bounds_of(a[i].primitive).intersect(content_mask_of(a[i].primitive).bounds);
        for (std::size_t j = i + 1; j < a.size(); ++j) {
            Bounds<ScaledPixels> const other = bounds_of(a[j].primitive).intersect(content_mask_of(a[j].primitive).bounds);
            if (BoundsTree<ScaledPixels>::overlaps(shown, other)) {
                ASSERT_EQ(a[i].when < a[j].when, b[i].when < b[j].when) << i << " under " << j;
            }
        }
    }
}

// Pushed as one block, recordings draw what pushing them part by part draws: the same primitives,
// and between any two that overlap the same one on top, under what was pushed before and over what
// is pushed after. The table: wholly inside the clip, crossing it, wholly outside it, under a scene
// scale, scaled as a whole about a point (a wheel step), and inside a layer (where the block is
// pushed part by part, orders and all). Two frames of
// the same block moved damage what two such frames pushed part by part damage, and a block pushed
// again unmoved damages nothing.
TEST(Scene, ABlockDrawsWhatPushingItsPartsOneByOneDraws)
{
    std::mt19937 rng(11);
    struct Case {
        char const* name;
        Bounds<ScaledPixels> clip;
        Point<ScaledPixels> at;
        bool scaled_scene;
        bool in_layer;
        // Each frame after the first scales the block by this about (130, 70) once more.
        float scale = 1.0f;
    };
    Case const cases[] = {
        {"inside the clip", scaled_rect(-200, -200, 2000, 2000), {ScaledPixels(40), ScaledPixels(30)}, false, false},
        {"crossing the clip", scaled_rect(0, 0, 300, 260), {ScaledPixels(20), ScaledPixels(-10)}, false, false},
        {"outside the clip", scaled_rect(0, 0, 300, 260), {ScaledPixels(5000), ScaledPixels(0)}, false, false},
        {"under a scene scale", scaled_rect(0, 0, 400, 400), {ScaledPixels(-12), ScaledPixels(6)}, true, false},
        {"scaled about a point", scaled_rect(-200, -200, 2000, 2000), {ScaledPixels(40), ScaledPixels(30)}, false, false, 1.1f},
        {"inside a layer", scaled_rect(0, 0, 400, 400), {ScaledPixels(5), ScaledPixels(5)}, false, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<RecordedOperation>> recordings;
        for (int i = 0; i < 3; ++i) {
            recordings.push_back(a_recording(rng));
        }
        // The parts where they lie in frame `f`: the second scaled about its corner, all of them
        // a pixel further right each frame.
        auto parts_at = [&](int f) {
            std::vector<BlockPart> parts;
            float const k = std::pow(c.scale, static_cast<float>(f));
            for (std::size_t i = 0; i < recordings.size(); ++i) {
                Point<ScaledPixels> const at{c.at.x + ScaledPixels(static_cast<float>(f + 90 * i)), c.at.y + ScaledPixels(static_cast<float>(40 * i))};
                Point<ScaledPixels> const scaled{ScaledPixels(130 + k * (at.x.value - 130)), ScaledPixels(70 + k * (at.y.value - 70))};
                parts.push_back({recordings[i], {scaled, k * (i == 1 ? 1.1f : 1.0f)}});
            }
            return parts;
        };
        BlockOrders const block_orders = BlockOrders::of(parts_at(0));
        Scene block;
        Scene each;
        FrameDamage block_damage;
        FrameDamage each_damage;
        Bounds<ScaledPixels> const everything = scaled_rect(-10000, -10000, 20000, 20000);
        for (int f : {0, 1, 1}) {
            SCOPED_TRACE(f);
            auto const parts = parts_at(f);
            for (Scene* scene : {&block, &each}) {
                scene->clear();
                scene->push_primitive(quad(scaled_rect(60, 60, 150, 150)));
                if (c.scaled_scene) {
                    scene->push_scale({ScaledPixels(100), ScaledPixels(100)}, 1.5f);
                }
                if (c.in_layer) {
                    scene->push_layer(scaled_rect(0, 0, 500, 500));
                }
            }
            block.push_block(parts, block_orders, c.clip);
            for (BlockPart const& part : parts) {
                each.push_recorded(part.operations, part.move, c.clip);
            }
            for (Scene* scene : {&block, &each}) {
                if (c.in_layer) {
                    scene->pop_layer();
                }
                scene->pop_scale();
                scene->push_primitive(quad(scaled_rect(100, 20, 200, 220)));
                scene->finish();
            }
            if (c.in_layer) {
                EXPECT_EQ(orders(block), orders(each));
            }
            expect_drawn_alike(block, each);
            if (std::string_view(c.name) == "outside the clip") {
                EXPECT_EQ(drawn(block).size(), 2u);
            }
            EXPECT_EQ(block_damage.record(block, everything), each_damage.record(each, everything));
        }
    }
}

// A block of one part keeps its orders however it is moved and scaled from a half to twice the
// factor they were made at: it draws what pushing the part draws, under what was pushed before and
// over what is pushed after, even where the scale brings a sprite and the quad after it, which only
// touched where the orders were made, to overlap by a rounding (alike orders would draw the quad
// under the sprite). Scaled further, it is pushed as the part.
TEST(Scene, ABlockOfOnePartKeepsItsOrdersUnderAScale)
{
    std::mt19937 rng(41);
    std::vector<RecordedOperation> recording = a_recording(rng);
    for (int i = 0; i < 40; ++i) {
        float const x = 3.7f + 13.31f * static_cast<float>(i);
        Bounds<ScaledPixels> const b = scaled_rect(x, 430.3f, 13.31f, 9.1f);
        recording.emplace_back(i % 2 == 0 ? Primitive(sprite(b, 0, static_cast<std::uint32_t>(i))) : Primitive(quad(b)));
    }
    std::vector<BlockPart> const made{{recording, {{ScaledPixels(12), ScaledPixels(-4)}, 1.0f}}};
    BlockOrders const orders = BlockOrders::of(made);
    struct Case {
        char const* name;
        SceneScale move;
    };
    Case const cases[] = {
        {"moved only", {{ScaledPixels(40), ScaledPixels(31)}, 1.0f}},
        {"a wheel step in", {{ScaledPixels(-7.3f), ScaledPixels(2.9f)}, 1.1f}},
        {"a wheel step out", {{ScaledPixels(5.1f), ScaledPixels(-3.3f)}, 1.0f / 1.1f}},
        {"near half", {{ScaledPixels(0.7f), ScaledPixels(0.2f)}, 0.55f}},
        {"near twice", {{ScaledPixels(-30.1f), ScaledPixels(9.7f)}, 1.97f}},
        {"beyond twice", {{ScaledPixels(3), ScaledPixels(3)}, 2.5f}},
    };
    Bounds<ScaledPixels> const clip = scaled_rect(-2000, -2000, 6000, 6000);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BlockPart> const part{{recording, c.move}};
        Scene block;
        Scene each;
        for (Scene* scene : {&block, &each}) {
            scene->push_primitive(quad(scaled_rect(60, 60, 150, 150)));
        }
        block.push_block(part, orders, clip);
        each.push_recorded(recording, c.move, clip);
        for (Scene* scene : {&block, &each}) {
            scene->push_primitive(quad(scaled_rect(100, 20, 200, 520)));
            scene->finish();
        }
        expect_drawn_alike(block, each);
    }
}

// The records of one kind among `pushed`, sorted stably as a finished list must hold them: by draw
// order, then (a sprite) by tile, in push order among equals.
template <typename T>
std::vector<T> drawn_in_order(std::vector<Primitive> const& pushed)
{
    std::vector<T> out;
    for (Primitive const& p : pushed) {
        if (auto const* record = std::get_if<T>(&p)) {
            out.push_back(*record);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](T const& a, T const& b) {
        if constexpr (requires { a.tile.tile_id; }) {
            return std::pair(a.order, a.tile.tile_id.value) < std::pair(b.order, b.tile.tile_id.value);
        } else {
            return a.order < b.order;
        }
    });
    return out;
}

std::vector<Primitive> recorded_in_push_order(Scene const& scene)
{
    std::vector<Primitive> out;
    for (PaintOperation const& op : scene.paint_operations()) {
        if (auto const* primitive = std::get_if<RecordedPrimitive>(&op)) {
            out.push_back(scene.recorded(*primitive));
        }
    }
    return out;
}

// Whatever is pushed around a block, each finished list is the pushed records sorted stably (draw
// order, a sprite's tile, then push order), a path's id counts the paths pushed before it, and the
// paint operations name the records as they were pushed, before and after finishing and once the
// finished scene is pushed to again. The table: the block alone; a few records after it below the
// block, of orders equal to the quad under it and to each other; a few in a layer over the block,
// inside the block's range of orders; and as many records after the block as in it.
TEST(Scene, FinishedListsHoldThePushedRecordsSortedStably)
{
    std::mt19937 rng(23);
    struct Case {
        char const* name;
        int below;
        int over;
    };
    Case const cases[] = {
        {"a block alone", 0, 0},
        {"a few below the block", 3, 0},
        {"a few in a layer over the block", 0, 4},
        {"as many after the block as in it", 150, 150},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<RecordedOperation>> recordings;
        std::vector<BlockPart> parts;
        for (int i = 0; i < 4; ++i) {
            recordings.push_back(a_recording(rng));
        }
        for (std::size_t i = 0; i < recordings.size(); ++i) {
            parts.push_back({recordings[i], {{ScaledPixels(static_cast<float>(500 * i)), ScaledPixels(0)}, 1.0f}});
        }
        BlockOrders const block_orders = BlockOrders::of(parts);
        Scene scene;
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            scene.clear();
            scene.push_primitive(quad(scaled_rect(-5000, 1000, 100, 100)));
            scene.push_block(parts, block_orders, scaled_rect(-100, -100, 2200, 700));
            // Below: apart from everything, so each takes the lowest order, as the first quad did.
            for (int i = 0; i < c.below; ++i) {
                scene.push_primitive(quad(scaled_rect(static_cast<float>(-5000 + 20 * i), 3000, 10, 10)));
            }
            scene.push_layer(scaled_rect(0, 0, 300, 300));
            for (int i = 0; i < c.over; ++i) {
                scene.push_primitive(i % 2 == 0 ? Primitive(quad(scaled_rect(static_cast<float>(i % 200), 10, 30, 30)))
                                                : Primitive(sprite(scaled_rect(20, 20, 5, 5), 0, static_cast<std::uint32_t>(i % 3))));
            }
            scene.pop_layer();
            std::vector<Primitive> const pushed = recorded_in_push_order(scene);
            std::uint32_t paths = 0;
            for (Primitive const& p : pushed) {
                if (auto const* path = std::get_if<Path<ScaledPixels>>(&p)) {
                    EXPECT_EQ(path->id.value, paths++);
                }
            }
            scene.finish();
            expect_same_records(scene.quads(), drawn_in_order<Quad>(pushed), "quads");
            expect_same_records(scene.shadows(), drawn_in_order<Shadow>(pushed), "shadows");
            expect_same_records(scene.monochrome_sprites(), drawn_in_order<MonochromeSprite>(pushed), "sprites");
            expect_same_records(scene.paths(), drawn_in_order<Path<ScaledPixels>>(pushed), "paths");
            std::vector<Primitive> const finished = recorded_in_push_order(scene);
            ASSERT_EQ(finished.size(), pushed.size());
            for (std::size_t i = 0; i < pushed.size(); ++i) {
                ASSERT_TRUE(same_drawing(finished[i], pushed[i])) << i;
                ASSERT_EQ(order_of(finished[i]), order_of(pushed[i])) << i;
            }
        }
        // Pushed to once finished, the scene takes the new quad after the records as pushed.
        scene.push_primitive(quad(scaled_rect(-5000, 1000, 10, 10)));
        std::vector<Primitive> const again = recorded_in_push_order(scene);
        scene.finish();
        expect_same_records(scene.quads(), drawn_in_order<Quad>(again), "quads pushed to again");
        expect_same_records(scene.paths(), drawn_in_order<Path<ScaledPixels>>(again), "paths pushed to again");
    }
}

void expect_same_operations(Scene const& a, Scene const& b)
{
    ASSERT_EQ(a.paint_operations().size(), b.paint_operations().size());
    for (std::size_t i = 0; i < a.paint_operations().size(); ++i) {
        PaintOperation const& x = a.paint_operations()[i];
        PaintOperation const& y = b.paint_operations()[i];
        ASSERT_EQ(x.index(), y.index()) << i;
        if (auto const* primitive = std::get_if<RecordedPrimitive>(&x)) {
            auto const& other = std::get<RecordedPrimitive>(y);
            ASSERT_EQ(primitive->kind, other.kind) << i;
            ASSERT_EQ(primitive->index, other.index) << i;
        } else if (auto const* layer = std::get_if<StartLayer>(&x)) {
            ASSERT_EQ(layer->bounds, std::get<StartLayer>(y).bounds) << i;
        }
    }
}

// Every list of `a` holds what the same list of `b` holds, byte for byte (a path field by field),
// its batches and its paint operations are the same, and each operation names the same record.
void expect_same_scenes(Scene const& a, Scene const& b, char const* when)
{
    SCOPED_TRACE(when);
    EXPECT_EQ(a.primitive_count(), b.primitive_count());
    expect_same_operations(a, b);
    for (PaintOperation const& op : a.paint_operations()) {
        if (auto const* primitive = std::get_if<RecordedPrimitive>(&op)) {
            Primitive const x = a.recorded(*primitive);
            Primitive const y = b.recorded(*primitive);
            ASSERT_TRUE(same_drawing(x, y)) << primitive->index;
            ASSERT_EQ(order_of(x), order_of(y)) << primitive->index;
            if (auto const* path = std::get_if<Path<ScaledPixels>>(&x)) {
                ASSERT_EQ(path->id, std::get<Path<ScaledPixels>>(y).id);
            }
        }
    }
}

void expect_same_lists(Scene const& a, Scene const& b)
{
    expect_same_records(a.shadows(), b.shadows(), "shadows");
    expect_same_records(a.quads(), b.quads(), "quads");
    expect_same_records(a.paths(), b.paths(), "paths");
    expect_same_records(a.monochrome_sprites(), b.monochrome_sprites(), "sprites");
    EXPECT_EQ(all_batches(a), all_batches(b));
}

// A block that only moved is pushed as the image its orders keep, its records made only when the
// scene is finished; the scene must then hold exactly what copying each primitive of the block
// gives: the same lists byte for byte, the same batches, the same paint operations naming the
// same records (a path's id included) while painted, once finished and once pushed to again.
// Records of the scene's own take orders equal to the block's, before it, after it and in a
// layer over it, so ties between them and the block's records are met. The table: inside the
// clip; crossing it and wholly outside it (where the copying push, which takes out what does not
// show, serves); under a scene scale; three blocks with records between; more blocks than the
// merge takes, the rest copied; and, inside the clip, a layer holding a sliver that moving it
// makes nothing of, or a quad its mask hides, which the copying push takes out. Inside the clip the
// paths' masks take the whole plane, so that everything there shows whole.
TEST(Scene, ABlockPushedAsItsImageHoldsWhatCopyingItsPrimitivesHolds)
{
    std::mt19937 rng(31);
    enum class Extra { None, Sliver, Hidden };
    struct Case {
        char const* name;
        Bounds<ScaledPixels> clip;
        float x;
        bool scaled_scene;
        int blocks;
        bool whole;
        Extra extra = Extra::None;
    };
    Case const cases[] = {
        {"inside the clip", scaled_rect(-200, -200, 4000, 2000), 40, false, 1, true},
        {"crossing the clip", scaled_rect(0, 0, 300, 260), 20, false, 1, false},
        {"wholly outside the clip", scaled_rect(0, 0, 300, 260), 5000, false, 1, false},
        {"under a scene scale", scaled_rect(-200, -200, 4000, 2000), -12, true, 1, true},
        {"three blocks with records between", scaled_rect(-200, -200, 9000, 2000), 30, false, 3, true},
        {"more blocks than the merge takes", scaled_rect(-200, -200, 9000, 2000), 30, false, 11, true},
        {"a sliver in a layer", scaled_rect(-200, -200, 9000, 2000), 3000, false, 1, true, Extra::Sliver},
        {"a hidden quad in a layer", scaled_rect(-200, -200, 4000, 2000), 40, false, 1, true, Extra::Hidden},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<RecordedOperation>> recordings;
        for (int i = 0; i < 2 * c.blocks; ++i) {
            recordings.push_back(a_recording(rng));
            for (RecordedOperation& op : recordings.back()) {
                auto* path = std::get_if<Path<ScaledPixels>>(std::get_if<Primitive>(&op));
                if (c.whole && path) {
                    path->content_mask = {scaled_rect(-1e6f, -1e6f, 2e6f, 2e6f)};
                }
            }
            if (c.extra != Extra::None) {
                Quad q = quad(scaled_rect(10.3f, 10, c.extra == Extra::Sliver ? 3e-5f : 20.0f, 20));
                if (c.extra == Extra::Hidden) {
                    q.content_mask = {scaled_rect(100, 100, 5, 5)};
                }
                recordings.back().emplace_back(StartLayer{scaled_rect(0, 0, 50, 50)});
                recordings.back().emplace_back(Primitive(q));
                recordings.back().emplace_back(EndLayer{});
            }
        }
        // Block b is recordings 2b and 2b + 1, side by side, the second scaled about its corner;
        // every part lies a pixel further right each frame.
        auto parts_at = [&](int b, int f) {
            std::vector<BlockPart> parts;
            for (int i = 0; i < 2; ++i) {
                float const x = c.x + static_cast<float>(f + 700 * b + 300 * i);
                parts.push_back({recordings[static_cast<std::size_t>(2 * b + i)], {{ScaledPixels(x), ScaledPixels(20.0f * i)}, i == 1 ? 1.1f : 1.0f}});
            }
            return parts;
        };
        std::vector<BlockOrders> kept;
        std::vector<BlockOrders> copied;
        for (int b = 0; b < c.blocks; ++b) {
            kept.push_back(BlockOrders::of(parts_at(b, 0)));
            ASSERT_TRUE(kept.back().image);
            copied.push_back(kept.back());
            copied.back().image.reset();
        }
        Scene image;
        Scene copy;
        for (int f : {0, 1, 1, 2}) {
            SCOPED_TRACE(f);
            for (Scene* scene : {&image, &copy}) {
                std::vector<BlockOrders> const& orders = scene == &image ? kept : copied;
                scene->clear();
                scene->push_primitive(quad(scaled_rect(60, 60, 150, 150)));
                scene->push_primitive(quad(scaled_rect(3000, 60, 10, 10)));
                if (c.scaled_scene) {
                    scene->push_scale({ScaledPixels(100), ScaledPixels(100)}, 1.5f);
                }
                for (int b = 0; b < c.blocks; ++b) {
                    scene->push_block(parts_at(b, f), orders[static_cast<std::size_t>(b)], c.clip);
                    scene->push_primitive(quad(scaled_rect(static_cast<float>(700 * b + 100), 20, 200, 220)));
                    scene->push_primitive(sprite(scaled_rect(static_cast<float>(700 * b + 40), 50, 30, 30), 0, 4));
                }
                scene->pop_scale();
                scene->push_layer(scaled_rect(0, 0, 400, 300));
                for (int i = 0; i < 6; ++i) {
                    scene->push_primitive(quad(scaled_rect(static_cast<float>(30 * i), 40, 25, 25)));
                    scene->push_primitive(sprite(scaled_rect(static_cast<float>(30 * i), 90, 8, 8), 0, static_cast<std::uint32_t>(i % 3)));
                }
                scene->pop_layer();
            }
            expect_same_scenes(image, copy, "painted");
            image.finish();
            copy.finish();
            expect_same_lists(image, copy);
            expect_same_scenes(image, copy, "finished");
        }
        for (Scene* scene : {&image, &copy}) {
            scene->push_primitive(quad(scaled_rect(50, 50, 10, 10)));
        }
        expect_same_scenes(image, copy, "pushed to again");
        image.finish();
        copy.finish();
        expect_same_lists(image, copy);
    }
}

// A scene replays what a scene still painted holds, a block's image included, as it was pushed.
TEST(Scene, ReplayingAScenePaintedReadsItsBlocksAsPushed)
{
    std::mt19937 rng(37);
    auto const first = a_recording(rng);
    auto const second = a_recording(rng);
    std::vector<BlockPart> const parts{{first, {{ScaledPixels(10), ScaledPixels(0)}, 1.0f}},
                                       {second, {{ScaledPixels(420), ScaledPixels(5)}, 1.0f}}};
    BlockOrders const orders = BlockOrders::of(parts);
    Bounds<ScaledPixels> const clip = scaled_rect(-200, -200, 2000, 2000);
    Scene painted;
    painted.push_primitive(quad(scaled_rect(0, 0, 50, 50)));
    painted.push_block(parts, orders, clip);
    painted.push_primitive(quad(scaled_rect(20, 20, 50, 50)));
    Scene finished;
    finished.push_primitive(quad(scaled_rect(0, 0, 50, 50)));
    finished.push_block(parts, orders, clip);
    finished.push_primitive(quad(scaled_rect(20, 20, 50, 50)));
    finished.finish();
    Scene from_painted;
    Scene from_finished;
    from_painted.replay(0, painted.paint_position(), painted);
    from_finished.replay(0, finished.paint_position(), finished);
    from_painted.finish();
    from_finished.finish();
    expect_same_lists(from_painted, from_finished);
    expect_same_scenes(from_painted, from_finished, "replayed");
}

// A frame that pushes its paths again from recordings allocates no vertices: each path takes the
// storage one of the cleared frame's paths left (the dev build counts every allocation).
TEST(Scene, PathsPushedAgainTakeTheVertexStorageTheFrameBeforeLeft)
{
    std::vector<RecordedOperation> recording;
    for (int i = 0; i < 200; ++i) {
        Path<ScaledPixels> p(Point<ScaledPixels>{});
        for (int t = 0; t < 4; ++t) {
            float const x = static_cast<float>(i + t);
            p.push_triangle({{ScaledPixels(x), ScaledPixels(0)}, {ScaledPixels(x + 1), ScaledPixels(0)}, {ScaledPixels(x), ScaledPixels(9)}},
                            {{0, 1}, {0, 1}, {0, 1}});
        }
        p.content_mask = everywhere();
        recording.emplace_back(Primitive(std::move(p)));
    }
    Scene scene;
    auto frame = [&] {
        scene.clear();
        scene.push_layer(scaled_rect(0, 0, 1000, 1000));
        scene.push_recorded(recording, {{ScaledPixels(1), ScaledPixels(2)}, 1.0f}, scaled_rect(0, 0, 1000, 1000));
        scene.pop_layer();
        scene.finish();
    };
    frame();
    frame();
    testing::AllocationCount allocated;
    ASSERT_TRUE(allocated.available()) << "counting allocations needs AddressSanitizer (the dev preset)";
    frame();
    EXPECT_EQ(allocated.total(), 0u);
    ASSERT_EQ(scene.paths().size(), 200u);
    EXPECT_EQ(scene.paths()[199].vertices.size(), 12u);
    EXPECT_EQ(scene.paths()[199].vertices[0].xy_position.y, ScaledPixels(2));
}

TEST(Scene, ReplayOutsideTheRangeStops)
{
    Scene previous;
    previous.push_primitive(quad(scaled_rect(0, 0, 10, 10)));
    Scene next;
    EXPECT_DEATH(next.replay(0, 2, previous), "out of range");
}

TEST(Scene, ScalesComposeAboutAPivot)
{
    Scene scene;
    scene.push_scale({ScaledPixels(10), ScaledPixels(10)}, 2.0f);
    Primitive q = quad(scaled_rect(10, 10, 5, 5));
    std::get<Quad>(q).border_widths = Edges<ScaledPixels>::all(ScaledPixels(1));
    scene.current_scale()->apply(q);
    EXPECT_EQ(std::get<Quad>(q).bounds, scaled_rect(10, 10, 10, 10));
    EXPECT_EQ(std::get<Quad>(q).border_widths.left, ScaledPixels(2));

    scene.push_scale({ScaledPixels(10), ScaledPixels(10)}, 0.5f);
    EXPECT_EQ(scene.current_scale()->factor, 1.0f);
    EXPECT_EQ(scene.current_scale()->offset.x, ScaledPixels(0));
    EXPECT_EQ(scene.current_scale()->offset.y, ScaledPixels(0));
    scene.pop_scale();
    scene.pop_scale();
    scene.pop_scale();  // surplus: nothing
    EXPECT_EQ(scene.current_scale(), nullptr);
    scene.push_scale({}, 1.0f);
    EXPECT_EQ(scene.current_scale(), nullptr);
}

TEST(Scene, ScaleMovesFadesAndPathVerticesButNotCurveCoordinates)
{
    SceneScale s{{ScaledPixels(5), ScaledPixels(0)}, 2.0f};
    Primitive m = sprite(scaled_rect(0, 0, 10, 10), 0, 0);
    std::get<MonochromeSprite>(m).fade = {ScaledPixels(100), ScaledPixels(20)};
    s.apply(m);
    EXPECT_EQ(std::get<MonochromeSprite>(m).fade.end, ScaledPixels(205));
    EXPECT_EQ(std::get<MonochromeSprite>(m).fade.width, ScaledPixels(40));

    Path<ScaledPixels> p(Point<ScaledPixels>{});
    p.push_triangle({{ScaledPixels(1), ScaledPixels(1)}, {ScaledPixels(2), ScaledPixels(1)}, {ScaledPixels(1), ScaledPixels(3)}},
                    {{0.5f, 0.25f}, {0, 1}, {0, 1}});
    Primitive pp = p;
    s.apply(pp);
    auto const& v = std::get<Path<ScaledPixels>>(pp).vertices[0];
    EXPECT_EQ(v.xy_position.x, ScaledPixels(7));
    EXPECT_EQ(v.st_position.x, 0.5f);
}

TEST(Path, TrianglesGrowBoundsAndScale)
{
    Path<Pixels> p(Point<Pixels>{px(2), px(2)});
    p.push_triangle({{px(0), px(4)}, {px(6), px(4)}, {px(3), px(8)}}, {{0, 1}, {0, 1}, {0, 1}});
    EXPECT_EQ(p.bounds.origin, (Point<Pixels>{px(0), px(2)}));
    EXPECT_EQ(p.bounds.size, (Size<Pixels>{px(6), px(6)}));
    auto scaled = p.scale(2.0f);
    EXPECT_EQ(scaled.bounds.size.width, ScaledPixels(12));
    EXPECT_EQ(scaled.vertices[2].xy_position.y, ScaledPixels(16));
    EXPECT_EQ(scaled.vertices.size(), 3u);
}

}  // namespace
}  // namespace vorn
