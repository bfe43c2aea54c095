// Decoding the largest picture of an icon file.

#include "vorn/scene/decoders/ico_decoder.h"

#include <optional>
#include <utility>

#include "vorn/scene/decoders/bmp_decoder.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/decoders/png_decoder.h"
#include "vorn/scene/decoders/samples.h"

namespace vorn {

namespace {

// Walks the icon directory for the entry with the largest area, then passes that entry's bytes to
// the PNG or bitmap decoder according to their signature. The directory's sides serve only for
// this choice. The walk covers all the entries the header counts, so one that runs past the end
// refuses the whole file, even if a larger picture came before it.
constexpr std::size_t directory_header = 6;
constexpr std::size_t entry_size = 16;

}  // namespace

util::Result<ImageFrame> decode_ico(std::span<std::uint8_t const> bytes)
{
    using samples::le16;
    using samples::le32;
    if (bytes.size() < directory_header) {
        return std::unexpected(header_error("ICO directory is truncated"));
    }
    std::size_t count = le16(bytes.data() + 4);
    std::optional<std::pair<std::size_t, std::size_t>> best;  // (area, entry offset)
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t e = directory_header + k * entry_size;
        if (e + entry_size > bytes.size()) {
            return std::unexpected(header_error("ICO directory is truncated"));
        }
        // A side of 0 stands for 256.
        std::size_t w = bytes[e] ? bytes[e] : 256;
        std::size_t h = bytes[e + 1] ? bytes[e + 1] : 256;
        // The strict comparison keeps the first of equals: with sides of 32, 0 and 0, the areas
        // are 1,024, 65,536 and 65,536, and the second entry wins.
        if (!best || w * h > best->first) {
            best = {{w * h, e}};
        }
    }
    if (!best) {
        return std::unexpected(header_error("ICO holds no pictures"));
    }
    std::size_t e = best->second;
    std::size_t size = le32(bytes.data() + e + 8);
    std::size_t offset = le32(bytes.data() + e + 12);
    // Testing the offset first keeps the subtraction from wrapping. In a 1,000-byte file, offset
    // 900 leaves room for 100 bytes, so a size of 101 is refused.
    if (offset > bytes.size() || size > bytes.size() - offset) {
        return std::unexpected(header_error("ICO picture lies outside the file"));
    }
    auto picture = bytes.subspan(offset, size);
    if (samples::starts_with(picture, "\x89PNG\r\n\x1a\n")) {
        return decode_png(picture);
    }
    return decode_icon_bitmap(picture);
}

}  // namespace vorn
