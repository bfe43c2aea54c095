#pragma once

#include <cstdint>
#include <span>

namespace util {

// SeaHash, the published 64-bit hash, with its standard default seeds. Other applications' copies
// of the clipboard's text hash are computed with it, so the value must match bit for bit.
std::uint64_t seahash(std::span<std::uint8_t const> bytes);

}  // namespace util
