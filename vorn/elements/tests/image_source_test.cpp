// Telling image sources apart and loading them.

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"
#include "vorn/assets/asset_cache.h"
#include "vorn/elements/image_source.h"
#include "vorn/scene/image.h"
#include "vorn/window/window.h"

namespace vorn {
namespace {

// Pins down how ImageSource sorts a piece of text into a URI or an asset path, and who answers
// when an element asks it for a picture. The first test builds sources and reads back the variant,
// with no app involved. The other two call use_data inside cx.update: with a null cache for
// sources that answer by themselves, then with a recording cache that takes the place of the app's
// asset cache.
TEST(ImageSourceTest, AbsoluteUrlsAreUrisAndEveryOtherTextIsAnAssetPath)
{
    struct Case {
        char const* text;
        Resource::Kind kind;
    } const cases[] = {
        {"https://example.com/covers/a.png", Resource::Kind::Uri},
        {"  HTTP://Example.com:8080/a.png\n", Resource::Kind::Uri},
        {"data:image/png;base64,AAAA", Resource::Kind::Uri},
        {"file:///home/writer/a.png", Resource::Kind::Uri},
        {"mailto:someone@example.com", Resource::Kind::Uri},
        {"logos/mark.png", Resource::Kind::Embedded},
        {"/home/writer/a.png", Resource::Kind::Embedded},
        {"https://", Resource::Kind::Embedded},
        {"https://host:99999/a.png", Resource::Kind::Embedded},
        {"https://exa mple.com/", Resource::Kind::Embedded},
        {"1http://x/", Resource::Kind::Embedded},
        {":nothing", Resource::Kind::Embedded},
        {"", Resource::Kind::Embedded},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        ImageSource source(c.text);
        auto const* resource = std::get_if<Resource>(&source.variant());
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->kind(), c.kind);
        // The text is kept as given, so the spaces and newline that the sorting tolerates in the
        // second case are still there.
        EXPECT_EQ(resource->text(), c.text);
    }
}

TEST(ImageSourceTest, DecodedImagesAndCustomFunctionsAnswerDirectly)
{
    TestAppContext cx;
    Window window{AnyWindowHandle(WindowId{}, TypeId::of<void>()), 1.0f};
    std::vector<ImageFrame> frames(1);
    auto decoded = std::make_shared<RenderImage const>(std::move(frames));
    int calls = 0;
    ImageSource::Custom custom = std::make_shared<Callback<std::optional<ImageLoadResult>(Window&, App&)>>(
        [&](Window&, App&) -> std::optional<ImageLoadResult> {
            ++calls;
            return std::unexpected(ImageCacheError::asset("not yet drawn"));
        });
    cx.update([&](App& app) {
        auto rendered = ImageSource(decoded).use_data(nullptr, window, app);
        ASSERT_TRUE(rendered && *rendered);
        EXPECT_EQ(rendered->value(), decoded) << "used unchanged";
        // A new ImageSource wraps the same function in each round, so the count shows whether an
        // answer was kept anywhere.
        for (int i = 0; i < 2; ++i) {
            auto answer = ImageSource(custom).use_data(nullptr, window, app);
            // The outer optional says that there is an answer, the inner result that it is an
            // error.
            ASSERT_TRUE(answer && !*answer);
        }
    });
    EXPECT_EQ(calls, 2) << "a custom function's answers are not cached";
}

TEST(ImageSourceTest, AViewsImageCacheLoadsResources)
{
    TestAppContext cx;
    Window window{AnyWindowHandle(WindowId{}, TypeId::of<void>()), 1.0f};
    std::vector<Resource> asked;
    AnyImageCache cache{std::make_shared<Callback<std::optional<ImageLoadResult>(Resource const&, Window&, App&)>>(
        [&](Resource const& resource, Window&, App&) -> std::optional<ImageLoadResult> {
            asked.push_back(resource);
            // An empty answer means still loading and must reach the caller as it is.
            return std::nullopt;
        })};
    cx.update([&](App& app) {
        EXPECT_FALSE(ImageSource("logos/mark.png").use_data(&cache, window, app).has_value());
    });
    EXPECT_EQ(asked, std::vector<Resource>{Resource::embedded("logos/mark.png")});
    EXPECT_EQ(cx.update([](App& app) { return AssetCache::of(app).entry_count(); }), 0u)
        << "the asset cache is not asked";
}

}  // namespace
}  // namespace vorn
