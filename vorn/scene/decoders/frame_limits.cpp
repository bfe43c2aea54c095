// The decoders' shared size limits, error contexts and pixel conversion.

#include "vorn/scene/decoders/frame_limits.h"
#include "util/try.h"

#include <limits>
#include <utility>

#include <fmt/format.h>

namespace vorn {

// Decides whether a claimed picture size may be allocated, and allocates it. checked_rgba_size is
// the base: check_animation_size divides the memory limit by its result, and new_frame allocates
// exactly that many bytes. Whether the input is long enough is a separate question, which callers
// put to data_can_fill themselves. Refusals come back as errors carrying a context for the stage
// that failed.
util::Error decoder_error(std::string message, char const* context)
{
    return util::Error(std::move(message)).context(context);
}

util::Error header_error(std::string message) { return decoder_error(std::move(message), creating_decoder); }

util::Result<std::size_t> checked_rgba_size(std::uint64_t width, std::uint64_t height, char const* context,
                                            std::uint64_t sample_bytes)
{
    // Must come first: height is a divisor below, and check_animation_size divides by the returned
    // size.
    if (width == 0 || height == 0) {
        return std::unexpected(decoder_error("the image has no pixels", context));
    }
    if (width > image_max_dimension || height > image_max_dimension) {
        return std::unexpected(decoder_error(
            fmt::format("{}×{} pixels exceed the largest side of {}", width, height, image_max_dimension), context));
    }
    // Dividing the limit avoids a product that could wrap. For a height of 20,000 and one-byte
    // samples, 1,073,741,823 / 20,000 lets widths up to 53,687 pass this test.
    if (width * sample_bytes > std::numeric_limits<std::uint32_t>::max() / 4 / height) {
        return std::unexpected(decoder_error(fmt::format("{}×{} pixels overflow", width, height), context));
    }
    std::size_t bytes = std::size_t(width * sample_bytes) * std::size_t(height) * 4;
    if (bytes > image_memory_limit) {
        return std::unexpected(decoder_error(
            fmt::format("Memory limit exceeded: {}×{} pixels need more than {} bytes", width, height, image_memory_limit),
            context));
    }
    return bytes;
}

util::Result<void> check_animation_size(std::uint64_t width, std::uint64_t height, std::uint64_t frames,
                                        std::uint64_t working, char const* context)
{
    auto canvas = checked_rgba_size(width, height, context);
    ORLITH_TRY(canvas);
    // The quotient is the number of whole canvases that fit, and the working ones count against it
    // as well as the frames.
    if (frames + working > image_memory_limit / *canvas) {
        return std::unexpected(decoder_error(fmt::format("Memory limit exceeded: {} frames of {}×{} pixels need more than {} bytes",
                                                         frames, width, height, image_memory_limit),
                                             context));
    }
    return {};
}

util::Result<ImageFrame> new_frame(std::uint64_t width, std::uint64_t height)
{
    auto bytes = checked_rgba_size(width, height, creating_decoder);
    ORLITH_TRY(bytes);
    ImageFrame frame;
    frame.width = std::uint32_t(width);
    frame.height = std::uint32_t(height);
    // The resize fills with zeros, which makes the pixels transparent black.
    frame.pixels.resize(*bytes);
    return frame;
}

bool data_can_fill(std::uint64_t pixels, std::uint64_t data_bytes, std::uint64_t pixels_per_byte)
{
    // Division rounded up, without a sum that could overflow: 100 pixels at 8 a byte need 12 + 1 =
    // 13 bytes. `pixels_per_byte` must not be 0.
    return pixels / pixels_per_byte + (pixels % pixels_per_byte != 0) <= data_bytes;
}

void rgba_to_bgra(std::vector<std::uint8_t>& pixels)
{
    // Green and alpha keep their places, so a second call would restore the old order. An
    // incomplete pixel at the end is left alone.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        std::swap(pixels[i], pixels[i + 2]);
    }
}

}  // namespace vorn
