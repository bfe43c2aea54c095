// The image element's loading, fallback and caches.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "vorn/elements/img.h"
#include "vorn/elements/tests/div_fixture.h"
#include "vorn/scene/image.h"
#include "vorn/scene/tests/image_fixtures.h"

namespace vorn::testing {
namespace {

using namespace std::chrono_literals;

// An atlas that hands out one tile per key and records the image frames asked for, in order.
class RecordingAtlas final : public PlatformAtlas {
public:
    // Nothing is stored between calls: the content is built each time and the tile takes its size
    // from it. Keys of other kinds get a tile too but leave no trace in the log.
    util::Result<std::optional<AtlasTile>> get_or_insert_with(AtlasKey key, AtlasBuild const& build) override
    {
        if (auto const* image = std::get_if<ImageAtlasKey>(&key.value)) {
            // Logged before the build, so a request counts even if it yields no tile.
            frames.push_back(image->frame_index);
        }
        auto content = build();
        if (!content || !*content) {
            // An empty build is a success without a tile, while a failed one passes its error on.
            return content ? util::Result<std::optional<AtlasTile>>(std::nullopt) : std::unexpected(content.error());
        }
        AtlasTile tile;
        // Tiles share the origin, so only their size says anything about the picture.
        tile.bounds = {{DevicePixels(0), DevicePixels(0)}, (*content)->first};
        return tile;
    }
    void remove(AtlasKey const& key) override
    {
        // One entry per call, so a picture removed frame by frame would be listed several times.
        if (auto const* image = std::get_if<ImageAtlasKey>(&key.value)) {
            removed.push_back(image->image_id);
        }
    }
    std::vector<std::size_t> frames;
    std::vector<std::uint64_t> removed;
};

std::shared_ptr<RenderImage const> picture(std::uint32_t width, std::uint32_t height, std::size_t frame_count = 1,
                                           std::uint32_t delay_ms = 100, float scale_factor = 1.0f)
{
    std::vector<ImageFrame> frames;
    for (std::size_t i = 0; i < frame_count; ++i) {
        ImageFrame frame{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0xff)};
        // A single frame gets the delay 0/1 whatever was passed in; delay_ms matters from two
        // frames on.
        frame.delay = {frame_count > 1 ? delay_ms : 0, 1};
        frames.push_back(std::move(frame));
    }
    return std::make_shared<RenderImage const>(std::move(frames), scale_factor);
}

// It fills its parent, so background_at finds it under the bounds of the image's own box.
Div marker(Hsla color) { return div().size_full().bg(color); }

// A screen whose content appears once the window has its sprite atlas.
struct ImgFixture : DivFixture {
    // Shared with the window, so a test can read the logs after a draw.
    std::shared_ptr<RecordingAtlas> atlas = std::make_shared<RecordingAtlas>();
    // The base class is built before this member, yet its build function needs the flag. The flag
    // therefore lives on the heap: the public constructor makes it first, the build function
    // copies the pointer and this member takes it over.
    std::shared_ptr<bool> ready;
    explicit ImgFixture(std::function<Div(Window&, App&)> build)
        : ImgFixture(std::make_shared<bool>(false), std::move(build))
    {
    }
    ImgFixture(std::shared_ptr<bool> ready_flag, std::function<Div(Window&, App&)> build)
        : DivFixture([build = std::move(build), ready_flag](Window& window, App& app) {
              return *ready_flag ? build(window, app) : div();
          }),
          ready(std::move(ready_flag))
    {
        // The atlas must be set before the flag: the redraw that follows builds the real content,
        // and its images need somewhere to put their tiles.
        with_window([&](Window& window, App&) { window.set_sprite_atlas(atlas); });
        *ready = true;
        notify_screen();
    }
    std::vector<PolychromeSprite> sprites()
    {
        // The lambda returns by value, so the caller holds a copy that later draws do not change.
        return with_window([](Window& window, App&) { return window.rendered_scene().polychrome_sprites(); });
    }
    // Time passes and the platform asks for a frame, as its display link would.
    void tick(std::chrono::milliseconds by)
    {
        // The order matters: timers that have come due run before the frame is requested, so the
        // frame already shows their effect.
        cx.advance_clock(by);
        cx.run_until_parked();
        platform->simulate_request_frame();
    }
    void notify_screen()
    {
        // Marks the screen's view as changed first, as draw_if_dirty on its own draws only when
        // something is.
        cx.update([&](App& app) { app.notify(screen.entity_id()); });
        draw_if_dirty();
    }
};

// A source the test answers by hand, as a view's own loader would.
struct ManualSource {
    // Empty while loading, then a picture or an error. Setting it notifies nobody, so a test calls
    // notify_screen afterwards.
    std::optional<ImageLoadResult> answer;
    ImageSource::Custom source()
    {
        // The function holds a pointer to this object, so the source must outlive the fixture that
        // draws it; the tests declare it first for that reason.
        return std::make_shared<Callback<std::optional<ImageLoadResult>(Window&, App&)>>(
            [this](Window&, App&) { return answer; });
    }
};

TEST(ImgTest, TheLoadingElementShowsOnlyAfterTwoHundredMilliseconds)
{
    ManualSource slow;
    ImgFixture f([&](Window&, App&) {
        return div().child(img(slow.source()).id("cover").w(px(40)).h(px(40)).with_loading([] {
            return into_any_element(marker(blue));
        }));
    });
    EXPECT_FALSE(f.background_at(box(0, 0, 40, 40)));
    f.advance(150ms);
    EXPECT_FALSE(f.background_at(box(0, 0, 40, 40)));
    // A redraw in the middle of the wait must not restart it. If it did, the marker would be due
    // after 350 ms instead of 200.
    f.notify_screen();
    f.advance(50ms);
    f.notify_screen();
    EXPECT_FALSE(f.background_at(box(0, 0, 40, 40))) << "exactly 200 ms is not yet";
    // No notify_screen follows, so the marker can appear only if the element itself asked for the
    // redraw.
    f.advance(1ms);
    EXPECT_EQ(f.background_at(box(0, 0, 40, 40)), blue) << "the timer redrew the view";

    slow.answer = picture(8, 8);
    f.notify_screen();
    // The picture replaces the loading element instead of being drawn over it.
    EXPECT_FALSE(f.background_at(box(0, 0, 40, 40)));
    ASSERT_EQ(f.sprites().size(), 1u);
}

TEST(ImgTest, ALoadWithinTheDelayNeverShowsTheLoadingElement)
{
    ManualSource quick;
    ImgFixture f([&](Window&, App&) {
        return div().child(img(quick.source()).id("cover").w(px(40)).h(px(40)).with_loading([] {
            return into_any_element(marker(blue));
        }));
    });
    f.advance(100ms);
    quick.answer = picture(8, 8);
    f.notify_screen();
    // Goes well past 200 ms, so a timer left over from the wait would have fired by now.
    f.advance(1s);
    EXPECT_FALSE(f.background_at(box(0, 0, 40, 40)));
    EXPECT_EQ(f.sprites().size(), 1u);
}

TEST(ImgTest, AFailedSourceShowsItsFallbackOrOnlyTheElementsOwnBox)
{
    ManualSource broken;
    // Set before the fixture exists, so the very first layout already meets the error.
    broken.answer = std::unexpected(ImageCacheError::asset("Embedded resource not found: cover.png"));
    ImgFixture with_fallback([&](Window&, App&) {
        return div().child(img(broken.source()).w(px(40)).h(px(40)).with_fallback([] {
            return into_any_element(marker(red));
        }));
    });
    EXPECT_EQ(with_fallback.background_at(box(0, 0, 40, 40)), red) << "at once, even without an id";

    // Without a fallback a failure leaves no picture, but the element's own background is still
    // painted.
    ImgFixture without([&](Window&, App&) {
        return div().child(img(broken.source()).w(px(40)).h(px(40)).bg(gray));
    });
    EXPECT_EQ(without.background_at(box(0, 0, 40, 40)), gray);
    EXPECT_TRUE(without.sprites().empty());
}

// The application's embedded assets: one picture.
class OnePictureAssets final : public AssetSource {
public:
    // The 2:1 shape lets the tests tell a derived width from the given height: 10 high must come
    // out 20 wide.
    fixtures::Bytes cover = fixtures::png(4, 2, fixtures::Bytes(4 * 2 * 4, 0xff));
    // Atomic, so the count holds even when loads run on another thread than the one reading it.
    std::atomic<int> loads = 0;
    util::Result<std::optional<AssetData>> load(std::string_view path) override
    {
        // An unknown path is a success without data, not an error; the image must still end up at
        // its fallback.
        if (path != "cover.png") {
            return std::nullopt;
        }
        ++loads;
        return AssetData(std::span<std::uint8_t const>(cover));
    }
    util::Result<std::vector<util::SharedString>> list(std::string_view) override
    {
        return std::vector<util::SharedString>{};
    }
};

TEST(ImgTest, AnAssetLoadsInTheBackgroundAndRedrawsTheViewThatAskedForIt)
{
    auto assets = std::make_shared<OnePictureAssets>();
    // The asset source must be in place before the first request reaches the cache.
    bool assets_in_place = false;
    ImgFixture f([&](Window&, App&) {
        auto fallback = [] { return into_any_element(marker(red)); };
        if (!assets_in_place) {
            return div();
        }
        return div().flex().child(img("cover.png").id("found").h(px(10)).with_fallback(fallback))
            .child(img("missing.png").id("lost").w(px(10)).h(px(10)).with_fallback(fallback));
    });
    f.cx.update([&](App& app) { app.set_asset_source(assets); });
    assets_in_place = true;
    f.notify_screen();
    EXPECT_TRUE(f.sprites().empty()) << "nothing is drawn while the loads run";
    EXPECT_FALSE(f.background_at(box(20, 0, 10, 10)));

    auto renders = [&] { return f.cx.read_entity(f.screen, [](Screen const& s, App&) { return s.renders; }); };
    int const before = renders();
    // Lets the loads finish without notifying the view by hand. The draw after it happens only if
    // the view was marked as changed, so the higher render count shows that the loads did that.
    f.cx.run_until_parked();
    f.draw_if_dirty();
    EXPECT_GT(renders(), before) << "the finished loads notified the view";
    ASSERT_EQ(f.sprites().size(), 1u);
    EXPECT_EQ(f.sprites()[0].bounds.size, (Size<ScaledPixels>{ScaledPixels(20), ScaledPixels(10)}))
        << "a 2:1 picture 10 high";
    EXPECT_EQ(f.background_at(box(20, 0, 10, 10)), red) << "the missing asset shows its fallback";
}

TEST(ImgTest, AReleasedAssetLeavesTheAtlasAndIsDecodedAgainWhenNextShown)
{
    auto assets = std::make_shared<OnePictureAssets>();
    bool assets_in_place = false;
    ImgFixture f([&](Window&, App&) {
        return assets_in_place ? div().child(img("cover.png").id("found").h(px(10))) : div();
    });
    f.cx.update([&](App& app) { app.set_asset_source(assets); });
    assets_in_place = true;
    f.notify_screen();
    f.cx.run_until_parked();
    f.draw_if_dirty();
    ASSERT_EQ(f.sprites().size(), 1u);
    // The draws so far were served by a single load, the baseline for the second one below.
    ASSERT_EQ(assets->loads, 1);

    f.with_window([](Window& window, App& app) { release_decoded(ImageSource("cover.png"), window, app); });
    EXPECT_EQ(f.atlas->removed.size(), 1u) << "its tile left the window's atlas";
    f.with_window([](Window& window, App& app) { release_decoded(ImageSource("missing.png"), window, app); });
    EXPECT_EQ(f.atlas->removed.size(), 1u) << "what was never decoded has nothing to let go";

    // This draw finds no decoded picture and asks for it again; the load runs in run_until_parked
    // and the draw after that shows the result.
    f.notify_screen();
    f.cx.run_until_parked();
    f.draw_if_dirty();
    EXPECT_EQ(assets->loads, 2) << "shown again, it is decoded again";
    EXPECT_EQ(f.sprites().size(), 1u);
}

// A view's image cache that answers every resource with one picture and keeps what it was asked.
struct CoverCache {
    std::vector<Resource> asked;
    // Answers at once with a 6 by 3 picture, whatever the path, so an image served from here is
    // told apart by its 2:1 shape and needs no asset.
    std::optional<ImageLoadResult> load(Resource const& resource, Window&, Context<CoverCache>&)
    {
        asked.push_back(resource);
        return picture(6, 3);
    }
};

TEST(ImgTest, TheImageCacheADivPutsInEffectServesOnlyTheImagesInsideIt)
{
    // Creating the entity takes an App, so it is made in the first build of the content. Later
    // builds reuse it; a new one each time would lose the list of what was asked.
    std::optional<Entity<CoverCache>> cache;
    ImgFixture f([&](Window&, App& app) {
        if (!cache) {
            cache = app.new_entity<CoverCache>();
        }
        auto provider = [&](Window&, App&) { return std::make_shared<AnyImageCache const>(AnyImageCache::of(*cache)); };
        auto fallback = [] { return into_any_element(marker(red)); };
        return div().flex()
            .child(div().image_cache(provider).child(img("covers/a.png").h(px(9))))
            .child(img("covers/b.png").w(px(10)).h(px(10)).with_fallback(fallback));
    });
    // The request for covers/b.png goes to the asset cache and has to run to its failure before a
    // redraw can show the fallback.
    f.cx.run_until_parked();
    f.notify_screen();
    ASSERT_EQ(f.sprites().size(), 1u);
    // 6 by 3 at 9 high is 18 wide, which also puts the second image at x = 18 in the check below.
    EXPECT_EQ(f.sprites()[0].bounds.size, (Size<ScaledPixels>{ScaledPixels(18), ScaledPixels(9)}));
    EXPECT_EQ(f.background_at(box(18, 0, 10, 10)), red) << "outside the div the asset cache answers, without the asset";
    auto asked = f.cx.read_entity(*cache, [](CoverCache const& c, App&) { return c.asked; });
    // Needed because all_of is true for an empty list, which would pass even if the cache had
    // never been asked.
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(std::ranges::all_of(asked, [](Resource const& r) { return r == Resource::embedded("covers/a.png"); }));
}

TEST(ImgTest, AnAnimationWithAnIdAdvancesOnTheClockAndWithoutOneHoldsFrameZero)
{
    auto gif = picture(4, 4, 3, 100);
    // Read by reference at each build, so the same screen can lose the id halfway through the
    // test. The id is what lets the frame index and its time last from one layout to the next.
    bool with_id = true;
    ImgFixture f([&](Window&, App&) {
        Img image = img(gif).w(px(4)).h(px(4));
        return div().child(with_id ? std::move(image).id("anim") : std::move(image));
    });
    // Drops the requests of the fixture's own first draws, so the log starts with the ticks.
    f.atlas->frames.clear();
    // 25 ticks of 16 ms make 400 ms, just enough for the fourth change at 100 ms a frame.
    for (int i = 0; i < 25; ++i) {
        f.tick(16ms);
    }
    // Frames change about every 100 ms over 400 ms: 0, 1, 2, 0, 1.
    std::vector<std::size_t> shown;
    for (std::size_t frame : f.atlas->frames) {
        // A frame is requested again at each draw while it shows, so runs of the same index are
        // folded into one.
        if (shown.empty() || shown.back() != frame) {
            shown.push_back(frame);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 2, 0, 1}));

    with_id = false;
    f.notify_screen();
    f.tick(16ms);  // the frame the last animated layout asked for
    f.atlas->frames.clear();
    // Long enough for several frame changes, had the animation gone on.
    f.tick(500ms);
    EXPECT_TRUE(f.atlas->frames.empty()) << "no animation frames are asked for";
    // Forces a draw, since without animation none comes by itself; it shows frame 0, not the one
    // the animation had reached.
    f.notify_screen();
    EXPECT_EQ(f.atlas->frames, (std::vector<std::size_t>{0}));
}

TEST(ImgTest, TheBoxComesFromTheNaturalSizeAndThePictureIsFittedInIt)
{
    // A 40 by 30 picture set 20 wide gets 20 * 30 / 40 = 15 high. Contain fits 40 by 40 into 80 by
    // 40 at its own size and leaves (80 - 40) / 2 = 20 on either side, hence the sprite at x = 20.
    // Cover fills the box, and the sprite's bounds are the box itself, not the larger uncropped
    // picture.
    struct Case {
        char const* name;
        std::shared_ptr<RenderImage const> image;
        std::function<Img(Img)> style;
        Bounds<Pixels> box;
        Bounds<ScaledPixels> sprite;
    } const cases[] = {
        {"both open: the natural size", picture(40, 30), [](Img i) { return i; }, box(0, 0, 40, 30),
         {{ScaledPixels(0), ScaledPixels(0)}, {ScaledPixels(40), ScaledPixels(30)}}},
        {"width set: height in proportion", picture(40, 30), [](Img i) { return std::move(i).w(px(20)); },
         box(0, 0, 20, 15), {{ScaledPixels(0), ScaledPixels(0)}, {ScaledPixels(20), ScaledPixels(15)}}},
        // Drawn at its natural size, not at its rendered pixels.
        {"an SVG at scale factor 2 under None", picture(40, 20, 1, 0, 2.0f),
         [](Img i) { return std::move(i).object_fit(ObjectFit::None); }, box(0, 0, 20, 10),
         {{ScaledPixels(0), ScaledPixels(0)}, {ScaledPixels(20), ScaledPixels(10)}}},
        {"contain in a wide box: centred with bands", picture(40, 40),
         [](Img i) { return std::move(i).w(px(80)).h(px(40)); }, box(0, 0, 80, 40),
         {{ScaledPixels(20), ScaledPixels(0)}, {ScaledPixels(40), ScaledPixels(40)}}},
        {"cover in a wide box: cropped top and bottom", picture(40, 40),
         [](Img i) { return std::move(i).w(px(80)).h(px(40)).object_fit(ObjectFit::Cover); }, box(0, 0, 80, 40),
         {{ScaledPixels(0), ScaledPixels(0)}, {ScaledPixels(80), ScaledPixels(40)}}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The gray background marks the element's box, so the layout is checked apart from the
        // sprite, which may be smaller. A new fixture per case keeps sprites and state from
        // carrying over.
        ImgFixture f([&](Window&, App&) { return div().child(c.style(img(c.image)).bg(gray)); });
        f.draw();
        EXPECT_EQ(f.background_at(c.box), gray);
        auto sprites = f.sprites();
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(sprites[0].bounds, c.sprite);
    }
}

}  // namespace
}  // namespace vorn::testing
