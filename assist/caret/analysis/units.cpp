// Measuring text in UTF-16 units, as the document model counts it.

#include "assist/caret/analysis/units.h"

#include <unicode/uchar.h>

#include "util/utf8.h"

namespace assist::caret::analysis::units {

// Converts between UTF-8 byte indexes and UTF-16 unit counts, and trims, splits and classifies
// text by character. The forward walks decode one character and advance by its byte length, so
// their cuts fall between characters. The results of trim_end and words are views into the
// caller's text, which must outlive them.
std::size_t length(std::string_view text) { return util::utf8::utf16_length(text); }

std::size_t byte_at(std::string_view text, std::size_t units)
{
    std::size_t counted = 0;
    std::size_t i = 0;
    // A character is taken whole: one unit into a character of two units and four bytes at the
    // start gives byte 4, the index after it.
    while (i < text.size() && counted < units) {
        auto const decoded = util::utf8::decode_lossy(text, i);
        counted += util::utf8::utf16_units(decoded.c);
        i += decoded.len;
    }
    return i;
}

std::size_t units_before(std::string_view text, std::size_t byte) { return length(text.substr(0, byte)); }

std::string_view trim(std::string_view text) { return util::utf8::trim_white_space(text); }

std::string_view trim_end(std::string_view text)
{
    while (!text.empty()) {
        // White space may take several bytes, so the cut steps back by a character, not a byte.
        std::size_t const start = util::utf8::previous_char_start(text, text.size());
        if (!util::utf8::is_white_space(util::utf8::decode_lossy(text, start).c)) {
            break;
        }
        text.remove_suffix(text.size() - start);
    }
    return text;
}

bool blank(std::string_view text) { return trim(text).empty(); }

std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    std::size_t start = 0;
    bool inside = false;
    while (i < text.size()) {
        auto const decoded = util::utf8::decode_lossy(text, i);
        bool const space = util::utf8::is_white_space(decoded.c);
        if (space && inside) {
            out.push_back(text.substr(start, i - start));
            inside = false;
        } else if (!space && !inside) {
            start = i;
            inside = true;
        }
        i += decoded.len;
    }
    // No space follows a word that ends the text, so it is closed here.
    if (inside) {
        out.push_back(text.substr(start));
    }
    return out;
}

// The numeric type test also admits characters that are neither alphabetic nor decimal digits,
// such as U+00BD, one half.
bool letter_or_digit(char32_t c)
{
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) || u_isdigit(static_cast<UChar32>(c)) ||
           u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

char32_t first_char(std::string_view text) { return text.empty() ? 0 : util::utf8::decode_lossy(text, 0).c; }

char32_t last_char(std::string_view text)
{
    return text.empty() ? 0 : util::utf8::decode_lossy(text, util::utf8::previous_char_start(text, text.size())).c;
}

}  // namespace assist::caret::analysis::units
