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
        units += (is_boundary(byte) ? 1 : 0) + (byte >= 0xF0 ? 1 : 0);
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
        i += char_bytes(lead);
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
    if (byte < s.size() && !is_boundary(static_cast<unsigned char>(s[byte]))) {
        return std::nullopt;
    }
    return len(s.substr(0, byte));
}

namespace {

// The length of the well-formed sequence at `i`, or 0 when it is ill formed.
std::size_t valid_sequence(std::string_view s, std::size_t i)
{
    auto const at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char const lead = at(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t need = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        return 0;
    }
    if (i + need >= s.size()) {
        return 0;
    }
    if (at(i + 1) < low || at(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k <= need; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) {
            return 0;
        }
    }
    return need + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t const n = valid_sequence(s, i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

std::string sanitize(std::string_view s)
{
    if (is_valid_utf8(s)) {
        return std::string(s);
    }
    std::string out;
    out.reserve(s.size() + 8);
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t const n = valid_sequence(s, i);
        if (n == 0) {
            append_utf8(out, 0xFFFD);
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

char32_t decode(std::string_view s, std::size_t& i)
{
    auto const lead = static_cast<unsigned char>(s[i]);
    std::size_t const n = char_bytes(lead);
    if (n == 1 || i + n > s.size()) {
        ++i;
        return lead;
    }
    char32_t c = lead & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += n;
    return c;
}

bool is_unicode_whitespace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace document::utf16
