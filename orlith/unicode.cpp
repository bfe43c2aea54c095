#include "orlith/unicode.h"

#include <cstdint>
#include <optional>

namespace orlith::unicode {

namespace {

// Decodes one well-formed sequence at `at` (shortest form, no surrogates, at most U+10FFFF) and
// returns its code point and length, or nothing.
std::optional<std::pair<char32_t, std::size_t>> decode(std::string_view bytes, std::size_t at)
{
    auto const byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    std::uint8_t const lead = byte(at);
    if (lead < 0x80) {
        return std::pair{char32_t(lead), std::size_t{1}};
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + length > bytes.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    return std::pair{code, length};
}

bool white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

bool valid_utf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        auto const decoded = decode(bytes, at);
        if (!decoded) {
            return false;
        }
        at += decoded->second;
    }
    return true;
}

std::string lossy_utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        if (auto const decoded = decode(bytes, at)) {
            out.append(bytes.substr(at, decoded->second));
            at += decoded->second;
        } else {
            out.append("\xEF\xBF\xBD");
            // A malformed sequence is replaced once, up to the next byte that could start one.
            ++at;
            while (at < bytes.size() && (static_cast<std::uint8_t>(bytes[at]) & 0xC0) == 0x80) {
                ++at;
            }
        }
    }
    return out;
}

std::string_view trim_white_space(std::string_view text)
{
    while (!text.empty()) {
        auto const decoded = decode(text, 0);
        if (!decoded || !white_space(decoded->first)) {
            break;
        }
        text.remove_prefix(decoded->second);
    }
    while (!text.empty()) {
        // Find where the last code point starts.
        std::size_t start = text.size() - 1;
        while (start > 0 && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        auto const decoded = decode(text, start);
        if (!decoded || !white_space(decoded->first)) {
            break;
        }
        text.remove_suffix(text.size() - start);
    }
    return text;
}

}  // namespace orlith::unicode
