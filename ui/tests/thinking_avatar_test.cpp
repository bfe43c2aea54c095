// The thinking persona orbs.

#include "ui/thinking_avatar.h"

#include <gtest/gtest.h>

#include "ui/tests/kit_fixture.h"
#include "ui/thinking_avatar_pose.h"
#include "vorn/scene/atlas.h"
#include "vorn/scene/image.h"

namespace ui::thinking_avatar {
namespace {

using icon::Artwork;
using testing::KitFixture;
using testing::milliseconds;

// Follows a persona orb from number formatting and keyframe poses, through the rewritten SVG text,
// to the drawn image and the element in a window. Elapsed time picks a pose, the pose becomes a
// transform on the matching circles, and the resulting image is kept in the app's Frames global.
// Tests built on Avatars pass an elapsed time straight to the drawing function, while those built
// on Thinking step a window from frame to frame. Equality between image results compares shared
// pointers, so it means the same image object and not merely equal pixels.
TEST(ThinkingAvatar, NumbersAreWrittenAsTheShortestDecimalWithoutExponent)
{
    // 1e-13f is the case that default float formatting would write with an exponent; 40.0f and
    // 1.0f must come out without a trailing point or zero.
    std::pair<float, std::string_view> const cases[] = {
        {40.0f, "40"}, {-30.0f, "-30"}, {1.4f, "1.4"}, {0.9f, "0.9"}, {0.33f, "0.33"}, {1e-13f, "0.0000000000001"},
        {-12.5f, "-12.5"}, {1.0f, "1"},
    };
    for (auto const& [value, text] : cases) {
        EXPECT_EQ(shortest(value), text);
    }
}

TEST(ThinkingAvatar, ATrackRunsForwardThroughItsKeyframesInOnePeriodAndBackInTheNext)
{
    // With a period of 12 s, 15 s is 3 s into the backward run, so the phase is 1 - 3/12 = 0.75;
    // 27 s is 3 s into the next forward run, giving 0.25.
    std::pair<float, float> const phases[] = {{0, 0}, {6, 0.5f}, {12, 1}, {15, 0.75f}, {18, 0.5f}, {24, 0}, {27, 0.25f}};
    for (auto const& [t, expected] : phases) {
        EXPECT_FLOAT_EQ(phase(t, 12.0f), expected) << t << " s";
    }
    // The expected poses pin the first track's own data, so a change to its period or keyframes
    // needs a change to this table.
    Track const& first = tracks()[0];
    struct Case {
        float t;
        Transform at;
    } const poses[] = {
        {3, {40, -30, 1.4f}},   // the second keyframe, exactly
        {12, {-20, 30, 1}},     // the end of the first period is the last keyframe
        {15, {20, 10, 1.2f}},   // running back
        {24, {0, 0, 1}},
    };
    for (Case const& c : poses) {
        Transform const got = pose(first, c.t);
        EXPECT_NEAR(got.dx, c.at.dx, 1e-4f) << c.t << " s";
        EXPECT_NEAR(got.dy, c.at.dy, 1e-4f) << c.t << " s";
        EXPECT_NEAR(got.scale, c.at.scale, 1e-6f) << c.t << " s";
    }
    // Halfway between two keyframes in time is halfway along the eased stretch.
    Transform const between = pose(first, 1.5f);
    // At 1.5 s the phase is 0.125, the middle between the keyframes at 0 and 3 s. Moving from 0 to
    // 40 gives 20 only because the easing passes through one half at its middle.
    EXPECT_NEAR(between.dx, 20.0f, 1e-3f);
    // With a single keyframe there is no neighbour to move toward, so the pose has to be that
    // keyframe at any phase.
    Track const lonely{"<circle", 5.0f, first.keyframes.first(1)};
    Transform const still = pose(lonely, 2.0f);
    EXPECT_EQ(still.dx, 0.0f);
    EXPECT_EQ(still.scale, 1.0f);
}

TEST(ThinkingAvatar, EveryCircleOfATrackGetsItsTransformAndOtherTextIsLeftAlone)
{
    // One circle goes on with a fill and the other closes right after its radius, so the transform
    // has to go directly behind the shared attributes.
    std::string const two = R"(<g><circle cx="20" cy="80" r="55" fill="red"/><circle cx="20" cy="80" r="55"/></g>)";
    std::string const posed = posed_svg(two, 3.0f);
    // SVG applies the rightmost step first, so the circle scales about (50, 50) and then shifts.
    // At 3 s its centre (20, 80) becomes (-30, 30), then (-42, 42), then (-2, 12), and ends at
    // (48, 62).
    std::string const transform = R"svg( transform="translate(50 50) translate(40 -30) scale(1.4) translate(-50 -50)")svg";
    EXPECT_EQ(posed, R"(<g><circle cx="20" cy="80" r="55")" + transform + R"( fill="red"/><circle cx="20" cy="80" r="55")" +
                         transform + "/></g>");
    std::string const none = testing::persona_without_tracks();
    EXPECT_EQ(posed_svg(none, 7.0f), none);
}

// Avatars of 1.25 rem; the persona without the circles' texts is the poet.
struct Avatars : KitFixture {
    // The view is an empty div, so the images these tests look at come from their own calls to
    // at().
    explicit Avatars(float scale = 1.0f)
        : KitFixture([](vorn::Window&, vorn::App&) { return vorn::into_any_element(vorn::div()); }, scale)
    {
        assets->files.emplace("images/persona-poet.svg", testing::persona_without_tracks());
        // The tag breaks off, so this file is found but cannot be parsed; PersonaReader covers the
        // other failure, a path with no file.
        assets->files.emplace("images/persona-editor.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle");
    }
    util::Result<std::shared_ptr<vorn::RenderImage const>> at(Artwork artwork, vorn::Duration elapsed, float size = 1.25f)
    {
        return with_window([&](vorn::Window& window, vorn::App& app) { return drawn(artwork, elapsed, window, app, size); });
    }
    std::size_t kept()
    {
        // Before any frame is stored the global may not exist; that counts as 0 and the lookup
        // does not create it.
        return cx.update([](vorn::App& app) {
            Frames const* frames = app.try_global<Frames>();
            return frames ? frames->frames.size() : 0;
        });
    }
};

using Image = util::Result<std::shared_ptr<vorn::RenderImage const>>;

// The largest difference of one channel between two images of one size.
int difference(Image const& a, Image const& b)
{
    // Both results must hold an image, since they are dereferenced here without a check.
    std::span<std::uint8_t const> const x = (*a)->as_bytes(0);
    std::span<std::uint8_t const> const y = (*b)->as_bytes(0);
    EXPECT_EQ(x.size(), y.size());
    int worst = 0;
    // Stopping at the shorter span keeps a size mismatch a reported failure instead of a read past
    // the end.
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        worst = std::max(worst, std::abs(int(x[i]) - int(y[i])));
    }
    return worst;
}

TEST(ThinkingAvatar, AtTheStartTheArtworkIsDrawnAsItIs)
{
    Avatars f;
    auto const moving = f.at(Artwork::PersonaCritic, vorn::Duration::zero());
    auto const still = f.at(Artwork::PersonaPoet, vorn::Duration::zero());
    ASSERT_TRUE(moving) << moving.error().chain_text();
    ASSERT_TRUE(still) << still.error().chain_text();
    // 1.25 rem at 16 pixels per rem and scale 1 is 20 device pixels.
    EXPECT_EQ((*moving)->size(0), (vorn::Size<vorn::DevicePixels>{vorn::DevicePixels(20), vorn::DevicePixels(20)}));
    // The critic passes through an identity transform and the poet through none, so rounding may
    // shift a channel by one step.
    EXPECT_LE(difference(moving, still), 1);
    // Four seconds on the circles have moved; an artwork without them stays still.
    EXPECT_GT(difference(f.at(Artwork::PersonaCritic, std::chrono::seconds(4)), still), 20);
    EXPECT_EQ(difference(f.at(Artwork::PersonaPoet, std::chrono::seconds(4)), still), 0);
}

TEST(ThinkingAvatar, OneImagePerThirtiethOfASecondPerArtworkAndPixelSize)
{
    Avatars f;
    auto const first = f.at(Artwork::PersonaCritic, milliseconds(0));
    // Times fall into steps of 1000/30 ms: 33 ms is 0.99 steps and still in step 0, while 34 ms
    // (1.02) and 66 ms (1.98) are both in step 1.
    EXPECT_EQ(*f.at(Artwork::PersonaCritic, milliseconds(33)), *first) << "the same thirtieth of a second";
    auto const next = f.at(Artwork::PersonaCritic, milliseconds(34));
    EXPECT_NE(*next, *first);
    EXPECT_EQ(*f.at(Artwork::PersonaCritic, milliseconds(66)), *next);
    // Another size is another entry; the size is in device pixels, rounded.
    EXPECT_EQ((*f.at(Artwork::PersonaCritic, milliseconds(66), 2.0f))->size(0).width.value, 32);
    // Three images were drawn but two remain: the critic's step 1 replaced its step 0 at 20
    // pixels, and the 32 pixel image has its own entry.
    EXPECT_EQ(f.kept(), 2u);
    EXPECT_EQ(*f.at(Artwork::PersonaCritic, milliseconds(66)), *next);
}

TEST(ThinkingAvatar, AnArtworkThatCannotBeParsedNamesItselfAndLeavesTheFramesAlone)
{
    Avatars f;
    auto const kept = f.at(Artwork::PersonaCritic, milliseconds(0));
    auto const broken = f.at(Artwork::PersonaEditor, milliseconds(0));
    ASSERT_FALSE(broken);
    EXPECT_TRUE(broken.error().chain_text().starts_with("PersonaEditor: ")) << broken.error().chain_text();
    auto const missing = f.at(Artwork::PersonaReader, milliseconds(0));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().chain_text(), "PersonaReader: no drawing at \"images/persona-reader.svg\"");
    // Neither failure adds an entry, and the good image drawn before them is still the one handed
    // out.
    EXPECT_EQ(f.kept(), 1u);
    EXPECT_EQ(*f.at(Artwork::PersonaCritic, milliseconds(0)), *kept);
}

TEST(ThinkingAvatar, HalfTransparentPaintKeepsItsColourInTheImage)
{
    Avatars f;
    // Images hold straight alpha: red at half opacity stays full red, not darkened a second time.
    f.assets->files.emplace("images/persona-plotter.svg",
                            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)svg"
                            R"svg(<rect width="100" height="100" fill="#ff0000" fill-opacity="0.5"/></svg>)svg");
    auto const image = f.at(Artwork::PersonaPlotter, milliseconds(0));
    ASSERT_TRUE(image) << image.error().chain_text();
    // Bytes run blue, green, red, alpha. Premultiplied storage would put about 128 in the red
    // byte; straight alpha keeps it near 255 with alpha at 127.5 rounded, hence the tolerance of
    // one.
    std::span<std::uint8_t const> const bgra = (*image)->as_bytes(0);
    EXPECT_EQ(bgra[0], 0);
    EXPECT_EQ(bgra[1], 0);
    EXPECT_GE(bgra[2], 254);
    EXPECT_NEAR(bgra[3], 128, 1);
}

// The avatar element in a window at scale factor 2.
struct Thinking : KitFixture {
    Thinking()
        : KitFixture(
              [](vorn::Window&, vorn::App&) {
                  return vorn::into_any_element(vorn::div().child(thinking_avatar("chat-lens-thinking-critic", Artwork::PersonaCritic, 1.25f)));
              },
              2.0f)
    {
    }
    // The tile count belongs to the concrete atlas, so the platform's sprite atlas is cast down to
    // it.
    std::size_t tiles() { return static_cast<vorn::Atlas&>(platform->sprite_atlas()).tile_count(); }
    std::vector<vorn::PolychromeSprite> images() { return scene().polychrome_sprites(); }
};

TEST(ThinkingAvatar, TheAvatarDrawsItsFrameAndOldFramesLeaveTheAtlas)
{
    Thinking f;
    ASSERT_EQ(f.images().size(), 1u);
    // 1.25 rem is 20 logical pixels, doubled by the scale factor.
    EXPECT_EQ(f.images()[0].bounds.size.width.value, 40.0f);
    std::size_t const tiles = f.tiles();
    EXPECT_TRUE(f.wants_frame());
    // 40 ms passes the 33.3 ms boundary, so a new image is drawn; an unchanged tile count then
    // means one tile went as the other came.
    f.next_frame(milliseconds(40));
    ASSERT_EQ(f.images().size(), 1u);
    EXPECT_EQ(f.tiles(), tiles) << "the frame before left the atlas";
}

TEST(ThinkingAvatar, WithReducedMotionTheArtworkStandsStill)
{
    Thinking f;
    f.set_reduced_motion(true);
    // The fixture already drew once with motion on and asked for a frame; this step serves that
    // request, so the check below judges a drawing made under the new setting.
    f.next_frame(milliseconds(40));
    f.draw();
    EXPECT_FALSE(f.wants_frame());
}

}  // namespace
}  // namespace ui::thinking_avatar
