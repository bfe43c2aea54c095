#pragma once

// Base64 of RFC 4648, read strictly: only the form's alphabet, exactly the padding the length
// calls for (or none in the unpadded form), and zero spare bits in the last character, so that
// every byte string has exactly one text that reads as it.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace util::base64 {

enum class Form {
    Standard,          // "+" and "/", padded with "="
    UrlSafe,           // "-" and "_", padded with "="
    UrlSafeNoPadding,  // "-" and "_", no "="
};

std::string encode(std::span<std::uint8_t const> bytes, Form form = Form::Standard);
std::string encode(std::string_view bytes, Form form = Form::Standard);

struct DecodeError {
    enum class Kind {
        Length,     // no text of this length is in the form
        Character,  // a character that cannot stand where it is
        SpareBits,  // the last character has bits set past the data
    };
    Kind kind;
    std::size_t offset;  // the character's offset; the text's length for `Length`

    std::string message() const;
};

[[nodiscard]] std::expected<std::vector<std::uint8_t>, DecodeError> decode(std::string_view text, Form form = Form::Standard);

}  // namespace util::base64
