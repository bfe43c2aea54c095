#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "util/error.h"
#include "vorn/scene/image.h"

namespace vorn {

// The contexts every decoder puts in front of its own message: a header it refuses (or a size past
// the limits) fails while creating the decoder, broken pixel data while decoding.
inline constexpr char const* creating_decoder = "creating image decoder";
inline constexpr char const* decoding_image = "decoding image";

util::Error decoder_error(std::string message, char const* context);
util::Error header_error(std::string message);

// Width × height × 4 bytes (times the bytes of a sample while decoding) with an overflow check,
// against the decoders' memory limit and largest side.
util::Result<std::size_t> checked_rgba_size(std::uint64_t width, std::uint64_t height, char const* context,
                                            std::uint64_t sample_bytes = 1);

// An animation's `frames` canvases of width × height, with the `working` canvases its decoder
// keeps while composing them, against the memory limit.
util::Result<void> check_animation_size(std::uint64_t width, std::uint64_t height, std::uint64_t frames,
                                        std::uint64_t working, char const* context);

// A still frame of transparent black pixels, once its size passes the limits above. Decoders
// check that their data can fill it before asking, so a lying header allocates nothing.
util::Result<ImageFrame> new_frame(std::uint64_t width, std::uint64_t height);

// Whether stored data of `data_bytes` can fill `pixels` pixels when one stored byte stands for at
// most `pixels_per_byte` of them. Decoders ask before they allocate the frame, so a header claiming
// a picture its data could never hold costs nothing.
bool data_can_fill(std::uint64_t pixels, std::uint64_t data_bytes, std::uint64_t pixels_per_byte);

// Red-green-blue-alpha pixels to the frames' blue-green-red-alpha, in place.
void rgba_to_bgra(std::vector<std::uint8_t>& pixels);

}  // namespace vorn
