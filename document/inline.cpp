// The runs of equally marked text of a textblock.

#include "document/inline.h"

namespace document {

InlineText InlineText::of(Node const& textblock)
{
    InlineText result;
    for (Node const& child : textblock->children()) {
        std::size_t const before = result.text.size();
        if (child->is_text()) {
            result.text += child->text();
        } else {
            result.text.push_back('\n');
        }
        std::size_t const len = result.text.size() - before;
        if (!result.runs.empty() && result.runs.back().marks == child->marks()) {
            result.runs.back().len += len;
        } else {
            result.runs.push_back({child->marks(), len});
        }
    }
    return result;
}

}  // namespace document
