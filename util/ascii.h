#pragma once

#include <string>
#include <string_view>

// Letter case of ASCII only: the rules that fold English words and the formats whose keywords are
// ASCII, where the locale's case mapping must not apply.
namespace util::ascii {

inline char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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
