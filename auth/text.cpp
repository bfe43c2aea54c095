// White space and scalar values of the identity service's texts.

#include "auth/text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace auth {

namespace {

// The scalar at `at` and where the next one starts.
UChar32 next(std::string_view text, std::size_t& at)
{
    // `U8_NEXT` works on signed 32-bit offsets, so the position is narrowed here and widened again
    // afterwards.
    auto const length = static_cast<std::int32_t>(text.size());
    auto index = static_cast<std::int32_t>(at);
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<std::uint8_t const*>(text.data()), index, length, c);
    at = static_cast<std::size_t>(index);
    // Ill-formed bytes give a negative value, which becomes U+FFFD. The position has still moved
    // on, so the callers' loops end.
    return c < 0 ? 0xFFFD : c;
}

bool white(UChar32 c) { return u_isUWhiteSpace(c) != 0; }

}  // namespace

std::string_view trim_white_space(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = 0;
    bool seen = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t const start = at;
        UChar32 const c = next(text, at);
        if (!white(c)) {
            if (!seen) {
                begin = start;
                seen = true;
            }
            // Moves only past visible characters, so inner spaces stay and trailing ones drop: " a
            // b " gives begin 1, end 4 and "a b".
            end = at;
        }
    }
    return seen ? text.substr(begin, end - begin) : std::string_view();
}

bool only_white_space(std::string_view text) { return trim_white_space(text).empty(); }

std::vector<char32_t> scalars(std::string_view text)
{
    std::vector<char32_t> out;
    // Each scalar takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        out.push_back(static_cast<char32_t>(next(text, at)));
    }
    return out;
}

std::string code_digits(std::string_view text)
{
    std::string digits;
    for (char const c : text) {
        // Keeps the first six ASCII digits and skips the rest: "12 34-5678" gives "123456".
        if (c >= '0' && c <= '9' && digits.size() < 6) {
            digits += c;
        }
    }
    return digits;
}

}  // namespace auth
