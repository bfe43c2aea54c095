// Decoding Farbfeld pictures.

#include "vorn/scene/decoders/farbfeld_decoder.h"

#include <cstring>

#include "util/try.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/decoders/samples.h"

namespace vorn {

namespace {

// Turns a 16-byte header and big-endian 16-bit RGBA samples into an 8-bit BGRA frame. The
// signature, the size limits and the data length are checked before the frame is allocated, and
// the copy loop has no bounds checks of its own because it relies on them.
constexpr std::size_t farbfeld_header_size = 16;
constexpr std::size_t pixel_size = 8;

}  // namespace

util::Result<ImageFrame> decode_farbfeld(std::span<std::uint8_t const> bytes)
{
    using samples::be16;
    if (bytes.size() < farbfeld_header_size || std::memcmp(bytes.data(), "farbfeld", 8) != 0) {
        return std::unexpected(decoder_error("the Farbfeld header is truncated", creating_decoder));
    }
    std::uint64_t width = samples::be32(bytes.data() + 8);
    std::uint64_t height = samples::be32(bytes.data() + 12);
    // Only the verdict matters here, since new_frame works out the byte count again. Asking first
    // means an oversized header is reported as such, not as short data.
    if (auto size = checked_rgba_size(width, height, creating_decoder); !size) {
        return std::unexpected(std::move(size.error()));
    }
    // The data has a fixed size: a header that claims more pixels than follow allocates nothing.
    if (width * height > (bytes.size() - farbfeld_header_size) / pixel_size) {
        // A 2×2 picture in a 47-byte file ends here: 31 / 8 leaves 3 whole pixels where 4 are
        // needed. Bytes beyond the last pixel are ignored.
        return std::unexpected(decoder_error("the Farbfeld data is too short for its size", creating_decoder));
    }
    auto frame = new_frame(width, height);
    ORLITH_TRY(frame);
    std::uint8_t const* in = bytes.data() + farbfeld_header_size;
    std::uint8_t* out = frame->pixels.data();
    for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i, in += pixel_size, out += 4) {
        // Red, green, blue and alpha lie at offsets 0, 2, 4 and 6, so reading 4, 2, 0, 6 gives the
        // frame's order.
        out[0] = samples::unorm8(be16(in + 4), 0xffff);
        out[1] = samples::unorm8(be16(in + 2), 0xffff);
        out[2] = samples::unorm8(be16(in), 0xffff);
        out[3] = samples::unorm8(be16(in + 6), 0xffff);
    }
    return std::move(*frame);
}

}  // namespace vorn
