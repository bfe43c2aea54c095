#pragma once

#include <string>
#include <string_view>

// Letter case of ASCII only: the rules that fold English words and the formats whose keywords are
// ASCII, where the locale's case mapping must not apply.
namespace util::ascii {

inline char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The value of one hexadecimal digit of either case; -1 for any other character.
inline int hex_digit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The text with its ASCII capitals lowered and every other byte as it was.
inline std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = lower(c);
    }
    return out;
}

}  // namespace util::ascii
