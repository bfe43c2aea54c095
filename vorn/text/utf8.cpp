#include "vorn/text/utf8.h"

namespace vorn {

DecodedChar decode_utf8(std::string_view text, std::size_t i)
{
    constexpr DecodedChar invalid{U'\uFFFD', 1};
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (len == 0 || lead > 0xF4 || i + len > text.size()) {
        return invalid;
    }
    char32_t c = lead & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            return invalid;
        }
        c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return invalid;
    }
    return {c, len};
}

std::size_t previous_char_start(std::string_view text, std::size_t end)
{
    std::size_t i = end;
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 || end - i == 4) {
            break;
        }
    }
    return i;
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

std::size_t Utf16ToUtf8::operator()(std::size_t utf16_index)
{
    if (utf16_count_ > utf16_index) {
        utf16_count_ = 0;
        utf8_offset_ = 0;
    }
    while (utf16_count_ < utf16_index && utf8_offset_ < text_.size()) {
        auto decoded = decode_utf8(text_, utf8_offset_);
        utf16_count_ += decoded.c > 0xFFFF ? 2 : 1;
        utf8_offset_ += decoded.len;
    }
    return utf8_offset_;
}

}  // namespace vorn
