#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"

namespace collab {

// Standard Base64 (RFC 4648 alphabet, padded with "=").
std::string base64_encode(std::span<std::uint8_t const> bytes);
// Strict: only the alphabet, exactly the padding the length calls for, and zero spare bits.
util::Result<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace collab
