/*
 * Turns a menu label into an underscored name, and finds the position in a document where the
 * caret should go. The two functions share only the whitespace helper's file and keep no state, so
 * they can be called in any order.
 */
#include "workspace/vael/guidance/demonstration/recipes/continuation.h"

#include <algorithm>

namespace workspace::vael::guidance::demonstration::recipes::caret {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool has_text(api::vael::context::Block const& block)
{
    // A block with an empty range is passed over even when it carries text, since it has no end
    // distinct from its start.
    return block.from < block.to && std::ranges::any_of(block.text, [](char c) { return !is_space(c); });
}

bool more_than_two_words(std::string_view text)
{
    int words = 0;
    bool inside = false;
    for (char const c : text) {
        bool const space = is_space(c);
        // A word is counted at its first character, so "a b c" returns true at the c without
        // reading further.
        if (!space && !inside && ++words > 2) {
            return true;
        }
        inside = !space;
    }
    return false;
}

}  // namespace

std::string normalised(std::string_view label)
{
    std::string out;
    bool gap = false;
    for (char const c : label) {
        auto const byte = static_cast<unsigned char>(c);
        bool const letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
        if (!letter) {
            gap = true;
            continue;
        }
        // The underscore is written only before a letter, which drops it at both ends.
        if (gap && !out.empty()) {
            out.push_back('_');
        }
        gap = false;
        // Setting bit 0x20 turns 'C' (0x43) into 'c' (0x63) and leaves lower case alone; this
        // holds only because the byte is already known to be an ASCII letter.
        out.push_back(static_cast<char>(byte | 0x20));
    }
    return out;
}

std::optional<std::uint32_t> paragraph_end(api::vael::context::Document const& document)
{
    auto const& blocks = document.blocks;
    auto chosen = std::ranges::find_if(blocks, [](auto const& b) { return has_text(b) && more_than_two_words(b.text); });
    if (chosen == blocks.end()) {
        chosen = std::ranges::find_if(blocks, has_text);
    }
    if (chosen == blocks.end()) {
        return std::nullopt;
    }
    return chosen->to;
}

}  // namespace workspace::vael::guidance::demonstration::recipes::caret
