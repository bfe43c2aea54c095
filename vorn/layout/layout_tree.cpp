#include "vorn/layout/layout_tree.h"

#include "util/fatal.h"

namespace vorn::layout {

NodeIndex LayoutTree::add(LayoutStyle style, std::span<NodeIndex const> children, bool measured)
{
    if (nodes_.size() >= no_node - 1) {
        util::fatal("layout tree is full");
    }
    auto const index = static_cast<NodeIndex>(nodes_.size());
    for (NodeIndex child : children) {
        if (child >= nodes_.size()) {
            util::fatal("layout node has an unknown child");
        }
        nodes_[child].parent = index;
    }
    Node& node = nodes_.emplace_back();
    node.style = std::move(style);
    node.measured = measured;
    node.reads_block = detail::box_reads_containing_block(node.style);
    if (!node.reads_block) {
        node.box = detail::resolve_box(node.style, {});
    }
    node.first_child = static_cast<std::uint32_t>(child_lists_.size());
    node.child_count = static_cast<std::uint32_t>(children.size());
    child_lists_.insert(child_lists_.end(), children.begin(), children.end());
    return index;
}

void LayoutTree::clear()
{
    nodes_.clear();
    child_lists_.clear();
    slabs_.clear();
    free_slabs_ = no_slab;
}

void LayoutTree::set_style(NodeIndex i, LayoutStyle style)
{
    Node& node = nodes_[i];
    node.style = std::move(style);
    node.reads_block = detail::box_reads_containing_block(node.style);
    if (!node.reads_block) {
        node.box = detail::resolve_box(node.style, {});
    }
    mark_dirty(i);
}

void LayoutTree::store_sizing(NodeIndex i, CacheEntry const& entry)
{
    Node& node = nodes_[i];
    std::size_t position = node.cache_count;
    if (position == sizing_capacity) {
        position = node.cache_next;
        node.cache_next = static_cast<std::uint8_t>((node.cache_next + 1) % sizing_capacity);
    } else if (position % slab_entries == 0) {
        // A new slab at the end of the node's chain.
        std::uint32_t slab = free_slabs_;
        if (slab != no_slab) {
            free_slabs_ = slabs_[slab].next;
            slabs_[slab].next = no_slab;
        } else {
            slab = static_cast<std::uint32_t>(slabs_.size());
            slabs_.emplace_back();
        }
        if (node.cache_head == no_slab) {
            node.cache_head = slab;
        } else {
            std::uint32_t last = node.cache_head;
            while (slabs_[last].next != no_slab) {
                last = slabs_[last].next;
            }
            slabs_[last].next = slab;
        }
    }
    std::uint32_t slab = node.cache_head;
    for (std::size_t k = position / slab_entries; k > 0; --k) {
        slab = slabs_[slab].next;
    }
    slabs_[slab].entries[position % slab_entries] = entry;
    if (node.cache_count < sizing_capacity) {
        ++node.cache_count;
    }
}

void LayoutTree::forget(Node& node)
{
    if (node.cache_head != no_slab) {
        std::uint32_t last = node.cache_head;
        while (slabs_[last].next != no_slab) {
            last = slabs_[last].next;
        }
        slabs_[last].next = free_slabs_;
        free_slabs_ = node.cache_head;
    }
    node.cache_head = no_slab;
    node.cache_count = 0;
    node.cache_next = 0;
    node.final_layout.reset();
}

void LayoutTree::mark_dirty(NodeIndex i)
{
    for (NodeIndex at = i; at != no_node; at = nodes_[at].parent) {
        forget(nodes_[at]);
    }
}

}  // namespace vorn::layout
