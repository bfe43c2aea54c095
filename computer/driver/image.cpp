// Scaling pictures and encoding them as PNG.

#include "computer/driver/image.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <spng.h>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STBIR_STATIC
#include <stb/stb_image_resize.h>

namespace computer::driver {

Picture scaled(Picture const& picture, std::uint32_t longest)
{
    auto const side = std::max(picture.width, picture.height);
    if (side <= longest || longest == 0) {
        return picture;
    }
    double const factor = double(longest) / side;
    Picture smaller{std::max<std::uint32_t>(1, std::uint32_t(picture.width * factor + 0.5)),
                    std::max<std::uint32_t>(1, std::uint32_t(picture.height * factor + 0.5)), {}};
    smaller.rgb.resize(std::size_t(smaller.width) * smaller.height * 3);
    // The box filter averages the pixels each one covers: a screen's text stays legible, in a
    // small part of the default filter's time.
    stbir_resize_uint8_generic(picture.rgb.data(), int(picture.width), int(picture.height), 0, smaller.rgb.data(), int(smaller.width),
                               int(smaller.height), 0, 3, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX,
                               STBIR_COLORSPACE_LINEAR, nullptr);
    return smaller;
}

std::expected<std::vector<std::uint8_t>, Failure> png_of(Picture const& picture)
{
    Failure const failed{Code::unsupported, "The picture could not be made into a PNG."};
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!context || picture.rgb.size() != std::size_t(picture.width) * picture.height * 3 || picture.rgb.empty()) {
        return std::unexpected(failed);
    }
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // Screens are large flat areas: the fastest level keeps a full screen well within a frame's time.
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    // One filter rather than the best of five for each row: a screen's rows of flat colour and text
    // gain little from the others, and trying them took most of the encoding's time.
    spng_set_option(context.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB);
    spng_ihdr header{};
    header.width = picture.width;
    header.height = picture.height;
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    if (spng_set_ihdr(context.get(), &header) != 0 ||
        spng_encode_image(context.get(), picture.rgb.data(), picture.rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) {
        return std::unexpected(failed);
    }
    std::size_t length = 0;
    int code = 0;
    std::unique_ptr<void, decltype(&std::free)> buffer(spng_get_png_buffer(context.get(), &length, &code), std::free);
    if (!buffer) {
        return std::unexpected(failed);
    }
    auto const* begin = static_cast<std::uint8_t const*>(buffer.get());
    return std::vector<std::uint8_t>(begin, begin + length);
}

std::uint32_t image_dimension(Arguments const& arguments)
{
    auto const* at = arguments.find("max_image_dimension");
    if (auto const dimension = at != nullptr ? whole_number(*at) : std::nullopt; dimension && *dimension >= 1) {
        return std::uint32_t(std::min<std::int64_t>(*dimension, 1 << 16));
    }
    return default_image_dimension;
}

}  // namespace computer::driver
