// Strict Base64 encoding and decoding, padded and URL-safe.

#include "util/base64.h"

#include <fmt/format.h>

namespace util::base64 {

namespace {

// Encodes three bytes as four characters and decodes them back, the form deciding the last two
// letters of the alphabet and whether padding is used. Both directions gather bits in a 32-bit
// number, earliest bits highest. value_of is the inverse of alphabet, so a change to one needs the
// same change in the other. decode stops at the first fault and returns its kind and offset,
// without partial bytes.
bool url_safe(Form form) { return form != Form::Standard; }
bool padded(Form form) { return form != Form::UrlSafeNoPadding; }

char const* alphabet(Form form)
{
    return url_safe(form) ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
                          : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

// Gives -1 for "=" too, so padding among the data characters is refused like any foreign
// character.
int value_of(char c, Form form)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == (url_safe(form) ? '-' : '+')) {
        return 62;
    }
    if (c == (url_safe(form) ? '_' : '/')) {
        return 63;
    }
    return -1;
}

}  // namespace

std::string encode(std::span<std::uint8_t const> bytes, Form form)
{
    char const* const letters = alphabet(form);
    std::string out;
    // The padded length: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" is 77, 97, 110, which splits into the six-bit values 19, 22, 5, 46: "TWFu".
        std::uint32_t const n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += letters[(n >> 18) & 63];
        out += letters[(n >> 12) & 63];
        out += letters[(n >> 6) & 63];
        out += letters[n & 63];
    }
    std::size_t const rest = bytes.size() - i;
    if (rest == 0) {
        return out;
    }
    // The leftover bytes keep their high positions and the rest stays zero, which gives the zero
    // spare bits decode insists on. The single byte 77 gives 19 and 16: "TQ", then "==" if padded.
    std::uint32_t n = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) {
        n |= std::uint32_t{bytes[i + 1]} << 8;
    }
    out += letters[(n >> 18) & 63];
    out += letters[(n >> 12) & 63];
    if (rest == 2) {
        out += letters[(n >> 6) & 63];
    }
    if (padded(form)) {
        out.append(3 - rest, '=');
    }
    return out;
}

std::string encode(std::string_view bytes, Form form)
{
    return encode(std::span(reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size()), form);
}

std::string DecodeError::message() const
{
    switch (kind) {
    case Kind::Length: return fmt::format("a length of {} characters is not a multiple of four", offset);
    case Kind::Character: return fmt::format("invalid character at {}", offset);
    case Kind::SpareBits: return "the last character has bits set past the data";
    }
    return {};
}

std::expected<std::vector<std::uint8_t>, DecodeError> decode(std::string_view text, Form form)
{
    using Kind = DecodeError::Kind;
    // The characters that carry data: all but the padding, which must be exactly what the length
    // calls for.
    std::size_t data = text.size();
    if (padded(form)) {
        if (text.size() % 4 != 0) {
            return std::unexpected(DecodeError{Kind::Length, text.size()});
        }
        // At most two characters are taken as padding. In "====" the first "=" therefore counts as
        // data and fails at offset 0.
        data -= text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    }
    std::vector<std::uint8_t> out;
    out.reserve(data / 4 * 3 + 2);
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < data; ++i) {
        int const v = value_of(text[i], form);
        if (v < 0) {
            return std::unexpected(DecodeError{Kind::Character, i});
        }
        n = (n << 6) | static_cast<std::uint32_t>(v);
        if (i % 4 == 3) {
            out.push_back(static_cast<std::uint8_t>(n >> 16));
            out.push_back(static_cast<std::uint8_t>(n >> 8));
            out.push_back(static_cast<std::uint8_t>(n));
            n = 0;
        }
    }
    switch (data % 4) {
    // Only the unpadded form gets here: a padded length is a multiple of four, less 0, 1 or 2.
    case 1:
        // Six bits make no byte: the lone last character cannot stand there.
        return std::unexpected(DecodeError{Kind::Character, data - 1});
    case 2:
        // Two characters hold 12 bits, a byte and 4 spare ones. "TQ==" gives 1232, so 77 with
        // nothing spare; "TR==" gives 1233 and is refused.
        if ((n & 0xF) != 0) {
            return std::unexpected(DecodeError{Kind::SpareBits, data - 1});
        }
        out.push_back(static_cast<std::uint8_t>(n >> 4));
        break;
    case 3:
        // Three characters hold 18 bits: two bytes and 2 spare ones.
        if ((n & 0x3) != 0) {
            return std::unexpected(DecodeError{Kind::SpareBits, data - 1});
        }
        out.push_back(static_cast<std::uint8_t>(n >> 10));
        out.push_back(static_cast<std::uint8_t>(n >> 2));
        break;
    default:
        break;
    }
    return out;
}

}  // namespace util::base64
