/*
 * Keeps a stack of open nodes: a push links the new id to the innermost open node or the roots,
 * and a pop moves that node to the finished list.
 */
#include "vorn/element/a11y.h"

namespace vorn {

bool A11yNodeBuilder::push(std::uint64_t id, A11yNode node)
{
    // A refused push opens nothing, so a pop made for it would close the parent instead.
    if (!used_.insert(id).second) {
        return false;
    }
    if (open_.empty()) {
        roots_.push_back(id);
    } else {
        open_.back().second.children.push_back(id);
    }
    open_.emplace_back(id, std::move(node));
    return true;
}

void A11yNodeBuilder::pop()
{
    if (open_.empty()) {
        return;
    }
    auto [id, node] = std::move(open_.back());
    open_.pop_back();
    finished_.emplace(id, std::move(node));
}

}  // namespace vorn
