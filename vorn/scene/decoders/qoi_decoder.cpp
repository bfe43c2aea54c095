// Decoding QOI pictures.

#include "vorn/scene/decoders/qoi_decoder.h"

#include <array>
#include <cstring>

#include "util/try.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/decoders/samples.h"

namespace vorn {

namespace {

constexpr std::size_t qoi_header_size = 14;
// One run byte stands for up to 62 pixels: data shorter than that cannot fill the header's size.
constexpr std::uint64_t longest_run = 62;

constexpr std::uint8_t op_rgb = 0xfe;
constexpr std::uint8_t op_rgba = 0xff;

// The defaults are the opaque black pixel that decoding starts from. The slot is computed in
// unsigned int, so the sum cannot wrap before the remainder is taken: opaque black gives 255 * 11
// = 2805, slot 53.
struct QoiPixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    std::size_t slot() const { return (r * 3u + g * 5u + b * 7u + a * 11u) % 64; }
};

}  // namespace

// Failures found before the first pixel carry `creating_decoder`, later ones `decoding_image`.
util::Result<ImageFrame> decode_qoi(std::span<std::uint8_t const> bytes)
{
    using samples::be32;
    if (bytes.size() < qoi_header_size || std::memcmp(bytes.data(), "qoif", 4) != 0) {
        return std::unexpected(decoder_error("the QOI header is truncated", creating_decoder));
    }
    std::uint64_t width = be32(bytes.data() + 4);
    std::uint64_t height = be32(bytes.data() + 8);
    std::uint8_t channels = bytes[12];
    std::uint8_t colour_space = bytes[13];
    if ((channels != 3 && channels != 4) || colour_space > 1) {
        return std::unexpected(decoder_error("the QOI header is malformed", creating_decoder));
    }
    if (auto size = checked_rgba_size(width, height, creating_decoder); !size) {
        return std::unexpected(std::move(size.error()));
    }
    auto data = bytes.subspan(qoi_header_size);
    // Refuses a large claimed size before a frame is made for it: 100 by 100 pixels need at least
    // 162 bytes, as 161 * 62 is only 9982.
    if (width * height > data.size() * longest_run) {
        return std::unexpected(decoder_error("the QOI data is too short for its size", creating_decoder));
    }
    auto frame = new_frame(width, height);
    ORLITH_TRY(frame);

    std::array<QoiPixel, 64> seen{};
    // Slots not yet written must read as transparent black, not as the opaque default of
    // `QoiPixel`.
    seen.fill(QoiPixel{0, 0, 0, 0});
    QoiPixel px;
    std::size_t run = 0;
    std::size_t at = 0;
    auto need = [&](std::size_t n) { return at + n <= data.size(); };
    std::uint8_t* out = frame->pixels.data();
    std::size_t const total = std::size_t(width) * std::size_t(height);
    for (std::size_t i = 0; i < total; ++i, out += 4) {
        // A pending repeat reads no data and leaves `px` as it was.
        if (run > 0) {
            --run;
        } else {
            if (!need(1)) {
                return std::unexpected(decoder_error("the QOI data ends early", decoding_image));
            }
            std::uint8_t op = data[at++];
            // Tested before the two-bit tags, since both bytes also have the top bits 11 and would
            // otherwise pass for runs.
            if (op == op_rgb || op == op_rgba) {
                std::size_t n = op == op_rgb ? 3 : 4;
                if (!need(n)) {
                    return std::unexpected(decoder_error("the QOI data ends early", decoding_image));
                }
                px.r = data[at];
                px.g = data[at + 1];
                px.b = data[at + 2];
                // Without a stored alpha the pixel keeps that of the one before.
                if (op == op_rgba) {
                    px.a = data[at + 3];
                }
                at += n;
            } else {
                switch (op >> 6) {
                case 0: px = seen[op & 0x3f]; break;
                case 1:
                    // Each two-bit field is a change of -2 to 1, and the cast wraps modulo 256: 0
                    // with field 0 becomes 254.
                    px.r = std::uint8_t(px.r + ((op >> 4) & 3) - 2);
                    px.g = std::uint8_t(px.g + ((op >> 2) & 3) - 2);
                    px.b = std::uint8_t(px.b + (op & 3) - 2);
                    break;
                case 2: {
                    if (!need(1)) {
                        return std::unexpected(decoder_error("the QOI data ends early", decoding_image));
                    }
                    // Red and blue change relative to green: bytes 0xa5, 0x79 give green +5, red 5
                    // + 7 - 8 = +4 and blue 5 + 9 - 8 = +6.
                    int dg = (op & 0x3f) - 32;
                    std::uint8_t rb = data[at++];
                    px.r = std::uint8_t(px.r + dg + (rb >> 4) - 8);
                    px.g = std::uint8_t(px.g + dg);
                    px.b = std::uint8_t(px.b + dg + (rb & 0x0f) - 8);
                    break;
                }
                // 0xc0 gives this pixel alone, 0xfd this one and 61 more.
                default: run = op & 0x3f; break;  // this pixel and `run` more repeat the last
                }
            }
            // Done after every operation, so that later index operations find the pixel; repeats
            // would only store the same value again.
            seen[px.slot()] = px;
        }
        out[0] = px.b;
        out[1] = px.g;
        out[2] = px.r;
        // A file of three channels is opaque whatever alpha its operations carry along.
        out[3] = channels == 4 ? px.a : 255;
    }
    return std::move(*frame);
}

}  // namespace vorn
