// Checking that a slice's open depths fit its content.

#include "document/slice.h"

namespace document {

namespace {

// Checks a slice's open depths by walking down its first and last chains separately. Depth 0
// passes even for empty content; an empty list or a leaf reached before `depth` steps fails.
bool chain_fits(Fragment const& content, std::size_t depth, bool at_start)
{
    Fragment const* list = &content;
    for (std::size_t i = 0; i < depth; ++i) {
        if (list->empty()) {
            return false;
        }
        Node const& node = at_start ? list->front() : list->back();
        if (node->is_leaf()) {
            return false;
        }
        list = &node->children();
    }
    return true;
}

}  // namespace

bool Slice::open_depths_fit() const
{
    return chain_fits(content_, open_start_, true) && chain_fits(content_, open_end_, false);
}

}  // namespace document
