// UTF-8 decoding, validation, repair and encoding, and the words of a text.

#include "util/utf8.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace util::utf8 {

namespace {

// How many bytes at `i` form a well-formed character, or, when they do not, how long the
// malformed subsequence is: the longest prefix that could still have begun a character, at least 1.
struct Sequence {
    std::size_t len;
    bool valid;
};

Sequence sequence_at(std::string_view s, std::size_t i)
{
    auto const lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        return {1, true};
    }
    std::size_t need = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, false};
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (i + k >= s.size()) {
            return {k, false};
        }
        auto const byte = static_cast<unsigned char>(s[i + k]);
        // Only the second byte has a narrowed range: it rules out overlong forms, surrogates and
        // code points past U+10FFFF.
        if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) {
            return {k, false};
        }
    }
    return {need + 1, true};
}

char32_t code_point(std::string_view s, std::size_t i, std::size_t len)
{
    auto const lead = static_cast<unsigned char>(s[i]);
    char32_t c = len == 1 ? lead : lead & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    return c;
}

}  // namespace

std::optional<DecodedChar> detail::decode_non_ascii(std::string_view text, std::size_t i)
{
    auto const sequence = sequence_at(text, i);
    if (!sequence.valid) {
        return std::nullopt;
    }
    return DecodedChar{code_point(text, i, sequence.len), sequence.len};
}

std::optional<char32_t> single_code_point(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    auto const decoded = decode_lossy(text, 0);
    if (decoded.len != text.size()) {
        return std::nullopt;
    }
    return decoded.c;
}

// Checking eight bytes at a time keeps validating and measuring long pages cheap.
std::size_t ascii_prefix(std::string_view text)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: a page's text is read whole several times (checked, measured in
    // UTF-16, copied into its nodes).
    while (i + 16 <= text.size()) {
        __m128i const bytes = _mm_loadu_si128(reinterpret_cast<__m128i const*>(text.data() + i));
        if (_mm_movemask_epi8(bytes) != 0) {
            break;
        }
        i += 16;
    }
#endif
    while (i + 8 <= text.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        if ((word & 0x8080808080808080u) != 0) {
            break;
        }
        i += 8;
    }
    return i;
}

std::size_t utf16_length(std::string_view text)
{
    std::size_t i = ascii_prefix(text);
    std::size_t units = i;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++units;
            ++i;
            continue;
        }
        auto const sequence = sequence_at(text, i);
        if (!sequence.valid) {
            ++units;
            ++i;
            continue;
        }
        units += sequence.len == 4 ? 2 : 1;
        i += sequence.len;
    }
    return units;
}

bool is_valid(std::string_view text)
{
    // A page's text is mostly ASCII with a character from elsewhere now and then: each run of ASCII
    // after one goes eight bytes at a time again.
    for (std::size_t i = ascii_prefix(text); i < text.size(); i += ascii_prefix(text.substr(i))) {
        auto const sequence = sequence_at(text, i);
        if (!sequence.valid) {
            return false;
        }
        i += sequence.len;
    }
    return true;
}

std::string lossy(std::string_view text)
{
    if (is_valid(text)) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        auto const sequence = sequence_at(text, i);
        if (sequence.valid) {
            out.append(text.substr(i, sequence.len));
        } else {
            append(out, U'\uFFFD');
        }
        i += sequence.len;
    }
    return out;
}

void append(std::string& out, char32_t c)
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

std::string encode(char32_t c)
{
    std::string out;
    append(out, c);
    return out;
}

std::size_t previous_char_start(std::string_view text, std::size_t end)
{
    std::size_t i = end;
    while (i > 0) {
        --i;
        if (is_boundary(static_cast<unsigned char>(text[i])) || end - i == 4) {
            break;
        }
    }
    return i;
}

bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view trim_white_space(std::string_view text)
{
    while (!text.empty()) {
        auto const decoded = decode(text, 0);
        if (!decoded || !is_white_space(decoded->c)) {
            break;
        }
        text.remove_prefix(decoded->len);
    }
    while (!text.empty()) {
        std::size_t const start = previous_char_start(text, text.size());
        auto const decoded = decode(text, start);
        if (!decoded || !is_white_space(decoded->c)) {
            break;
        }
        text.remove_suffix(text.size() - start);
    }
    return text;
}

std::size_t count_words(std::string_view text)
{
    std::size_t words = 0;
    bool in_word = false;
    for (std::size_t i = 0; i < text.size();) {
        // ASCII, most of any prose, is told apart without decoding.
        auto const byte = static_cast<unsigned char>(text[i]);
        bool space = false;
        if (byte < 0x80) {
            space = (byte >= 0x09 && byte <= 0x0D) || byte == 0x20;
            ++i;
        } else {
            auto const decoded = decode_lossy(text, i);
            space = is_white_space(decoded.c);
            i += decoded.len;
        }
        words += !space && !in_word ? 1 : 0;
        in_word = !space;
    }
    return words;
}

}  // namespace util::utf8
