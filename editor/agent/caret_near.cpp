// The nearest place a caret can stand after a companion change.

#include "editor/agent/caret_near.h"

namespace editor::agent::caret_near {

// Looks for the target depth first: `visit` returns true when it already lies in a textblock and
// otherwise fills `places`, which `place` falls back on, each later textblock end overwriting
// `before` while `after` keeps just the first start past the target.
bool visit(document::Node const& node, document::Position content_start, document::Position target, Places& places)
{
    document::Position p = content_start;
    for (document::Node const& child : node->children()) {
        document::Position const start = p;
        p += child->size();
        if (child->is_textblock()) {
            // The block's size counts a position at each edge: a textblock at 4 with size 5 holds
            // carets from 5 to 8, both ends included.
            document::Position const first = start + 1;
            document::Position const end = start + child->size() - 1;
            if (target >= first && target <= end) {
                return true;
            }
            if (target > end) {
                places.before = end;
            } else if (!places.after) {
                places.after = first;
            }
        } else if (!child->is_leaf() && !child->is_text() && !child->is_inline()) {
            if (visit(child, start + 1, target, places)) {
                return true;
            }
        }
    }
    return false;
}

document::Position place(document::Node const& root, document::Position target)
{
    Places places;
    if (visit(root, 0, target, places)) {
        return target;
    }
    return places.before.value_or(places.after.value_or(target));
}

}  // namespace editor::agent::caret_near
