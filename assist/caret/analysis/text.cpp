// The sentence that holds the caret.

#include "assist/caret/analysis/text.h"

#include "assist/caret/analysis/units.h"
#include "util/utf8.h"

namespace assist::caret::analysis::text {

// Finds the sentence around a caret, and the caret's distance from the mark before it, by scanning
// a UTF-8 paragraph for '.', '!' and '?'. Byte indexes drive both scans while offsets are counted
// in UTF-16 units, so the two must not be mixed. The pattern is compiled on the first call and
// shared by later ones.
pattern::Pattern const& sentences()
{
    static pattern::Pattern const compiled(u"[^.!?]+[.!?]+", "the sentence pattern is valid");
    return compiled;
}

bool is_sentence_mark(char32_t c) { return c == U'.' || c == U'!' || c == U'?'; }

std::string current_sentence(std::string_view paragraph, std::size_t offset)
{
    if (paragraph.empty()) {
        return {};
    }
    std::size_t start_units = 0;
    std::size_t piece_start = 0;
    auto const take = [&](std::string_view piece) -> bool {
        if (units::blank(piece)) {
            // A blank piece, even one between two marks, moves the running start not at all.
            return false;
        }
        std::size_t const length = units::length(piece);
        // For "Hi. Go." at offset 5, "Hi" reaches only 2, the start becomes 3 with one unit for
        // the mark, and " Go" reaches 6, so "Go" comes back without its mark.
        if (start_units + length >= offset) {
            return true;
        }
        start_units += length + 1;
        return false;
    };
    std::size_t i = 0;
    while (i <= paragraph.size()) {
        bool const end = i == paragraph.size();
        auto const decoded = end ? util::utf8::DecodedChar{0, 1} : util::utf8::decode_lossy(paragraph, i);
        // The end closes a piece as a mark does, so text after the last mark is tested too.
        if (end || is_sentence_mark(decoded.c)) {
            std::string_view const piece = paragraph.substr(piece_start, i - piece_start);
            if (take(piece)) {
                return std::string(units::trim(piece));
            }
            piece_start = i + decoded.len;
        }
        if (end) {
            break;
        }
        i += decoded.len;
    }
    return std::string(paragraph);
}

std::size_t offset_in_sentence(std::string_view paragraph, std::size_t offset)
{
    if (paragraph.empty()) {
        return 0;
    }
    std::optional<std::size_t> mark;
    std::size_t counted = 0;
    for (std::size_t i = 0; i < paragraph.size() && counted < offset;) {
        auto const decoded = util::utf8::decode_lossy(paragraph, i);
        if (is_sentence_mark(decoded.c)) {
            mark = counted;
        }
        counted += util::utf8::utf16_units(decoded.c);
        i += decoded.len;
    }
    if (!mark) {
        return offset;
    }
    // In "Hi. Go" at offset 5 the mark sits at 2, giving 5 - 3 = 2; the space after the mark
    // counts.
    return offset > *mark + 1 ? offset - (*mark + 1) : 0;
}

}  // namespace assist::caret::analysis::text
