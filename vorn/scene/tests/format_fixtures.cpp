// Small writers of image formats for tests.

#include "vorn/scene/tests/format_fixtures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <zlib.h>

namespace vorn::fixtures {

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// The index is computed in std::size_t so a large image cannot overflow int. There is no bounds
// check: callers must keep x and y inside the image, and rgba must hold width * height * 4 bytes.
Pixel pixel_at(Bytes const& rgba, int width, int x, int y)
{
    std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void put_be16(Bytes& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}
void put_le16(Bytes& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put_le32(Bytes& out, std::uint32_t v)
{
    for (int s = 0; s < 32; s += 8) out.push_back(std::uint8_t(v >> s));
}
void put_le64(Bytes& out, std::uint64_t v)
{
    for (int s = 0; s < 64; s += 8) out.push_back(std::uint8_t(v >> s));
}
void put_text(Bytes& out, std::string const& text) { out.insert(out.end(), text.begin(), text.end()); }

// Maps 0..255 onto 0..maxval, rounding to nearest by adding 127 before the division. With maxval
// 100, value 128 gives (12800 + 127) / 255 = 50, and 255 gives exactly 100.
int scale(int value, int maxval) { return (value * maxval + 127) / 255; }

}  // namespace

namespace {

// Builds the 40-byte header shared by bmp and icon_bitmap. It writes the height as handed in, so
// each caller encodes its own meaning there: bmp passes a negative height for top-down rows,
// icon_bitmap passes twice the real height.
Bytes bitmap_info(int width, int height, int bits, std::size_t palette_size, std::size_t pixel_bytes)
{
    Bytes out;
    put_le32(out, 40);
    put_le32(out, std::uint32_t(width));
    // The cast keeps the two's complement pattern, so a height of -2 is stored as 0xfffffffe and
    // reads back as a negative signed number.
    put_le32(out, std::uint32_t(height));
    put_le16(out, 1);
    put_le16(out, std::uint16_t(bits));
    put_le32(out, 0);  // uncompressed
    put_le32(out, std::uint32_t(pixel_bytes));
    put_le32(out, 2835);
    put_le32(out, 2835);
    put_le32(out, std::uint32_t(palette_size));
    put_le32(out, 0);
    return out;
}

}  // namespace

// Encodes the pixels first and the headers afterwards, because a Palette8 palette is only
// discovered while walking the pixels, and both the header's colour count and the pixel offset
// depend on its final size.
Bytes bmp(BmpKind kind, int width, int height, Bytes const& rgba)
{
    int bits = kind == BmpKind::Palette1 ? 1 : kind == BmpKind::Palette8 ? 8 : kind == BmpKind::Rgb555 ? 16
             : kind == BmpKind::Rgba32 || kind == BmpKind::Rgbx32 ? 32 : 24;
    bool top_down = kind == BmpKind::Rgb24TopDown;
    std::vector<std::array<std::uint8_t, 3>> palette;  // red, green, blue
    if (kind == BmpKind::Palette1) {
        palette = {{0, 0, 0}, {255, 255, 255}};
    }
    // Returns the palette position for a pixel. Palette1 uses its fixed black and white pair and
    // looks at red alone. Palette8 appends each new colour in order of first appearance and
    // ignores alpha. The result is later stored in one byte, so a Palette8 image must not use more
    // than 256 distinct colours.
    auto index_of = [&](Pixel const& px) -> std::uint32_t {
        if (kind == BmpKind::Palette1) {
            return px[0] < 128 ? 0 : 1;
        }
        std::array<std::uint8_t, 3> colour{px[0], px[1], px[2]};
        auto found = std::find(palette.begin(), palette.end(), colour);
        if (found == palette.end()) {
            palette.push_back(colour);
            return std::uint32_t(palette.size() - 1);
        }
        return std::uint32_t(found - palette.begin());
    };
    // Each row is padded to a multiple of four bytes. Three pixels at 24 bits are 72 bits, and (72
    // + 31) / 32 * 4 = 12 bytes, of which 9 are used.
    std::size_t stride = (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4;
    // The buffer starts zeroed. The 1-bit case relies on that because it only ORs bits in, and the
    // row padding stays zero for the same reason.
    Bytes pixels(stride * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up unless the kind is top-down, so image row 0 normally lands in
        // the last stride. This must agree with the sign of the height written into the header.
        std::uint8_t* row = pixels.data() + stride * std::size_t(top_down ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            Pixel px = pixel_at(rgba, width, x, y);
            std::size_t at = std::size_t(x);
            switch (bits) {
            // The leftmost pixel takes the highest bit: x = 0 shifts by 7, x = 7 by 0, and x = 8
            // starts the next byte.
            case 1: row[at / 8] |= std::uint8_t(index_of(px) << (7 - at % 8)); break;
            case 8: row[at] = std::uint8_t(index_of(px)); break;
            case 16: {
                auto v = std::uint16_t((px[0] >> 3) << 10 | (px[1] >> 3) << 5 | px[2] >> 3);
                row[at * 2] = std::uint8_t(v);
                row[at * 2 + 1] = std::uint8_t(v >> 8);
                break;
            }
            case 24: std::memcpy(row + at * 3, Pixel{px[2], px[1], px[0], 0}.data(), 3); break;
            default:
                // Pixels are stored blue first. Rgbx32 writes 0 in the fourth byte whatever the
                // source alpha is, so a reader that wrongly takes that byte for alpha would show a
                // fully transparent image.
                std::memcpy(row + at * 4, Pixel{px[2], px[1], px[0], kind == BmpKind::Rgba32 ? px[3] : std::uint8_t(0)}.data(), 4);
            }
        }
    }
    Bytes info;
    // The Core24 header is a 12-byte form with 16-bit dimensions and no palette count, so width
    // and height must fit in 16 bits.
    if (kind == BmpKind::Core24) {
        put_le32(info, 12);
        put_le16(info, std::uint16_t(width));
        put_le16(info, std::uint16_t(height));
        put_le16(info, 1);
        put_le16(info, 24);
    } else {
        info = bitmap_info(width, top_down ? -height : height, bits, palette.size(), pixels.size());
    }
    // Palette entries are held as red, green, blue but written blue first with a zero fourth byte.
    // For kinds without a palette the loop adds nothing.
    for (auto const& [r, g, b] : palette) {
        info.insert(info.end(), {b, g, r, 0});
    }
    Bytes out{'B', 'M'};
    // 14 is the size of the file header: two letters plus three 32-bit fields. The offset also
    // covers the info header and the palette, so it must be taken after the palette has been
    // appended to info.
    std::size_t offset = 14 + info.size();
    put_le32(out, std::uint32_t(offset + pixels.size()));
    put_le32(out, 0);
    put_le32(out, std::uint32_t(offset));
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// Makes the bitmap stored inside an icon: no 'BM' file header, bottom-up 32-bit rows, then a 1-bit
// mask. The header height is doubled because it counts the colour rows and the mask rows together.
Bytes icon_bitmap(int width, int height, Bytes const& rgba)
{
    std::size_t mask_stride = (std::size_t(width) + 31) / 32 * 4;
    std::size_t pixel_bytes = std::size_t(width) * std::size_t(height) * 4 + mask_stride * std::size_t(height);
    Bytes out = bitmap_info(width, height * 2, 32, 0, pixel_bytes);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            Pixel px = pixel_at(rgba, width, x, y);
            out.insert(out.end(), {px[2], px[1], px[0], px[3]});
        }
    }
    // The mask is all zeros, which masks nothing out, so transparency comes from the alpha bytes
    // alone. Its rows are padded to four bytes like any bitmap row.
    out.resize(out.size() + mask_stride * std::size_t(height), 0);
    return out;
}

// Tries the encodings from shortest to longest for each pixel: run, table index, small difference,
// luma difference, then full colour. With 3 channels alpha is forced to 255, so the source alpha
// never reaches the stream.
Bytes qoi(int width, int height, Bytes const& rgba, int channels)
{
    Bytes out;
    put_text(out, "qoif");
    put_be32(out, std::uint32_t(width));
    put_be32(out, std::uint32_t(height));
    out.push_back(std::uint8_t(channels));
    out.push_back(0);
    std::array<Pixel, 64> seen{};
    // The starting pixel is opaque black, as decoders assume. An image that begins with opaque
    // black therefore opens with a run.
    Pixel previous{0, 0, 0, 255};
    int run = 0;
    std::size_t count = std::size_t(width) * std::size_t(height);
    for (std::size_t i = 0; i < count; ++i) {
        Pixel px{rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], channels == 4 ? rgba[i * 4 + 3] : std::uint8_t(255)};
        if (px == previous) {
            // A run is flushed at 62 because its length is stored minus one in six bits, and the
            // values for 63 and 64 would collide with the 0xfe and 0xff tags. The last pixel also
            // flushes, since no later pixel would.
            if (++run == 62 || i + 1 == count) {
                out.push_back(std::uint8_t(0xc0 | (run - 1)));
                run = 0;
            }
            continue;
        }
        // A pending run must be written before the pixel that ends it, or the decoder would repeat
        // the wrong colour.
        if (run > 0) {
            out.push_back(std::uint8_t(0xc0 | (run - 1)));
            run = 0;
        }
        std::size_t slot = (px[0] * 3u + px[1] * 5u + px[2] * 7u + px[3] * 11u) % 64;
        if (seen[slot] == px) {
            out.push_back(std::uint8_t(slot));
        } else {
            seen[slot] = px;
            // Differences wrap at 8 bits, as the decoder's additions do. Going from 255 to 0
            // counts as +1 and can still use a short form.
            int dr = std::int8_t(px[0] - previous[0]), dg = std::int8_t(px[1] - previous[1]),
                db = std::int8_t(px[2] - previous[2]);
            int dr_g = dr - dg, db_g = db - dg;
            // The shorter forms below carry no alpha and leave the decoder's alpha as it was, so a
            // change of alpha needs the five-byte form.
            if (px[3] != previous[3]) {
                out.insert(out.end(), {0xff, px[0], px[1], px[2], px[3]});
            } else if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
                out.push_back(std::uint8_t(0x40 | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
            } else if (dg >= -32 && dg <= 31 && dr_g >= -8 && dr_g <= 7 && db_g >= -8 && db_g <= 7) {
                out.push_back(std::uint8_t(0x80 | (dg + 32)));
                out.push_back(std::uint8_t((dr_g + 8) << 4 | (db_g + 8)));
            } else {
                out.insert(out.end(), {0xfe, px[0], px[1], px[2]});
            }
        }
        previous = px;
    }
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 1});
    return out;
}

Bytes farbfeld(int width, int height, Bytes const& rgba)
{
    Bytes out;
    put_text(out, "farbfeld");
    put_be32(out, std::uint32_t(width));
    put_be32(out, std::uint32_t(height));
    // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and 0 stays 0.
    for (auto sample : rgba) put_be16(out, std::uint16_t(sample * 257));
    return out;
}

// The digit in kind picks the layout: '1' to '3' write text, '4' to '6' binary, and '7' a header
// of named fields. Kinds with one sample per pixel read only the red channel, so the source should
// be grey. The alpha flag matters only for '7'.
Bytes pnm(std::string const& kind, int width, int height, Bytes const& rgba, int maxval, bool alpha)
{
    Bytes out;
    char k = kind[1];
    bool plain = k <= '3';
    bool bits = k == '1' || k == '4';
    int depth = k == '3' || k == '6' ? 3 : k == '7' ? (alpha ? 4 : 3) : 1;
    if (k == '7') {
        put_text(out, "P7\n# written by a test\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                          "\nDEPTH " + std::to_string(depth) + "\nMAXVAL " + std::to_string(maxval) + "\nTUPLTYPE " +
                          (alpha ? "RGB_ALPHA" : "RGB") + "\nENDHDR\n");
    } else {
        put_text(out, kind + "\n# written by a test\n" + std::to_string(width) + " " + std::to_string(height) + "\n");
        // Bitmaps have no maximum value in their header; a number here would be read as pixel
        // data.
        if (!bits) put_text(out, std::to_string(maxval) + "\n");
    }
    bool wide = maxval > 255;
    for (int y = 0; y < height; ++y) {
        std::uint8_t packed = 0;
        for (int x = 0; x < width; ++x) {
            auto px = pixel_at(rgba, width, x, y);
            if (bits) {
                bool black = px[0] < 128;
                if (plain) {
                    out.push_back(black ? '1' : '0');  // no blank between bits: plain bitmaps allow it
                } else {
                    packed |= std::uint8_t(black << (7 - x % 8));
                    // Bits fill from the highest down, and the byte is also flushed at the end of
                    // a row so that each row starts on a new byte. A width of 10 gives two bytes
                    // per row, the second using only its top two bits.
                    if (x % 8 == 7 || x + 1 == width) {
                        out.push_back(packed);
                        packed = 0;
                    }
                }
                continue;
            }
            int grey = px[0];
            for (int s = 0; s < depth; ++s) {
                int value = scale(depth == 1 ? grey : px[std::size_t(s)], maxval);
                if (plain) {
                    // The trailing blank separates neighbouring numbers; without it 12 and 3 would
                    // read as 123.
                    put_text(out, std::to_string(value) + " ");
                } else if (wide) {
                    put_be16(out, std::uint16_t(value));
                } else {
                    out.push_back(std::uint8_t(value));
                }
            }
        }
        if (plain) out.push_back('\n');
    }
    return out;
}

namespace {

std::uint16_t to_565(Pixel const& px) { return std::uint16_t((px[0] >> 3) << 11 | (px[1] >> 2) << 5 | px[2] >> 3); }
// Widens 5 and 6 bits to 8 by repeating the top bits at the bottom, so full intensity stays full:
// 31 becomes 31 << 3 | 31 >> 2 = 255. compress_block compares against these widened colours, as a
// decoder would produce them.
Pixel from_565(std::uint16_t c)
{
    int r = c >> 11 & 31, g = c >> 5 & 63, b = c & 31;
    return {std::uint8_t(r << 3 | r >> 2), std::uint8_t(g << 2 | g >> 4), std::uint8_t(b << 3 | b >> 2), 255};
}
// Squared difference over red, green and blue; alpha is ignored, because the colour indices cannot
// express it.
int distance(Pixel const& a, Pixel const& b)
{
    int d = 0;
    for (std::size_t c = 0; c < 3; ++c) d += (a[c] - b[c]) * (a[c] - b[c]);
    return d;
}

// One 4×4 block by its colours' extremes; pixels past the edge repeat the last ones inside.
Bytes compress_block(DdsKind kind, Bytes const& rgba, int width, int height, int bx, int by)
{
    std::array<Pixel, 16> px;
    for (int i = 0; i < 16; ++i) {
        // Clamping to the last column and row keeps the reads inside the image when its size is
        // not a multiple of four. In a 5-pixel-wide image, block 1 covers x = 4 to 7 and reads
        // column 4 four times.
        px[std::size_t(i)] = pixel_at(rgba, width, std::min(bx * 4 + i % 4, width - 1), std::min(by * 4 + i / 4, height - 1));
        // Dxt2 stores colours already multiplied by alpha. This must happen before the extremes
        // are chosen, so that the endpoints and the distances use the multiplied values.
        if (kind == DdsKind::Dxt2) {
            for (int c = 0; c < 3; ++c) px[std::size_t(i)][std::size_t(c)] = std::uint8_t(px[std::size_t(i)][std::size_t(c)] * px[std::size_t(i)][3] / 255);
        }
    }
    auto brightness = [](Pixel const& p) { return p[0] * 3 + p[1] * 6 + p[2]; };
    bool transparent = kind == DdsKind::Bc1 && std::ranges::any_of(px, [](Pixel const& p) { return p[3] < 128; });
    Pixel high = px[0], low = px[0];
    for (auto const& p : px) {
        // Pixels that will be drawn transparent must not influence the endpoints. The search
        // starts from px[0], which may itself be transparent, so the first opaque pixel replaces
        // it regardless of brightness.
        if (transparent && p[3] < 128) continue;
        if (brightness(p) > brightness(high) || (transparent && high[3] < 128)) high = p;
        if (brightness(p) < brightness(low) || (transparent && low[3] < 128)) low = p;
    }
    std::uint16_t c0 = to_565(high), c1 = to_565(low);
    if (transparent) std::swap(c0, c1);  // first not greater: three colours and transparent black
    Bytes block;
    if (kind == DdsKind::Bc2 || kind == DdsKind::Dxt2) {
        std::uint64_t alpha = 0;
        // Alpha is rounded to 4 bits, in steps of 17: 255 gives 263 / 17 = 15, and 128 gives 136 /
        // 17 = 8. Pixel 0 sits in the lowest four bits.
        for (int i = 0; i < 16; ++i) alpha |= std::uint64_t((px[std::size_t(i)][3] + 8) / 17) << (4 * i);
        put_le64(block, alpha);
    } else if (kind == DdsKind::Bc3) {
        std::uint8_t a0 = 0, a1 = 255;
        // The block's largest and smallest alpha become the two endpoints, and each pixel below
        // takes the nearer one. The interpolated levels are never used, so a block with more than
        // two alpha values is approximated.
        for (auto const& p : px) a0 = std::max(a0, p[3]), a1 = std::min(a1, p[3]);
        block.push_back(a0);
        block.push_back(a1);
        std::uint64_t indices = 0;
        for (int i = 0; i < 16; ++i) {
            bool nearer_first = std::abs(px[std::size_t(i)][3] - a0) <= std::abs(px[std::size_t(i)][3] - a1);
            indices |= std::uint64_t(nearer_first ? 0 : 1) << (3 * i);
        }
        // Sixteen 3-bit indices make 48 bits, hence six bytes, lowest first.
        for (int b = 0; b < 6; ++b) block.push_back(std::uint8_t(indices >> (8 * b)));
    }
    put_le16(block, c0);
    put_le16(block, c1);
    std::uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        auto const& p = px[std::size_t(i)];
        std::uint32_t index;
        if (transparent && p[3] < 128) {
            index = 3;
        } else {
            // Only the two endpoint colours are chosen, never the blends between them, so a block
            // comes back close to its source only when it holds about two colours. A tie takes the
            // first endpoint.
            index = distance(p, from_565(c0)) <= distance(p, from_565(c1)) ? 0 : 1;
        }
        indices |= index << (2 * i);
    }
    put_le32(block, indices);
    return block;
}

}  // namespace

// Writes the magic, a 124-byte header, an extra five-word header for Dx10Rgba8, then the pixels.
// The uncompressed kinds copy pixels in order without row padding; the rest go through
// compress_block, left to right and top to bottom.
Bytes dds(DdsKind kind, int width, int height, Bytes const& rgba)
{
    Bytes out;
    put_text(out, "DDS ");
    put_le32(out, 124);
    put_le32(out, 0x1 | 0x2 | 0x4 | 0x1000);
    put_le32(out, std::uint32_t(height));
    put_le32(out, std::uint32_t(width));
    put_le32(out, 0);  // pitch or linear size: readers work it out
    put_le32(out, 0);
    put_le32(out, 1);
    for (int i = 0; i < 11; ++i) put_le32(out, 0);
    put_le32(out, 32);
    // Completes the 32-byte pixel format begun by the size field just above: the flags, the code
    // and five zero words. The uncompressed kinds write the same seven words by hand, so every
    // kind leaves the header the same length.
    auto four_cc = [&](char const* code) {
        put_le32(out, 0x4);
        out.insert(out.end(), code, code + 4);
        for (int i = 0; i < 5; ++i) put_le32(out, 0);
    };
    switch (kind) {
    case DdsKind::Bgra8:
        put_le32(out, 0x40 | 0x1);
        put_le32(out, 0);
        for (std::uint32_t v : {32u, 0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u}) put_le32(out, v);
        break;
    case DdsKind::Rgb565:
        put_le32(out, 0x40);
        put_le32(out, 0);
        for (std::uint32_t v : {16u, 0xf800u, 0x07e0u, 0x001fu, 0u}) put_le32(out, v);
        break;
    case DdsKind::Bc1: four_cc("DXT1"); break;
    case DdsKind::Bc2: four_cc("DXT3"); break;
    case DdsKind::Bc3: four_cc("DXT5"); break;
    case DdsKind::Dxt2: four_cc("DXT2"); break;
    case DdsKind::Dx10Rgba8: four_cc("DX10"); break;
    }
    put_le32(out, 0x1000);
    for (int i = 0; i < 4; ++i) put_le32(out, 0);
    if (kind == DdsKind::Dx10Rgba8) {
        for (std::uint32_t v : {28u, 3u, 0u, 1u, 0u}) put_le32(out, v);
    }
    switch (kind) {
    case DdsKind::Bgra8:
        for (std::size_t i = 0; i < rgba.size(); i += 4) out.insert(out.end(), {rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]});
        break;
    case DdsKind::Rgb565:
        for (std::size_t i = 0; i < rgba.size(); i += 4) put_le16(out, to_565({rgba[i], rgba[i + 1], rgba[i + 2], 255}));
        break;
    case DdsKind::Dx10Rgba8: out.insert(out.end(), rgba.begin(), rgba.end()); break;
    default:
        // The block counts round up, so a 5-pixel-wide image has (5 + 3) / 4 = 2 blocks per row.
        for (int by = 0; by < (height + 3) / 4; ++by) {
            for (int bx = 0; bx < (width + 3) / 4; ++bx) {
                auto block = compress_block(kind, rgba, width, height, bx, by);
                out.insert(out.end(), block.begin(), block.end());
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> to_rgbe(float r, float g, float b)
{
    float v = std::max({r, g, b});
    // Black and near-black values become four zeros; this also avoids dividing by zero below.
    if (v < 1e-32f) return {0, 0, 0, 0};
    int e = 0;
    float m = std::frexp(v, &e) * 256.0f / v;
    return {std::uint8_t(r * m), std::uint8_t(g * m), std::uint8_t(b * m), std::uint8_t(e + 128)};
}

// Takes pixels already in RGBE form, four bytes each, as to_rgbe returns them. Unencoded rows are
// copied as they are. Encoded rows hold the four components one after another, each compressed
// separately.
Bytes radiance(int width, int height, std::vector<std::uint8_t> const& rgbe, bool encoded)
{
    Bytes out;
    put_text(out, "#?RADIANCE\n# written by a test\nFORMAT=32-bit_rle_rgbe\nEXPOSURE=1.0\n\n-Y " + std::to_string(height) +
                      " +X " + std::to_string(width) + "\n");
    for (int y = 0; y < height; ++y) {
        auto line = rgbe.begin() + long(y) * width * 4;
        if (!encoded) {
            out.insert(out.end(), line, line + width * 4);
            continue;
        }
        // Two bytes of 2 followed by the width mark an encoded row. Readers accept this form only
        // for widths from 8 to 32767, so encoded fixtures should stay in that range.
        out.insert(out.end(), {2, 2, std::uint8_t(width >> 8), std::uint8_t(width & 0xff)});
        for (int c = 0; c < 4; ++c) {
            auto at = [&](int x) { return line[x * 4 + c]; };
            for (int x = 0; x < width;) {
                int run = 1;
                while (x + run < width && run < 127 && at(x + run) == at(x)) ++run;
                // Runs shorter than three go into a literal, since a run costs two bytes. A count
                // above 128 marks a run, so 127 is the longest that fits: 128 + 127 = 255.
                if (run >= 3) {
                    out.push_back(std::uint8_t(128 + run));
                    out.push_back(at(x));
                    x += run;
                    continue;
                }
                int literal = 0;
                // Collects literal bytes until three equal ones lie ahead, which the next pass
                // writes as a run. The run test above has already failed at x, so at least one
                // byte is taken and the outer loop always advances.
                while (x + literal < width && literal < 128) {
                    int ahead = 1;
                    while (x + literal + ahead < width && ahead < 3 && at(x + literal + ahead) == at(x + literal)) ++ahead;
                    if (ahead >= 3) break;
                    ++literal;
                }
                out.push_back(std::uint8_t(literal));
                for (int k = 0; k < literal; ++k) out.push_back(at(x + k));
                x += literal;
            }
        }
    }
    return out;
}

namespace {

// Converts a float to 16 bits by moving the exponent bias from 127 to 15 and cutting the mantissa
// to 10 bits. 1.0 becomes 15 << 10 = 0x3c00. It handles zero and the normal range of halves only;
// samples here are 0 or between 1/255 and 1, which fits.
std::uint16_t half_bits(float value)
{
    if (value == 0.0f) return 0;
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    std::uint32_t exponent = (bits >> 23 & 0xff) - 127 + 15;
    std::uint32_t mantissa = (bits & 0x7fffff) + 0x1000;  // rounded to nearest
    // Rounding can carry out of the mantissa; the value is then the next power of two, with a zero
    // mantissa and the exponent one higher.
    if (mantissa & 0x800000) {
        mantissa = 0;
        ++exponent;
    }
    return std::uint16_t((bits >> 16 & 0x8000) | exponent << 10 | mantissa >> 13);
}

// An attribute is its name and type, each ended by a zero byte, then the size of the value and the
// value itself. The size lets a reader skip attributes it does not know.
void attribute(Bytes& out, std::string const& name, std::string const& type, Bytes const& value)
{
    put_text(out, name);
    out.push_back(0);
    put_text(out, type);
    out.push_back(0);
    put_le32(out, std::uint32_t(value.size()));
    out.insert(out.end(), value.begin(), value.end());
}

// Both corners are inclusive, which is why callers pass width - 1 and height - 1.
Bytes box(int x0, int y0, int x1, int y1)
{
    Bytes b;
    for (int v : {x0, y0, x1, y1}) put_le32(b, std::uint32_t(v));
    return b;
}

// The zlib-compressed form of a chunk: bytes split into even and odd halves, then differences.
Bytes zip_chunk(Bytes const& raw)
{
    Bytes split(raw.size());
    // The first half takes the extra byte when the length is odd. For five bytes half is 3, so
    // bytes 0, 2, 4 go to places 0 to 2 and bytes 1, 3 to places 3 and 4.
    std::size_t half = (raw.size() + 1) / 2;
    for (std::size_t i = 0; i < raw.size(); ++i) split[i % 2 ? half + i / 2 : i / 2] = raw[i];
    // Runs from the end backwards so that each difference is taken against a neighbour not yet
    // replaced. Going forwards would subtract values already changed, and the reader's running sum
    // would not restore them.
    for (std::size_t i = split.size(); i-- > 1;) split[i] = std::uint8_t(split[i] - split[i - 1] + 128);
    uLongf size = compressBound(uLong(split.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, split.data(), uLong(split.size()), 9);
    packed.resize(size);
    // Data that does not shrink is stored raw. Readers recognise this by a stored size equal to
    // the unpacked size, so a packed form of equal length must not be used.
    return packed.size() < raw.size() ? packed : raw;
}

}  // namespace

Bytes openexr(int width, int height, Bytes const& rgba, ExrOptions const& options)
{
    std::string names = options.channels;
    // Channels must be listed in alphabetical order, and the samples follow the same order. Both
    // loops use this sorted string, so "RGBA" is written as A, B, G, R in the header and in the
    // data.
    std::ranges::sort(names);
    Bytes out{0x76, 0x2f, 0x31, 0x01};
    put_le32(out, options.tile ? 2 | 0x200 : 2);
    Bytes channels;
    for (char name : names) {
        channels.push_back(std::uint8_t(name));
        channels.push_back(0);
        put_le32(channels, options.half ? 1 : 2);
        put_le32(channels, 0);
        put_le32(channels, 1);
        put_le32(channels, 1);
    }
    // A zero byte in place of a name ends the channel list.
    channels.push_back(0);
    attribute(out, "channels", "chlist", channels);
    attribute(out, "compression", "compression", {std::uint8_t(options.compression)});
    int x0 = options.x_origin, y0 = options.y_origin;
    // The data window is moved by the origin while the display window stays at zero, so a non-zero
    // origin makes the two differ. The pixels themselves are still read from rgba starting at 0,
    // 0.
    attribute(out, "dataWindow", "box2i", box(x0, y0, x0 + width - 1, y0 + height - 1));
    attribute(out, "displayWindow", "box2i", box(0, 0, width - 1, height - 1));
    attribute(out, "lineOrder", "lineOrder", {0});
    Bytes one;
    put_le32(one, 0x3f800000);
    attribute(out, "pixelAspectRatio", "float", one);
    attribute(out, "screenWindowCenter", "v2f", Bytes(8, 0));
    attribute(out, "screenWindowWidth", "float", one);
    if (options.tile) {
        Bytes tiles;
        put_le32(tiles, std::uint32_t(options.tile));
        put_le32(tiles, std::uint32_t(options.tile));
        tiles.push_back(0);
        attribute(out, "tiles", "tiledesc", tiles);
    }
    // An empty name ends the header. The chunk offset table must follow directly.
    out.push_back(0);

    auto sample = [&](char name, int x, int y, Bytes& into) {
        auto px = pixel_at(rgba, width, x, y);
        // 'Y' reads red, so a luminance image expects a grey source. Any name other than R, Y, G
        // or B reads alpha.
        int index = name == 'R' || name == 'Y' ? 0 : name == 'G' ? 1 : name == 'B' ? 2 : 3;
        float value = px[std::size_t(index)] / 255.0f;
        if (options.half) {
            put_le16(into, half_bits(value));
        } else {
            std::uint32_t bits;
            std::memcpy(&bits, &value, 4);
            put_le32(into, bits);
        }
    };
    // Rows of a region, each row channel after channel.
    auto region = [&](int left, int top, int w, int h) {
        Bytes raw;
        for (int y = top; y < top + h; ++y)
            for (char name : names)
                for (int x = left; x < left + w; ++x) sample(name, x, y, raw);
        return options.compression == ExrCompression::None ? raw : zip_chunk(raw);
    };
    std::vector<Bytes> chunks;
    if (options.tile) {
        int t = options.tile;
        for (int ty = 0; ty * t < height; ++ty) {
            for (int tx = 0; tx * t < width; ++tx) {
                Bytes chunk;
                for (int v : {tx, ty, 0, 0}) put_le32(chunk, std::uint32_t(v));
                // Tiles at the right and bottom edges are cut to the image rather than padded. A
                // width of 10 with tiles of 4 gives widths 4, 4 and 2.
                Bytes data = region(tx * t, ty * t, std::min(t, width - tx * t), std::min(t, height - ty * t));
                put_le32(chunk, std::uint32_t(data.size()));
                chunk.insert(chunk.end(), data.begin(), data.end());
                chunks.push_back(chunk);
            }
        }
    } else {
        // Zip packs 16 rows into a chunk, and the other settings use one row each. The last chunk
        // may hold fewer rows.
        int lines = options.compression == ExrCompression::Zip ? 16 : 1;
        for (int y = 0; y < height; y += lines) {
            Bytes chunk;
            // A scanline chunk names its first row in data window coordinates, so the origin is
            // added. Tile chunks carry tile numbers instead, which do not depend on the origin.
            put_le32(chunk, std::uint32_t(y0 + y));
            Bytes data = region(0, y, width, std::min(lines, height - y));
            put_le32(chunk, std::uint32_t(data.size()));
            chunk.insert(chunk.end(), data.begin(), data.end());
            chunks.push_back(chunk);
        }
    }
    // Offsets count from the start of the file, and the first chunk comes after the table of 8
    // bytes per chunk. All chunks are therefore built before the table is written, since each
    // offset needs the sizes of those before it.
    std::uint64_t offset = out.size() + chunks.size() * 8;
    for (auto const& chunk : chunks) {
        put_le64(out, offset);
        offset += chunk.size();
    }
    for (auto const& chunk : chunks) out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

}  // namespace vorn::fixtures
