#include "vorn/layout/layout_tree.h"

#include "util/fatal.h"

namespace vorn::layout {

NodeIndex LayoutTree::add(LayoutStyle style, std::span<NodeIndex const> children, bool measured)
{
    if (nodes_.size() >= no_node - 1) {
        util::fatal("layout tree is full");
    }
    auto const index = static_cast<NodeIndex>(nodes_.size());
    Node node;
    node.style = std::move(style);
    node.measured = measured;
    node.first_child = static_cast<std::uint32_t>(child_lists_.size());
    node.child_count = static_cast<std::uint32_t>(children.size());
    for (NodeIndex child : children) {
        if (child >= nodes_.size()) {
            util::fatal("layout node has an unknown child");
        }
        nodes_[child].parent = index;
    }
    child_lists_.insert(child_lists_.end(), children.begin(), children.end());
    nodes_.push_back(std::move(node));
    return index;
}

void LayoutTree::clear()
{
    nodes_.clear();
    child_lists_.clear();
}

void LayoutTree::set_style(NodeIndex i, LayoutStyle style)
{
    nodes_[i].style = std::move(style);
    mark_dirty(i);
}

void LayoutTree::mark_dirty(NodeIndex i)
{
    for (NodeIndex at = i; at != no_node; at = nodes_[at].parent) {
        nodes_[at].cache.clear();
    }
}

}  // namespace vorn::layout
