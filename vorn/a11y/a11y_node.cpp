// The builder of a frame's accessibility nodes: opening, closing, marking and adopting them.

#include "vorn/a11y/a11y_node.h"

namespace vorn {

bool A11yNodeBuilder::push(std::uint64_t id, A11yNode node)
{
    // A refused push opens nothing, so it must not be matched by a pop: that pop would close the
    // enclosing node instead.
    if (!used_.insert(id)) {
        return false;
    }
    if (open_.empty()) {
        roots_.push_back(id);
    } else {
        // Linked to its parent on opening, so children keep push order although finished_ is in
        // closing order.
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
    auto& [id, node] = open_.back();
    // `id` and `node` refer into open_, so the node is moved out before pop_back destroys its
    // entry.
    finished_.emplace_back(id, std::make_shared<A11yNode>(std::move(node)));
    open_.pop_back();
}

void A11yNodeBuilder::open_root(A11yNode node) { open_.emplace_back(0, std::move(node)); }

void A11yNodeBuilder::clear()
{
    used_.clear();
    open_.clear();
    finished_.clear();
    roots_.clear();
}

std::vector<std::uint64_t> A11yNodeBuilder::open_ids() const
{
    std::vector<std::uint64_t> ids;
    ids.reserve(open_.size());
    for (auto const& [id, node] : open_) {
        ids.push_back(id);
    }
    return ids;
}

A11yNodeBuilder::Mark A11yNodeBuilder::mark() const
{
    return {finished_.size(), open_.empty() ? roots_.size() : open_.back().second.children.size()};
}

void A11yNodeBuilder::copy_since(Mark mark, SharedA11yNodes& nodes, std::vector<std::uint64_t>& tops) const
{
    std::vector<std::uint64_t> const& children = open_.empty() ? roots_ : open_.back().second.children;
    // The clamp turns a mark beyond the current end, as after take_finished emptied the list, into
    // an empty copy instead of an iterator out of range.
    nodes.insert(nodes.end(), finished_.begin() + static_cast<std::ptrdiff_t>(std::min(mark.finished, finished_.size())),
                 finished_.end());
    tops.insert(tops.end(), children.begin() + static_cast<std::ptrdiff_t>(std::min(mark.children, children.size())),
                children.end());
}

void A11yNodeBuilder::adopt(SharedA11yNodes const& nodes, std::vector<std::uint64_t> const& tops)
{
    // The ids refused below, which must not be linked a second time: with 5 already used, nodes 5
    // and 7 with tops 5 and 7 add only 7.
    std::unordered_set<std::uint64_t> taken;
    for (auto const& [id, node] : nodes) {
        if (used_.insert(id)) {
            finished_.emplace_back(id, node);
        } else {
            taken.insert(id);
        }
    }
    std::vector<std::uint64_t>& children = open_.empty() ? roots_ : open_.back().second.children;
    for (std::uint64_t id : tops) {
        if (!taken.contains(id)) {
            children.push_back(id);
        }
    }
}

A11yNode const* A11yNodeBuilder::node(std::uint64_t id) const
{
    // A linear search of closed nodes only: a node still open, or already handed over by
    // take_finished, gives null.
    for (auto const& [finished_id, node] : finished_) {
        if (finished_id == id) {
            return node.get();
        }
    }
    return nullptr;
}

}  // namespace vorn
