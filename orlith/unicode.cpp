#include "orlith/unicode.h"

#include "util/utf8.h"


namespace orlith::unicode {

std::string_view trim_white_space(std::string_view text)
{
    while (!text.empty()) {
        auto const decoded = util::utf8::decode(text, 0);
        if (!decoded || !util::utf8::is_white_space(decoded->c)) {
            break;
        }
        text.remove_prefix(decoded->len);
    }
    while (!text.empty()) {
        std::size_t const start = util::utf8::previous_char_start(text, text.size());
        auto const decoded = util::utf8::decode(text, start);
        if (!decoded || !util::utf8::is_white_space(decoded->c)) {
            break;
        }
        text.remove_suffix(text.size() - start);
    }
    return text;
}

}  // namespace orlith::unicode
