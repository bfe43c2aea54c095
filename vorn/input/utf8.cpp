/*
 * Wraps the shared UTF-8 helpers for single code points and classifies characters, consulting ICU
 * only for alphanumerics beyond ASCII.
 */
#include "vorn/input/utf8.h"

#include <unicode/uchar.h>

#include "util/utf8.h"


namespace vorn {

DecodedCodePoint decode_utf8(std::string_view text)
{
    auto const decoded = util::utf8::decode_lossy(text, 0);
    return {decoded.c, decoded.len};
}

std::optional<char32_t> single_code_point(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    auto const decoded = decode_utf8(text);
    // Bytes left over mean more than one code point: "ab" decodes 1 byte of 2 and gives none. A
    // lone malformed byte still passes, as U+FFFD.
    if (decoded.length != text.size()) {
        return std::nullopt;
    }
    return decoded.code_point;
}

std::string encode_utf8(char32_t c) { return util::utf8::encode(c); }

bool is_alphanumeric(char32_t c)
{
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    auto const category = u_charType(static_cast<UChar32>(c));
    // The alphabetic property leaves out digits and signs such as ½, so number categories are
    // tested too.
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) || category == U_DECIMAL_DIGIT_NUMBER ||
           category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

bool is_white_space(char32_t c) { return util::utf8::is_white_space(c); }

}  // namespace vorn
