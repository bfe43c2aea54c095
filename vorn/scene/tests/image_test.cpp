// Decoding still and animated images.

#include "vorn/scene/image.h"

#include <gtest/gtest.h>

#include "vorn/scene/asset_source.h"
#include "vorn/scene/svg_renderer.h"
#include "vorn/scene/tests/allocation_count.h"
#include "vorn/scene/tests/image_fixtures.h"

namespace vorn {
namespace {

using fixtures::Bytes;

// A 4×2 picture: red, green, blue, white on top; black, grey, half-transparent red, clear below.
Bytes sample_rgba()
{
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
            0, 0, 0, 255, 128, 128, 128, 255, 255, 0, 0, 128, 0, 0, 0, 0};
}

// Returns the channels in the frame's own order, blue first, so red is at index 2. For (2, 1) in a
// picture 4 wide the offset is (1 × 4 + 2) × 4 = 24. The int type lets failures print as numbers
// and not as characters.
std::array<int, 4> pixel(ImageFrame const& f, std::uint32_t x, std::uint32_t y)
{
    std::size_t i = (std::size_t(y) * f.width + x) * 4;
    return {f.pixels[i], f.pixels[i + 1], f.pixels[i + 2], f.pixels[i + 3]};
}

// to_image_data takes a renderer for whatever format it is given; the images in these tests are
// all raster ones, so an empty asset source is enough.
SvgRenderer renderer() { return SvgRenderer(std::make_shared<EmptyAssetSource>()); }

TEST(ImageDecoding, EveryStillFormatDecodesToBgra)
{
    Bytes rgba = sample_rgba();
    struct Case {
        char const* name;
        platform::ImageFormat format;
        Bytes bytes;
        // Lossy formats are compared with a tolerance, the others exactly.
        bool lossy;
        // False for PPM and JPEG, whose fixtures drop the alpha channel, so the half-transparent
        // pixel is not checked there.
        bool alpha;
    };
    std::vector<Case> cases{
        {"png", platform::ImageFormat::Png, fixtures::png(4, 2, rgba), false, true},
        {"bmp", platform::ImageFormat::Bmp, fixtures::bmp(4, 2, rgba), false, true},
        {"ppm", platform::ImageFormat::Pnm, fixtures::ppm(4, 2, rgba), false, false},
        {"webp", platform::ImageFormat::Webp, fixtures::webp(4, 2, rgba), false, true},
        {"ico", platform::ImageFormat::Ico, fixtures::ico_with(fixtures::png(4, 2, rgba), 4, 2), false, true},
        {"tiff", platform::ImageFormat::Tiff, fixtures::tiff(4, 2, rgba), false, true},
        {"jpeg", platform::ImageFormat::Jpeg, fixtures::jpeg(4, 2, rgba), true, false},
    };
    for (auto const& c : cases) {
        auto image = platform::Image::from_bytes(c.format, c.bytes)->to_image_data(renderer());
        ASSERT_TRUE(image) << c.name << ": " << image.error().chain_text();
        ASSERT_EQ((*image)->frame_count(), 1u) << c.name;
        auto const& f = (*image)->frame(0);
        EXPECT_EQ(f.width, 4u) << c.name;
        EXPECT_EQ(f.height, 2u) << c.name;
        // A still picture has a delay of zero, held as the pair 0 and 1.
        EXPECT_EQ(f.delay, (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
        EXPECT_EQ((*image)->scale_factor(), 1.0f);
        // JPEG smears the hard colour edges of so small a picture, so its channels may be off by
        // up to 40.
        int tolerance = c.lossy ? 40 : 0;
        auto red = pixel(f, 0, 0);
        EXPECT_NEAR(red[0], 0, tolerance) << c.name;      // blue
        EXPECT_NEAR(red[2], 255, tolerance) << c.name;    // red
        EXPECT_EQ(red[3], 255) << c.name;
        // Together with the red pixel this catches swapped channels: blue must be at index 0 here,
        // where red had close to nothing.
        auto blue = pixel(f, 2, 0);
        EXPECT_NEAR(blue[0], 255, tolerance) << c.name;
        if (c.alpha) {
            auto half = pixel(f, 2, 1);
            EXPECT_EQ(half[3], 128) << c.name;  // straight alpha: the colour stays full red
            EXPECT_EQ(half[2], 255) << c.name;
        }
    }
}

TEST(ImageDecoding, OneRedPixelAndSixteenBitPng)
{
    auto red = decode_static_image(fixtures::png(1, 1, {255, 0, 0, 255}), DecoderFormat::Png);
    ASSERT_TRUE(red);
    EXPECT_EQ(red->pixels, (std::vector<std::uint8_t>{0, 0, 255, 255}));

    // The values reduce to 8 bits without doubt about rounding: 0x8080 is 128 × 257, so taking the
    // high byte and scaling both give 128.
    auto deep = decode_static_image(fixtures::png16(3, 2, 0xffff, 0x8080, 0x0000, 0xffff), DecoderFormat::Png);
    ASSERT_TRUE(deep) << deep.error().chain_text();
    EXPECT_EQ(deep->width, 3u);
    // The last pixel of the last row is read, so a wrong row stride or a filter byte taken for a
    // sample would show.
    EXPECT_EQ(pixel(*deep, 2, 1), (std::array<int, 4>{0, 128, 255, 255}));
}

TEST(ImageDecoding, ExifOrientationTurnsThePicture)
{
    Bytes rgba = sample_rgba();
    // 6: the stored picture is turned 90° clockwise for display.
    auto turned = decode_static_image(fixtures::jpeg(4, 2, rgba, 6), DecoderFormat::Jpeg);
    ASSERT_TRUE(turned) << turned.error().chain_text();
    EXPECT_EQ(turned->width, 2u);
    EXPECT_EQ(turned->height, 4u);
    // The top-left red pixel ends up top-right; the bottom-left black one top-left.
    EXPECT_GT(pixel(*turned, 1, 0)[2], 200);
    // Thresholds stand in for exact values because the JPEG is lossy; the WebP and TIFF below are
    // compared exactly.
    EXPECT_LT(pixel(*turned, 0, 0)[2], 60);

    auto webp = decode_static_image(fixtures::webp(4, 2, rgba, 8), DecoderFormat::Webp);
    ASSERT_TRUE(webp) << webp.error().chain_text();
    EXPECT_EQ(webp->width, 2u);
    // Orientation 8 turns the picture a quarter counter-clockwise, so stored (x, y) lands at (y, 3
    // − x) and the red at (0, 0) goes to (0, 3).
    EXPECT_EQ(pixel(*webp, 0, 3), (std::array<int, 4>{0, 0, 255, 255}));  // 8: red goes bottom-left

    auto tiff = decode_static_image(fixtures::tiff(4, 2, rgba, 6), DecoderFormat::Tiff);
    ASSERT_TRUE(tiff) << tiff.error().chain_text();
    EXPECT_EQ(tiff->width, 2u);
    EXPECT_EQ(pixel(*tiff, 1, 0), (std::array<int, 4>{0, 0, 255, 255}));  // 6: red goes top-right
    // Orientation 6 moves stored (x, y) to (1 − y, x), so the half-transparent red at (2, 1) ends
    // at (0, 2).
    EXPECT_EQ(pixel(*tiff, 0, 2), (std::array<int, 4>{0, 0, 255, 128}));  // straight alpha survives the turn

    // Every orientation on a 2×1 picture [A B].
    struct Case {
        int orientation;
        std::uint32_t w, h;
        std::vector<std::uint8_t> first_bytes;  // first byte of each output pixel
    };
    // Orientations 1 to 4 keep the size and 5 to 8 swap the sides. With a single row a vertical
    // flip changes nothing, so 4 gives the same result as 1, and 3 the same as 2.
    for (auto c : std::vector<Case>{{1, 2, 1, {1, 2}}, {2, 2, 1, {2, 1}}, {3, 2, 1, {2, 1}}, {4, 2, 1, {1, 2}},
                                    {5, 1, 2, {1, 2}}, {6, 1, 2, {1, 2}}, {7, 1, 2, {2, 1}}, {8, 1, 2, {2, 1}}}) {
        // Only the first byte of each pixel is set, as a label: 1 for A and 2 for B.
        ImageFrame f{2, 1, {1, 0, 0, 0, 2, 0, 0, 0}};
        apply_orientation(f, c.orientation);
        EXPECT_EQ(f.width, c.w) << c.orientation;
        EXPECT_EQ(f.height, c.h) << c.orientation;
        EXPECT_EQ((std::vector<std::uint8_t>{f.pixels[0], f.pixels[4]}), c.first_bytes) << c.orientation;
    }

    EXPECT_EQ(exif_orientation(fixtures::exif_block(3, false)), 3);
    // Values outside 1 to 8 count as 1, which leaves the picture as stored.
    EXPECT_EQ(exif_orientation(fixtures::exif_block(9)), 1);
    Bytes truncated = fixtures::exif_block(6);
    // Twelve bytes hold the 8-byte header, the entry count and the entry's tag, so the entry
    // breaks off before its type and value. The answer must then be 1, not the 6 that was written.
    truncated.resize(12);
    EXPECT_EQ(exif_orientation(truncated), 1);
}

TEST(ImageDecoding, AnimatedGifComposesFramesWithDisposal)
{
    using fixtures::GifFrame;
    // Frame 1 fills the 4×2 canvas red; frame 2 paints a green 2×1 patch and is kept; frame 3
    // draws blue at the other corner after frame 2 asked to be restored to the background.
    std::vector<GifFrame> frames{
        {0, 0, 4, 2, std::vector<std::uint8_t>(8, 1), 10, 1},
        {0, 0, 2, 1, {2, 2}, 20, 2},
        {3, 1, 1, 1, {3}, 30, 1},
    };
    auto image = platform::Image::from_bytes(platform::ImageFormat::Gif, fixtures::gif(4, 2, frames))->to_image_data(renderer());
    ASSERT_TRUE(image) << image.error().chain_text();
    ASSERT_EQ((*image)->frame_count(), 3u);
    // GIF counts hundredths of a second and the decoded delay is in milliseconds, so 10 becomes
    // 100.
    EXPECT_EQ((*image)->delay(0).first, 100u);
    EXPECT_EQ((*image)->delay(1).first, 200u);
    EXPECT_EQ((*image)->delay(2).first, 300u);
    auto const& second = (*image)->frame(1);
    EXPECT_EQ(pixel(second, 0, 0), (std::array<int, 4>{0, 255, 0, 255}));  // green patch
    // This pixel lies outside the 2×1 patch, so it shows that a frame holds the whole composed
    // canvas and not just its own rectangle.
    EXPECT_EQ(pixel(second, 3, 1), (std::array<int, 4>{0, 0, 255, 255}));  // red beneath
    auto const& third = (*image)->frame(2);
    EXPECT_EQ(pixel(third, 3, 1), (std::array<int, 4>{255, 0, 0, 255}));   // blue
    // Only a change is required, as the test does not fix which colour the disposed area takes.
    // Disposal belongs to the second frame but takes effect when the third is composed, which is
    // why the second still shows green.
    EXPECT_NE(pixel(third, 0, 0), pixel(second, 0, 0));                     // the patch was disposed

    // A frame broken off mid-file: the frames before it survive.
    Bytes whole = fixtures::gif(4, 2, frames);
    // The third frame takes 23 bytes: 8 of control extension, 10 of descriptor, 1 for the code
    // size, 3 for a sub-block of two bytes and 1 terminator. The trailer is the 24th. Changing
    // that frame's pixels in the fixture can change this number.
    Bytes cut(whole.begin(), whole.end() - 24);  // the third frame and the trailer gone
    auto partial = decode_gif_frames(cut);
    ASSERT_TRUE(partial);
    // One or two frames are accepted, but the missing third must not be reported as decoded.
    EXPECT_GE(partial->size(), 1u);
    EXPECT_LT(partial->size(), 3u);

    // The first 25 bytes are the 6-byte signature, 7 bytes of screen description and the 12-byte
    // palette, so no frame has begun.
    Bytes header_only(whole.begin(), whole.begin() + 25);
    auto none = platform::Image::from_bytes(platform::ImageFormat::Gif, header_only)->to_image_data(renderer());
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "GIF could not be decoded: all frames failed");
}

// A frame that fails must leave no trace: its pixels are not drawn, and its delay is neither kept
// nor passed on to a neighbour.
TEST(ImageDecoding, ABrokenGifFrameIsSkippedAndTheOthersKeepTheirDelays)
{
    using fixtures::GifFrame;
    // Covers the whole 2×2 canvas with one palette index and keeps it, so each good frame's colour
    // depends on nothing drawn before it.
    auto fill = [](std::uint8_t index, int delay) { return GifFrame{0, 0, 2, 2, std::vector<std::uint8_t>(4, index), delay, 1}; };
    struct Case {
        char const* name;
        // Placed third of five, so that good frames lie on both sides of it. The first case has
        // two indices for four pixels; the second starts at (1, 1) and would reach column 3 of a
        // canvas 2 wide.
        GifFrame broken;
    } const cases[] = {
        {"data ending before its pixels", {0, 0, 2, 2, {3, 3}, 30, 1}},
        {"lying outside the canvas", {1, 1, 2, 2, {3, 3, 3, 3}, 30, 1}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = fixtures::gif(2, 2, {fill(1, 10), fill(2, 20), c.broken, fill(1, 40), fill(2, 50)});
        auto image = platform::Image::from_bytes(platform::ImageFormat::Gif, bytes)->to_image_data(renderer());
        ASSERT_TRUE(image) << image.error().chain_text();
        ASSERT_EQ((*image)->frame_count(), 4u);
        // The broken frame's 300 is missing from the list. If delays were matched to frames by
        // position in the file, the last two would be wrong.
        std::array<std::uint32_t, 4> const delays{100, 200, 400, 500};
        std::array<std::array<int, 4>, 4> const colours{{{0, 0, 255, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}}};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ((*image)->delay(i).first, delays[i]) << i;
            EXPECT_EQ(pixel((*image)->frame(i), 1, 1), colours[i]) << i;  // never the broken frame's blue
        }
    }
}

TEST(ImageDecoding, AnimatedWebpHasEveryFrame)
{
    // The vectors start zeroed, so only the colour channel and the alpha have to be filled in.
    // Each holds 4 × 4 pixels of 4 bytes.
    Bytes red(4 * 4 * 4), blue(4 * 4 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255, red[i + 3] = 255;
        blue[i + 2] = 255, blue[i + 3] = 255;
    }
    Bytes bytes = fixtures::animated_webp(4, 4, {red, blue, red}, 70);
    EXPECT_TRUE(is_animated_webp(bytes));
    auto frames = decode_webp_frames(bytes);
    ASSERT_TRUE(frames) << frames.error().chain_text();
    ASSERT_EQ(frames->size(), 3u);
    // The middle frame is the one that differs from both neighbours, so a repeated or skipped
    // frame would show here.
    EXPECT_EQ(pixel((*frames)[1], 2, 2), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ((*frames)[1].delay.first, 70u);
    // Through the still path, an animation shows its first picture.
    auto still = decode_static_image(bytes, DecoderFormat::Webp);
    ASSERT_TRUE(still);
    EXPECT_EQ(pixel(*still, 0, 0), (std::array<int, 4>{0, 0, 255, 255}));
    // A plain still WebP must not be taken for an animation, although the container format is the
    // same.
    EXPECT_FALSE(is_animated_webp(fixtures::webp(2, 2, Bytes(16, 255))));
}

// The error has layers: message() gives the outermost step and chain_text() joins that with its
// causes. "creating image decoder" stands for a failure on the signature, header or size, and
// "decoding image" for one on the pixels.
TEST(ImageDecoding, BadInputSaysWhyAndNothingElse)
{
    Bytes png = fixtures::png(2, 2, Bytes(16, 255));
    // The declared format is binding: a valid PNG declared as JPEG is refused and not recognised
    // by its content.
    auto declared_wrong = decode_static_image(png, DecoderFormat::Jpeg);
    ASSERT_FALSE(declared_wrong);
    EXPECT_EQ(declared_wrong.error().chain_text(), "creating image decoder: the bytes are not a JPEG image");

    // The signature and header take 33 bytes, so 40 ends inside the header of the data chunk. The
    // size is known by then, so the failure belongs to the decoding step.
    Bytes cut(png.begin(), png.begin() + 40);
    auto truncated = decode_static_image(cut, DecoderFormat::Png);
    ASSERT_FALSE(truncated);
    EXPECT_EQ(truncated.error().message(), "decoding image");

    // At four bytes a pixel this claims 900,000,000 bytes, and it has to be refused from the
    // header alone, before the missing pixels matter.
    auto huge = decode_static_image(fixtures::png_header_only(15000, 15000), DecoderFormat::Png);
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().message(), "creating image decoder");
    EXPECT_NE(huge.error().chain_text().find("Memory limit exceeded"), std::string::npos) << huge.error().chain_text();

    EXPECT_FALSE(decode_static_image({}, DecoderFormat::Bmp));
    EXPECT_FALSE(decode_static_image(png, DecoderFormat::Tiff));
    Bytes cut_tiff = fixtures::tiff(4, 2, sample_rgba());
    // The strip lies at the end of the file, so this removes the last two pixels and leaves the
    // tags intact and still claiming all 32 bytes.
    cut_tiff.resize(cut_tiff.size() - 8);
    auto short_strip = decode_static_image(cut_tiff, DecoderFormat::Tiff);
    ASSERT_FALSE(short_strip);
    EXPECT_EQ(short_strip.error().message(), "decoding image");
    // The directory announces one picture, but no entry follows.
    EXPECT_FALSE(decode_static_image(Bytes{0, 0, 1, 0, 1, 0}, DecoderFormat::Ico));

    // An uncompressed bitmap whose last row is cut short, and 50 bytes claiming 2,563 × 11,073
    // pixels (cut inside its header, and again with the header whole), are refused rather than
    // shown with black rows.
    Bytes cut_bmp = fixtures::bmp(4, 2, sample_rgba());
    // One missing byte is enough for refusal.
    cut_bmp.pop_back();
    Bytes claiming{'B', 'M', 0x3a, 0, 0, 0, 0, 4, 0, 0, 0x32, 0, 0, 0, 0x28, 0, 0, 0, 0x03, 0x0a, 0, 0, 0x41, 0x2b, 0, 0,
                   1, 0, 32, 0, 0, 0, 0, 0};
    // The file and info headers take 14 + 40 = 54 bytes, so 50 stops four bytes short of a
    // complete header.
    claiming.resize(50, 0);
    Bytes claiming_whole = claiming;
    claiming_whole.resize(60, 0);  // the header complete, the rows still missing
    for (auto const& [bmp, why] : {std::pair{cut_bmp, "the BMP pixel data is too short for its size"},
                                   std::pair{claiming, "the BMP header is truncated"},
                                   std::pair{claiming_whole, "the BMP pixel data is too short for its size"}}) {
        auto refused = decode_static_image(bmp, DecoderFormat::Bmp);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().chain_text(), std::string("creating image decoder: ") + why);
    }

    // 41 bytes of GIF claiming a canvas of 13,392 × 8,302: one frame fits the budget, but composing
    // it takes four canvases, so it is refused before anything is allocated.
    Bytes gif{'G', 'I', 'F', '8', '7', 'a', 0x50, 0x34, 0x6e, 0x20, 0x00, 0x00, 0x00};
    // The padding byte is the GIF trailer, so no frame follows the screen description. The canvas
    // alone is 13,392 × 8,302 × 4 = 444,721,536 bytes.
    gif.resize(41, 0x3b);
    auto canvas = decode_gif_frames(gif);
    ASSERT_FALSE(canvas);
    EXPECT_NE(canvas.error().chain_text().find("Memory limit exceeded"), std::string::npos) << canvas.error().chain_text();
}

// Overwrites the size in the first baseline frame header and leaves the rest as it was. The
// picture is taken by value, so the caller's bytes do not change; without such a header it comes
// back unaltered.
Bytes with_jpeg_size(Bytes jpeg, std::uint16_t width, std::uint16_t height)
{
    // Starts after the two-byte start-of-image marker. The bound keeps the furthest write, at i +
    // 8, inside the data.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            // After the marker come two length bytes and one of precision, then the height before
            // the width. A height of 8000 is stored as 1f 40.
            jpeg[i + 5] = std::uint8_t(height >> 8), jpeg[i + 6] = std::uint8_t(height);
            jpeg[i + 7] = std::uint8_t(width >> 8), jpeg[i + 8] = std::uint8_t(width);
            break;
        }
    }
    return jpeg;
}

// A lossless WebP whose header claims the largest canvas it can say, 16,384 pixels a side.
Bytes webp_of_largest_canvas()
{
    Bytes webp = fixtures::webp(2, 2, Bytes(16, 255));
    // The RIFF header takes 12 bytes, the chunk header 8 and the lossless signature 1, so the size
    // bits begin at byte 21. This holds for the plain layout that the fixture returns without an
    // orientation.
    std::uint32_t bits = std::uint32_t(webp[21]) | std::uint32_t(webp[22]) << 8 | std::uint32_t(webp[23]) << 16 |
                         std::uint32_t(webp[24]) << 24;
    // Width and height are 14 bits each, stored less one, so 16383 means 16,384. The mask keeps
    // the top four bits, which hold the alpha flag and the version.
    bits = (bits & ~0x0fffffffu) | 16383u | 16383u << 14;
    for (int b = 0; b < 4; ++b) webp[std::size_t(21 + b)] = std::uint8_t(bits >> (8 * b));
    return webp;
}

// An uncompressed TIFF whose size tags claim a picture of 8,000 × 8,000 pixels in one strip.
Bytes tiff_claiming_more()
{
    Bytes tiff = fixtures::tiff(4, 2, sample_rgba());
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int b = 0; b < 4; ++b) tiff[at + std::size_t(b)] = std::uint8_t(v >> (8 * b));
    };
    // Entries start at byte 10, are 12 bytes long and keep their value 8 bytes in. Tag 278 is the
    // ninth, so its value is at 10 + 8 × 12 + 8 = 114. Adding a tag to the fixture ahead of it
    // would move this.
    std::size_t const width_value = 18, height_value = 30, rows_per_strip_value = 114;  // tags 256, 257 and 278
    put(width_value, 8000);
    put(height_value, 8000);
    // Rows per strip must grow with the height, or the file would claim many strips while listing
    // just one. The strip's byte count stays at 32, and that is the contradiction under test.
    put(rows_per_strip_value, 8000);
    return tiff;
}

// Headers claiming far more than their bytes hold, with the two inputs fuzzing found: a JPEG of 11
// bytes whose Huffman table once overran its arrays, and a PNG of one pixel whose image data claims
// 2 GiB. Each is refused having allocated next to nothing.
TEST(ImageDecoding, ClaimsBeyondTheDataAreRefusedBeforeAnythingLargeIsAllocated)
{
    Bytes claiming_png = fixtures::png_header_only(1, 1);
    // Appended right after the header: a chunk length of 0x7fffffff, the chunk type and only four
    // bytes of data.
    claiming_png.insert(claiming_png.end(), {0x7f, 0xff, 0xff, 0xff, 'I', 'D', 'A', 'T', 0x78, 0x01, 0x00, 0x00});
    struct Case {
        char const* name;
        platform::ImageFormat format;
        Bytes bytes;
        // Only the start is compared, so a case can leave out the wording of an inner cause, as
        // the first two do.
        char const* chain;  // the start of the error chain
    } const cases[] = {
        {"jpeg of 12 bytes", platform::ImageFormat::Jpeg, {0xff, 0xd8, 0xff, 0xc4, 0xc0, 0x00, 0x00, 0xc4, 0xbb, 0x00, 0x7f},
         "creating image decoder: "},
        {"png whose image data claims 2 GiB", platform::ImageFormat::Png, claiming_png, "decoding image: "},
        {"png header of 16,000 × 8,000 pixels", platform::ImageFormat::Png, fixtures::png_header_only(16000, 8000),
         "decoding image: the PNG data is too short for its size"},
        {"jpeg claiming 16,000 × 8,000 pixels", platform::ImageFormat::Jpeg,
         with_jpeg_size(fixtures::jpeg(4, 2, sample_rgba()), 16000, 8000), "creating image decoder: the JPEG data is too short for its size"},
        {"gif canvas of 4,000 × 4,000 pixels", platform::ImageFormat::Gif, fixtures::gif(4000, 4000, {{0, 0, 1, 1, {1}, 0, 0}}),
         "creating image decoder: the GIF data is too short for its canvas"},
        {"tiff claiming 8,000 × 8,000 pixels", platform::ImageFormat::Tiff, tiff_claiming_more(),
         "creating image decoder: the TIFF data is too short for its size"},
        {"webp canvas of 16,384 × 16,384 pixels", platform::ImageFormat::Webp, webp_of_largest_canvas(),
         "creating image decoder: Memory limit exceeded"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = platform::Image::from_bytes(c.format, c.bytes);
        // Counting starts after from_bytes, so the copying of the input is left out and only the
        // decoding is measured.
        testing::AllocationCount allocated;
        ASSERT_TRUE(allocated.available()) << "counting allocations needs AddressSanitizer (the dev preset)";
        auto decoded = image->to_image_data(renderer());
        // Read before the checks below, whose messages build strings and would add to the count.
        std::size_t total = allocated.total();
        ASSERT_FALSE(decoded);
        EXPECT_TRUE(decoded.error().chain_text().starts_with(c.chain)) << decoded.error().chain_text();
        // The limit is 1 MiB, while the 16,000 × 8,000 pictures alone would need 512,000,000
        // bytes, so one full-size buffer is enough to fail.
        EXPECT_LT(total, std::size_t(1) << 20);
    }
}

// Two kinds of id are tested: an encoded image's id depends on its content, and a decoded image's
// id on when it was made.
TEST(ImageDecoding, IdsFollowBytesAndDecodedIdsIncrease)
{
    Bytes png = fixtures::png(1, 1, {1, 2, 3, 4});
    auto a = platform::Image::from_bytes(platform::ImageFormat::Png, png);
    // The bytes are still a PNG; the other declared format is there to show that it does not enter
    // the id. Nothing is decoded from this image.
    auto b = platform::Image::from_bytes(platform::ImageFormat::Jpeg, png);
    EXPECT_EQ(a->id(), b->id());
    // The pixel differs only in its alpha, 5 against 4, and the id must change with it.
    EXPECT_NE(a->id(), platform::Image::from_bytes(platform::ImageFormat::Png, fixtures::png(1, 1, {1, 2, 3, 5}))->id());
    auto first = a->to_image_data(renderer());
    auto second = a->to_image_data(renderer());
    ASSERT_TRUE(first && second);
    // Decoding the same image twice gives two results with ids of their own, the later one
    // greater.
    EXPECT_GT((*second)->id(), (*first)->id());
}

}  // namespace
}  // namespace vorn
