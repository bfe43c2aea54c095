// Shrinking a picture into a thumbnail.

#include "workspace/chat/attachments/thumbnail.h"

#include <algorithm>
#include <array>

namespace workspace::chat::attachments {

// Both pictures need sides of at least 1, since the span below divides by the target length and
// subtracts 1 from the source length. Pixels are four bytes, the last being alpha.
vorn::ImageFrame thumbnail(vorn::ImageFrame const& picture, std::uint32_t width, std::uint32_t height)
{
    vorn::ImageFrame out;
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t(width) * height * 4);
    // Source spans of target row y and column x, in source pixels: [begin, end), never empty.
    auto const span = [](std::uint32_t index, std::uint32_t target, std::uint32_t source) {
        // The product is taken in 64 bits so that large sides cannot overflow. Shrinking 400 to
        // 160, index 1 covers [2, 5). Growing 20 to 80, index 1 gives 0 and 0, and the end is
        // raised to 1.
        auto begin = static_cast<std::uint32_t>(std::uint64_t(index) * source / target);
        auto end = static_cast<std::uint32_t>((std::uint64_t(index) + 1) * source / target);
        begin = std::min(begin, source - 1);
        return std::pair(begin, std::max(end, begin + 1));
    };
    for (std::uint32_t y = 0; y < height; ++y) {
        auto const [top, bottom] = span(y, height, picture.height);
        for (std::uint32_t x = 0; x < width; ++x) {
            auto const [left, right] = span(x, width, picture.width);
            std::array<std::uint64_t, 3> colour{};
            std::uint64_t alpha = 0;
            for (std::uint32_t sy = top; sy < bottom; ++sy) {
                std::uint8_t const* row = picture.pixels.data() + std::size_t(sy) * picture.width * 4;
                for (std::uint32_t sx = left; sx < right; ++sx) {
                    std::uint8_t const* pixel = row + std::size_t(sx) * 4;
                    for (std::size_t c = 0; c < 3; ++c) {
                        // Weighting by alpha keeps the hidden colour of transparent pixels out:
                        // opaque red beside transparent green stays pure red, with alpha (255 + 1)
                        // / 2 = 128.
                        colour[c] += std::uint64_t(pixel[c]) * pixel[3];
                    }
                    alpha += pixel[3];
                }
            }
            std::uint64_t const count = std::uint64_t(bottom - top) * (right - left);
            std::uint8_t* target = out.pixels.data() + (std::size_t(y) * width + x) * 4;
            for (std::size_t c = 0; c < 3; ++c) {
                // Adding half the divisor rounds to the nearest value. A fully transparent area
                // has no weight to divide by and becomes black.
                target[c] = alpha == 0 ? 0 : static_cast<std::uint8_t>((colour[c] + alpha / 2) / alpha);
            }
            target[3] = static_cast<std::uint8_t>((alpha + count / 2) / count);
        }
    }
    return out;
}

}  // namespace workspace::chat::attachments
