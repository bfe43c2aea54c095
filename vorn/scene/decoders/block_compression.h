#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorn {

// The block-compressed texture formats: each block stores 4×4 pixels.
enum class BlockFormat : std::uint8_t { Bc1, Bc2, Bc3 };

std::size_t block_bytes(BlockFormat format);

// The 16 pixels of one block, rows top first, as straight RGBA.
using BlockPixels = std::array<std::array<std::uint8_t, 4>, 16>;

// Decodes one block of `block_bytes(format)` bytes.
BlockPixels decode_block(BlockFormat format, std::uint8_t const* block);

}  // namespace vorn
