// Loading images from assets, files and hosts.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "util/log.h"
#include "vorn/application/test_app_context.h"
#include "vorn/assets/asset_cache.h"
#include "vorn/assets/image_loader.h"
#include "vorn/scene/tests/format_fixtures.h"
#include "vorn/scene/tests/image_fixtures.h"

namespace vorn {
namespace {

namespace fx = fixtures;

// An asset source of a few named files, and of pictures carried already drawn.
class MapAssetSource final : public AssetSource {
public:
    // std::less<> lets find take the string_view as it is, without building a std::string for each
    // lookup.
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;
    std::map<std::string, CarriedDrawing, std::less<>> pictures;
    std::optional<CarriedDrawing> carried_picture(std::string_view path) const override
    {
        auto it = pictures.find(path);
        return it == pictures.end() ? std::nullopt : std::optional(it->second);
    }
    util::Result<std::optional<AssetData>> load(std::string_view path) override
    {
        // A name that makes the source itself fail, as opposed to the empty optional below for a
        // file it does not have. The loader reports both as not found, as
        // EachWayALoadFailsHasItsError checks.
        if (path == "broken") {
            return util::fail("the archive is damaged");
        }
        auto it = files.find(path);
        if (it == files.end()) {
            return std::nullopt;
        }
        return AssetData(std::span<std::uint8_t const>(it->second));
    }
    util::Result<std::vector<util::SharedString>> list(std::string_view) override
    {
        return std::vector<util::SharedString>{};
    }
};

// Answers every request with one scripted reply and records what was asked.
class ScriptedHttpClient final : public HttpClient {
public:
    HttpResponse reply;
    std::vector<HttpRequest> requests;
    std::optional<std::string> user_agent() const override { return std::nullopt; }
    Task<util::Result<HttpResponse>> send(HttpRequest request) override
    {
        requests.push_back(request);
        return Task<util::Result<HttpResponse>>::ready(reply);
    }
};

fx::Bytes red_pixels(int count)
{
    fx::Bytes rgba;
    for (int i = 0; i < count; ++i) {
        rgba.insert(rgba.end(), {255, 0, 0, 255});
    }
    return rgba;
}

std::string const svg_square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="6"><rect width="10" height="6" fill="red"/></svg>)";

fx::Bytes text_bytes(std::string_view text) { return fx::Bytes(text.begin(), text.end()); }

struct ImageLoaderTest : ::testing::Test {
    TestAppContext cx;
    // Shared with the application, so a test can add files and pictures after the constructor has
    // installed the source.
    std::shared_ptr<MapAssetSource> assets = std::make_shared<MapAssetSource>();
    struct View {};
    Entity<View> view = cx.new_entity<View>([](Context<View>&) { return View{}; });

    ImageLoaderTest()
    {
        cx.update([&](App& app) { app.set_asset_source(assets); });
    }

    // The output of a source, loading it first when it has not been.
    template <typename A>
    [[nodiscard]] ImageLoadResult load(typename A::Source const& source)
    {
        // Called twice by load: the first ask starts the load, the second reads what the cache
        // kept. A source that is already loaded answers both times without loading again.
        auto use = [&] {
            return cx.update([&](App& app) { return AssetCache::of(app).use<A>(source, view.entity_id(), app); });
        };
        (void)use();
        cx.run_until_parked();
        auto output = use();
        EXPECT_TRUE(output.has_value()) << "the load has finished";
        // EXPECT_TRUE does not stop the function, so an unfinished load is turned into an error
        // here instead of dereferencing an empty optional.
        return output ? *output : std::unexpected(ImageCacheError::other(util::Error("still loading")));
    }
    [[nodiscard]] ImageLoadResult load(Resource const& resource) { return load<AssetLogger<ImageAssetLoader>>(resource); }
};

TEST_F(ImageLoaderTest, EmbeddedAssetsAndFilesDecodeByTheirLeadingBytes)
{
    auto dir = std::filesystem::path(::testing::TempDir()) / "image_loader_test";
    std::filesystem::create_directories(dir);
    // The temporary stream and the temporary PNG both live to the end of the statement, so the
    // write reads valid bytes and the file is flushed and closed before the test loads it.
    std::ofstream(dir / "dot.png", std::ios::binary).write(reinterpret_cast<char const*>(fx::png(1, 1, red_pixels(1)).data()), fx::png(1, 1, red_pixels(1)).size());
    assets->files["logo.png"] = fx::png(2, 1, red_pixels(2));
    assets->files["icon.svg"] = text_bytes(svg_square);
    // Three frames with delays of 10, 20 and 30 hundredths of a second, different so that a
    // mixed-up frame index shows.
    assets->files["blink.gif"] = fx::gif(1, 1, {{0, 0, 1, 1, {1}, 10, 0}, {0, 0, 1, 1, {2}, 20, 0}, {0, 0, 1, 1, {3}, 30, 0}});
    // The formats told only by their leading bytes, whatever the name says.
    assets->files["texture.bin"] = fx::dds(fx::DdsKind::Bc1, 3, 1, red_pixels(3));
    // Parentheses, not braces: twelve bytes of value 130, four for each of the three pixels.
    // Braces would make a list of two bytes.
    assets->files["sky.bin"] = fx::radiance(3, 1, fx::Bytes(12, 130), false);
    assets->files["render.bin"] = fx::openexr(3, 1, red_pixels(3), {.compression = fx::ExrCompression::Zips});
    assets->files["sprite.bin"] = fx::qoi(3, 1, red_pixels(3));
    // P1 is the PNM family's plain-text bitmap and P7 its PAM form, which has a header of its own;
    // both have to be recognised by their first two characters.
    assets->files["mark.bin"] = fx::pnm("P1", 3, 1, red_pixels(3));
    assets->files["scan.bin"] = fx::pnm("P7", 3, 1, red_pixels(3));
    assets->files["paint.bin"] = fx::farbfeld(3, 1, red_pixels(3));

    struct Case {
        Resource resource;
        std::size_t frames;
        std::uint32_t width, height;
        float scale_factor;
    } const cases[] = {
        {Resource::embedded("logo.png"), 1, 2, 1, 1.0f},
        {Resource::path((dir / "dot.png").string()), 1, 1, 1, 1.0f},
        // SVG text rasterises at twice its size and says so in its scale factor.
        {Resource::embedded("icon.svg"), 1, 20, 12, 2.0f},
        {Resource::embedded("blink.gif"), 3, 1, 1, 1.0f},
        {Resource::embedded("texture.bin"), 1, 3, 1, 1.0f},
        {Resource::embedded("sky.bin"), 1, 3, 1, 1.0f},
        {Resource::embedded("render.bin"), 1, 3, 1, 1.0f},
        {Resource::embedded("sprite.bin"), 1, 3, 1, 1.0f},
        {Resource::embedded("mark.bin"), 1, 3, 1, 1.0f},
        {Resource::embedded("scan.bin"), 1, 3, 1, 1.0f},
        {Resource::embedded("paint.bin"), 1, 3, 1, 1.0f},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.resource.debug());
        auto image = load(c.resource);
        ASSERT_TRUE(image.has_value()) << image.error().debug();
        EXPECT_EQ((*image)->frame_count(), c.frames);
        EXPECT_EQ((*image)->frame(0).width, c.width);
        EXPECT_EQ((*image)->frame(0).height, c.height);
        EXPECT_EQ((*image)->scale_factor(), c.scale_factor);
    }
    auto png = load(Resource::embedded("logo.png"));
    EXPECT_EQ(std::vector<std::uint8_t>((*png)->as_bytes(0).begin(), (*png)->as_bytes(0).begin() + 4),
              (std::vector<std::uint8_t>{0, 0, 255, 255}))
        << "blue, green, red, alpha";
    auto gif = load(Resource::embedded("blink.gif"));
    // Index 1 is the second frame: 20 hundredths of a second are 200 ms, given as the fraction
    // 200/1.
    EXPECT_EQ((*gif)->delay(1), (std::pair<std::uint32_t, std::uint32_t>{200, 1}));
}

TEST_F(ImageLoaderTest, ACarriedPictureIsShownAsItIsWithoutItsFileRead)
{
    // Blue-green-red-alpha bytes at twice the picture's size; the source holds no file of it.
    static std::uint8_t const drawn[] = {255, 0, 0, 255, 0, 0, 255, 128};
    assets->pictures["cover.svg"] = {2, 1, drawn};
    auto image = load(Resource::embedded("cover.svg"));
    ASSERT_TRUE(image.has_value()) << image.error().debug();
    EXPECT_EQ((*image)->frame_count(), 1u);
    EXPECT_EQ((*image)->size(0), (Size<DevicePixels>{DevicePixels(2), DevicePixels(1)}));
    EXPECT_EQ((*image)->scale_factor(), 2.0f);
    // The channels must not be swapped here as they are for a decoded PNG: the first pixel is
    // already blue, the second red at alpha 128.
    EXPECT_TRUE(std::ranges::equal((*image)->as_bytes(0), drawn));

    auto missing = load(Resource::path("cover.svg"));
    EXPECT_FALSE(missing.has_value()) << "only an embedded asset is carried, never a file of the same name";
}

TEST_F(ImageLoaderTest, EachWayALoadFailsHasItsError)
{
    assets->files["notes.txt"] = text_bytes("these are notes, not a picture");
    assets->files["page.html"] = text_bytes("<!DOCTYPE html><p>not a picture</p>");
    // Starts as SVG, so it is taken for one and fails inside the parser, unlike notes.txt and
    // page.html, which are turned away before it.
    assets->files["bad.svg"] = text_bytes("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    // Only the leading bytes of a file, enough to tell the format: the error names AVIF although
    // there is no image data to decode.
    assets->files["scan.avif"] = fx::Bytes{0, 0, 0, 0x1c, 'f', 't', 'y', 'p', 'a', 'v', 'i', 'f'};
    // A header without pixel data: the width of 20,000 is over the limit of 16,384, and the
    // expected error shows that the size is checked before the missing pixels matter.
    assets->files["huge.png"] = fx::png_header_only(20'000, 1);

    struct Case {
        Resource resource;
        std::string debug;
    } const cases[] = {
        {Resource::embedded("missing.png"), R"(Asset("Embedded resource not found: missing.png"))"},
        {Resource::embedded("broken"), R"(Asset("Embedded resource not found: broken"))"},
        {Resource::path("/nonexistent/cover.png"), R"(Io(Os { code: 2, message: "No such file or directory" }))"},
        {Resource::uri("https://example.com/a.png"),
         R"(Other("loading image asset from \"https://example.com/a.png\": No HttpClient available"))"},
        // Bytes in no known format, even markup, never reach the SVG parser.
        {Resource::embedded("notes.txt"), R"(Other("creating image decoder: the bytes are in no known image format"))"},
        {Resource::embedded("page.html"), R"(Other("creating image decoder: the bytes are in no known image format"))"},
        {Resource::embedded("scan.avif"), R"(Other("creating image decoder: no decoder for AVIF images"))"},
        {Resource::embedded("huge.png"),
         R"(Other("creating image decoder: 20000×1 pixels exceed the largest side of 16384"))"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.resource.debug());
        auto image = load(c.resource);
        ASSERT_FALSE(image.has_value());
        EXPECT_EQ(image.error().debug(), c.debug);
    }
    // A 16-bit PNM whose samples end early once made the decoder read past its buffer; it is
    // refused before any pixel is read.
    assets->files["short.ppm"] = text_bytes(std::string_view("P6\n1 2\n555\n\xff\0\0", 14));
    // The explicit length of 14 keeps the two zero bytes, which would end a plain C string. The
    // header takes 11 bytes, leaving 3 for the samples. A maximum of 555 does not fit one byte, so
    // each sample takes 2, and 1 × 2 pixels of 3 samples need 12.
    auto short_ppm = load(Resource::embedded("short.ppm"));
    ASSERT_FALSE(short_ppm.has_value());
    EXPECT_EQ(short_ppm.error().debug(), R"(Other("creating image decoder: the PNM data is too short for its size"))");

    auto svg = load(Resource::embedded("bad.svg"));
    ASSERT_FALSE(svg.has_value());
    // Only the kind of error is checked, not the wording of its message; as gives null for another
    // kind.
    EXPECT_NE(svg.error().as<ImageCacheError::Svg>(), nullptr) << svg.error().debug();
}

TEST_F(ImageLoaderTest, ARemoteImageIsAskedForOnceAndItsStatusDecides)
{
    auto http = std::make_shared<ScriptedHttpClient>();
    cx.update([&](App& app) { app.set_http_client(http); });
    auto png = fx::png(1, 1, red_pixels(1));
    struct Case {
        std::uint16_t status;
        std::string body;
        std::string error;  // empty: the image loads
    } const cases[] = {
        {200, std::string(png.begin(), png.end()), ""},
        {299, std::string(png.begin(), png.end()), ""},
        {199, "early", R"(BadStatus { uri: "https://example.com/199", status: 199, body: "early" })"},
        {300, "", R"(BadStatus { uri: "https://example.com/300", status: 300, body: "" })"},
        {404, "Not Found\r\nmore text", R"(BadStatus { uri: "https://example.com/404", status: 404, body: "Not Found" })"},
        {500, "Oops \xFF  \t\n", R"(BadStatus { uri: "https://example.com/500", status: 500, body: "Oops �" })"},
    };
    // Success is 200 to 299, both ends included, with 199 and 300 just outside. The error keeps a
    // shortened body: only the first line of the 404 reply, and for the 500 reply the invalid byte
    // becomes the replacement character and the trailing blanks go.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.status);
        http->reply = HttpResponse{c.status, {}, c.body};
        // A URI for each status: with a shared one the cache would answer every later case with
        // the first case's output.
        std::string uri = fmt::format("https://example.com/{}", c.status);
        auto image = load(Resource::uri(uri));
        ASSERT_EQ(image.has_value(), c.error.empty());
        if (!image) {
            EXPECT_EQ(image.error().debug(), c.error);
        }
        ASSERT_FALSE(http->requests.empty());
        EXPECT_EQ(http->requests.back().uri, uri);
        EXPECT_EQ(http->requests.back().method, "GET");
        EXPECT_EQ(http->requests.back().redirects, RedirectPolicy::FollowAll);
        EXPECT_TRUE(http->requests.back().headers.empty());
        EXPECT_TRUE(http->requests.back().body.empty());
    }
    // load asks the cache twice for each case, yet only one request per case is sent, failed ones
    // included.
    EXPECT_EQ(http->requests.size(), std::size(cases));
}

TEST_F(ImageLoaderTest, InMemoryImagesWithEqualBytesShareOneDecode)
{
    auto bytes = fx::png(1, 1, red_pixels(1));
    // Two separate objects with the same bytes and format, so comparing the shared pointers would
    // not match them.
    auto a = platform::Image::from_bytes(platform::ImageFormat::Png, bytes);
    auto b = platform::Image::from_bytes(platform::ImageFormat::Png, bytes);
    auto first = load<AssetLogger<ImageDecoder>>(a);
    ASSERT_TRUE(first.has_value());
    // Asked once and directly: load would run the tasks and ask again, which would hide a second
    // decode from the has_value check.
    auto again = cx.update([&](App& app) {
        return AssetCache::of(app).use<AssetLogger<ImageDecoder>>(b, view.entity_id(), app);
    });
    ASSERT_TRUE(again.has_value()) << "the equal image is already decoded";
    EXPECT_EQ(again->value()->id(), (*first)->id());

    // The PNG bytes again, now declared as JPEG. The differing format makes this another source,
    // so the output kept for `a` does not answer it.
    auto broken = load<AssetLogger<ImageDecoder>>(platform::Image::from_bytes(platform::ImageFormat::Jpeg, bytes));
    ASSERT_FALSE(broken.has_value()) << "the declared format decides, not the bytes";
    EXPECT_EQ(broken.error().debug(), R"(Other("creating image decoder: the bytes are not a JPEG image"))");
}

TEST_F(ImageLoaderTest, AFailedImageIsLoggedOnce)
{
    // Lets through only errors of the asset cache and turns styling off, so the captured output
    // can be searched as plain text.
    util::log::init(util::log::Filter::parse("vorn::asset_cache=error"), util::log::Style::never);
    testing::internal::CaptureStderr();
    // load already asks twice, and the ask below makes three, all for the same failed source.
    EXPECT_FALSE(load(Resource::embedded("missing.png")).has_value());
    cx.update([&](App& app) {
        AssetCache::of(app).use<AssetLogger<ImageAssetLoader>>(Resource::embedded("missing.png"), view.entity_id(), app);
    });
    auto logged = testing::internal::GetCapturedStderr();
    util::log::init(util::log::Filter::parse(""));
    auto const line = R"(Failed to load asset: Asset("Embedded resource not found: missing.png"))";
    EXPECT_NE(logged.find(line), std::string::npos) << logged;
    // First and last match at the same place means exactly one. With no match both searches give
    // npos and would agree, which is why the check above is needed.
    EXPECT_EQ(logged.find(line), logged.rfind(line)) << logged;
}

TEST(ResourceTest, DebugFormsAndKeysTellTheVariants)
{
    EXPECT_EQ(Resource::uri("https://a.b/c.png").debug(), R"(Uri("https://a.b/c.png"))");
    EXPECT_EQ(Resource::path("/tmp/a \"b\".png").debug(), R"(Path("/tmp/a \"b\".png"))");
    EXPECT_EQ(Resource::embedded("logos/mark.png").debug(), R"(Embedded("logos/mark.png"))");
    EXPECT_NE(Resource::path("a.png"), Resource::embedded("a.png"));
    EXPECT_NE(Resource::path("a.png").hash(), Resource::embedded("a.png").hash());
    // One text comes from a literal and one from a std::string: the hash depends on the
    // characters, not on how the string was made.
    EXPECT_EQ(Resource::path("a.png").hash(), Resource::path(std::string("a.png")).hash());
}

}  // namespace
}  // namespace vorn
