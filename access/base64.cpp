#include "access/base64.h"

#include <sodium.h>

namespace access_proxy {

namespace {

int variant(Base64 form)
{
    switch (form) {
    case Base64::Standard:
        return sodium_base64_VARIANT_ORIGINAL;
    case Base64::UrlSafe:
        return sodium_base64_VARIANT_URLSAFE;
    case Base64::UrlSafeNoPadding:
        return sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    }
    return sodium_base64_VARIANT_ORIGINAL;
}

// True for the characters of the form's alphabet, padding included where the form has it.
bool in_alphabet(char c, Base64 form)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    switch (form) {
    case Base64::Standard:
        return c == '+' || c == '/' || c == '=';
    case Base64::UrlSafe:
        return c == '-' || c == '_' || c == '=';
    case Base64::UrlSafeNoPadding:
        return c == '-' || c == '_';
    }
    return false;
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> base64_decode(std::string_view text, Base64 form)
{
    // libsodium 1.0.18 reads some bytes above 0x7F as letters of the URL-safe alphabet, so the
    // alphabet is checked here first.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!in_alphabet(text[at], form)) {
            return std::unexpected("Invalid symbol " + std::to_string(static_cast<unsigned char>(text[at])) + ", offset " +
                                   std::to_string(at) + ".");
        }
    }
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    char const* end = nullptr;
    // libsodium refuses characters outside the variant's alphabet, wrong padding and non-zero
    // unused bits; `end` shows where it stopped, so trailing text is refused as well.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end, variant(form)) != 0 ||
        end != text.data() + text.size()) {
        std::size_t const at = end ? static_cast<std::size_t>(end - text.data()) : 0;
        return std::unexpected("Invalid symbol or length near offset " + std::to_string(at) + ".");
    }
    bytes.resize(length);
    return bytes;
}

std::string base64_encode(std::vector<std::uint8_t> const& bytes, Base64 form)
{
    std::string text(sodium_base64_encoded_len(bytes.size(), variant(form)), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant(form));
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

}  // namespace access_proxy
