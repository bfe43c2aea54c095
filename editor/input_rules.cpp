#include "editor/input_rules.h"

#include "document/utf16.h"
#include "util/utf8.h"

namespace editor::input_rules {

std::string textblock_text(document::Node const& textblock, std::size_t start, std::size_t end, char32_t placeholder)
{
    std::string out;
    std::size_t offset = 0;
    for (document::Node const& child : textblock->children()) {
        std::size_t const size = child->size();
        std::size_t const from = std::max(start, offset);
        std::size_t const to = std::min(end, offset + size);
        if (from < to) {
            if (child->is_text()) {
                std::string const& text = child->text();
                auto first = document::utf16::to_utf8(text, from - offset);
                auto last = document::utf16::to_utf8(text, to - offset);
                if (first && last) {
                    out.append(text, *first, *last - *first);
                }
            } else {
                util::utf8::append(out, placeholder);
            }
        }
        offset += size;
    }
    return out;
}

}  // namespace editor::input_rules
