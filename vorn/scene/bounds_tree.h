#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vorn/geometry/geometry.h"

namespace vorn {

// Hands out draw orders: each inserted rectangle gets one more than the highest order among the
// rectangles already inserted this frame that it overlaps, or 1 when it overlaps none. A bounding
// volume hierarchy in which every node knows the highest order beneath it, so the overlap query
// can skip whole subtrees. It only grows during a frame and is cleared between frames.
//
// A node that fills splits in two, and the new half joins the parent, which may split in turn, so
// the tree stays shallow where rectangles crowd (a page of glyph runs, thousands of rectangles side
// by side, would otherwise grow chains as deep as the run is long, and every query would walk
// them). The tree's shape never changes an answer: a query finds the highest order among all the
// rectangles it overlaps, wherever they sit. A scene inserts every primitive of every frame (a
// cached view's replayed output as one block), so this is the frame's hottest loop: each node
// keeps its children's rectangles and highest orders beside their indices, lane by lane, and the
// query and the descent test four children at a time. `U` is a length unit over a float.
//
// Coordinates compare by their total order. The descent, which only needs the smallest half
// perimeter, works on plain floats while every rectangle so far is ordinary (finite, not
// inverted): there, plain minimum and maximum pick the same values as the total order but for the
// sign of a zero, which can only turn a half perimeter of plus zero into minus zero, and the two
// compare equal as floats.
template <typename U>
class BoundsTree {
public:
    static constexpr std::size_t max_children = 12;

    std::uint32_t insert(Bounds<U> const& b)
    {
        Box const box = Box::of(b);
        std::uint32_t const order = highest_overlapping_order(box) + 1;
        add(box, order);
        return order;
    }

    // Inserts a block of rectangles whose first covers all the others, the i-th lying `rises[i]`
    // orders above the first (`rises[0]` is 0), and returns the first one's order: what inserting
    // them one by one would give, since whatever overlaps a later one overlaps the first. A scene
    // replaying a cached view's output knows its block this way (see `Scene::replay`). The block
    // goes in as one subtree, linked where one rectangle covering it would go, instead of each
    // rectangle descending on its own: the tree holds the same rectangles with the same orders, so
    // every later query answers the same; only its shape differs from one-by-one insertion.
    std::uint32_t insert_block(std::span<Bounds<U> const> block, std::span<std::uint32_t const> rises)
    {
        if (block.empty()) {
            return 0;
        }
        Box const first_box = Box::of(block.front());
        std::uint32_t const first = highest_overlapping_order(first_box) + 1;
        block_entries_.clear();
        for (std::size_t i = 0; i < block.size(); ++i) {
            Box const box = i == 0 ? first_box : Box::of(block[i]);
            std::uint32_t const order = first + rises[i];
            ordinary_ = ordinary_ && box.ordinary();
            Entry const leaf{box, order, leaf_tag | leaf_count_++};
            if (!max_leaf_ || max_leaf_->max_order < order) {
                max_leaf_ = leaf;
            }
            block_entries_.push_back(leaf);
        }
        // Up a level at a time, up to 12 entries under each new node, until one entry is left.
        while (block_entries_.size() > 1) {
            std::size_t kept = 0;
            for (std::size_t at = 0; at < block_entries_.size(); at += max_children) {
                std::size_t const count = std::min(max_children, block_entries_.size() - at);
                block_entries_[kept++] = count == 1 ? block_entries_[at] : gather(&block_entries_[at], count);
            }
            block_entries_.resize(kept);
        }
        Entry block_entry = block_entries_.front();
        if (!block_entry.is_leaf()) {
            block_entry.child |= block_tag;
        }
        link(block_entry);
        return first;
    }

    // Forgets every rectangle; the node list and scratch lists keep their storage.
    void clear()
    {
        root_.reset();
        max_leaf_.reset();
        nodes_.clear();
        leaf_count_ = 0;
        insert_path_.clear();
        search_stack_.clear();
        block_entries_.clear();
        ordinary_ = true;
    }

    // Leaves and inner nodes.
    std::size_t node_count() const { return leaf_count_ + nodes_.size(); }

    // The tree as nested nodes from the root down, children in slot order: what a test compares
    // with the tree the insertions must build. A rectangle is its corners as total-order keys.
    struct Shape {
        std::array<std::int32_t, 4> corners{};
        std::uint32_t max_order = 0;
        std::vector<Shape> children;
        friend bool operator==(Shape const&, Shape const&) = default;
    };
    std::optional<Shape> shape() const
    {
        if (!root_) {
            return std::nullopt;
        }
        return shape_of(*root_);
    }

    // Strict overlap: rectangles that only share an edge do not overlap.
    static bool overlaps(Bounds<U> const& a, Bounds<U> const& b) { return Box::of(a).overlaps(Box::of(b)); }

private:
    using Lanes = std::int32_t __attribute__((vector_size(16)));
    using FloatLanes = float __attribute__((vector_size(16)));
    static constexpr std::size_t lanes = 4;
    static constexpr std::size_t groups = max_children / lanes;

    // A coordinate as the key of its IEEE total order (minus zero below plus zero), so the many
    // comparisons of a query are integer ones. The transform flips the bits below the sign of
    // negative values; flipping again gives the float back.
    static std::int32_t key(U length) { return float_total_order_key(length.value); }
    template <typename T>
    static T flip(T k)
    {
        return k ^ ((k >> 31) & INT32_MAX);
    }
    static float value(std::int32_t k) { return std::bit_cast<float>(flip(k)); }

    // A rectangle by its corners. The far corner of an inserted rectangle is computed once, and
    // unions of corners are exact, so an inner node always covers its children.
    struct Box {
        std::int32_t lo_x, lo_y, hi_x, hi_y;

        static Box of(Bounds<U> const& b)
        {
            return {key(b.origin.x), key(b.origin.y), key(b.origin.x + b.size.width),
                    key(b.origin.y + b.size.height)};
        }
        bool overlaps(Box const& o) const { return lo_x < o.hi_x && o.lo_x < hi_x && lo_y < o.hi_y && o.lo_y < hi_y; }
        Box union_with(Box const& o) const
        {
            return {std::min(lo_x, o.lo_x), std::min(lo_y, o.lo_y), std::max(hi_x, o.hi_x), std::max(hi_y, o.hi_y)};
        }
        bool operator==(Box const&) const = default;
        // Finite corners, the far one not before the near one.
        bool ordinary() const
        {
            return std::isfinite(value(lo_x)) && std::isfinite(value(lo_y)) && std::isfinite(value(hi_x)) &&
                   std::isfinite(value(hi_y)) && lo_x <= hi_x && lo_y <= hi_y;
        }
    };

    // A child as its parent sees it: its rectangle (a leaf's own, an inner node's union of
    // everything below), the highest order below it, and which child it is: an inner node's
    // index, or a leaf's number tagged with the top bit. The root of a block's subtree (see
    // `insert_block`) is tagged with the next bit: an insertion stops above it as above a leaf,
    // so that the rectangles of later blocks do not descend into it.
    struct Entry {
        Box box;
        std::uint32_t max_order = 0;
        std::uint32_t child = 0;

        bool is_leaf() const { return (child & leaf_tag) != 0; }
        bool stops_descent() const { return (child & (leaf_tag | block_tag)) != 0; }
    };
    static constexpr std::uint32_t leaf_tag = 0x8000'0000u;
    static constexpr std::uint32_t block_tag = 0x4000'0000u;
    static std::uint32_t node_index(std::uint32_t child) { return child & ~block_tag; }

    // An inner node: its own rectangle and order (the same as its entry in its parent), and its
    // children, one array per field. The descent reads the children's rectangles as floats, kept
    // together with the children's indices; the query reads them as keys. A free slot holds an
    // inverted rectangle as keys, which overlaps nothing, and order 0; as floats it spans
    // everything, so that no child fits worse. The last used slot holds a child that reaches the
    // node's order.
    struct Node {
        alignas(64) std::array<float, max_children> left, top, right, bottom;
        std::array<std::uint32_t, max_children> child;
        alignas(16) std::array<std::int32_t, max_children> lo_x, lo_y, hi_x, hi_y;
        alignas(16) std::array<std::int32_t, max_children> max_order;
        Box box{};
        std::uint32_t order = 0;
        std::uint8_t count = 0;

        Node()
        {
            float const inf = std::numeric_limits<float>::infinity();
            left.fill(-inf);
            top.fill(-inf);
            right.fill(inf);
            bottom.fill(inf);
            lo_x.fill(INT32_MAX);
            lo_y.fill(INT32_MAX);
            hi_x.fill(INT32_MIN);
            hi_y.fill(INT32_MIN);
            max_order.fill(0);
            child.fill(0);
        }
        Entry entry(std::size_t i) const
        {
            return {{lo_x[i], lo_y[i], hi_x[i], hi_y[i]}, static_cast<std::uint32_t>(max_order[i]), child[i]};
        }
        void set(std::size_t i, Entry const& e)
        {
            lo_x[i] = e.box.lo_x;
            lo_y[i] = e.box.lo_y;
            hi_x[i] = e.box.hi_x;
            hi_y[i] = e.box.hi_y;
            max_order[i] = static_cast<std::int32_t>(e.max_order);
            child[i] = e.child;
            left[i] = value(e.box.lo_x);
            top[i] = value(e.box.lo_y);
            right[i] = value(e.box.hi_x);
            bottom[i] = value(e.box.hi_y);
        }
        void swap_slots(std::size_t a, std::size_t b)
        {
            Entry const first = entry(a);
            set(a, entry(b));
            set(b, first);
        }
    };

    struct Pending {
        std::uint32_t node;
        std::uint32_t reach;
    };
    struct Step {
        std::uint32_t node;
        std::uint8_t slot;
    };

    static Lanes load(std::int32_t const* p)
    {
        Lanes v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static Lanes splat(std::int32_t x) { return Lanes{x, x, x, x}; }
    static FloatLanes load(float const* p)
    {
        FloatLanes v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static FloatLanes splat(float x) { return FloatLanes{x, x, x, x}; }
    static Lanes lane_min(Lanes a, Lanes b)
    {
        Lanes const a_lower = a < b;
        return (a & a_lower) | (b & ~a_lower);
    }
    static Lanes lane_max(Lanes a, Lanes b)
    {
        Lanes const a_higher = a > b;
        return (a & a_higher) | (b & ~a_higher);
    }

    // One bit per slot, from the lanes of group `g` that hold all ones.
    static std::uint32_t bits(Lanes set, std::size_t g)
    {
#if defined(__SSE2__)
        auto const mask = static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(reinterpret_cast<__m128i>(set))));
#else
        Lanes const b = set & Lanes{1, 2, 4, 8};
        auto const mask = static_cast<std::uint32_t>(b[0] | b[1] | b[2] | b[3]);
#endif
        return mask << (g * lanes);
    }
    static FloatLanes lane_min(FloatLanes a, FloatLanes b) { return a < b ? a : b; }
    static FloatLanes lane_max(FloatLanes a, FloatLanes b) { return a > b ? a : b; }
    static FloatLanes lowest(FloatLanes v)
    {
        FloatLanes const pairs = lane_min(v, __builtin_shufflevector(v, v, 2, 3, 0, 1));
        return lane_min(pairs, __builtin_shufflevector(pairs, pairs, 1, 0, 3, 2));
    }
    // The lowest of four lanes, in every lane.
    static Lanes lowest(Lanes v)
    {
#if defined(__SSE2__)
        auto const x = reinterpret_cast<__m128i>(v);
        Lanes const pairs = lane_min(v, reinterpret_cast<Lanes>(_mm_shuffle_epi32(x, _MM_SHUFFLE(1, 0, 3, 2))));
        return lane_min(pairs,
                        reinterpret_cast<Lanes>(_mm_shuffle_epi32(reinterpret_cast<__m128i>(pairs), _MM_SHUFFLE(2, 3, 0, 1))));
#else
        return splat(std::min(std::min(v[0], v[1]), std::min(v[2], v[3])));
#endif
    }

    // The slots whose children overlap `b` and reach above `m`, one bit per slot.
    static std::uint32_t candidates(Node const& node, Box const& b, std::int32_t m)
    {
        std::uint32_t found = 0;
#pragma GCC unroll 3
        for (std::size_t g = 0; g < groups; ++g) {
            std::size_t const at = g * lanes;
            Lanes const hit = (load(&node.max_order[at]) > splat(m)) & (load(&node.lo_x[at]) < splat(b.hi_x)) &
                              (splat(b.lo_x) < load(&node.hi_x[at])) & (load(&node.lo_y[at]) < splat(b.hi_y)) &
                              (splat(b.lo_y) < load(&node.hi_y[at]));
            found |= bits(hit, g);
        }
        return found;
    }

    std::uint32_t highest_overlapping_order(Box const& b)
    {
        if (!root_) {
            return 0;
        }
        // No order in the tree is higher than the top-most rectangle's.
        if (max_leaf_ && b.overlaps(max_leaf_->box)) {
            return max_leaf_->max_order;
        }
        if (root_->is_leaf()) {
            return root_->box.overlaps(b) ? root_->max_order : 0;
        }
        std::uint32_t m = 0;
        search_stack_.clear();
        search_stack_.push_back({node_index(root_->child), root_->max_order});
        while (!search_stack_.empty()) {
            Pending const pending = search_stack_.back();
            search_stack_.pop_back();
            if (pending.reach <= m) {
                continue;
            }
            Node const& node = nodes_[pending.node];
            // Free slots never qualify: they overlap nothing.
            for (std::uint32_t hits = candidates(node, b, static_cast<std::int32_t>(m)); hits != 0; hits &= hits - 1) {
                int const i = std::countr_zero(hits);
                auto const order = static_cast<std::uint32_t>(node.max_order[i]);
                if (order <= m) {
                    continue;
                }
                if ((node.child[i] & leaf_tag) != 0) {
                    m = order;
                } else {
                    // The last slot reaches the node's highest order; pushed last, it is searched first.
                    search_stack_.push_back({node_index(node.child[i]), order});
                }
            }
        }
        return m;
    }

    // An empty node appended to the list, copied from one made once: cheaper than filling the
    // free slots of every new node.
    Node& new_node()
    {
        static Node const empty;
        return nodes_.emplace_back(empty);
    }

    // A new inner node over two children; the one with the higher order takes the last slot.
    Entry pair(Entry const& existing, Entry const& fresh)
    {
        bool const fresh_higher = fresh.max_order > existing.max_order;
        Node& node = new_node();
        node.count = 2;
        node.set(0, fresh_higher ? existing : fresh);
        node.set(1, fresh_higher ? fresh : existing);
        node.box = existing.box.union_with(fresh.box);
        node.order = std::max(existing.max_order, fresh.max_order);
        return Entry{node.box, node.order, static_cast<std::uint32_t>(nodes_.size() - 1)};
    }

    // A new inner node over 2 to 12 entries, in their order but for the one reaching the highest
    // order (the earliest such), which takes the last slot.
    Entry gather(Entry const* entries, std::size_t count)
    {
        std::size_t highest = 0;
        for (std::size_t i = 1; i < count; ++i) {
            if (entries[i].max_order > entries[highest].max_order) {
                highest = i;
            }
        }
        Node& node = new_node();
        std::size_t slot = 0;
        Box box = entries[highest].box;
        for (std::size_t i = 0; i < count; ++i) {
            if (i != highest) {
                node.set(slot++, entries[i]);
                box = box.union_with(entries[i].box);
            }
        }
        node.set(slot, entries[highest]);
        node.count = static_cast<std::uint8_t>(count);
        node.box = box;
        node.order = entries[highest].max_order;
        return Entry{box, node.order, static_cast<std::uint32_t>(nodes_.size() - 1)};
    }

    // The rectangle being placed, as floats in every lane.
    struct Placing {
        Box box;
        FloatLanes left, top, right, bottom;

        explicit Placing(Box const& b)
            : box(b), left(splat(value(b.lo_x))), top(splat(value(b.lo_y))), right(splat(value(b.hi_x))),
              bottom(splat(value(b.hi_y)))
        {
        }
    };

    // The child whose union with the placed rectangle has the smallest half perimeter (width plus
    // height); the earlier slot on ties.
    std::uint8_t best_slot(Node const& node, Placing const& p) const
    {
        if (ordinary_) {
            std::array<FloatLanes, groups> cost;
#pragma GCC unroll 3
            for (std::size_t g = 0; g < groups; ++g) {
                std::size_t const at = g * lanes;
                FloatLanes const width = lane_max(load(&node.right[at]), p.right) - lane_min(load(&node.left[at]), p.left);
                FloatLanes const height =
                    lane_max(load(&node.bottom[at]), p.bottom) - lane_min(load(&node.top[at]), p.top);
                cost[g] = width + height;
            }
            FloatLanes const best = lowest(lane_min(lane_min(cost[0], cost[1]), cost[2]));
            std::uint32_t at_best = 0;
            for (std::size_t g = 0; g < groups; ++g) {
                at_best |= bits(cost[g] == best, g);
            }
            return static_cast<std::uint8_t>(std::countr_zero(at_best));
        }
        return best_slot_exact(node, p.box);
    }

    // The same choice with every value compared by its total order.
    static std::uint8_t best_slot_exact(Node const& node, Box const& b)
    {
        auto floats = [](Lanes k) {
            Lanes const bits = flip(k);
            FloatLanes f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        };
        std::array<Lanes, groups> cost;
#pragma GCC unroll 3
        for (std::size_t g = 0; g < groups; ++g) {
            std::size_t const at = g * lanes;
            FloatLanes const width = floats(lane_max(load(&node.hi_x[at]), splat(b.hi_x))) -
                                     floats(lane_min(load(&node.lo_x[at]), splat(b.lo_x)));
            FloatLanes const height = floats(lane_max(load(&node.hi_y[at]), splat(b.hi_y))) -
                                      floats(lane_min(load(&node.lo_y[at]), splat(b.lo_y)));
            FloatLanes const sum = width + height;
            Lanes k;
            std::memcpy(&k, &sum, sizeof k);
            // Free slots cost the most.
            Lanes const used = Lanes{0, 1, 2, 3} + static_cast<std::int32_t>(at) < splat(node.count);
            cost[g] = (flip(k) & used) | (splat(INT32_MAX) & ~used);
        }
        Lanes const best = lowest(lane_min(lane_min(cost[0], cost[1]), cost[2]));
        std::uint32_t at_best = 0;
        for (std::size_t g = 0; g < groups; ++g) {
            at_best |= bits(cost[g] == best, g);
        }
        return static_cast<std::uint8_t>(std::countr_zero(at_best));
    }

    // Links a leaf, or the subtree of a block, into the tree: down to the inner node whose best
    // child is a leaf (or a block), added there, and the nodes on the way grown back up.
    void link(Entry const& entry)
    {
        if (!root_) {
            root_ = entry;
            return;
        }
        if (root_->stops_descent()) {
            root_ = pair(*root_, entry);
            return;
        }
        insert_path_.clear();
        Placing const placing(entry.box);
        std::uint32_t t = root_->child;
        while (true) {
            std::uint8_t const slot = best_slot(nodes_[t], placing);
            insert_path_.push_back({t, slot});
            std::uint32_t const chosen = nodes_[t].child[slot];
            if ((chosen & (leaf_tag | block_tag)) != 0) {
                break;
            }
            t = chosen;
        }

        // Each node on the way back up takes in the grown child below it; while a split is being
        // carried, it also takes the new half as one more child. Above a node that neither grew nor
        // rose, and with nothing carried, nothing changes: its ancestors already cover it and reach
        // at least its order, so the walk stops there.
        std::uint32_t const order = entry.max_order;
        std::optional<Entry> carried = entry;
        for (std::size_t i = insert_path_.size(); i-- > 0;) {
            std::uint32_t const index = insert_path_[i].node;
            if (i + 1 < insert_path_.size()) {
                std::uint32_t const below = insert_path_[i + 1].node;
                nodes_[index].set(insert_path_[i].slot, Entry{nodes_[below].box, nodes_[below].order, below});
            }
            if (carried) {
                // The child below and its new half together hold what it held and the entry.
                Node& node = nodes_[index];
                node.box = node.box.union_with(entry.box);
                node.order = std::max(node.order, order);
                carried = add_child(index, *carried);
                continue;
            }
            Node& node = nodes_[index];
            Box const grown = node.box.union_with(entry.box);
            bool const raised = node.order < order;
            if (grown == node.box && !raised) {
                break;
            }
            node.box = grown;
            if (raised) {
                node.order = order;
                keep_highest_last(node);
            }
        }
        std::uint32_t const top = root_->child;
        if (carried) {
            // The root split: a new root over its two halves.
            root_ = pair(Entry{nodes_[top].box, nodes_[top].order, top}, *carried);
        } else {
            root_->box = nodes_[top].box;
            root_->max_order = nodes_[top].order;
        }
    }

    // The search visits the last slot first, so the child reaching the node's order goes there.
    static void keep_highest_last(Node& node)
    {
        std::size_t const last = node.count - 1u;
        if (static_cast<std::uint32_t>(node.max_order[last]) == node.order) {
            return;
        }
        for (std::size_t i = 0; i < last; ++i) {
            if (static_cast<std::uint32_t>(node.max_order[i]) == node.order) {
                node.swap_slots(i, last);
                return;
            }
        }
    }

    // Adds a child to an inner node, growing its rectangle and order. A full node splits: it keeps
    // one half of its children and the other half moves to a new node, whose entry is answered for
    // the parent to take in.
    std::optional<Entry> add_child(std::uint32_t index, Entry const& child)
    {
        {
            Node& node = nodes_[index];
            if (node.count < max_children) {
                node.set(node.count++, child);
                node.box = node.box.union_with(child.box);
                node.order = std::max(node.order, child.max_order);
                keep_highest_last(node);
                return std::nullopt;
            }
        }
        std::array<Entry, max_children + 1> all;
        Box spread = child.box;
        for (std::size_t i = 0; i < max_children; ++i) {
            all[i] = nodes_[index].entry(i);
            spread = spread.union_with(all[i].box);
        }
        all[max_children] = child;
        // Halves along the axis the node is longer on, by where their rectangles' centres lie (in
        // total-order keys, which order as the values do). Keys do not measure lengths, so the
        // axis is chosen on the values where they are finite.
        double const width = double(value(spread.hi_x)) - double(value(spread.lo_x));
        double const height = double(value(spread.hi_y)) - double(value(spread.lo_y));
        bool const by_x = std::isfinite(width) && std::isfinite(height)
                              ? width >= height
                              : std::int64_t{spread.hi_x} - spread.lo_x >= std::int64_t{spread.hi_y} - spread.lo_y;
        auto centre = [by_x](Entry const& e) {
            return by_x ? std::int64_t{e.box.lo_x} + e.box.hi_x : std::int64_t{e.box.lo_y} + e.box.hi_y;
        };
        std::stable_sort(all.begin(), all.end(), [&](Entry const& a, Entry const& b) { return centre(a) < centre(b); });
        std::size_t const kept = all.size() / 2;
        Entry const sibling = gather(all.data() + kept, all.size() - kept);
        // `gather` appended a node: the list may have moved, so the node is looked up again.
        static Node const empty;
        Node& node = nodes_[index];
        node = empty;
        Box box = all[0].box;
        std::uint32_t highest = 0;
        for (std::size_t i = 0; i < kept; ++i) {
            node.set(i, all[i]);
            box = box.union_with(all[i].box);
            highest = std::max(highest, all[i].max_order);
        }
        node.count = static_cast<std::uint8_t>(kept);
        node.box = box;
        node.order = highest;
        keep_highest_last(node);
        return sibling;
    }

    Shape shape_of(Entry const& e) const
    {
        Shape shape{{e.box.lo_x, e.box.lo_y, e.box.hi_x, e.box.hi_y}, e.max_order, {}};
        if (!e.is_leaf()) {
            Node const& node = nodes_[node_index(e.child)];
            for (std::size_t i = 0; i < node.count; ++i) {
                shape.children.push_back(shape_of(node.entry(i)));
            }
        }
        return shape;
    }

    void add(Box const& box, std::uint32_t order)
    {
        ordinary_ = ordinary_ && box.ordinary();
        Entry const leaf{box, order, leaf_tag | leaf_count_};
        ++leaf_count_;
        link(leaf);
        if (!max_leaf_ || max_leaf_->max_order < order) {
            max_leaf_ = leaf;
        }
    }

    // The root as an entry: a leaf, or an inner node with its rectangle and order.
    std::optional<Entry> root_;
    std::optional<Entry> max_leaf_;
    std::vector<Node> nodes_;
    std::uint32_t leaf_count_ = 0;
    std::vector<Step> insert_path_;
    std::vector<Pending> search_stack_;
    std::vector<Entry> block_entries_;
    // Whether every rectangle inserted since the last clear is ordinary (see `Box::ordinary`).
    bool ordinary_ = true;
};

}  // namespace vorn
