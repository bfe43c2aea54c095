// The layout tree's nodes, their styles and their measurement caches.

#include "vorn/layout/layout_tree.h"

#include <cstddef>
#include <type_traits>

#include "util/fatal.h"
#include "vorn/layout/compute.h"

namespace vorn::layout {

// Stores the tree as parallel arrays read by one NodeIndex, plus a shared list holding each node's
// run of children. add() appends to each array, and children must come first; set_style() replaces
// a style, derives the facts again for the node and its parent, then drops the results that may
// depend on it. Sizing results fill a node's memo first and spill into slabs chained by index from
// a common pool. forget() hands such a chain to the free list, from which store_sizing() takes
// slabs before it grows the pool.
static_assert(sizeof(CacheEntry) == 40);
// A tree of thousands of nodes is built and cleared every frame: a style that owns nothing is
// copied into place and dropped without a pass over the styles.
static_assert(std::is_trivially_copyable_v<LayoutStyle> && std::is_trivially_destructible_v<LayoutStyle>);

NodeIndex LayoutTree::add(LayoutStyle style, std::span<NodeIndex const> children, bool measured)
{
    // The highest index given out is no_node - 2, so no real node can be mistaken for no_node.
    if (nodes_.size() >= no_node - 1) {
        util::fatal("layout tree is full");
    }
    auto const index = static_cast<NodeIndex>(nodes_.size());
    for (NodeIndex child : children) {
        // The new node is not stored yet, so it cannot name itself; a child's index is always
        // below its parent's, which rules out cycles.
        if (child >= nodes_.size()) {
            util::fatal("layout node has an unknown child");
        }
        nodes_[child].parent = index;
    }
    // Built in place: a style is several hundred bytes, and a tree has thousands of nodes.
    styles_.push_back(std::move(style));
    Node& node = nodes_.emplace_back();
    memos_.emplace_back();
    layouts_.emplace_back();
    // With 5 entries already listed and two children, the run is first_child 5, child_count 2.
    node.first_child = static_cast<std::uint32_t>(child_lists_.size());
    node.child_count = static_cast<std::uint32_t>(children.size());
    child_lists_.insert(child_lists_.end(), children.begin(), children.end());
    note_facts(index, measured);
    note_what_children_read(index);
    return index;
}

void LayoutTree::note_facts(NodeIndex i, bool measured)
{
    LayoutStyle const& style = styles_[i];
    NodeFacts& facts = nodes_[i].facts;
    facts.measured = measured;
    facts.height_is_percentage = detail::height_is_percentage(style);
    facts.reads_containing_width = detail::box_reads_containing_width(style);
    // Every percentage of the box is of its containing block's width or its height.
    facts.reads_block = facts.reads_containing_width || facts.height_is_percentage;
    // A box that does not read its containing block is resolved once here; otherwise box()
    // resolves it on each call and this one is a filler.
    facts.box = facts.reads_block ? detail::BoxModel{} : detail::resolve_box(style, {});
    facts.wraps_columns = detail::flex_wraps_columns(style);
    facts.flex_width_reads_no_height = detail::flex_width_reads_no_height(style);
    facts.display = style.display;
    facts.position = style.position;
    facts.aspect_ratio = style.aspect_ratio;
    facts.margin_auto = style.margin.map([](Dimension d) { return d.is_auto(); });
    facts.automatic_minimum = {style.min_size.width.is_auto() && !detail::scrolls_along(style, true),
                               style.min_size.height.is_auto() && !detail::scrolls_along(style, false)};
    facts.wrapping_flex = style.display == Display::Flex && style.flex_wrap != FlexWrap::NoWrap;
    auto set = [](Dimension d) { return !d.is_auto(); };
    facts.shifted = style.position == Position::Relative &&
                    (set(style.inset.top) || set(style.inset.right) || set(style.inset.bottom) || set(style.inset.left));
    facts.flex_grow = style.flex_grow;
    facts.flex_shrink = style.flex_shrink;
    facts.flex_basis = style.flex_basis;
    facts.size = style.size;
    facts.align_self = style.align_self;
}

// A percentage flex basis follows the main axis: a child with a 50% basis sets children_read_width
// in a row, children_read_height in a column, and neither in a block container. Both start from
// false, since set_style() runs this again.
void LayoutTree::note_what_children_read(NodeIndex i)
{
    NodeFacts& facts = nodes_[i].facts;
    LayoutStyle const& style = styles_[i];
    bool flex = style.display == Display::Flex;
    bool column = style.flex_direction == FlexDirection::Column || style.flex_direction == FlexDirection::ColumnReverse;
    facts.children_read_height = false;
    facts.children_read_width = false;
    for (NodeIndex child : children(i)) {
        NodeFacts const& child_facts = nodes_[child].facts;
        bool basis_percent = flex && child_facts.flex_basis.kind == Dimension::Kind::Percent;
        facts.children_read_height =
            facts.children_read_height || child_facts.height_is_percentage || (basis_percent && column);
        facts.children_read_width =
            facts.children_read_width || child_facts.reads_containing_width || (basis_percent && !column);
    }
}

void LayoutTree::clear()
{
    nodes_.clear();
    styles_.clear();
    memos_.clear();
    layouts_.clear();
    child_lists_.clear();
    slabs_.clear();
    // The pool is empty now, so an old free-list head would index past its end.
    free_slabs_ = no_slab;
}

void LayoutTree::set_style(NodeIndex i, LayoutStyle style)
{
    styles_[i] = std::move(style);
    // The measured flag is not part of the style, so it is carried over.
    note_facts(i, nodes_[i].facts.measured);
    note_what_children_read(i);
    // One level is enough: this recomputation does not alter what the grandparent reads of the
    // parent.
    if (nodes_[i].parent != no_node) {
        note_what_children_read(nodes_[i].parent);
    }
    mark_dirty(i);
}

void LayoutTree::store_sizing(NodeIndex i, CacheEntry const& entry, std::uint8_t tag)
{
    Memo& memo = memos_[i];
    std::size_t position = memo.cache_count;
    // The 17th result overwrites position 0, the 18th position 1, and after position 15 it wraps
    // round.
    if (position == sizing_capacity) {
        position = memo.cache_next;
        memo.cache_next = static_cast<std::uint8_t>((memo.cache_next + 1) % sizing_capacity);
    }
    auto take_slab = [&] {
        std::uint32_t slab = free_slabs_;
        if (slab != no_slab) {
            free_slabs_ = slabs_[slab].next;
            // Cut from the free list, or the node's chain would run on into free slabs.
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
        // Position 9 gives at = 6: one step along the chain, then slot 2 of the second slab.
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

// Puts the whole chain at the front of the free list by linking its last slab to the old head.
// Entries are left as they are, since a count of zero keeps them from being read.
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

// Created on first use. The pool is unsynchronized, so two threads must not use one tree's scratch
// memory at once.
std::pmr::memory_resource* LayoutTree::scratch()
{
    if (!scratch_) {
        scratch_ = std::make_unique<std::pmr::unsynchronized_pool_resource>();
    }
    return scratch_.get();
}

void LayoutTree::prefetch_children(NodeIndex i) const
{
    // A node's links and facts fill its three lines; a memo's tags and last full layout fill its
    // first line, its first results the next two.
    static_assert(sizeof(Node) == 192 && sizeof(Memo) == 192 && offsetof(Memo, entries) == 64);
    static_assert(offsetof(Node, facts) + offsetof(NodeFacts, margin_auto) <= 128);
    for (NodeIndex child : children(i)) {
        auto const* node = reinterpret_cast<char const*>(&nodes_[child]);
        for (std::size_t line = 0; line < sizeof(Node); line += 64) {
            __builtin_prefetch(node + line);
        }
        auto const* memo = reinterpret_cast<char const*>(&memos_[child]);
        for (std::size_t line = 0; line < sizeof(Memo); line += 64) {
            __builtin_prefetch(memo + line);
        }
    }
}

// Climbs the parent links to the root; siblings and descendants keep their results.
void LayoutTree::mark_dirty(NodeIndex i)
{
    for (NodeIndex at = i; at != no_node; at = nodes_[at].parent) {
        forget(memos_[at]);
    }
}

}  // namespace vorn::layout
