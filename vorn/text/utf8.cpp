/*
 * Walks the text one character at a time and keeps both counts between calls, so that a later
 * lookup can go on from there.
 */
#include "vorn/text/utf8.h"

namespace vorn {

std::size_t Utf16ToUtf8::operator()(std::size_t utf16_index)
{
    if (utf16_count_ > utf16_index) {
        utf16_count_ = 0;
        utf8_offset_ = 0;
    }
    while (utf16_count_ < utf16_index && utf8_offset_ < text_.size()) {
        auto decoded = decode_utf8(text_, utf8_offset_);
        // An index inside a surrogate pair gives the offset after the character: in "a😀", index 2
        // gives 5.
        utf16_count_ += decoded.c > 0xFFFF ? 2 : 1;
        utf8_offset_ += decoded.len;
    }
    return utf8_offset_;
}

}  // namespace vorn
