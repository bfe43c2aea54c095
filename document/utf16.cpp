#include "document/utf16.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace document::utf16 {

namespace {

// The length of the run of ASCII at the start of `s`, looked at eight bytes at a time, up to
// `limit`: most text of a page is ASCII, where bytes and code units agree.
std::size_t ascii_prefix(std::string_view s, std::size_t limit)
{
    std::size_t i = 0;
    while (i + 8 <= limit) {
        std::uint64_t word = 0;
        std::memcpy(&word, s.data() + i, 8);
        if ((word & 0x8080808080808080u) != 0) {
            break;
        }
        i += 8;
    }
    return i;
}

}  // namespace

std::size_t len(std::string_view s)
{
    // Every byte that starts a character counts one unit, and a four-byte lead counts one more.
    std::size_t units = ascii_prefix(s, s.size());
    for (unsigned char byte : s.substr(units)) {
        units += (util::utf8::is_boundary(byte) ? 1 : 0) + (byte >= 0xF0 ? 1 : 0);
    }
    return units;
}

std::optional<std::size_t> to_utf8(std::string_view s, std::size_t units)
{
    std::size_t i = ascii_prefix(s, std::min(s.size(), units));
    std::size_t count = i;
    while (i < s.size()) {
        if (count == units) {
            return i;
        }
        if (count > units) {
            return std::nullopt;
        }
        auto const lead = static_cast<unsigned char>(s[i]);
        count += char_units(lead);
        i += util::utf8::char_bytes(lead);
    }
    if (count == units) {
        return s.size();
    }
    return std::nullopt;
}

std::optional<std::size_t> from_utf8(std::string_view s, std::size_t byte)
{
    if (byte > s.size()) {
        return std::nullopt;
    }
    if (byte < s.size() && !util::utf8::is_boundary(static_cast<unsigned char>(s[byte]))) {
        return std::nullopt;
    }
    return len(s.substr(0, byte));
}

}  // namespace document::utf16
