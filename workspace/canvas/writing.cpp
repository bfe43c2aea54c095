// The cards as the companion is shown them.

#include "workspace/canvas/writing.h"

#include "util/utf8.h"

namespace workspace::canvas::writing {

// Measures, slices and shortens card text in characters, not bytes. Each loop steps by the length
// decode_lossy reports, so an offset it stops at lies between two characters. context_card cuts a
// card's title and body through truncated, which calls characters to make room for the marker.
std::size_t characters(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += util::utf8::decode_lossy(text, i).len) {
        ++n;
    }
    return n;
}

std::string chunk(std::string_view text, std::size_t skip, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t n = 0; n < skip && i < text.size(); ++n) {
        i += util::utf8::decode_lossy(text, i).len;
    }
    std::string out;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        auto const decoded = util::utf8::decode_lossy(text, i);
        util::utf8::append(out, decoded.c);
        i += decoded.len;
    }
    return out;
}

std::string truncated(std::string_view text, std::size_t limit, std::string_view marker)
{
    std::string const valid = util::utf8::lossy(text);
    std::string_view const trimmed = util::utf8::trim_white_space(valid);
    std::size_t const marker_length = characters(marker);
    // With limit 10 and a marker of 4, kept is 6: cut is noted before the 7th character but used
    // only if an 11th turns up. A limit at or below the marker's length keeps none of the text.
    std::size_t const kept = limit > marker_length ? limit - marker_length : 0;
    std::size_t count = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < trimmed.size(); i += util::utf8::decode_lossy(trimmed, i).len) {
        if (count == kept) {
            cut = i;
        }
        if (++count > limit) {
            return std::string(trimmed.substr(0, cut)) + std::string(marker);
        }
    }
    return std::string(trimmed);
}

realtime::chat::CanvasCardContext context_card(api::canvas::Card const& card, std::size_t body_limit)
{
    std::string title = truncated(card.title, title_limit, title_marker);
    // Tested after truncated has trimmed, so a title of white space alone counts as blank too.
    if (title.empty()) {
        title = "Untitled";
    }
    return {card.id, card.card_type, std::move(title), truncated(card.body, body_limit, body_marker)};
}

}  // namespace workspace::canvas::writing
