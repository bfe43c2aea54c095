#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <vector>

#include "runtime/function_ref.h"
#include "vorn/geometry/geometry.h"
#include "vorn/layout/box_model.h"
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

// One remembered result of a node: the border-box size it gave and the inputs it was computed for,
// packed into 40 bytes, so that a node's memo fills one cache line and a slab of four results
// under three. A size not known is `absent` (a signalling NaN, which no arithmetic yields); the
// kinds of room and the flags share a byte (see `CacheEntry::Flag`).
struct CacheEntry {
    static constexpr std::uint32_t absent_bits = 0x7fa00000u;
    enum Flag : std::uint8_t {
        room_width_kind = 0x03,  // the kind of room across
        room_height_kind = 0x0c,  // and down, shifted by two
        content_sized_width = 0x10,
        content_sized_height = 0x20,
        inherent = 0x40,
    };

    Size<float> size;
    Size<float> known;
    Size<float> room;  // the amounts of the available room; read only where it is definite
    Size<float> parent_size;
    float ratio_height;
    std::uint8_t flags;
};

// What the layout reads of a node on every query of it, and what its container reads of it as
// one of its items, copied from its style when the style is given. A style spans six cache lines
// and a sibling's lies a subtree away, so a container that passes over its children several times
// would wait on memory for each child's style on each pass; these facts fill two lines, three
// with what only the container reads.
struct NodeFacts {
    // What every query reads.
    detail::BoxModel box;  // against no containing block; resolved anew where `reads_block`
    bool measured = false;
    // The box reads its containing block (a percentage size, limit, margin or padding).
    bool reads_block = false;
    // See `LayoutTree::children_read_height` and `children_read_width`.
    bool children_read_height = false;
    bool children_read_width = false;
    bool wraps_columns = false;  // see `detail::flex_wraps_columns`
    bool flex_width_reads_no_height = false;  // see `detail::flex_width_reads_no_height`
    Display display = Display::Block;
    Position position = Position::Relative;
    std::optional<float> aspect_ratio;

    // What its container reads of it as an item.
    Edges<bool> margin_auto{};
    // Its minimum is auto and it does not scroll, per axis: the automatic minimum applies.
    Size<bool> automatic_minimum{};
    bool wrapping_flex = false;  // a flex container that wraps
    bool shifted = false;  // relatively positioned by a set inset
    // What its parent's `children_read_height` and `children_read_width` are made of.
    bool height_is_percentage = false;
    bool reads_containing_width = false;
    float flex_grow = 0.0f;
    float flex_shrink = 1.0f;
    Dimension flex_basis{};
    Size<Dimension> size{};
    std::optional<AlignSelf> align_self;
};

// A node's remembered results, so that a subtree whose inputs did not change is not measured or
// laid out again: sizing results per input, up to `sizing_capacity` of them (a node of a nested
// flex layout is asked a dozen ways), and the last full layout with its inputs. The first few
// sizing results lie in the node's memo, the rest in slabs of a pool the whole tree shares, so a
// node pays only for what it remembers beyond the few most nodes need.
class LayoutTree {
public:
    static constexpr std::size_t memo_entries = 3;
    static constexpr std::size_t slab_entries = 4;
    static constexpr std::size_t sizing_capacity = 16;

    // Adds a node with its children (which must already be in the tree) and makes it their parent.
    NodeIndex add(LayoutStyle style, std::span<NodeIndex const> children, bool measured);
    // Removes every node; indices handed out before are invalid afterwards. The storage is kept
    // for the next tree.
    void clear();

    std::size_t size() const { return nodes_.size(); }
    bool contains(NodeIndex index) const { return index < nodes_.size(); }

    LayoutStyle const& style(NodeIndex i) const { return styles_[i]; }
    NodeFacts const& facts(NodeIndex i) const { return nodes_[i].facts; }
    void set_style(NodeIndex i, LayoutStyle style);
    std::span<NodeIndex const> children(NodeIndex i) const
    {
        return {child_lists_.data() + nodes_[i].first_child, nodes_[i].child_count};
    }
    NodeIndex parent(NodeIndex i) const { return nodes_[i].parent; }
    bool is_measured(NodeIndex i) const { return nodes_[i].facts.measured; }
    NodeLayout const& layout(NodeIndex i) const { return layouts_[i]; }
    NodeLayout& layout(NodeIndex i) { return layouts_[i]; }

    // The node's own box against its containing block's content size; resolved once when the
    // style does not read the containing block.
    detail::BoxModel box(NodeIndex i, KnownSize const& parent_size) const
    {
        NodeFacts const& facts = nodes_[i].facts;
        return facts.reads_block ? detail::resolve_box(styles_[i], parent_size) : facts.box;
    }
    // The same, read in place where the box does not read its containing block (`resolved` holds it
    // where it does): a leaf is asked several times a pass, and a box is a few cache lines to copy.
    detail::BoxModel const& box(NodeIndex i, KnownSize const& parent_size, std::optional<detail::BoxModel>& resolved) const
    {
        NodeFacts const& facts = nodes_[i].facts;
        return facts.reads_block ? resolved.emplace(detail::resolve_box(styles_[i], parent_size)) : facts.box;
    }
    // Whether the node's own box reads its containing block (else its results do not depend on it).
    bool reads_containing_block(NodeIndex i) const { return nodes_[i].facts.reads_block; }
    // Whether a child's height, or one of its limits, is a percentage of the node's height, or,
    // in a column, its flex basis (which resolves against the column's height). Kept
    // as the children and their styles are given: sizing queries ask it of every node, and
    // working it out reads a style of each child.
    bool children_read_height(NodeIndex i) const { return nodes_[i].facts.children_read_height; }
    // Whether a child's box reads the node's width (see `detail::box_reads_containing_width`), or,
    // in a row, its flex basis does: a size measured before the width was known does not hold at it.
    bool children_read_width(NodeIndex i) const { return nodes_[i].facts.children_read_width; }

    // The first remembered sizing result that `serves` accepts, or none. `accepts` sees each
    // result's tag first (see `store_sizing`), so that results it rejects are never read: they
    // lie a cache line or two past the tags, or in the shared pool.
    template <typename Accepts, typename Serves>
    CacheEntry const* find_sizing(NodeIndex i, Accepts&& accepts, Serves&& serves) const
    {
        Memo const& memo = memos_[i];
        std::size_t const count = memo.cache_count;
        std::size_t k = 0;
        for (; k < count && k < memo_entries; ++k) {
            if (accepts(memo.tags[k]) && serves(memo.entries[k])) {
                return &memo.entries[k];
            }
        }
        std::uint32_t slab = memo.cache_head;
        for (; k < count; ++k) {
            std::size_t const at = k - memo_entries;
            if (at > 0 && at % slab_entries == 0) {
                slab = slabs_[slab].next;
            }
            if (accepts(memo.tags[k]) && serves(slabs_[slab].entries[at % slab_entries])) {
                return &slabs_[slab].entries[at % slab_entries];
            }
        }
        return nullptr;
    }
    // Remembers a sizing result with a tag of the caller's choosing, a summary of the inputs that
    // lets a lookup pass over it unread; past the capacity it replaces the oldest.
    void store_sizing(NodeIndex i, CacheEntry const& entry, std::uint8_t tag);
    // The inputs and the size of the node's last full layout, or none.
    CacheEntry const* final_layout(NodeIndex i) const
    {
        return memos_[i].has_final_layout ? &memos_[i].final_layout : nullptr;
    }
    void set_final_layout(NodeIndex i, CacheEntry const& entry)
    {
        memos_[i].final_layout = entry;
        memos_[i].has_final_layout = true;
    }

    // Forgets the cached results of the node and of every ancestor: their sizes may depend on it.
    void mark_dirty(NodeIndex i);

    // Memory for the layout algorithms' working lists. It lives as long as the tree, so that a
    // layout run each frame finds the blocks the last one freed instead of going to the heap.
    std::pmr::memory_resource* scratch();

    // Starts loading what a container reads of each child (its facts, links and memo) before it
    // reads any: siblings lie a subtree apart, and laying out one sibling's subtree pushes the
    // others out of the cache, so each read would otherwise wait on memory in turn, on every pass
    // over the children.
    void prefetch_children(NodeIndex i) const;

private:
    static constexpr std::uint32_t no_slab = 0xffffffffu;
    // The links first, then the facts: what a query reads of a node fills its first two cache
    // lines, what its container reads of it too the third. The node starts a line, lest those
    // straddle one more.
    struct alignas(64) Node {
        std::uint32_t first_child = 0;
        std::uint32_t child_count = 0;
        NodeIndex parent = no_node;
        NodeFacts facts;
    };
    // What every query of a node reads before anything else, kept apart from the node's facts,
    // which a query that finds its answer here need not read: the tags, the counts and the last full layout in the first
    // cache line, the first sizing results in the next two. Results are written before they are
    // read (the counts and the flag say which), so a new memo leaves them unset and its building
    // touches only its first line.
    struct alignas(64) Memo {
        Memo() {}  // NOLINT: not `= default`, which would clear the results too

        std::array<std::uint8_t, sizing_capacity> tags{};
        std::uint32_t cache_head = no_slab;
        std::uint8_t cache_count = 0;
        std::uint8_t cache_next = 0;  // the entry a full cache replaces next
        bool has_final_layout = false;
        CacheEntry final_layout;
        union {
            std::array<CacheEntry, memo_entries> entries;
        };
    };
    struct Slab {
        std::array<CacheEntry, slab_entries> entries;
        std::uint32_t next = no_slab;
    };
    void forget(Memo& memo);
    // Copies the facts of a node from its style.
    void note_facts(NodeIndex i, bool measured);
    // Works out `children_read_height` and `children_read_width` of a node from its children.
    void note_what_children_read(NodeIndex i);

    std::vector<Node> nodes_;
    // One per node, by index: read by the node's own algorithm, and by its container only where
    // the facts do not tell.
    std::vector<LayoutStyle> styles_;
    // One per node, by index. The results apart from the nodes: written once a pass and read by
    // whoever places the boxes, they would only dilute the lines the layout reads.
    std::vector<Memo> memos_;
    std::vector<NodeLayout> layouts_;
    // Every node's children, one run per node, in order.
    std::vector<NodeIndex> child_lists_;
    std::vector<Slab> slabs_;
    std::uint32_t free_slabs_ = no_slab;
    // Behind a pointer, as a pool cannot move and the tree must.
    std::unique_ptr<std::pmr::unsynchronized_pool_resource> scratch_;
};

// The content size of a measured leaf for its known content size and the room it has (both
// content box, device pixels). The width it answers depends on the width known and the room
// across alone, never on the height (as text's does not): a query for the width alone is
// answered from a measurement at any height.
using MeasureLeaf = runtime::FunctionRef<Size<float>(NodeIndex, KnownSize const& known, Size<Space> available)>;

// Lays out the subtree under `root` for the available space: every node's location and size.
void compute_root_layout(LayoutTree& tree, NodeIndex root, Size<Space> available, MeasureLeaf measure);

}  // namespace vorn::layout
