// The composing text an input method server draws.

#include "vorn_linux/input_method/preedit_text.h"

#include <algorithm>

#include "util/utf8.h"

namespace vorn_linux {

// Keeps the composing text as UTF-32, so the server's character positions index it directly, and
// converts to UTF-8 or UTF-16 counts only on the way out. Each change leaves caret_ no greater
// than the length, which caret_range relies on when it indexes.
void PreeditText::draw(std::uint32_t first, std::uint32_t length, std::string_view text)
{
    std::size_t const start = std::min<std::size_t>(first, chars_.size());
    // Cannot underflow, as start is already cut: 7 and 4 on "abc" become 3 and 0, an append.
    std::size_t const count = std::min<std::size_t>(length, chars_.size() - start);
    std::u32string replacement;
    std::string const repaired = util::utf8::lossy(text);
    for (std::size_t i = 0; i < repaired.size();) {
        auto const c = util::utf8::decode_lossy(repaired, i);
        replacement.push_back(c.c);
        i += c.len;
    }
    chars_.replace(start, count, replacement);
    caret_ = std::min<std::uint32_t>(caret_, static_cast<std::uint32_t>(chars_.size()));
}

void PreeditText::set_caret(std::uint32_t caret)
{
    caret_ = std::min<std::uint32_t>(caret, static_cast<std::uint32_t>(chars_.size()));
}

void PreeditText::clear()
{
    chars_.clear();
    caret_ = 0;
}

std::string PreeditText::text() const
{
    std::string text;
    for (char32_t c : chars_) {
        util::utf8::append(text, c);
    }
    return text;
}

vorn::Utf16Range PreeditText::caret_range() const
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < caret_; ++i) {
        // With か😀な and the caret at 3, this adds 1 + 2 + 1 = 4.
        units += chars_[i] > 0xFFFF ? 2 : 1;
    }
    return {units, units};
}

}  // namespace vorn_linux
