// A block's misspellings and whether an edit outdated them.

#include "editor/spellcheck.h"

#include "util/utf8.h"

namespace editor::spellcheck {

namespace {

// The character starting at byte `at`, or an empty view at the end of the text.
std::string_view character_at(std::string_view text, std::size_t at)
{
    if (at >= text.size()) {
        return {};
    }
    auto const decoded = util::utf8::decode_lossy(text, at);
    return text.substr(at, decoded.len);
}

bool survives(std::string_view old_text, std::string_view new_text, TextRange range)
{
    std::size_t const s = range.start.value;
    std::size_t const e = range.end.value;
    auto on_boundaries = [&](std::string_view text) {
        return s <= e && e <= text.size() && util::utf8::is_char_boundary(text, s) &&
               util::utf8::is_char_boundary(text, e);
    };
    if (!on_boundaries(old_text) || !on_boundaries(new_text)) {
        return false;
    }
    return old_text.substr(s, e - s) == new_text.substr(s, e - s) &&
           character_at(old_text, e) == character_at(new_text, e);
}

}  // namespace

Misspellings Misspellings::outdated(std::string_view old_text, std::string_view new_text,
                                    std::vector<TextRange> const& ranges)
{
    Misspellings kept;
    for (TextRange const& range : ranges) {
        if (survives(old_text, new_text, range)) {
            kept.ranges.push_back(range);
        }
    }
    kept.state = kept.ranges.empty() ? State::Unchecked : State::Outdated;
    return kept;
}

}  // namespace editor::spellcheck
