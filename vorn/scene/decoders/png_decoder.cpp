// Decoding PNGs into straight-alpha BGRA frames.

#include "vorn/scene/decoders/png_decoder.h"

#include <cstring>
#include <memory>

#include <spng.h>

#include "util/try.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/decoders/samples.h"

namespace vorn {

namespace {

constexpr std::size_t signature_size = 8;
constexpr std::size_t chunk_overhead = 12;  // length, type and checksum
// Deflate's longest match, 258 bytes, takes at least two bits: no stored byte inflates to more
// than about 1,032.
constexpr std::uint64_t inflated_per_byte = 1032;

using SpngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

util::Error spng_failure(int code, char const* context) { return decoder_error(spng_strerror(code), context); }

// The bytes of image data the file really holds. A chunk whose length runs past the end counts
// only what is there: its claim sizes nothing, and the decoder refuses it when it gets there.
std::uint64_t image_data_present(std::span<std::uint8_t const> bytes)
{
    std::uint64_t total = 0;
    std::size_t at = signature_size;
    while (at + 8 <= bytes.size()) {
        std::uint64_t length = samples::be32(bytes.data() + at);
        std::uint64_t room = bytes.size() - at - 8;
        if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) {
            total += std::min(length, room);
        }
        if (length + 4 > room) {
            break;
        }
        at += chunk_overhead + length;
    }
    return total;
}

std::uint64_t filtered_size(spng_ihdr const& header)
{
    std::uint64_t channels = 1;
    switch (header.color_type) {
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: channels = 2; break;
    case SPNG_COLOR_TYPE_TRUECOLOR: channels = 3; break;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: channels = 4; break;
    default: break;
    }
    std::uint64_t row = (std::uint64_t(header.width) * channels * header.bit_depth + 7) / 8;
    return std::uint64_t(header.height) * (row + 1);  // each row starts with its filter byte
}

}  // namespace

util::Result<ImageFrame> decode_png(std::span<std::uint8_t const> bytes)
{
    // Checksums are not checked: pictures with a wrong one have always shown, and the pixels are
    // all that is read.
    SpngContext context(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32), spng_ctx_free);
    if (!context) {
        return std::unexpected(decoder_error("out of memory", creating_decoder));
    }
    spng_ctx* png = context.get();
    spng_set_crc_action(png, SPNG_CRC_USE, SPNG_CRC_USE);
    // No chunk can be longer than the file, and the text and profiles it keeps cannot add up to more.
    spng_set_chunk_limits(png, bytes.size(), bytes.size());
    spng_set_png_buffer(png, bytes.data(), bytes.size());

    spng_ihdr header{};
    if (int error = spng_get_ihdr(png, &header)) {
        return std::unexpected(spng_failure(error, creating_decoder));
    }
    auto size = checked_rgba_size(header.width, header.height, creating_decoder);
    ORLITH_TRY(size);
    if (!data_can_fill(filtered_size(header), image_data_present(bytes), inflated_per_byte)) {
        return std::unexpected(decoder_error("the PNG data is too short for its size", decoding_image));
    }
    std::size_t decoded = 0;
    if (int error = spng_decoded_image_size(png, SPNG_FMT_RGBA8, &decoded)) {
        return std::unexpected(spng_failure(error, decoding_image));
    }
    if (decoded != *size) {
        return std::unexpected(decoder_error("the PNG decodes to an unexpected size", decoding_image));
    }
    auto frame = new_frame(header.width, header.height);
    ORLITH_TRY(frame);
    if (int error = spng_decode_image(png, frame->pixels.data(), frame->pixels.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
        return std::unexpected(spng_failure(error, decoding_image));
    }
    rgba_to_bgra(frame->pixels);
    return std::move(*frame);
}

}  // namespace vorn
