#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace util {

// The whole of `text` read as an integer of type T in `base`: none for empty text, any character
// that is not a digit (a leading "-" only for a signed T; never "+"), or a value outside T. A
// prefix that parses is not enough, so "12px" reads as none, not 12.
template <std::integral T>
std::optional<T> whole_number(std::string_view text, int base = 10)
{
    T value{};
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace util
