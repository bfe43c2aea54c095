#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

// The three Base64 forms Access and its transfer service use (RFC 4648), read strictly: only the
// form's alphabet, padding exactly as the form has it, and no stray bits at the end.
namespace access_proxy {

enum class Base64 { Standard, UrlSafe, UrlSafeNoPadding };

std::expected<std::vector<std::uint8_t>, std::string> base64_decode(std::string_view text, Base64 form);
std::string base64_encode(std::vector<std::uint8_t> const& bytes, Base64 form);

}  // namespace access_proxy
