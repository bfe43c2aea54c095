#include "vorn/layout/layout_tree.h"

#include <cstddef>

#include "util/fatal.h"

namespace vorn::layout {

static_assert(sizeof(CacheEntry) == 40);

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
    // Built in place: a style is several hundred bytes, and a tree has thousands of nodes.
    Node& node = nodes_.emplace_back(std::move(style), measured);
    memos_.emplace_back();
    layouts_.emplace_back();
    node.reads_block = detail::box_reads_containing_block(node.style);
    if (!node.reads_block) {
        node.box = detail::resolve_box(node.style, {});
    }
    node.first_child = static_cast<std::uint32_t>(child_lists_.size());
    node.child_count = static_cast<std::uint32_t>(children.size());
    child_lists_.insert(child_lists_.end(), children.begin(), children.end());
    note_what_children_read(index);
    return index;
}

void LayoutTree::note_what_children_read(NodeIndex i)
{
    Node& node = nodes_[i];
    bool flex = node.style.display == Display::Flex;
    bool column = node.style.flex_direction == FlexDirection::Column ||
                  node.style.flex_direction == FlexDirection::ColumnReverse;
    node.children_read_height = false;
    node.children_read_width = false;
    for (NodeIndex child : children(i)) {
        LayoutStyle const& child_style = nodes_[child].style;
        bool basis_percent = flex && child_style.flex_basis.kind == Dimension::Kind::Percent;
        node.children_read_height = node.children_read_height || detail::height_is_percentage(child_style) ||
                                    (basis_percent && column);
        node.children_read_width = node.children_read_width || detail::box_reads_containing_width(child_style) ||
                                   (basis_percent && !column);
    }
}

void LayoutTree::clear()
{
    nodes_.clear();
    memos_.clear();
    layouts_.clear();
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
    note_what_children_read(i);
    if (node.parent != no_node) {
        note_what_children_read(node.parent);
    }
    mark_dirty(i);
}

void LayoutTree::store_sizing(NodeIndex i, CacheEntry const& entry, std::uint8_t tag)
{
    Memo& memo = memos_[i];
    std::size_t position = memo.cache_count;
    if (position == sizing_capacity) {
        position = memo.cache_next;
        memo.cache_next = static_cast<std::uint8_t>((memo.cache_next + 1) % sizing_capacity);
    }
    auto take_slab = [&] {
        std::uint32_t slab = free_slabs_;
        if (slab != no_slab) {
            free_slabs_ = slabs_[slab].next;
            slabs_[slab].next = no_slab;
        } else {
            slab = static_cast<std::uint32_t>(slabs_.size());
            slabs_.emplace_back();
        }
        return slab;
    };
    if (position < memo_entries) {
        memo.entries[position] = entry;
    } else {
        // One walk down the node's chain to the slab of `position`, which ends the chain when it
        // is new. Indices, not references: taking a slab may move the pool.
        std::size_t const at = position - memo_entries;
        if (memo.cache_head == no_slab) {
            memo.cache_head = take_slab();
        }
        std::uint32_t slab = memo.cache_head;
        for (std::size_t k = at / slab_entries; k > 0; --k) {
            if (slabs_[slab].next == no_slab) {
                std::uint32_t added = take_slab();
                slabs_[slab].next = added;
            }
            slab = slabs_[slab].next;
        }
        slabs_[slab].entries[at % slab_entries] = entry;
    }
    memo.tags[position] = tag;
    if (memo.cache_count < sizing_capacity) {
        ++memo.cache_count;
    }
}

void LayoutTree::forget(Memo& memo)
{
    if (memo.cache_head != no_slab) {
        std::uint32_t last = memo.cache_head;
        while (slabs_[last].next != no_slab) {
            last = slabs_[last].next;
        }
        slabs_[last].next = free_slabs_;
        free_slabs_ = memo.cache_head;
    }
    memo.cache_head = no_slab;
    memo.cache_count = 0;
    memo.cache_next = 0;
    memo.has_final_layout = false;
}

std::pmr::memory_resource* LayoutTree::scratch()
{
    if (!scratch_) {
        scratch_ = std::make_unique<std::pmr::unsynchronized_pool_resource>();
    }
    return scratch_.get();
}

void LayoutTree::prefetch_children(NodeIndex i) const
{
    // What it loads ends within the hot lines: the container's own alignment and gaps. A memo's
    // tags and last full layout fill its first line, its first results the next two.
    static_assert(offsetof(Node, style) + offsetof(LayoutStyle, gap) + sizeof(LayoutStyle::gap) <= hot_bytes);
    static_assert(offsetof(Memo, entries) == 64 && sizeof(Memo) == 192);
    for (NodeIndex child : children(i)) {
        auto const* node = reinterpret_cast<char const*>(&nodes_[child]);
        for (std::size_t line = 0; line < hot_bytes; line += 64) {
            __builtin_prefetch(node + line);
        }
        auto const* memo = reinterpret_cast<char const*>(&memos_[child]);
        for (std::size_t line = 0; line < sizeof(Memo); line += 64) {
            __builtin_prefetch(memo + line);
        }
    }
}

void LayoutTree::mark_dirty(NodeIndex i)
{
    for (NodeIndex at = i; at != no_node; at = nodes_[at].parent) {
        forget(memos_[at]);
    }
}

}  // namespace vorn::layout
