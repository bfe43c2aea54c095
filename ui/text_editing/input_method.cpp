#include "ui/text_editing/input_method.h"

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

}  // namespace ui::text_editing::input_method
