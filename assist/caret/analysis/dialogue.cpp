// Finding speech and its tags in the page.

#include "assist/caret/analysis/dialogue.h"

#include "assist/caret/analysis/units.h"
#include "util/utf8.h"

namespace assist::caret::analysis::dialogue {

pattern::Pattern const& attribution()
{
    static pattern::Pattern const compiled(
        u"(?i)^[,;:!?\u2014-]?\\p{White_Space}*(?:[A-Z][\\p{L}'-]*|he|she|they|we|I|you)?\\p{White_Space}*"
        u"(?:said|asked|replied|answered|whispered|murmured|called|told|continued|snapped)\\b"
        u"[\\p{L}\\p{N}\\p{White_Space},'\"-]*[.!?]?$",
        "the attribution pattern is valid");
    return compiled;
}

bool is_quote(char32_t c) { return c == U'"' || c == U'\u201C' || c == U'\u201D'; }

bool has_dialogue(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        auto const decoded = util::utf8::decode_lossy(text, i);
        if (is_quote(decoded.c)) {
            return true;
        }
        i += decoded.len;
    }
    return false;
}

bool previous_paragraph_is_dialogue(std::string_view text)
{
    std::string_view last;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t const end = std::min(text.find('\n', start), text.size());
        std::string_view const line = text.substr(start, end - start);
        if (!units::blank(line)) {
            last = line;
        }
        start = end + 1;
    }
    return has_dialogue(last);
}

}  // namespace assist::caret::analysis::dialogue
