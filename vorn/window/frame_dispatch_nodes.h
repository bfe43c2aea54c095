#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "vorn/app/entity_map.h"

namespace vorn {

// The shape of the next frame's dispatch tree as elements open their nodes: each node's parent
// and the view it belongs to. It answers the same calls as the input layer's dispatch tree, which
// takes its place in the window once key contexts and listeners attach to the nodes.
class FrameDispatchNodes {
public:
    struct Node {
        std::optional<std::size_t> parent;
        std::optional<EntityId> view_id;
    };

    std::size_t push_node();
    void pop_node();
    void set_active_node(std::size_t id) { active_ = id; }
    void set_view_id(EntityId view);
    std::optional<std::size_t> active_node_id() const;
    void clear();

    std::vector<Node> const& nodes() const { return nodes_; }

private:
    std::vector<Node> nodes_;
    std::vector<std::size_t> open_;
    std::optional<std::size_t> active_;
};

}  // namespace vorn
