// Encoding a frame as a PNG in memory.

#include "vorn/scene/decoders/png_encoder.h"

#include <cstdlib>
#include <memory>

#include <spng.h>

namespace vorn {

namespace png_encoding {

using SpngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

util::Error failure(int code, char const* context) { return util::Error(spng_strerror(code)).context(context); }

}  // namespace png_encoding

// The steps run in a fixed order: check the size, reorder the channels, set the context's options
// and header, encode, then take the finished buffer.
util::Result<std::vector<std::uint8_t>> encode_png(ImageFrame const& frame)
{
    using png_encoding::failure;
    // Guards the loop below, which reads four bytes a pixel without further checks: a 3 by 2 frame
    // must hold exactly 24 bytes. The cast widens the product before it is formed.
    if (frame.width == 0 || frame.height == 0 || frame.pixels.size() != std::size_t(frame.width) * frame.height * 4) {
        return std::unexpected(util::Error("the frame has no pixels to encode").context("encoding a PNG"));
    }
    std::vector<std::uint8_t> rgba(frame.pixels.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // Red and blue trade places: the BGRA bytes 10, 20, 30, 255 become 30, 20, 10, 255.
        rgba[i] = frame.pixels[i + 2];
        rgba[i + 1] = frame.pixels[i + 1];
        rgba[i + 2] = frame.pixels[i];
        rgba[i + 3] = frame.pixels[i + 3];
    }
    png_encoding::SpngContext context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!context) {
        return std::unexpected(util::Error("out of memory").context("encoding a PNG"));
    }
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    spng_set_option(context.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_ALL);
    spng_ihdr header{};
    header.width = frame.width;
    header.height = frame.height;
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (int code = spng_set_ihdr(context.get(), &header); code != 0) {
        return std::unexpected(failure(code, "encoding a PNG"));
    }
    // SPNG_FMT_PNG says the input already has the header's layout, so the rgba bytes must match
    // the bit depth and colour type set above.
    if (int code = spng_encode_image(context.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE); code != 0) {
        return std::unexpected(failure(code, "encoding a PNG"));
    }
    std::size_t length = 0;
    int code = 0;
    // The buffer is the encoder's allocation, handed over to the caller by this call.
    std::unique_ptr<void, decltype(&std::free)> buffer(spng_get_png_buffer(context.get(), &length, &code), std::free);
    if (!buffer) {
        return std::unexpected(failure(code, "encoding a PNG"));
    }
    auto const* begin = static_cast<std::uint8_t const*>(buffer.get());
    // A vector cannot adopt malloc's memory, so the bytes are copied and the buffer is freed on
    // return.
    return std::vector<std::uint8_t>(begin, begin + length);
}

}  // namespace vorn
