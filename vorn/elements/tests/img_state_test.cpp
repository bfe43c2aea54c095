// An image element's frames, delays and sizes.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "vorn/elements/img_state.h"
#include "vorn/scene/image.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;

// Feeds ImgState made-up instants instead of a running clock, so the frame changes can be checked
// to the nanosecond. Pictures are built blank, since only their size, frame count and delays
// matter; a delay is a fraction of a millisecond, numerator first. The state carries the frame
// index and the time of the last change from one advance to the next, so the order of the calls in
// a test is part of what it checks. The later tests cover the wait before a loading element and
// the sizes an element takes from its picture.
RenderImage animation(std::vector<std::pair<std::uint32_t, std::uint32_t>> delays, std::uint32_t width = 4,
                      std::uint32_t height = 2, float scale_factor = 1.0f)
{
    std::vector<ImageFrame> frames;
    for (auto delay : delays) {
        ImageFrame frame{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
        frame.delay = delay;
        frames.push_back(std::move(frame));
    }
    return RenderImage(std::move(frames), scale_factor);
}

// Offsets share one origin, so at(250ms) lies exactly 250 ms after at(0ms).
Instant at(Duration d) { return Instant(d); }

TEST(ImgStateTest, ThreeFramesOfAHundredMillisecondsLaidOutEverySixteen)
{
    auto gif = animation({{100, 1}, {100, 1}, {100, 1}});
    ImgState state;
    std::vector<std::pair<Duration, std::size_t>> changes;
    for (Duration t = 0ms; t <= 720ms; t += 16ms) {
        std::size_t before = state.frame_index;
        // Changes fall on the first multiple of 16 ms at or past 100, 200, 300 and so on: 112,
        // 208, 304, 400. If the surplus were dropped, the second delay would run from 112 and end
        // at 224 instead of 208.
        state.advance(gif, at(t), true);
        if (state.frame_index != before) {
            changes.emplace_back(t, state.frame_index);
        }
    }
    // The first layout starts the clock; each frame then shows for its 100 ms, the 16 ms steps
    // overshooting by at most one step and carrying the surplus.
    std::vector<std::pair<Duration, std::size_t>> expected{{112ms, 1}, {208ms, 2}, {304ms, 0}, {400ms, 1},
                                                          {512ms, 2}, {608ms, 0}, {704ms, 1}};
    EXPECT_EQ(changes, expected);
}

TEST(ImgStateTest, ALateLayoutAdvancesOneFrameAndCarriesTheRest)
{
    auto gif = animation({{100, 1}, {100, 1}, {100, 1}});
    ImgState state;
    state.advance(gif, at(0ms), true);
    state.advance(gif, at(250ms), true);
    EXPECT_EQ(state.frame_index, 1u) << "one frame per layout";
    EXPECT_EQ(state.last_frame_time, at(100ms)) << "the 150 ms past the delay count towards the next frame";
    // The carried time is 100 ms, so 151 ms have now passed for frame 1 and it is due just 1 ms
    // after the previous layout.
    state.advance(gif, at(251ms), true);
    EXPECT_EQ(state.frame_index, 2u);
}

TEST(ImgStateTest, DelaysAndHolding)
{
    // The division drops what is below a nanosecond: 1/3 ms gives 333,333 ns. A zero denominator
    // yields no delay instead of a division by zero.
    struct Case {
        char const* name;
        std::pair<std::uint32_t, std::uint32_t> delay;
        Duration expected;
    } const cases[] = {{"zero advances every layout", {0, 1}, 0ns},
                       {"a third of a millisecond to the nanosecond", {1, 3}, 333'333ns},
                       {"no denominator", {5, 0}, 0ns}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frame_delay(c.delay), c.expected);
    }

    auto instant = animation({{0, 1}, {0, 1}});
    ImgState state;
    // The first call starts the clock, the second moves to frame 1 and the third wraps round to
    // frame 0, all at the same instant.
    state.advance(instant, at(0ms), true);
    state.advance(instant, at(0ms), true);
    state.advance(instant, at(0ms), true);
    EXPECT_EQ(state.frame_index, 0u) << "0/1 advances on every layout after the first";

    // An inactive window holds the frame and forgets the time, so the frame shows its full delay
    // again on reactivation.
    auto gif = animation({{100, 1}, {100, 1}});
    // Starts over, so that no index or time from the zero-delay run is carried in.
    state = {};
    state.advance(gif, at(0ms), true);
    state.advance(gif, at(90ms), false);
    EXPECT_FALSE(state.last_frame_time);
    // This call starts the clock afresh at 500 ms. At 590 ms only 90 ms have passed; at 600 ms the
    // full 100 ms have, and reaching the delay exactly is enough to change the frame.
    state.advance(gif, at(500ms), true);
    state.advance(gif, at(590ms), true);
    EXPECT_EQ(state.frame_index, 0u);
    state.advance(gif, at(600ms), true);
    EXPECT_EQ(state.frame_index, 1u);

    // A clock that went back counts as no time; a frame index past a replaced image is clamped.
    state.advance(gif, at(10ms), true);
    EXPECT_EQ(state.frame_index, 1u);
    state.frame_index = 7;
    state.advance(animation({{100, 1}}), at(700ms), true);
    EXPECT_EQ(state.frame_index, 0u);
    EXPECT_FALSE(state.last_frame_time) << "a still image does not animate";
}

TEST(ImgStateTest, TheLoadingElementIsDueOnlyAfterTwoHundredMilliseconds)
{
    ImgState state;
    // Without a recorded start of loading nothing is due, however late it is.
    EXPECT_FALSE(state.loading_due(at(1s)));
    // The wait is measured from the instant in this pair; an empty task will do, as no timer has
    // to run here.
    state.started_loading.emplace(at(1s), Task<void>());
    // The limit is strict, so 200 ms is not yet due and 201 ms is. A time before the start, 0 s
    // against 1 s, is not due either.
    struct Case {
        Duration now;
        bool due;
    } const cases[] = {{1s + 199ms, false}, {1s + 200ms, false}, {1s + 201ms, true}, {0s, false}};
    for (auto const& c : cases) {
        EXPECT_EQ(state.loading_due(at(c.now)), c.due) << c.now.count();
    }
}

TEST(ImgStateTest, OpenDimensionsComeFromTheNaturalSize)
{
    auto photo = animation({{0, 1}}, 400, 300);
    auto svg = animation({{0, 1}}, 40, 20, 2.0f);
    EXPECT_EQ(natural_image_size(photo, 0), (Size<Pixels>{px(400), px(300)}));
    EXPECT_EQ(natural_image_size(svg, 0), (Size<Pixels>{px(20), px(10)})) << "divided by the scale factor";
    // A frame index past the end gives an empty size.
    EXPECT_EQ(natural_image_size(photo, 3), (Size<Pixels>{}));

    // An open side follows the other when that one is absolute: 150 * 400 / 300 = 200 wide, 200 *
    // 300 / 400 = 150 high. 15 rems at 20 px are 300 px, hence 400 wide. A fraction has no pixel
    // length yet, so the open side takes the natural size.
    struct Case {
        char const* name;
        Length width, height;
        Length expected_width, expected_height;
    } const cases[] = {
        {"both open", auto_length, auto_length, px(400), px(300)},
        {"width open, height absolute", auto_length, px(150), px(200), px(150)},
        {"width open, height in rems", auto_length, Rems{15.0f}, px(400), Rems{15.0f}},
        {"width open, height a fraction", auto_length, relative(0.5f), px(400), relative(0.5f)},
        {"height open, width absolute", px(200), auto_length, px(200), px(150)},
        {"height open, width a fraction", relative(1.0f), auto_length, relative(1.0f), px(300)},
        {"neither open", px(10), px(10), px(10), px(10)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Style style;
        style.size = {c.width, c.height};
        fill_image_size(style, natural_image_size(photo, 0), px(20));
        EXPECT_EQ(style.size.width, c.expected_width);
        EXPECT_EQ(style.size.height, c.expected_height);
        // The ratio is filled in even when neither side is open.
        EXPECT_FLOAT_EQ(style.aspect_ratio.value_or(0), 400.0f / 300.0f);
    }
    Style keeps;
    keeps.aspect_ratio = 2.0f;
    fill_image_size(keeps, {}, px(16));
    EXPECT_EQ(keeps.aspect_ratio, 2.0f) << "a set aspect ratio stays, and an empty picture divides by nothing";
}

}  // namespace
}  // namespace vorn
