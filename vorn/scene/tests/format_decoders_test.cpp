// The image format decoders.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "vorn/scene/decoders/block_compression.h"
#include "vorn/scene/decoders/detect_format.h"
#include "vorn/scene/image.h"
#include "vorn/scene/tests/format_fixtures.h"
#include "vorn/scene/tests/image_fixtures.h"

namespace vorn {
namespace {

namespace fx = fixtures;
using fx::Bytes;
using F = DecoderFormat;

// A 4×3 picture: red, green, blue, white; black, grey, half-transparent red, clear; a ramp.
Bytes sample()
{
    // Four bytes a pixel in the order red, green, blue, alpha, top row first: 12 pixels in 48
    // bytes.
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
            0, 0, 0, 255, 128, 128, 128, 255, 255, 0, 0, 128, 0, 0, 0, 0,
            10, 20, 30, 255, 11, 22, 33, 255, 60, 20, 200, 240, 61, 21, 201, 240};
}

// How much of the source a file format can carry: everything, colour without alpha, one grey
// value, or black and white. The test tables name one per case, so a single source picture serves
// formats of very different depth.
enum class Kept { Rgba, Opaque, Grey, Bits };

// What a format keeps of an RGBA pixel, as the frame's BGRA.
std::array<int, 4> expected(Bytes const& rgba, std::size_t i, Kept kept)
{
    // Widened to int so that the initializers below build an array of int without narrowing, and
    // so that comparisons cannot wrap.
    int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2], a = rgba[i + 3];
    switch (kept) {
    case Kept::Rgba: return {b, g, r, a};
    case Kept::Opaque: return {b, g, r, 255};
    // Grey is the red channel, not a weighted mix: pure green is expected as 0 and pure red as
    // 255.
    case Kept::Grey: return {r, r, r, 255};
    // The cut lies at 128 and looks at red alone, so the grey pixel of 128 becomes white and the
    // one of 10 becomes black.
    case Kept::Bits: return r < 128 ? std::array{0, 0, 0, 255} : std::array{255, 255, 255, 255};
    }
    // Reached by none of the four enumerators; it gives the function a return on every path.
    return {};
}

// Compares a BGRA frame with an RGBA source, each channel to within the tolerance, which is exact
// by default. A failed ASSERT leaves only this helper, so the calling test goes on to its next
// statement.
void expect_pixels(ImageFrame const& frame, int width, int height, Bytes const& rgba, Kept kept, int tolerance = 0)
{
    ASSERT_EQ(frame.width, std::uint32_t(width));
    ASSERT_EQ(frame.height, std::uint32_t(height));
    // Guards the loop below, which indexes the frame by the source's length. Both sides use four
    // bytes a pixel, so equal lengths mean equal pixel counts.
    ASSERT_EQ(frame.pixels.size(), rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        auto want = expected(rgba, i, kept);
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_NEAR(frame.pixels[i + c], want[c], tolerance) << "pixel " << i / 4 << " byte " << c;
        }
    }
}

// Encodes one picture with a fixture writer per format and expects the decoder to give back what
// that format can keep. A new format variant needs only a row in the table.
TEST(FormatDecoders, KnownPixelsComeBackAsBgra)
{
    Bytes const rgba = sample();
    struct Case {
        char const* name;
        F format;
        Bytes bytes;
        Kept kept;
        // Zero suits the lossless rows. Five bits a channel leave steps of about 8 (255 / 31), so
        // 5-5-5 is allowed 8, and the lossy JPEG rows are allowed 40.
        int tolerance = 0;
    } const cases[] = {
        {"bmp of one bit", F::Bmp, fx::bmp(fx::BmpKind::Palette1, 4, 3, rgba), Kept::Bits},
        {"bmp of a palette", F::Bmp, fx::bmp(fx::BmpKind::Palette8, 4, 3, rgba), Kept::Opaque},
        {"bmp of 5-5-5", F::Bmp, fx::bmp(fx::BmpKind::Rgb555, 4, 3, rgba), Kept::Opaque, 8},
        {"bmp of 24 bits", F::Bmp, fx::bmp(fx::BmpKind::Rgb24, 4, 3, rgba), Kept::Opaque},
        {"bmp top down", F::Bmp, fx::bmp(fx::BmpKind::Rgb24TopDown, 4, 3, rgba), Kept::Opaque},
        {"bmp of the old header", F::Bmp, fx::bmp(fx::BmpKind::Core24, 4, 3, rgba), Kept::Opaque},
        {"bmp of 32 bits with alpha", F::Bmp, fx::bmp(fx::BmpKind::Rgba32, 4, 3, rgba), Kept::Rgba},
        // A fourth byte left zero throughout is no alpha: the picture shows opaque.
        {"bmp of 32 bits without alpha", F::Bmp, fx::bmp(fx::BmpKind::Rgbx32, 4, 3, rgba), Kept::Opaque},
        {"ico of a bitmap", F::Ico, fx::ico_with(fx::icon_bitmap(4, 3, rgba), 4, 3), Kept::Rgba},
        {"progressive jpeg", F::Jpeg, fx::jpeg_of(fx::JpegKind::Progressive, 4, 3, rgba), Kept::Opaque, 40},
        {"cmyk jpeg", F::Jpeg, fx::jpeg_of(fx::JpegKind::InvertedCmyk, 4, 3, rgba), Kept::Opaque, 40},
        {"qoi", F::Qoi, fx::qoi(4, 3, rgba), Kept::Rgba},
        {"qoi of three channels", F::Qoi, fx::qoi(4, 3, rgba, 3), Kept::Opaque},
        {"farbfeld", F::Farbfeld, fx::farbfeld(4, 3, rgba), Kept::Rgba},
        {"plain bitmap", F::Pnm, fx::pnm("P1", 4, 3, rgba), Kept::Bits},
        {"plain grey of maxval 1000", F::Pnm, fx::pnm("P2", 4, 3, rgba, 1000), Kept::Grey},
        {"plain colour", F::Pnm, fx::pnm("P3", 4, 3, rgba), Kept::Opaque},
        {"raw bitmap", F::Pnm, fx::pnm("P4", 4, 3, rgba), Kept::Bits},
        {"raw grey of 16 bits", F::Pnm, fx::pnm("P5", 4, 3, rgba, 65535), Kept::Grey},
        {"raw colour", F::Pnm, fx::pnm("P6", 4, 3, rgba), Kept::Opaque},
        {"arbitrary map with alpha", F::Pnm, fx::pnm("P7", 4, 3, rgba, 255, true), Kept::Rgba},
        {"arbitrary map of 16 bits", F::Pnm, fx::pnm("P7", 4, 3, rgba, 65535, false), Kept::Opaque},
        {"dds bgra", F::Dds, fx::dds(fx::DdsKind::Bgra8, 4, 3, rgba), Kept::Rgba},
        {"dds extended rgba", F::Dds, fx::dds(fx::DdsKind::Dx10Rgba8, 4, 3, rgba), Kept::Rgba},
        {"exr half", F::OpenExr, fx::openexr(4, 3, rgba), Kept::Rgba},
        {"exr float zip per line", F::OpenExr, fx::openexr(4, 3, rgba, {.compression = fx::ExrCompression::Zips, .half = false}), Kept::Rgba},
        {"exr zip without alpha", F::OpenExr, fx::openexr(4, 3, rgba, {.compression = fx::ExrCompression::Zip, .channels = "RGB"}), Kept::Opaque},
        // A channel the frame does not show is read and dropped, never written through nothing.
        {"exr with a depth channel", F::OpenExr, fx::openexr(4, 3, rgba, {.channels = "RGBZ"}), Kept::Opaque},
        {"exr tiles with a depth channel", F::OpenExr, fx::openexr(4, 3, rgba, {.channels = "RGBZ", .tile = 2}), Kept::Opaque},
        {"exr luminance", F::OpenExr, fx::openexr(4, 3, rgba, {.channels = "Y"}), Kept::Grey},
        {"exr tiles cut at the edges", F::OpenExr, fx::openexr(4, 3, rgba, {.tile = 3}), Kept::Rgba},
        {"exr window off the origin", F::OpenExr, fx::openexr(4, 3, rgba, {.x_origin = -7, .y_origin = 20}), Kept::Rgba},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = decode_static_image(c.bytes, c.format);
        // A failed decode ends the whole test, as the frame is dereferenced next; later rows are
        // then not tried. Pixel mismatches are only recorded and the loop continues.
        ASSERT_TRUE(frame) << frame.error().chain_text();
        expect_pixels(*frame, 4, 3, rgba, c.kept, c.tolerance);
        // A still picture has a delay of zero, written as a fraction whose denominator is 1 and
        // not 0.
        EXPECT_EQ(frame->delay, (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
    }
}

TEST(FormatDecoders, RawBitmapRowsArePaddedToWholeBytes)
{
    // Ten pixels a row take two bytes; the six bits after them are padding, not the next row.
    Bytes rgba;
    for (int i = 0; i < 20; ++i) {
        // Zero exactly when i is a multiple of 3, as 7 leaves a remainder of 1. The first row
        // therefore starts black (i = 0) and the second white (i = 10), so the two rows differ.
        std::uint8_t v = (i * 7) % 3 ? 255 : 0;
        rgba.insert(rgba.end(), {v, v, v, 255});
    }
    // P1 spells its pixels as text and P4 packs them into bits; both must give the same picture,
    // though only the packed one has padding.
    for (char const* kind : {"P1", "P4"}) {
        SCOPED_TRACE(kind);
        auto frame = decode_static_image(fx::pnm(kind, 10, 2, rgba), F::Pnm);
        ASSERT_TRUE(frame) << frame.error().chain_text();
        expect_pixels(*frame, 10, 2, rgba, Kept::Bits);
    }
}

// A 6×5 picture whose 4×4 blocks hold at most two colours and two alphas, so block compression
// keeps it exactly; the blocks on the right and at the bottom reach past the picture.
Bytes block_picture()
{
    // Six by five needs two blocks each way, four in all. They are told apart by x < 4 and y < 4,
    // and the branches below fill one block each.
    Bytes rgba;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            if (y < 4 && x < 4) {
                // A checkerboard of blue, where x + y is even, and red. The list type is spelled
                // out because a braced list cannot stand as an operand of the conditional
                // operator.
                rgba.insert(rgba.end(), (x + y) % 2 ? std::initializer_list<std::uint8_t>{255, 0, 0, 255} : std::initializer_list<std::uint8_t>{0, 0, 255, 255});
            } else if (y < 4) {
                // Rows alternate between green and white; only the left two columns of this block
                // lie inside the picture.
                rgba.insert(rgba.end(), y % 2 ? std::initializer_list<std::uint8_t>{255, 255, 255, 255} : std::initializer_list<std::uint8_t>{0, 255, 0, 255});
            } else if (x < 4) {
                rgba.insert(rgba.end(), {0, 0, 0, 255});
            } else {
                // 136 is 8 × 17, so the four-bit alpha of BC2 holds it exactly as 8.
                rgba.insert(rgba.end(), {255, 0, 0, 136});
            }
        }
    }
    return rgba;
}

// Feeds the same source to each DDS writer and varies only what should come back: the source
// itself, or a copy with its alpha raised to 255.
TEST(FormatDecoders, DdsSurfacesOfEveryKind)
{
    Bytes const rgba = block_picture();
    Bytes opaque = rgba;
    // Steps through the alpha bytes alone, at offsets 3, 7, 11 and so on, leaving colour
    // untouched.
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    struct Case {
        char const* name;
        fx::DdsKind kind;
        // Refers to the two pictures above instead of copying them, so those must stay alive and
        // unchanged while the table is in use.
        Bytes const& want;
    } const cases[] = {
        {"bgra", fx::DdsKind::Bgra8, rgba},
        {"5:6:5", fx::DdsKind::Rgb565, opaque},
        // Alpha of 136 is above the one-bit cut, so BC1 keeps the pixel opaque.
        {"bc1", fx::DdsKind::Bc1, opaque},
        {"bc2", fx::DdsKind::Bc2, rgba},
        {"bc3", fx::DdsKind::Bc3, rgba},
        // Stored premultiplied; the frame carries straight alpha.
        {"premultiplied bc2", fx::DdsKind::Dxt2, rgba},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = decode_static_image(fx::dds(c.kind, 6, 5, rgba), F::Dds);
        ASSERT_TRUE(frame) << frame.error().chain_text();
        // Compares the alpha in every row, the opaque ones too, because the loss is already
        // written into the wanted picture. The size check also proves that the parts of blocks
        // beyond 6×5 were cropped.
        expect_pixels(*frame, 6, 5, c.want, Kept::Rgba);
    }
}

TEST(FormatDecoders, BlocksInterpolateTheirEndPoints)
{
    // BC1, red above blue: four colours, two of them a third and two thirds of the way.
    Bytes four{0x00, 0xf8, 0x1f, 0x00, 0b11100100, 0, 0, 0};
    // Indices take two bits a pixel, lowest bits first, so the byte 11100100 gives the first four
    // pixels the indices 0, 1, 2 and 3, one for each palette entry.
    auto pixels = decode_block(BlockFormat::Bc1, four.data());
    EXPECT_EQ(pixels[0], (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixels[1], (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    // Two thirds of red and one third of blue: 255 × 2 / 3 = 170 and 255 / 3 = 85. The next pixel
    // has the shares swapped.
    EXPECT_EQ(pixels[2], (std::array<std::uint8_t, 4>{170, 0, 85, 255}));
    EXPECT_EQ(pixels[3], (std::array<std::uint8_t, 4>{85, 0, 170, 255}));
    // Blue first, not greater: three colours and transparent black.
    Bytes three{0x1f, 0x00, 0x00, 0xf8, 0b11100100, 0, 0, 0};
    pixels = decode_block(BlockFormat::Bc1, three.data());
    // Halfway between the end points is 127.5, which is expected to round up to 128.
    EXPECT_EQ(pixels[2], (std::array<std::uint8_t, 4>{128, 0, 128, 255}));
    EXPECT_EQ(pixels[3], (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    // BC3 alpha: 255 over 0 gives six steps; 0 over 255 gives four, then 0 and 255.
    Bytes eight{255, 0, 0b11010001, 0b00000111, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Alpha indices take three bits, lowest first, and run across byte borders: the third pixel's
    // index 7 uses the top two bits of one byte and the lowest bit of the next.
    pixels = decode_block(BlockFormat::Bc3, eight.data());
    EXPECT_EQ(pixels[0][3], 0);    // index 1
    // 255 × 6 / 7 is 218.6, rounded to 219. Likewise one seventh is 36.4, giving 36, and five
    // sevenths is 182.1, giving 182.
    EXPECT_EQ(pixels[1][3], 219);  // index 2: six sevenths
    EXPECT_EQ(pixels[2][3], 36);   // index 7: one seventh
    EXPECT_EQ(pixels[3][3], 182);  // index 3
    Bytes six{0, 255, 0b10111110, 0b00000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    pixels = decode_block(BlockFormat::Bc3, six.data());
    // With the first end point not above the second, indices 6 and 7 stop being blends and stand
    // for the fixed values 0 and 255.
    EXPECT_EQ(pixels[0][3], 0);    // index 6
    EXPECT_EQ(pixels[1][3], 255);  // index 7
    // One fifth of the way from 0 to 255 is 51.
    EXPECT_EQ(pixels[2][3], 51);   // index 2: one fifth
    EXPECT_EQ(pixels[3][3], 0);    // index 0
}

TEST(FormatDecoders, RadianceValuesAreClampedToEightBits)
{
    // Nine pixels a row: long enough for run-length encoded scanlines.
    Bytes rgbe, rgba;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Red climbs from 0 to 240 along the row, green changes between the rows, and blue
            // falls from 255 to 0 at the fifth pixel, so runs and changing values occur together.
            std::uint8_t r = std::uint8_t(x * 30), g = std::uint8_t(y ? 200 : 40), b = std::uint8_t(x < 4 ? 255 : 0);
            auto px = fx::to_rgbe(r / 255.0f, g / 255.0f, b / 255.0f);
            // Fills the file's pixels and the wanted picture side by side, so both hold the same
            // 18 pixels in the same order.
            rgbe.insert(rgbe.end(), px.begin(), px.end());
            rgba.insert(rgba.end(), {r, g, b, 255});
        }
    }
    // The same pixels are written with and without run-length coding, and both files must decode
    // alike.
    for (bool encoded : {true, false}) {
        SCOPED_TRACE(encoded ? "encoded" : "flat");
        auto frame = decode_static_image(fx::radiance(9, 2, rgbe, encoded), F::Hdr);
        ASSERT_TRUE(frame) << frame.error().chain_text();
        // The three channels of a pixel share one exponent, so a small one beside a large one
        // loses precision; a difference of 1 is allowed for that.
        expect_pixels(*frame, 9, 2, rgba, Kept::Opaque, 1);
    }
    // Brighter than white is white; a flat pixel of 1, 1, 1, n repeats the one before n times;
    // "+Y" stores the bottom row first; header lines may end in CR LF.
    std::string text = "#?RADIANCE\r\nFORMAT=32-bit_rle_rgbe\r\n\r\n+Y 2 +X 3\r\n";
    Bytes bytes(text.begin(), text.end());
    // Five stored pixels make six: the first, a marker repeating it twice to fill the three-wide
    // row, then two black ones and a green one. The exponent 132 scales by 2^(132 - 128) / 256 = 1
    // / 16.
    bytes.insert(bytes.end(), {200, 10, 10, 132, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 0, 129});
    auto frame = decode_static_image(bytes, F::Hdr);
    ASSERT_TRUE(frame) << frame.error().chain_text();
    // Written in stored order, the red row first and then black, black, green; the swap below puts
    // it in display order.
    Bytes want{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 0, 255};
    // Twelve bytes are one row of three pixels. Afterwards the red row is the lower one, so its
    // pixels start at 12, 16 and 20, where green and blue are then set to 0.625 × 255 = 159.
    std::swap_ranges(want.begin(), want.begin() + 12, want.begin() + 12);
    // 200 / 16 is far past 1; 10 / 16 is 0.625.
    for (std::size_t i : {12u, 16u, 20u}) want[i + 1] = want[i + 2] = 159;
    expect_pixels(*frame, 3, 2, want, Kept::Rgba);
}

// Overwrites four bytes in place, highest first, and never lengthens the vector, so at + 4 must
// lie within it. 8000 is written as 0, 0, 0x1F, 0x40.
void put_be32(Bytes& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
}
// The same with the lowest byte first, for DDS, BMP and OpenEXR fields: 8000 becomes 0x40, 0x1F,
// 0, 0.
void put_le32(Bytes& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
// Shortens its own copy from the end, leaving the caller's file whole for other cases. Drop must
// not exceed the size, or the subtraction wraps to a huge length.
Bytes cut(Bytes bytes, std::size_t drop)
{
    bytes.resize(bytes.size() - drop);
    return bytes;
}
// A literal passed here becomes a std::string first and so ends at its first zero byte; data
// containing zeros has to be built another way.
Bytes text(std::string const& s) { return Bytes(s.begin(), s.end()); }

// The data window's corners in an OpenEXR header, rewritten.
Bytes with_exr_window(Bytes bytes, int x1, int y1)
{
    std::string name = "dataWindow";
    // The attribute is found by its name, so the header must contain it; with no match the offsets
    // below would point past the end.
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) - bytes.begin();
    // Skips the name and its closing zero (1), the type name box2i with its zero (6) and the
    // four-byte length (4), arriving at the box itself.
    std::size_t value = std::size_t(at) + name.size() + 1 + 6 + 4;
    // The box holds the minimum x and y, then the maximum x and y, four bytes each, so the maxima
    // lie at 8 and 12. They are inclusive: from a minimum of 0, a maximum of 7999 means 8000
    // pixels.
    put_le32(bytes, value + 8, std::uint32_t(x1));
    put_le32(bytes, value + 12, std::uint32_t(y1));
    return bytes;
}

// Damages valid files in one place each, or writes short bad ones by hand, and checks that
// decoding fails with the right error. Sizes that are too large are tried in two ways: within the
// side limit but without the data to back them, and beyond the limit.
TEST(FormatDecoders, MalformedFilesAreRefusedWithTheirStage)
{
    Bytes const rgba = sample();
    Bytes qoi = fx::qoi(4, 3, rgba);
    Bytes huge_qoi = qoi;
    // QOI stores width at 4 and height at 8, highest byte first. 8000 is under the side limit of
    // 16384, so this file has to be refused for its missing data and not for its sides.
    put_be32(huge_qoi, 4, 8000);
    put_be32(huge_qoi, 8, 8000);
    Bytes wide_qoi = qoi;
    put_be32(wide_qoi, 4, 20000);
    // The height is lowered to 1 so that the width of 20000 alone breaks the limit.
    put_be32(wide_qoi, 8, 1);
    Bytes farbfeld = fx::farbfeld(4, 3, rgba);
    Bytes huge_farbfeld = farbfeld;
    put_be32(huge_farbfeld, 8, 10000);
    Bytes dds = fx::dds(fx::DdsKind::Bc3, 4, 3, rgba);
    Bytes huge_dds = dds;
    // In DDS the height, at 12, comes before the width, at 16.
    put_le32(huge_dds, 12, 8000);
    put_le32(huge_dds, 16, 8000);
    Bytes odd_dds = fx::dds(fx::DdsKind::Bgra8, 4, 3, rgba);
    put_le32(odd_dds, 88, 12);  // 12 bits a pixel
    // The parentheses matter: 36 bytes of value 7, which is nine pixels of four bytes. Braces
    // would make a vector of the two bytes 36 and 7.
    Bytes hdr = fx::radiance(9, 1, Bytes(36, 7), true);
    Bytes exr = fx::openexr(4, 3, rgba, {.compression = fx::ExrCompression::Zips});
    // Red at a third of the rows: the last entry of the channel list (A, B, G, R) ends in its
    // vertical sampling.
    Bytes subsampled_exr = fx::openexr(4, 3, rgba);
    {
        std::string_view whole(reinterpret_cast<char const*>(subsampled_exr.data()), subsampled_exr.size());
        // The search starts at chlist so that an earlier R cannot match, and the explicit length
        // of 2 keeps the zero byte that ends the channel's name.
        std::size_t red = whole.find(std::string_view("R\0", 2), whole.find("chlist"));
        // From the name, 2 bytes of name, 4 of pixel type, 4 of flag and reserved bytes and 4 of
        // horizontal sampling lead to the vertical sampling at 14. Writing in place leaves the
        // view above valid.
        put_le32(subsampled_exr, red + 14, 3);
    }
    Bytes bmp = fx::bmp(fx::BmpKind::Rgb24, 4, 3, rgba);
    // Each call patches a fresh copy, so the cases do not add up and the plain file remains for
    // the one with cut rows.
    auto with_bmp_field = [&](std::size_t at, std::uint32_t value) {
        Bytes b = bmp;
        put_le32(b, at, value);  // the 16-bit depth at 28 is followed by the compression's zero high half
        return b;
    };
    Bytes png = fx::png(4, 3, rgba);
    Bytes jpeg = fx::jpeg_of(fx::JpegKind::Progressive, 4, 3, rgba);

    // The prefix of the chain tells the stage: "creating image decoder" for a refusal while the
    // decoder is being set up, "decoding image" for one while pixels are read. Moving a check
    // between those stages breaks the rows concerned.
    struct Case {
        char const* name;
        F format;
        Bytes bytes;
        // Rows that stop after the colon fix only the stage and leave the rest of the message
        // open.
        char const* chain;  // the start of the error chain
    } const cases[] = {
        {"qoi header cut", F::Qoi, Bytes(qoi.begin(), qoi.begin() + 10), "creating image decoder: the QOI header is truncated"},
        {"qoi of five channels", F::Qoi, [&] { auto b = qoi; b[12] = 5; return b; }(), "creating image decoder: the QOI header is malformed"},
        {"qoi data cut", F::Qoi, cut(qoi, 14), "decoding image: the QOI data ends early"},
        {"qoi claiming more than its data", F::Qoi, huge_qoi, "creating image decoder: the QOI data is too short for its size"},
        {"qoi past the largest side", F::Qoi, wide_qoi, "creating image decoder: 20000×1 pixels exceed the largest side of 16384"},
        {"farbfeld data cut", F::Farbfeld, cut(farbfeld, 1), "creating image decoder: the Farbfeld data is too short for its size"},
        {"farbfeld claiming more than its data", F::Farbfeld, huge_farbfeld, "creating image decoder: the Farbfeld data is too short"},
        {"farbfeld of no pixels", F::Farbfeld, fx::farbfeld(0, 3, {}), "creating image decoder: the image has no pixels"},
        {"pnm without a size", F::Pnm, text("P6\n# only a comment\n"), "creating image decoder: the PNM header has no width and height"},
        {"pnm maxval of 0", F::Pnm, text("P5 1 1 0\n\x01"), "creating image decoder: the PNM maximum value is not 1 to 65535"},
        {"pnm raw data cut", F::Pnm, cut(fx::pnm("P6", 4, 3, rgba), 1), "creating image decoder: the PNM data is too short for its size"},
        {"pnm plain data cut", F::Pnm, text("P2 2 2 255 1 2 3 "), "decoding image: a PNM sample is missing or past the maximum value"},
        {"pnm sample past maxval", F::Pnm, text("P2 2 1 10 1 11 "), "decoding image: a PNM sample is missing or past the maximum value"},
        {"pnm claiming more than its data", F::Pnm, text("P5 8000 8000 255\n\x01\x02"), "creating image decoder: the PNM data is too short"},
        {"pnm past the largest side", F::Pnm, text("P4 20000 1\n"), "creating image decoder: 20000×1 pixels exceed the largest side"},
        {"pam without ENDHDR", F::Pnm, text("P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\n"), "creating image decoder: the PAM header has no ENDHDR"},
        {"pam depth against its type", F::Pnm, text("P7\nWIDTH 1\nHEIGHT 1\nDEPTH 2\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n\x01\x02"), "creating image decoder: the PAM depth is not 1 to 4"},
        {"pam of five samples", F::Pnm, text("P7\nWIDTH 1\nHEIGHT 1\nDEPTH 5\nMAXVAL 255\nENDHDR\n\x01\x02\x03\x04\x05"), "creating image decoder: the PAM depth is not 1 to 4"},
        {"dds header cut", F::Dds, Bytes(dds.begin(), dds.begin() + 100), "creating image decoder: the DDS header is truncated"},
        {"dds blocks cut", F::Dds, cut(dds, 1), "creating image decoder: the DDS data is too short for its size"},
        {"dds claiming more than its data", F::Dds, huge_dds, "creating image decoder: the DDS data is too short for its size"},
        {"dds of 12-bit pixels", F::Dds, odd_dds, "creating image decoder: DDS pixels of 12 bits are not supported"},
        {"dds of an unknown compression", F::Dds, [&] { auto b = dds; std::memcpy(b.data() + 84, "ATI2", 4); return b; }(), "creating image decoder: the DDS compression is not supported"},
        {"hdr header cut", F::Hdr, text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n"), "creating image decoder: the Radiance header is truncated"},
        {"hdr of XYZE", F::Hdr, text("#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 1 +X 1\n\x01\x01\x01\x80"), "creating image decoder: the Radiance pixel format is not RGBE"},
        {"hdr of columns", F::Hdr, text("#?RADIANCE\n\n+X 1 -Y 1\n\x01\x01\x01\x80"), "creating image decoder: the Radiance resolution is not rows of pixels"},
        {"hdr data cut", F::Hdr, cut(hdr, 1), "decoding image: the Radiance data ends early"},
        {"hdr run past its scanline", F::Hdr, [&] { auto b = hdr; b[b.size() - 2] = 128 + 10; return b; }(), "decoding image: a Radiance run passes the end of its scanline"},
        {"hdr repeat with nothing before", F::Hdr, text("#?RADIANCE\n\n-Y 1 +X 2\n\x01\x01\x01\x02"), "decoding image: a Radiance run repeats nothing"},
        {"hdr claiming more than its data", F::Hdr, text("#?RADIANCE\n\n-Y 8000 +X 8000\n\x02\x02\x3e\x80"), "creating image decoder: the Radiance data is too short"},
        {"bmp of two bits", F::Bmp, with_bmp_field(28, 2), "creating image decoder: a BMP of 2 bits a pixel is not supported"},
        {"bmp run-length encoded", F::Bmp, with_bmp_field(30, 1), "creating image decoder: run-length encoded BMP is not supported"},
        {"bmp of an unknown header", F::Bmp, with_bmp_field(14, 20), "creating image decoder: a BMP header of 20 bytes is not supported"},
        {"bmp rows cut", F::Bmp, cut(bmp, 1), "creating image decoder: the BMP pixel data is too short for its size"},
        {"ico bitmap cut", F::Ico, fx::ico_with(cut(fx::icon_bitmap(4, 3, rgba), 60), 4, 3), "creating image decoder: the BMP pixel data is too short"},
        {"png data cut", F::Png, cut(png, 20), "decoding image: "},
        {"png of an unknown colour type", F::Png, [&] { auto b = png; b[25] = 5; return b; }(), "creating image decoder: "},
        {"jpeg cut in its header", F::Jpeg, Bytes(jpeg.begin(), jpeg.begin() + 40), "creating image decoder: "},
        {"exr header cut", F::OpenExr, Bytes(exr.begin(), exr.begin() + 40), "creating image decoder: "},
        {"exr chunk cut", F::OpenExr, cut(exr, 3), "decoding image: "},
        {"exr claiming more than its data", F::OpenExr, with_exr_window(exr, 7999, 7999), "decoding image: "},
        {"exr past the largest side", F::OpenExr, with_exr_window(exr, 19999, 0), "creating image decoder: "},
        {"exr with a subsampled channel", F::OpenExr, subsampled_exr, "creating image decoder: OpenEXR channels sampled below full resolution are not supported"},
        {"exr without colour", F::OpenExr, fx::openexr(4, 3, rgba, {.channels = "A"}), "creating image decoder: the OpenEXR image has no colour channels"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = decode_static_image(c.bytes, c.format);
        // Must stop the test when a frame does come back, since the next line reads the error,
        // which exists only on failure.
        ASSERT_FALSE(frame);
        EXPECT_TRUE(frame.error().chain_text().starts_with(c.chain)) << frame.error().chain_text();
    }
}

// Gives each listed decoder the eight-byte PNG signature and expects it to object to the signature
// first, not to a short header or a bad size.
TEST(FormatDecoders, EveryFormatChecksItsSignature)
{
    Bytes png_like{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (F format : {F::Qoi, F::Farbfeld, F::Pnm, F::Dds, F::Hdr, F::OpenExr}) {
        auto frame = decode_static_image(png_like, format);
        ASSERT_FALSE(frame);
        // The expected text ends in "not a" so that it matches whichever format name follows, with
        // "a" or "an".
        EXPECT_TRUE(frame.error().chain_text().starts_with("creating image decoder: the bytes are not a")) << frame.error().chain_text();
    }
}

// Detection sees the bytes alone, with no name or declared type to help. Several rows hold just a
// signature and no usable picture, so it must answer without needing a complete file.
TEST(DetectedImageFormat, LeadingBytesTellTheFormat)
{
    using Detected = DetectedImageFormat;
    // Takes a view, not a std::string, so a caller who gives the length keeps embedded zeros: the
    // TIFF mark MM, 0, * is four bytes with a zero in third place.
    auto const bytes = [](std::string_view text) { return Bytes(text.begin(), text.end()); };
    // The last rows are near misses: markup with another root element, svg without its bracket, a
    // P followed by 8, and empty input. They must come out as Unknown, not as the closest format.
    // An SVG, by contrast, may start with a byte order mark, spaces and an XML declaration.
    struct Case {
        Bytes bytes;
        Detected format;
    } const cases[] = {
        {fx::png(1, 1, Bytes{255, 0, 0, 255}), Detected::Png},
        {Bytes{0xFF, 0xD8, 0xFF, 0xE0}, Detected::Jpeg},
        {bytes("GIF87a...."), Detected::Gif},
        {bytes("GIF89a...."), Detected::Gif},
        {bytes(std::string_view("RIFF\x10\0\0\0WEBPVP8 ", 16)), Detected::Webp},
        {bytes(std::string_view("MM\0*", 4)), Detected::Tiff},
        {bytes(std::string_view("II*\0", 4)), Detected::Tiff},
        {bytes("DDS |"), Detected::Dds},
        {bytes("BM...."), Detected::Bmp},
        {Bytes{0, 0, 1, 0, 1, 0}, Detected::Ico},
        {bytes("#?RADIANCE\n"), Detected::Hdr},
        {Bytes{0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'a', 'v', 'i', 'f'}, Detected::Avif},
        {Bytes{0x76, 0x2F, 0x31, 0x01}, Detected::OpenExr},
        {bytes("qoif...."), Detected::Qoi},
        {bytes("P1\n1 1\n1"), Detected::Pnm},
        {bytes("P7\n"), Detected::Pnm},
        {bytes("farbfeld"), Detected::Farbfeld},
        {bytes("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), Detected::Svg},
        {bytes("\xEF\xBB\xBF  <?xml version=\"1.0\"?>\n<svg/>"), Detected::Svg},
        {bytes("<html><body/></html>"), Detected::Unknown},
        {bytes("svg"), Detected::Unknown},
        {bytes("P8"), Detected::Unknown},
        {Bytes{}, Detected::Unknown},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.bytes.begin(), c.bytes.end()));
        // Does not stop the loop, so one run reports every row that is detected wrongly.
        EXPECT_EQ(detect_image_format(c.bytes), c.format);
    }
}

}  // namespace
}  // namespace vorn
