/*
 * Keeps the node tree of the frame being built: pushing a node makes the innermost open one its
 * parent, and popping only closes it, so node ids stay valid indices until clear() empties
 * everything. An explicitly set active node outranks the open stack.
 */
#include "vorn/window/frame_dispatch_nodes.h"

namespace vorn {

std::size_t FrameDispatchNodes::push_node()
{
    std::optional<std::size_t> parent = open_.empty() ? std::nullopt : std::optional<std::size_t>(open_.back());
    nodes_.push_back({parent, std::nullopt});
    open_.push_back(nodes_.size() - 1);
    return nodes_.size() - 1;
}

void FrameDispatchNodes::pop_node()
{
    if (!open_.empty()) {
        open_.pop_back();
    }
}

std::optional<std::size_t> FrameDispatchNodes::active_node_id() const
{
    if (active_) {
        return active_;
    }
    return open_.empty() ? std::nullopt : std::optional<std::size_t>(open_.back());
}

void FrameDispatchNodes::set_view_id(EntityId view)
{
    if (auto node = active_node_id()) {
        nodes_[*node].view_id = view;
    }
}

void FrameDispatchNodes::clear()
{
    nodes_.clear();
    open_.clear();
    active_.reset();
}

}  // namespace vorn
