#include <gtest/gtest.h>

#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/text/text_system.h"
#include "vorn/window/frame.h"
#include "vorn/window/paint_recording.h"
#include "vorn/window/tests/window_fixture.h"

// Paint recorded on a painter of its own and pushed again into a window's frame, moved and scaled.
namespace vorn {
namespace {

using testing::WindowFixture;

// A window with a text system, as the recorder's painter paints over the window's.
struct RecordingWindow : WindowFixture {
    RecordingWindow()
    {
        with_window([](Window& window, App&) { window.set_text_system(TextSystem::create(std::make_shared<testing::FakeTextPlatform>())); });
    }
};

Bounds<Pixels> recorded_box(float x, float y, float w, float h) { return {{px(x), px(y)}, {px(w), px(h)}}; }
Bounds<ScaledPixels> recorded_device(float x, float y, float w, float h)
{
    return {{ScaledPixels(x), ScaledPixels(y)}, {ScaledPixels(w), ScaledPixels(h)}};
}

// A card-like piece at `at`: a bordered, rounded quad in a layer, a quad under a mask of its own
// (a title cut at its end) and a filled triangle.
void paint_piece(PaintPrimitives& target, Point<Pixels> at)
{
    bool const layered = target.push_layer(recorded_box(at.x.value, at.y.value, 40, 30));
    target.paint_quad({.background = solid_background(Hsla{0.1f, 1, 0.5f, 1}),
                       .bounds = recorded_box(at.x.value, at.y.value, 40, 30),
                       .corner_radii = Corners<Pixels>::all(px(3)),
                       .border_widths = Edges<Pixels>::all(px(1)),
                       .border_color = Hsla{0.2f, 1, 0.5f, 1}});
    target.with_content_mask(ContentMask<Pixels>{recorded_box(at.x.value + 2, at.y.value + 2, 10, 6)}, [&] {
        target.paint_quad({.background = solid_background(Hsla{0.3f, 1, 0.5f, 1}), .bounds = recorded_box(at.x.value + 2, at.y.value + 2, 30, 6)});
    });
    if (layered) {
        target.pop_layer();
    }
    Path<Pixels> path(Point<Pixels>{at.x, at.y});
    path.push_triangle({{at.x, at.y}, {at.x + px(10), at.y}, {at.x, at.y + px(10)}}, {{0, 1}, {0, 1}, {0, 1}});
    target.paint_path(std::move(path), Hsla{0.4f, 1, 0.5f, 1});
}

struct PushedPiece {
    std::vector<Quad> quads;
    std::vector<Path<ScaledPixels>> paths;
};

// What the window's frame holds after `paint` ran in it under a clip of `clip`.
template <typename F>
PushedPiece pushed_in_frame(WindowFixture& f, Bounds<Pixels> clip, F&& paint)
{
    return f.with_window([&](Window& window, App&) {
        window.next_frame().scene.clear();
        window.with_content_mask(ContentMask<Pixels>{clip}, [&] { paint(window); });
        Scene const& scene = window.next_frame().scene;
        return PushedPiece{scene.quads(), scene.paths()};
    });
}

TEST(PaintRecording, MovedByWholePixelsItPushesWhatAFreshPaintThereWould)
{
    RecordingWindow f;
    PaintRecorder recorder;
    PaintRecording const recording = f.with_window([&](Window& window, App&) {
        return recorder.record(window, {px(100), px(100)}, [](PaintPrimitives& target) { paint_piece(target, {px(10.25f), px(20.5f)}); });
    });
    ASSERT_EQ(recording.operations.size(), 5u);  // layer, two quads, end of layer, path

    // Moved by (37, -4) under a clip that cuts the piece's right end: the title's mask is moved,
    // then cut to the clip in force, and the rest take the clip, as a fresh paint's do.
    Bounds<Pixels> const clip = recorded_box(0, 0, 70, 200);
    auto const fresh = pushed_in_frame(f, clip, [](Window& window) { paint_piece(window, {px(47.25f), px(16.5f)}); });
    auto const replayed = pushed_in_frame(f, clip, [&](Window& window) {
        replay(recording, {{ScaledPixels(37), ScaledPixels(-4)}, 1.0f}, window);
    });
    ASSERT_EQ(replayed.quads.size(), fresh.quads.size());
    for (std::size_t i = 0; i < fresh.quads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replayed.quads[i].bounds, fresh.quads[i].bounds);
        EXPECT_EQ(replayed.quads[i].content_mask.bounds, fresh.quads[i].content_mask.bounds);
        EXPECT_EQ(replayed.quads[i].corner_radii, fresh.quads[i].corner_radii);
        EXPECT_EQ(replayed.quads[i].order, fresh.quads[i].order);
    }
    EXPECT_EQ(fresh.quads[1].content_mask.bounds, recorded_device(49, 18, 11, 7));
    ASSERT_EQ(replayed.paths.size(), 1u);
    EXPECT_EQ(replayed.paths[0].bounds, fresh.paths[0].bounds);
    EXPECT_EQ(replayed.paths[0].vertices[1].xy_position, fresh.paths[0].vertices[1].xy_position);
}

TEST(PaintRecording, ItIsRecordedUnclippedAndScaledAboutItsOffset)
{
    RecordingWindow f;
    PaintRecorder recorder;
    // Painted where the window's clip would cut it away, it is still recorded whole.
    PaintRecording const recording = f.with_window([&](Window& window, App&) {
        return window.with_content_mask(ContentMask<Pixels>{recorded_box(0, 0, 1, 1)}, [&] {
            return recorder.record(window, {px(100), px(100)}, [](PaintPrimitives& target) { paint_piece(target, {px(10), px(10)}); });
        });
    });
    auto const scaled = pushed_in_frame(f, recorded_box(0, 0, 400, 300), [&](Window& window) {
        replay(recording, {{ScaledPixels(100), ScaledPixels(50)}, 2.0f}, window);
    });
    ASSERT_EQ(scaled.quads.size(), 2u);
    EXPECT_EQ(scaled.quads[0].bounds, recorded_device(120, 70, 80, 60));
    EXPECT_EQ(scaled.quads[0].corner_radii, Corners<ScaledPixels>::all(ScaledPixels(6)));
    EXPECT_EQ(scaled.quads[0].border_widths, Edges<ScaledPixels>::all(ScaledPixels(2)));
    EXPECT_EQ(scaled.quads[0].content_mask.bounds, recorded_device(0, 0, 400, 300));
    EXPECT_EQ(scaled.quads[1].content_mask.bounds, recorded_device(124, 74, 20, 12));
    ASSERT_EQ(scaled.paths.size(), 1u);
    EXPECT_EQ(scaled.paths[0].vertices[1].xy_position, (Point<ScaledPixels>{ScaledPixels(140), ScaledPixels(70)}));

    // Moved wholly out of the clip in force, nothing of it is pushed.
    auto const gone = pushed_in_frame(f, recorded_box(0, 0, 400, 300), [&](Window& window) {
        replay(recording, {{ScaledPixels(1000), ScaledPixels(0)}, 1.0f}, window);
    });
    EXPECT_TRUE(gone.quads.empty());
    EXPECT_TRUE(gone.paths.empty());
}

}  // namespace
}  // namespace vorn
