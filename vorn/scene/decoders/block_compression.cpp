// Decoding BC1 to BC3 compressed blocks.

#include "vorn/scene/decoders/block_compression.h"

#include "vorn/scene/decoders/samples.h"

namespace vorn {

namespace {

using Texel = std::array<std::uint8_t, 4>;

Texel from_565(std::uint16_t c)
{
    std::uint8_t r = std::uint8_t(c >> 11 & 31), g = std::uint8_t(c >> 5 & 63), b = std::uint8_t(c & 31);
    return {std::uint8_t(r << 3 | r >> 2), std::uint8_t(g << 2 | g >> 4), std::uint8_t(b << 3 | b >> 2), 255};
}

Texel mix(Texel const& a, int wa, Texel const& b, int wb)
{
    int total = wa + wb;
    Texel out{};
    for (int i = 0; i < 3; ++i) {
        out[i] = std::uint8_t((a[i] * wa + b[i] * wb + total / 2) / total);
    }
    out[3] = 255;
    return out;
}

// The colour half of a block: two 5:6:5 end points and a 2-bit index per pixel. Alone (BC1), an
// ordering of the end points with the first not greater picks three colours and transparent black.
void decode_colours(std::uint8_t const* block, bool alone, BlockPixels& pixels)
{
    std::uint16_t c0 = samples::le16(block), c1 = samples::le16(block + 2);
    std::array<Texel, 4> palette{from_565(c0), from_565(c1)};
    if (!alone || c0 > c1) {
        palette[2] = mix(palette[0], 2, palette[1], 1);
        palette[3] = mix(palette[0], 1, palette[1], 2);
    } else {
        palette[2] = mix(palette[0], 1, palette[1], 1);
        palette[3] = {0, 0, 0, 0};
    }
    std::uint32_t indices = samples::le32(block + 4);
    for (std::size_t i = 0; i < 16; ++i) {
        pixels[i] = palette[indices >> (2 * i) & 3];
    }
}

// Explicit alpha: 4 bits a pixel.
void decode_explicit_alpha(std::uint8_t const* block, BlockPixels& pixels)
{
    for (std::size_t i = 0; i < 16; ++i) {
        std::uint8_t nibble = block[i / 2] >> (4 * (i % 2)) & 0x0f;
        pixels[i][3] = std::uint8_t(nibble * 17);
    }
}

// Interpolated alpha: two end points and a 3-bit index a pixel. A first end point not greater than
// the second gives four steps between them plus fully transparent and opaque.
void decode_interpolated_alpha(std::uint8_t const* block, BlockPixels& pixels)
{
    int a0 = block[0], a1 = block[1];
    std::array<std::uint8_t, 8> palette{std::uint8_t(a0), std::uint8_t(a1)};
    if (a0 > a1) {
        for (int k = 1; k <= 6; ++k) palette[std::size_t(k + 1)] = std::uint8_t(((7 - k) * a0 + k * a1 + 3) / 7);
    } else {
        for (int k = 1; k <= 4; ++k) palette[std::size_t(k + 1)] = std::uint8_t(((5 - k) * a0 + k * a1 + 2) / 5);
        palette[6] = 0;
        palette[7] = 255;
    }
    std::uint64_t indices = 0;
    for (int b = 0; b < 6; ++b) indices |= std::uint64_t(block[2 + b]) << (8 * b);
    for (std::size_t i = 0; i < 16; ++i) {
        pixels[i][3] = palette[indices >> (3 * i) & 7];
    }
}

}  // namespace

std::size_t block_bytes(BlockFormat format) { return format == BlockFormat::Bc1 ? 8 : 16; }

BlockPixels decode_block(BlockFormat format, std::uint8_t const* block)
{
    BlockPixels pixels{};
    switch (format) {
    case BlockFormat::Bc1: decode_colours(block, true, pixels); break;
    case BlockFormat::Bc2:
        decode_colours(block + 8, false, pixels);
        decode_explicit_alpha(block, pixels);
        break;
    case BlockFormat::Bc3:
        decode_colours(block + 8, false, pixels);
        decode_interpolated_alpha(block, pixels);
        break;
    }
    return pixels;
}

}  // namespace vorn
