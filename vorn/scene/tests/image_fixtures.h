#pragma once

// Small encoders that make test images of every format in memory.

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::fixtures {

using Bytes = std::vector<std::uint8_t>;

// Appends `v` most significant byte first, as PNG, QOI and Farbfeld store their numbers.
void put_be32(Bytes& out, std::uint32_t v);

// RGBA8 pixels, rows top first.
Bytes png(int width, int height, Bytes const& rgba);
// A 16-bit RGBA PNG of one colour (each channel given as 16 bits).
Bytes png16(int width, int height, std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t a);
// Only a PNG signature and header: claims a size without pixels.
Bytes png_header_only(std::uint32_t width, std::uint32_t height);
Bytes jpeg(int width, int height, Bytes const& rgba, int orientation = 0);
enum class JpegKind { Progressive, InvertedCmyk };
// A JPEG written by libjpeg at full chroma resolution: progressive scans, or CMYK stored inverted
// behind an Adobe marker (ink from the colours, no black).
Bytes jpeg_of(JpegKind kind, int width, int height, Bytes const& rgba);
Bytes bmp(int width, int height, Bytes const& rgba);
Bytes ppm(int width, int height, Bytes const& rgba);
// Uncompressed RGBA with straight alpha and an orientation tag (1 to 8).
Bytes tiff(int width, int height, Bytes const& rgba, int orientation = 1);
Bytes ico_with(Bytes const& png_picture, int width, int height);
// A TIFF-structured EXIF block holding only an orientation.
Bytes exif_block(int orientation, bool little_endian = true);

struct GifFrame {
    int left, top, width, height;
    std::vector<std::uint8_t> indices;  // into the palette
    int delay_centiseconds;
    int disposal;  // 0/1 keep, 2 restore background, 3 restore previous
    int transparent_index = -1;
};
// Palette of four colours: black, red, green, blue.
Bytes gif(int width, int height, std::vector<GifFrame> const& frames);

Bytes webp(int width, int height, Bytes const& rgba, int orientation = 0);
Bytes animated_webp(int width, int height, std::vector<Bytes> const& frames_rgba, int delay_ms);

}  // namespace vorn::fixtures
