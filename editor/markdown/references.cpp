// Decoding the Markdown parser's character references and attributes.

#include "editor/markdown/references.h"

#include <cstdint>
#include <utility>

#include "util/utf8.h"
#include "util/whole_number.h"

namespace editor::markdown {

// Turns the character references and attribute pieces that md4c reports into UTF-8. reference
// tries a short table of names, then a number, and otherwise gives the text back; attribute joins
// its pieces and sends the entities through reference.
std::string reference(std::string_view text)
{
    static constexpr std::pair<std::string_view, char32_t> named[] = {
        {"&amp;", U'&'}, {"&lt;", U'<'}, {"&gt;", U'>'}, {"&quot;", U'"'}, {"&apos;", U'\''}, {"&nbsp;", 0xA0},
        {"&copy;", 0xA9}, {"&mdash;", 0x2014}, {"&ndash;", 0x2013}, {"&hellip;", 0x2026},
    };
    std::string out;
    for (auto const& [name, c] : named) {
        if (text == name) {
            util::utf8::append(out, c);
            return out;
        }
    }
    // More than 3 bytes means that something stands between "&#" and ";". "&#x1F600;" has 9, so
    // the 6 from index 2 are taken, "x1F600", and the "x" switches to base 16.
    if (text.size() > 3 && text.starts_with("&#") && text.ends_with(';')) {
        std::string_view digits = text.substr(2, text.size() - 3);
        int base = 10;
        if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
            digits.remove_prefix(1);
            base = 16;
        }
        if (auto const read = util::whole_number<std::uint32_t>(digits, base)) {
            std::uint32_t const value = *read;
            // Zero and the surrogates count as invalid, as do values past 0x10FFFF.
            bool const valid = value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
            util::utf8::append(out, valid ? static_cast<char32_t>(value) : U'\uFFFD');
            return out;
        }
    }
    return std::string(text);
}

std::string attribute(MD_ATTRIBUTE const& attribute)
{
    std::string out;
    if (attribute.text == nullptr || attribute.substr_offsets == nullptr) {
        return out;
    }
    // md4c ends the offsets with one equal to size, which stops the loop and also gives the last
    // piece its end.
    for (std::size_t i = 0; attribute.substr_offsets[i] < attribute.size; ++i) {
        MD_OFFSET const begin = attribute.substr_offsets[i];
        std::string_view const piece(attribute.text + begin, attribute.substr_offsets[i + 1] - begin);
        switch (attribute.substr_types[i]) {
        case MD_TEXT_ENTITY:
            out += reference(piece);
            break;
        case MD_TEXT_NULLCHAR:
            out += "\xEF\xBF\xBD";
            break;
        default:
            out += piece;
            break;
        }
    }
    return out;
}

}  // namespace editor::markdown
