// Reading and writing percent escapes.

#include "util/percent.h"

#include <cstddef>

#include "util/ascii.h"

namespace util::percent {

namespace {

// The byte an escape at `at` stands for, when `text` holds one there.
std::optional<char> escape_at(std::string_view text, std::size_t at)
{
    // Reads `text[at]` unchecked, so `at` must lie inside `text`. Both digits must fit too: for
    // "%2" at 0, 0 + 2 >= 2 holds and there is no escape.
    if (text[at] != '%' || at + 2 >= text.size()) {
        return std::nullopt;
    }
    int const high = ascii::hex_digit(text[at + 1]);
    int const low = ascii::hex_digit(text[at + 2]);
    if (high < 0 || low < 0) {
        return std::nullopt;
    }
    // For "%2F" this is 2 * 16 + 15 = 47, the byte for "/".
    return static_cast<char>(high * 16 + low);
}

}  // namespace

void append_escaped(std::string& out, unsigned char byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += '%';
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

std::string decoded(std::string_view text)
{
    std::string out;
    // Decoding never lengthens the text, so this one reservation is enough.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (auto const byte = escape_at(text, i)) {
            out += *byte;
            // Steps over the two digits, and the loop's own step passes the "%". Decoded bytes are
            // not read again: "%252F" gives "%2F", not "/".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<std::string> strictly_decoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        auto const byte = escape_at(text, i);
        if (!byte) {
            return std::nullopt;
        }
        out += *byte;
        i += 2;
    }
    return out;
}

}  // namespace util::percent
