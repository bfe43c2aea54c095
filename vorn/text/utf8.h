#pragma once

// The UTF-8 steps of the text system under its own names; every step is total: a stray byte
// decodes as U+FFFD of length 1.

#include <cstddef>
#include <string>
#include <string_view>

#include "util/utf8.h"


namespace vorn {

using util::utf8::DecodedChar;
using util::utf8::previous_char_start;

inline DecodedChar decode_utf8(std::string_view text, std::size_t i) { return util::utf8::decode_lossy(text, i); }
inline char32_t decode_utf8_at(std::string_view text, std::size_t i) { return decode_utf8(text, i).c; }

// Whether byte `i` starts a character or is the end of the text.
inline bool is_char_boundary(std::string_view text, std::size_t i)
{
    return i == text.size() || (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80);
}

inline void append_utf8(std::string& out, char32_t c) { util::utf8::append(out, c); }

// Converts glyph string indices in UTF-16 code units to UTF-8 byte offsets in one pass over the
// text, as long as the indices come in ascending order; an index earlier than the last one
// restarts from the beginning of the text (a reordered cluster).
class Utf16ToUtf8 {
public:
    explicit Utf16ToUtf8(std::string_view text) : text_(text) {}
    std::size_t operator()(std::size_t utf16_index);

private:
    std::string_view text_;
    std::size_t utf16_count_ = 0;
    std::size_t utf8_offset_ = 0;
};

}  // namespace vorn
