#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "runtime/function_ref.h"
#include "vorn/geometry/geometry.h"
#include "vorn/layout/layout_style.h"

// The flexbox, grid and block layout facility: a tree of nodes with CSS-like styles, measured
// leaves, and a per-node measurement cache. Everything in here is in device pixels and unrounded;
// the layout engine converts at its boundary and snaps when bounds are read.
namespace vorn::layout {

// The room along one axis, in device pixels.
struct Space {
    enum class Kind : std::uint8_t { Definite, MinContent, MaxContent };
    Kind kind = Kind::MaxContent;
    float amount = 0.0f;

    static constexpr Space definite(float v) { return {Kind::Definite, v}; }
    static constexpr Space min_content() { return {Kind::MinContent, 0.0f}; }
    static constexpr Space max_content() { return {Kind::MaxContent, 0.0f}; }

    constexpr bool is_definite() const { return kind == Kind::Definite; }
    constexpr std::optional<float> as_definite() const
    {
        return kind == Kind::Definite ? std::optional<float>(amount) : std::nullopt;
    }
    // Equal kinds, and equal amounts for definite room (a NaN amount is never equal).
    friend constexpr bool operator==(Space a, Space b)
    {
        return a.kind == b.kind && (a.kind != Kind::Definite || a.amount == b.amount);
    }
};

using NodeIndex = std::uint32_t;
inline constexpr NodeIndex no_node = 0xffffffffu;

struct NodeLayout {
    Point<float> location{};  // relative to the parent's border box
    Size<float> size{};       // border box
};

using KnownSize = Size<std::optional<float>>;

// A node's remembered results, so that a subtree whose inputs did not change is not measured
// again. Sizing results are kept per (known size, available space); the last full layout is kept
// with its inputs, and a repeated full layout with the same inputs leaves the subtree as it is.
struct NodeCache {
    struct Entry {
        KnownSize known;
        KnownSize parent_size;
        Size<Space> available;
        bool inherent = true;
        Size<bool> content_sized{};
        std::optional<float> ratio_height;
        Size<float> size;
    };
    static constexpr std::size_t sizing_slots = 8;
    std::array<Entry, sizing_slots> sizing{};
    std::uint8_t sizing_count = 0;
    std::uint8_t sizing_next = 0;
    std::optional<Entry> final_layout;

    void clear()
    {
        sizing_count = 0;
        sizing_next = 0;
        final_layout.reset();
    }
};

class LayoutTree {
public:
    // Adds a node with its children (which must already be in the tree) and makes it their parent.
    NodeIndex add(LayoutStyle style, std::span<NodeIndex const> children, bool measured);
    // Removes every node; indices handed out before are invalid afterwards.
    void clear();

    std::size_t size() const { return nodes_.size(); }
    bool contains(NodeIndex index) const { return index < nodes_.size(); }

    LayoutStyle const& style(NodeIndex i) const { return nodes_[i].style; }
    void set_style(NodeIndex i, LayoutStyle style);
    std::span<NodeIndex const> children(NodeIndex i) const
    {
        return {child_lists_.data() + nodes_[i].first_child, nodes_[i].child_count};
    }
    NodeIndex parent(NodeIndex i) const { return nodes_[i].parent; }
    bool is_measured(NodeIndex i) const { return nodes_[i].measured; }
    NodeLayout const& layout(NodeIndex i) const { return nodes_[i].layout; }
    NodeLayout& layout(NodeIndex i) { return nodes_[i].layout; }
    NodeCache& cache(NodeIndex i) { return nodes_[i].cache; }

    // Forgets the cached results of the node and of every ancestor: their sizes may depend on it.
    void mark_dirty(NodeIndex i);

private:
    struct Node {
        LayoutStyle style;
        NodeLayout layout;
        NodeCache cache;
        std::uint32_t first_child = 0;
        std::uint32_t child_count = 0;
        NodeIndex parent = no_node;
        bool measured = false;
    };
    std::vector<Node> nodes_;
    // Every node's children, one run per node, in order.
    std::vector<NodeIndex> child_lists_;
};

// The content size of a measured leaf for its known content size and the room it has (both
// content box, device pixels).
using MeasureLeaf = runtime::FunctionRef<Size<float>(NodeIndex, KnownSize known, Size<Space> available)>;

// Lays out the subtree under `root` for the available space: every node's location and size.
void compute_root_layout(LayoutTree& tree, NodeIndex root, Size<Space> available, MeasureLeaf measure);

}  // namespace vorn::layout
