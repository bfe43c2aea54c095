#pragma once

// Small writers of the formats the loader tells by their leading bytes, for tests. Each takes
// straight RGBA8 pixels, rows top first, unless it says otherwise.

#include <cstdint>
#include <string>
#include <vector>

#include "vorn/scene/tests/image_fixtures.h"

namespace vorn::fixtures {

// A QOI file using every operation the pixels allow (runs, the index, small and luma differences).
Bytes qoi(int width, int height, Bytes const& rgba, int channels = 4);
Bytes farbfeld(int width, int height, Bytes const& rgba);

// A netpbm file of the given kind, "P1" to "P7", with `maxval` (P2, P3, P5, P6, P7) and the samples
// scaled to it from 8 bits. Plain kinds get a comment in the header. Bitmaps (P1, P4) are set where
// a pixel's red is below 128; P7 keeps alpha when `alpha` is set.
Bytes pnm(std::string const& kind, int width, int height, Bytes const& rgba, int maxval = 255, bool alpha = true);

enum class BmpKind { Palette1, Palette8, Rgb555, Rgb24, Rgb24TopDown, Core24, Rgba32, Rgbx32 };
// A Windows bitmap: one- and eight-bit kinds with a palette (a pixel of red below 128 is black in
// the first), 16 bits as 5-5-5, 24 bits bottom up or top down or under the old 12-byte header, and
// 32 bits with alpha in the fourth byte or that byte left zero.
Bytes bmp(BmpKind kind, int width, int height, Bytes const& rgba);
// The bitmap of an icon entry: 32 bits, no file header, twice as high with a clear mask after.
Bytes icon_bitmap(int width, int height, Bytes const& rgba);

enum class DdsKind { Bgra8, Rgb565, Bc1, Bc2, Bc3, Dxt2, Dx10Rgba8 };
// A DDS of one surface. The block kinds compress each 4×4 block with its colours' extremes as end
// points, so flat blocks and blocks of two colours come back exactly.
Bytes dds(DdsKind kind, int width, int height, Bytes const& rgba);

// A Radiance file of RGBE pixels with the standard resolution line; scanlines run-length encoded
// when `encoded`, flat otherwise.
Bytes radiance(int width, int height, std::vector<std::uint8_t> const& rgbe, bool encoded);
// The RGBE form of a linear colour.
std::vector<std::uint8_t> to_rgbe(float r, float g, float b);

enum class ExrCompression { None = 0, Zips = 2, Zip = 3 };
struct ExrOptions {
    ExrCompression compression = ExrCompression::None;
    bool half = true;                       // half samples, else 32-bit float
    std::string channels = "RGBA";          // any of R, G, B, A, Y; stored in name order
    int x_origin = 0, y_origin = 0;         // the data window's top left corner
    int tile = 0;                           // tiles of this size instead of scanlines
};
// An OpenEXR file of the picture's values divided by 255.
Bytes openexr(int width, int height, Bytes const& rgba, ExrOptions const& options = {});

}  // namespace vorn::fixtures
