// What both text inputs answer the input method.

#include "ui/text_editing/input_method.h"

#include <algorithm>

#include "util/utf8.h"

namespace ui::text_editing::input_method {

content::Range target(content::Content const& content, std::optional<vorn::Utf16Range> range)
{
    if (range) {
        return content.range_from_utf16(range->start, range->end);
    }
    if (content.marked_range) {
        return *content.marked_range;
    }
    return content.selection();
}

// The range is ordered, so direction travels in the flag: anchor 5 and head 2 in ASCII text give
// 2..5 and true.
vorn::Utf16Selection selection(content::Content const& content)
{
    auto const [lo, hi] = content.selection();
    content::Range const units = content.utf16_range(lo, hi);
    return vorn::Utf16Selection{{units.start, units.end}, content.head < content.anchor};
}

std::optional<vorn::Utf16Range> marked(content::Content const& content)
{
    if (!content.marked_range) {
        return std::nullopt;
    }
    content::Range const units = content.utf16_range(content.marked_range->start, content.marked_range->end);
    return vorn::Utf16Range{units.start, units.end};
}

std::string text_for_range(content::Content const& content, vorn::Utf16Range range, std::optional<vorn::Utf16Range>& adjusted)
{
    // Converting to bytes and back makes `adjusted` describe the range actually read, not the one
    // asked for.
    content::Range const r = content.range_from_utf16(range.start, range.end);
    content::Range const units = content.utf16_range(r.start, r.end);
    adjusted = vorn::Utf16Range{units.start, units.end};
    if (!content.hidden()) {
        return std::string(content.text.view().substr(r.start, r.end - r.start));
    }
    std::string_view const shown = content.display_text.view();
    // Byte offsets of the text don't fit the bullets, so both ends are mapped. For a hidden
    // "héllo", units 1..3 are bytes 1..4 and shown bytes 3..9, two bullets.
    std::size_t const s = std::min(content::shown_offset(content, r.start), shown.size());
    std::size_t const e = std::clamp(content::shown_offset(content, r.end), s, shown.size());
    return std::string(shown.substr(s, e - s));
}

void replace(content::Content& content, std::optional<vorn::Utf16Range> range, std::string_view text, std::optional<std::size_t> limit)
{
    content::Range const r = target(content, range);
    // `fitting` is given the range being replaced, so its characters make room: with limit 5,
    // putting "abc" over two characters of "hello" inserts "ab".
    content.replace(r.start, r.end, content.fitting(r.start, r.end, text, limit));
}

void compose(content::Content& content, std::optional<vorn::Utf16Range> range, std::string_view text,
             std::optional<vorn::Utf16Range> selected)
{
    // No limit applies here, unlike in `replace`. `selected` stays in UTF-16 units counted from
    // the start of `text`, as `Content::compose` expects.
    content::Range const r = target(content, range);
    std::optional<content::Range> inner;
    if (selected) {
        inner = content::Range{selected->start, selected->end};
    }
    content.compose(r.start, r.end, text, inner);
}

std::size_t index_of(content::Content const& content, std::size_t offset)
{
    // Counts the real text even when it is hidden. In "é😀x" byte offset 6 gives 1 + 2 = 3; an
    // offset past the end gives the whole length, as `substr` cuts the count.
    return util::utf8::utf16_length(content.text.view().substr(0, offset));
}

}  // namespace ui::text_editing::input_method
