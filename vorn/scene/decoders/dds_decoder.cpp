// Decoding the first surface of a DirectDraw Surface.

#include "vorn/scene/decoders/dds_decoder.h"

#include <bit>
#include <cstring>
#include <optional>
#include <variant>

#include <fmt/format.h>

#include "util/try.h"
#include "vorn/scene/decoders/block_compression.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/decoders/samples.h"

namespace vorn {

namespace {

// Turns the first picture of a DirectDraw Surface into one frame of blue, green, red, alpha bytes
// with straight alpha. read_header reduces the header to a Surface, whose format is either a set
// of bit masks or a kind of compressed block, and decode_dds picks read_masked or read_blocks by
// it. Neither reader checks the data's length, so data_fills has to pass before they run. Whatever
// follows the first picture in the data is ignored.
constexpr std::size_t header_end = 128;       // the magic and the 124-byte header
constexpr std::size_t extended_header_end = 148;

// Pixel format flags.
constexpr std::uint32_t has_alpha_pixels = 0x1;
constexpr std::uint32_t alpha_only = 0x2;
constexpr std::uint32_t has_four_cc = 0x4;
constexpr std::uint32_t rgb = 0x40;
constexpr std::uint32_t luminance = 0x20000;

// Puts the first letter in the lowest byte, so the result equals the code as le32 reads it from
// the file: "DXT1" is 0x31545844. The array of five is four letters and the terminator; a literal
// of another length does not compile.
constexpr std::uint32_t four_cc(char const (&code)[5]) { return std::uint32_t(code[0]) | std::uint32_t(code[1]) << 8 | std::uint32_t(code[2]) << 16 | std::uint32_t(code[3]) << 24; }

// Uncompressed pixels described by bit masks.
struct MaskFormat {
    std::uint32_t bits = 0;
    // Masks apply to the pixel read as a little-endian number. An alpha mask of 0 marks a format
    // without alpha.
    std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
    bool grey = false;  // the red mask holds luminance
};

struct BlockSurface {
    BlockFormat format;
    // Set for DXT2 and DXT4, whose blocks are laid out as those of DXT3 and DXT5 but hold colour
    // already multiplied by alpha.
    bool premultiplied = false;
};

using SurfaceFormat = std::variant<MaskFormat, BlockSurface>;

struct Surface {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Starts as a MaskFormat of 0 bits, by which data_fills would divide by zero. Each path on
    // which read_header succeeds must therefore set it.
    SurfaceFormat format;
    std::size_t data_offset = header_end;
};

// The formats of the extended header this decoder reads, by their DXGI numbers.
std::optional<SurfaceFormat> extended_format(std::uint32_t dxgi)
{
    // The two numbers on a line are the plain and the sRGB variant of one layout. Both are read
    // alike, with no colour conversion.
    switch (dxgi) {
    case 28: case 29: return MaskFormat{32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000};   // R8G8B8A8
    case 87: case 91: return MaskFormat{32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};   // B8G8R8A8
    case 88: case 93: return MaskFormat{32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0};            // B8G8R8X8
    case 71: case 72: return BlockSurface{BlockFormat::Bc1};
    case 74: case 75: return BlockSurface{BlockFormat::Bc2};
    case 77: case 78: return BlockSurface{BlockFormat::Bc3};
    default: return std::nullopt;
    }
}

// `pf` must point at a whole 32-byte pixel format, as read_header makes sure.
util::Result<MaskFormat> mask_format(std::uint8_t const* pf, std::uint32_t flags)
{
    using samples::le32;
    MaskFormat format{le32(pf + 12), le32(pf + 16), le32(pf + 20), le32(pf + 24), le32(pf + 28)};
    if (format.bits != 8 && format.bits != 16 && format.bits != 24 && format.bits != 32) {
        return std::unexpected(header_error(fmt::format("DDS pixels of {} bits are not supported", format.bits)));
    }
    // The bits a mask may not use: for 16-bit pixels everything from bit 16 up, so a mask of
    // 0x1f0000 is refused. At 32 bits any mask fits. All four masks are tested, even one that the
    // flags have cleared further down.
    std::uint64_t room = format.bits == 32 ? 0 : ~std::uint64_t(0) << format.bits;
    for (std::uint32_t mask : {format.red, format.green, format.blue, format.alpha}) {
        if (mask & room) {
            return std::unexpected(header_error("a DDS channel mask is wider than its pixel"));
        }
    }
    format.grey = flags & luminance;
    // Clears masks the flags do not vouch for, so leftover values in the header are not read as
    // channels. An alpha-only surface keeps its alpha mask even without the has_alpha_pixels flag.
    if (flags & alpha_only) {
        format.red = format.green = format.blue = 0;
    }
    if (!(flags & (has_alpha_pixels | alpha_only))) {
        format.alpha = 0;
    }
    return format;
}

util::Result<Surface> read_header(std::span<std::uint8_t const> bytes)
{
    using samples::le32;
    // With 128 bytes present, all the reads below up to the extended header are in bounds.
    if (bytes.size() < header_end || std::memcmp(bytes.data(), "DDS ", 4) != 0) {
        return std::unexpected(header_error("the DDS header is truncated"));
    }
    std::uint8_t const* header = bytes.data() + 4;
    std::uint8_t const* pf = header + 72;
    if (le32(header) != 124 || le32(pf) != 32) {
        return std::unexpected(header_error("the DDS header has the wrong size"));
    }
    Surface surface;
    // Height comes before width in this header.
    surface.height = le32(header + 8);
    surface.width = le32(header + 12);
    std::uint32_t flags = le32(pf + 4);
    // Tested first, so a four-letter code decides the format even when the mask flags are set as
    // well.
    if (flags & has_four_cc) {
        std::uint32_t code = le32(pf + 8);
        if (code == four_cc("DX10")) {
            if (bytes.size() < extended_header_end) {
                return std::unexpected(header_error("the extended DDS header is truncated"));
            }
            std::uint32_t dxgi = le32(bytes.data() + header_end);
            auto format = extended_format(dxgi);
            if (!format) {
                return std::unexpected(header_error(fmt::format("DDS format {} is not supported", dxgi)));
            }
            surface.format = *format;
            surface.data_offset = extended_header_end;
        } else if (code == four_cc("DXT1")) {
            surface.format = BlockSurface{BlockFormat::Bc1};
        } else if (code == four_cc("DXT2") || code == four_cc("DXT3")) {
            surface.format = BlockSurface{BlockFormat::Bc2, code == four_cc("DXT2")};
        } else if (code == four_cc("DXT4") || code == four_cc("DXT5")) {
            surface.format = BlockSurface{BlockFormat::Bc3, code == four_cc("DXT4")};
        } else {
            return std::unexpected(header_error("the DDS compression is not supported"));
        }
    } else if (flags & (rgb | luminance | alpha_only)) {
        auto format = mask_format(pf, flags);
        ORLITH_TRY(format);
        surface.format = *format;
    } else {
        return std::unexpected(header_error("the DDS pixel format is not supported"));
    }
    return surface;
}

// Expects `data` to hold width * height pixels of `bits` / 8 bytes each, packed with no padding
// between rows.
void read_masked(std::span<std::uint8_t const> data, MaskFormat const& format, ImageFrame& frame)
{
    std::size_t pixel_bytes = format.bits / 8;
    std::size_t pixels = std::size_t(frame.width) * frame.height;
    std::uint8_t* out = frame.pixels.data();
    for (std::size_t i = 0; i < pixels; ++i, out += 4) {
        std::uint32_t pixel = 0;
        // Builds the pixel from its lowest byte up, for any width from one to four bytes: 0x10,
        // 0x20, 0x30 give 0x302010.
        for (std::size_t b = 0; b < pixel_bytes; ++b) pixel |= std::uint32_t(data[i * pixel_bytes + b]) << (8 * b);
        std::uint8_t red = samples::masked(pixel, format.red, 0);
        // Luminance has one channel, read through the red mask and repeated in all three colours.
        out[0] = format.grey ? red : samples::masked(pixel, format.blue, 0);
        out[1] = format.grey ? red : samples::masked(pixel, format.green, 0);
        out[2] = red;
        out[3] = samples::masked(pixel, format.alpha, 255);
    }
}

// Stored colour was multiplied by alpha; frames carry it straight.
void unpremultiply(std::array<std::uint8_t, 4>& px)
{
    // No colour can be recovered at zero alpha, and the division below would be by zero.
    if (px[3] == 0) {
        return;
    }
    for (int c = 0; c < 3; ++c) {
        // Divides by alpha, rounding to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 =
        // 128. Colour above its alpha would pass 255, so it is capped: 200 at alpha 100 comes to
        // 510 and becomes 255.
        px[std::size_t(c)] = std::uint8_t(std::min(255u, (px[std::size_t(c)] * 255u + px[3] / 2u) / px[3]));
    }
}

void read_blocks(std::span<std::uint8_t const> data, BlockSurface const& surface, ImageFrame& frame)
{
    // Rounded up, since a partly used block is still stored whole: a width of 5 takes 2 blocks.
    std::size_t blocks_x = (std::size_t(frame.width) + 3) / 4;
    std::size_t blocks_y = (std::size_t(frame.height) + 3) / 4;
    std::size_t size = block_bytes(surface.format);
    for (std::size_t by = 0; by < blocks_y; ++by) {
        for (std::size_t bx = 0; bx < blocks_x; ++bx) {
            auto pixels = decode_block(surface.format, data.data() + (by * blocks_x + bx) * size);
            // Blocks past the right or bottom edge hold pixels the picture does not have.
            for (std::size_t i = 0; i < 16; ++i) {
                // Pixels run row by row within a block, so i = 6 is column 2 of row 1.
                std::size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x >= frame.width || y >= frame.height) {
                    continue;
                }
                auto& px = pixels[i];
                if (surface.premultiplied) {
                    unpremultiply(px);
                }
                std::uint8_t* out = frame.pixels.data() + (y * frame.width + x) * 4;
                // Decoded blocks are red first and the frame is blue first, so the two are
                // swapped.
                out[0] = px[2];
                out[1] = px[1];
                out[2] = px[0];
                out[3] = px[3];
            }
        }
    }
}

// Whether the data can fill the surface, asked before the frame is allocated.
bool data_fills(std::span<std::uint8_t const> data, Surface const& surface)
{
    // 64 bits wide, so that neither the rounding up nor the products wrap for 32-bit dimensions.
    std::uint64_t w = surface.width, h = surface.height;
    if (auto const* blocks = std::get_if<BlockSurface>(&surface.format)) {
        // Counts whole blocks on both sides, so a cut-off last block does not count. A 5 by 5
        // picture in Bc1 needs 2 * 2 = 4 blocks, or 32 bytes.
        return (w + 3) / 4 * ((h + 3) / 4) <= data.size() / block_bytes(blocks->format);
    }
    return w * h <= data.size() / (std::get<MaskFormat>(surface.format).bits / 8);
}

}  // namespace

util::Result<ImageFrame> decode_dds(std::span<std::uint8_t const> bytes)
{
    auto surface = read_header(bytes);
    ORLITH_TRY(surface);
    if (auto size = checked_rgba_size(surface->width, surface->height, creating_decoder); !size) {
        return std::unexpected(std::move(size.error()));
    }
    // read_header has already checked that the bytes reach this offset.
    auto data = bytes.subspan(surface->data_offset);
    if (!data_fills(data, *surface)) {
        return std::unexpected(header_error("the DDS data is too short for its size"));
    }
    auto frame = new_frame(surface->width, surface->height);
    ORLITH_TRY(frame);
    if (auto const* blocks = std::get_if<BlockSurface>(&surface->format)) {
        read_blocks(data, *blocks, *frame);
    } else {
        read_masked(data, std::get<MaskFormat>(surface->format), *frame);
    }
    return std::move(*frame);
}

}  // namespace vorn
