// Decoding Windows bitmaps.

#include "vorn/scene/decoders/bmp_decoder.h"

#include <array>
#include <cstdlib>

#include <fmt/format.h>

#include "util/try.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/decoders/samples.h"

namespace vorn {

namespace {

// Turns a Windows bitmap, from a file or an icon entry, into one frame of blue, green, red, alpha
// bytes with the top row first. Both entry points have read_layout check the header and sum it up
// as a Layout, then find the first pixel row: decode_bmp takes its offset from the file header,
// decode_icon_bitmap works it out from the end of the palette. read_pixels does the rest for both.
// Positions in a Layout count from the information header, so read_layout and read_pixels must be
// given the same span.
constexpr std::size_t file_header_size = 14;
constexpr std::uint32_t uncompressed = 0, run_length_8 = 1, run_length_4 = 2, bit_fields = 3, alpha_bit_fields = 6;

// What the information header says about the picture and where its parts lie, counted from the
// start of the header.
struct Layout {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    // Set by a negative height in the header. Otherwise the first stored row is the bottom one.
    bool top_down = false;
    std::uint32_t bits = 0;
    // Red, green, blue and alpha masks of 16- and 32-bit pixels.
    std::array<std::uint32_t, 4> masks{};
    // A 32-bit picture without masks may carry alpha in its fourth byte, or leave it all zero.
    bool alpha_if_any = false;
    std::size_t palette_at = 0;
    std::size_t palette_entry = 4;
    std::size_t palette_size = 0;
};

util::Result<Layout> read_layout(std::span<std::uint8_t const> info)
{
    using samples::le16;
    using samples::le32;
    // The header's first four bytes give its own size, so they must be there before the full
    // length can be checked.
    if (info.size() < 4) {
        return std::unexpected(header_error("the BMP header is truncated"));
    }
    std::uint32_t header_size = le32(info.data());
    // The 12-byte header has 16-bit dimensions and 3-byte palette entries. It has no compression
    // or colour count, so those keep their defaults: uncompressed, full palette.
    bool core = header_size == 12;
    if (!core && header_size != 40 && header_size != 52 && header_size != 56 && header_size != 108 && header_size != 124) {
        return std::unexpected(header_error(fmt::format("a BMP header of {} bytes is not supported", header_size)));
    }
    if (info.size() < header_size) {
        return std::unexpected(header_error("the BMP header is truncated"));
    }
    Layout layout;
    // Signed, because the sign carries the row order, and 64 bits wide, so that the smallest
    // 32-bit height, -2147483648, still has an absolute value.
    std::int64_t height = 0;
    std::uint32_t compression = uncompressed;
    std::uint32_t colours = 0;
    if (core) {
        layout.width = le16(info.data() + 4);
        height = le16(info.data() + 6);
        layout.bits = le16(info.data() + 10);
        layout.palette_entry = 3;
    } else {
        auto width = std::int32_t(le32(info.data() + 4));
        // Tested while still signed: cast to unsigned, -1 would become an enormous width.
        if (width < 0) {
            return std::unexpected(header_error("the BMP width is negative"));
        }
        layout.width = std::uint64_t(width);
        height = std::int32_t(le32(info.data() + 8));
        layout.bits = le16(info.data() + 14);
        compression = le32(info.data() + 16);
        colours = le32(info.data() + 32);
    }
    layout.top_down = height < 0;
    layout.height = std::uint64_t(std::abs(height));
    std::uint32_t bits = layout.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return std::unexpected(header_error(fmt::format("a BMP of {} bits a pixel is not supported", bits)));
    }
    if (compression == run_length_8 || compression == run_length_4) {
        return std::unexpected(header_error("run-length encoded BMP is not supported"));
    }
    std::size_t after_header = header_size;
    if (compression == bit_fields || compression == alpha_bit_fields) {
        if (bits != 16 && bits != 32) {
            return std::unexpected(header_error("BMP bit masks need 16 or 32 bits a pixel"));
        }
        // The smallest header has its masks after it; the larger ones hold them.
        std::size_t count = compression == alpha_bit_fields || header_size >= 56 ? 4 : 3;
        // Masks that follow the header push the palette back: after 40 bytes, three masks put it
        // at 52 and four at 56.
        if (header_size == 40) {
            after_header += count * 4;
        }
        // The first mask is at byte 40 whether the masks follow the header or lie inside it, so
        // one check and one loop do for both.
        if (info.size() < 40 + count * 4) {
            return std::unexpected(header_error("the BMP bit masks are truncated"));
        }
        for (std::size_t c = 0; c < count; ++c) {
            layout.masks[c] = le32(info.data() + 40 + c * 4);
        }
    } else if (compression != uncompressed) {
        return std::unexpected(header_error(fmt::format("BMP compression {} is not supported", compression)));
    } else if (bits == 16) {
        // Without masks, 16-bit pixels hold five bits a channel, red highest, and the top bit is
        // ignored.
        layout.masks = {0x7c00, 0x03e0, 0x001f, 0};
    } else if (bits == 32) {
        layout.masks = {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
        layout.alpha_if_any = true;
    }
    // Set even when there is no palette, since decode_icon_bitmap finds the pixels from it.
    layout.palette_at = after_header;
    if (bits <= 8) {
        std::size_t most = std::size_t(1) << bits;
        // A count of 0 means the full palette, and a larger count is cut to what the index can
        // reach: at 4 bits, 0 and 300 both give 16, while 10 stays 10.
        layout.palette_size = colours == 0 || colours > most ? most : colours;
    }
    return layout;
}

// Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
// 4 words, so 16 bytes rather than 15.
std::uint64_t row_bytes(Layout const& layout) { return (layout.width * layout.bits + 31) / 32 * 4; }

// Reads the pixel rows of `pixels` into a frame, after checking every row is there.
util::Result<ImageFrame> read_pixels(std::span<std::uint8_t const> info, Layout const& layout,
                                     std::span<std::uint8_t const> pixels)
{
    auto size = checked_rgba_size(layout.width, layout.height, creating_decoder);
    ORLITH_TRY(size);
    std::uint64_t stride = row_bytes(layout);
    if (stride * layout.height > pixels.size()) {
        return std::unexpected(header_error("the BMP pixel data is too short for its size"));
    }
    std::size_t palette_bytes = layout.palette_size * layout.palette_entry;
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (layout.palette_at > info.size() || palette_bytes > info.size() - layout.palette_at) {
        return std::unexpected(header_error("the BMP palette is truncated"));
    }
    auto palette = info.subspan(layout.palette_at, palette_bytes);
    auto frame = new_frame(layout.width, layout.height);
    ORLITH_TRY(frame);

    std::uint8_t alpha_seen = 0;
    for (std::uint64_t r = 0; r < layout.height; ++r) {
        std::uint8_t const* row = pixels.data() + r * stride;
        // In a bottom-up picture of height 3, stored rows 0, 1, 2 land on rows 2, 1, 0.
        std::uint64_t y = layout.top_down ? r : layout.height - 1 - r;
        std::uint8_t* out = frame->pixels.data() + y * layout.width * 4;
        for (std::uint64_t x = 0; x < layout.width; ++x, out += 4) {
            out[3] = 255;
            if (layout.bits <= 8) {
                std::uint64_t bit = x * layout.bits;
                // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 starts
                // at bit 12: byte 1, shifted by 8 - 4 - 4 = 0, which is the low half.
                std::size_t index = (row[bit / 8] >> (8 - layout.bits - bit % 8)) & ((1u << layout.bits) - 1);
                if (index < layout.palette_size) {
                    std::uint8_t const* entry = palette.data() + index * layout.palette_entry;
                    // Palette entries are stored blue, green, red, which is already the frame's
                    // order.
                    out[0] = entry[0], out[1] = entry[1], out[2] = entry[2];
                } else {
                    out[0] = out[1] = out[2] = 0;  // an index past the palette shows black
                }
            } else if (layout.bits == 24) {
                std::uint8_t const* p = row + x * 3;
                out[0] = p[0], out[1] = p[1], out[2] = p[2];
            } else {
                std::uint32_t v = layout.bits == 16 ? samples::le16(row + x * 2) : samples::le32(row + x * 4);
                // The masks are held red first and the frame is blue first, hence the reversed
                // indices.
                out[0] = samples::masked(v, layout.masks[2], 0);
                out[1] = samples::masked(v, layout.masks[1], 0);
                out[2] = samples::masked(v, layout.masks[0], 0);
                out[3] = samples::masked(v, layout.masks[3], 255);
                alpha_seen |= out[3];
            }
        }
    }
    // If every fourth byte was zero, the picture is taken to have no alpha and made opaque;
    // otherwise it would be wholly transparent. Pictures with masks of their own keep the alpha
    // they gave.
    if (layout.alpha_if_any && alpha_seen == 0) {
        for (std::size_t i = 3; i < frame->pixels.size(); i += 4) {
            frame->pixels[i] = 255;
        }
    }
    return std::move(*frame);
}

}  // namespace

util::Result<ImageFrame> decode_bmp(std::span<std::uint8_t const> bytes)
{
    if (bytes.size() < file_header_size || bytes[0] != 'B' || bytes[1] != 'M') {
        return std::unexpected(header_error("the BMP header is truncated"));
    }
    auto info = bytes.subspan(file_header_size);
    auto layout = read_layout(info);
    ORLITH_TRY(layout);
    // This offset counts from the start of the file, not from the information header, so it is
    // applied to `bytes` and not to `info`.
    std::size_t offset = samples::le32(bytes.data() + 10);
    if (offset > bytes.size()) {
        return std::unexpected(header_error("the BMP pixel data is too short for its size"));
    }
    return read_pixels(info, *layout, bytes.subspan(offset));
}

util::Result<ImageFrame> decode_icon_bitmap(std::span<std::uint8_t const> bitmap)
{
    auto layout = read_layout(bitmap);
    ORLITH_TRY(layout);
    // Halved before read_pixels, which uses the height both to check the data's length and to flip
    // the rows. A stored height of 64 gives a picture of 32 rows.
    layout->height /= 2;
    // An icon entry has no file header to give an offset, so the pixels are taken to follow the
    // palette: with a 40-byte header and 16 entries of 4 bytes, at 104.
    std::size_t offset = layout->palette_at + layout->palette_size * layout->palette_entry;
    if (offset > bitmap.size()) {
        return std::unexpected(header_error("the BMP palette is truncated"));
    }
    return read_pixels(bitmap, *layout, bitmap.subspan(offset));
}

}  // namespace vorn
