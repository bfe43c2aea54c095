#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vorn/window_input/input_handler.h"

namespace vorn_linux {

// The composing text an input method server draws piece by piece. Its positions count characters
// (code points); the framework's count UTF-16 code units. The server's numbers are outside input:
// a stretch or caret past the end is cut to the end, malformed UTF-8 is repaired.
class PreeditText {
public:
    // Replaces `length` characters from `first` on with `text`.
    void draw(std::uint32_t first, std::uint32_t length, std::string_view text);
    void set_caret(std::uint32_t caret);
    void clear();

    bool empty() const { return chars_.empty(); }
    std::string text() const;
    // The caret as an empty range of UTF-16 code units in the text.
    vorn::Utf16Range caret_range() const;

private:
    std::u32string chars_;
    std::uint32_t caret_ = 0;
};

}  // namespace vorn_linux
