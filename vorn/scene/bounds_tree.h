#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vorn/geometry/geometry.h"

namespace vorn {

// Hands out draw orders: each inserted rectangle gets one more than the highest order among the
// rectangles already inserted this frame that it overlaps, or 1 when it overlaps none. It only
// grows during a frame and is cleared between frames. `U` is a length unit over a float.
//
// A scene inserts every primitive of every frame, so this is the frame's hottest loop, and its
// rectangles are a window's: most small, side by side, a few large ones under them. A hierarchy
// of bounding boxes built by insertion answers such a page slowly, because every query walks the
// boxes of the crowded neighbourhood from the root down, node after node out of cache. Here the
// top two levels of the hierarchy are fixed instead: the plane is cut into square tiles, each
// rectangle is filed in every tile it reaches, and a tile keeps its rectangles in small groups,
// newest first, each group (and each tile) knowing the highest order in it, so a query reads only
// the few groups near it that could raise its answer. A rectangle reaching many tiles (a
// background, a panel) goes in one list of its own instead, read by every query after the tiles,
// when the query's answer already passes most of its groups. The layout only decides how fast an
// answer comes: every rectangle a query overlaps shares a tile with it or lies in the wide list,
// so the answer is always the highest order among all the rectangles it overlaps. A block of
// rectangles (see `insert_block`) is filed once, as the rectangle around them all, and its own
// groups are read only by a query overlapping that rectangle whose answer its orders can raise.
//
// Coordinates compare by their total order (minus zero below plus zero, NaN at the ends), as keys.
template <typename U>
class BoundsTree {
public:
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
    // replaying a cached view's output knows its block this way (see `Scene::replay`), and only
    // the first one is queried.
    std::uint32_t insert_block(std::span<Bounds<U> const> block, std::span<std::uint32_t const> rises)
    {
        if (block.empty()) {
            return 0;
        }
        Box const first_box = Box::of(block.front());
        std::uint32_t const first = highest_overlapping_order(first_box) + 1;
        if (block.size() == 1) {
            add(first_box, first);
            return first;
        }
        // The block's own groups, chained like a tile's, and one entry for them all around their
        // union (which the first covers, but a union is exact whatever the caller's rounding).
        Tile own;
        Box around = first_box;
        for (std::size_t i = 0; i < block.size(); ++i) {
            Box const box = i == 0 ? first_box : Box::of(block[i]);
            std::uint32_t const order = first + rises[i];
            note_highest(box, order);
            file(own, box, order);
            around = around.united(box);
        }
        file_everywhere(around, own.max_order, own.head);
        count_ += block.size();
        return first;
    }

    // The highest order among the rectangles `b` overlaps; 0 when it overlaps none.
    std::uint32_t highest(Bounds<U> const& b) const { return highest_overlapping_order(Box::of(b)); }

    // Enters a rectangle with an order the caller chose, asking nothing: a block's entries, once
    // `highest` of the rectangle around them all gave the block its height. Any order above that
    // height keeps the tree's promise for later inserts.
    void insert_ordered(Bounds<U> const& b, std::uint32_t order) { add(Box::of(b), order); }

    // Forgets every rectangle; the groups and the tiles keep their storage.
    void clear()
    {
        for (std::uint32_t t : touched_) {
            tiles_[t] = Tile{};
        }
        touched_.clear();
        groups_.clear();
        wide_ = Tile{};
        max_leaf_.reset();
        count_ = 0;
    }

    // The rectangles inserted since the last clear.
    std::size_t size() const { return count_; }

    // Strict overlap: rectangles that only share an edge do not overlap.
    static bool overlaps(Bounds<U> const& a, Bounds<U> const& b) { return Box::of(a).overlaps(Box::of(b)); }

    // The side of a tile and the tiles along each axis: a window of up to 4,096 device pixels is
    // covered, and whatever lies beyond is filed in the edge tiles (correct, only slower there).
    static constexpr float tile_size = 32.0f;
    static constexpr std::uint32_t tiles_per_axis = 128;
    // A rectangle reaching more tiles than this goes in the wide list.
    static constexpr std::uint32_t wide_tiles = 48;

private:
    using Lanes = std::int32_t __attribute__((vector_size(16)));
    static constexpr std::size_t lanes = 4;
    static constexpr std::size_t group_size = 8;

    // A coordinate as the key of its IEEE total order, so the many comparisons of a query are
    // integer ones.
    static std::int32_t key(U length) { return float_total_order_key(length.value); }

    // A rectangle by its corners. The far corner is computed once, as the total order compares it.
    struct Box {
        std::int32_t lo_x, lo_y, hi_x, hi_y;

        static Box of(Bounds<U> const& b)
        {
            return {key(b.origin.x), key(b.origin.y), key(b.origin.x + b.size.width),
                    key(b.origin.y + b.size.height)};
        }
        bool overlaps(Box const& o) const { return lo_x < o.hi_x && o.lo_x < hi_x && lo_y < o.hi_y && o.lo_y < hi_y; }
        Box united(Box const& o) const
        {
            return {std::min(lo_x, o.lo_x), std::min(lo_y, o.lo_y), std::max(hi_x, o.hi_x), std::max(hi_y, o.hi_y)};
        }
    };

    // Up to eight rectangles of one tile (or of the wide list, or of a block), one array per
    // corner, and the next older group. A slot standing for a block holds the rectangle around it,
    // its highest order and its newest group (an index into `groups_` plus one; 0 in a plain
    // slot). A free slot holds an inverted rectangle, which overlaps nothing, and order 0.
    struct Group {
        alignas(16) std::int32_t lo_x[group_size], lo_y[group_size], hi_x[group_size], hi_y[group_size];
        alignas(16) std::int32_t order[group_size];
        alignas(16) std::int32_t block[group_size];
        std::uint32_t next = 0;
        std::uint32_t max_order = 0;
        std::uint32_t count = 0;

        Group()
        {
            std::fill(std::begin(lo_x), std::end(lo_x), INT32_MAX);
            std::fill(std::begin(lo_y), std::end(lo_y), INT32_MAX);
            std::fill(std::begin(hi_x), std::end(hi_x), INT32_MIN);
            std::fill(std::begin(hi_y), std::end(hi_y), INT32_MIN);
            std::fill(std::begin(order), std::end(order), 0);
            std::fill(std::begin(block), std::end(block), 0);
        }
    };

    // A tile's newest group (an index into `groups_` plus one; 0 for none) and its highest order.
    struct Tile {
        std::uint32_t head = 0;
        std::uint32_t max_order = 0;
    };

    // The tile column (or row) of a key. Any order-keeping map works, since the tiles a rectangle
    // is filed in are those between its two corners' tiles: every rectangle overlapping it has a
    // corner-to-corner span meeting its own, and so meets one of its tiles. Keys below plus zero
    // (negative values, minus zero and infinity) fall in the first tile, keys from the far edge up
    // (infinity and NaN) in the last.
    static std::uint32_t tile_of(std::int32_t k)
    {
        if (k < 0) {
            return 0;
        }
        float const v = std::bit_cast<float>(k) * (1.0f / tile_size);
        if (!(v < float(tiles_per_axis))) {
            return tiles_per_axis - 1;
        }
        return static_cast<std::uint32_t>(v);
    }

    // The tiles between a rectangle's corners, whichever way round they lie: an inverted
    // rectangle can still overlap one that spans it.
    struct Span {
        std::uint32_t x0, x1, y0, y1;

        static Span of(Box const& b)
        {
            std::uint32_t const a = tile_of(b.lo_x), c = tile_of(b.hi_x);
            std::uint32_t const d = tile_of(b.lo_y), e = tile_of(b.hi_y);
            return {std::min(a, c), std::max(a, c), std::min(d, e), std::max(d, e)};
        }
        std::uint32_t tiles() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };

    static Lanes load(std::int32_t const* p)
    {
        Lanes v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static Lanes splat(std::int32_t x) { return Lanes{x, x, x, x}; }
    static Lanes lane_max(Lanes a, Lanes b)
    {
        Lanes const a_higher = a > b;
        return (a & a_higher) | (b & ~a_higher);
    }

    // One bit per lane that holds all ones.
    static std::uint32_t lane_bits(Lanes set)
    {
#if defined(__SSE2__)
        return static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(reinterpret_cast<__m128i>(set))));
#else
        Lanes const b = set & Lanes{1, 2, 4, 8};
        return static_cast<std::uint32_t>(b[0] | b[1] | b[2] | b[3]);
#endif
    }

    // Raises `m` to the highest order in the group among the rectangles overlapping `b`, and
    // answers the slots of the blocks it overlaps, one bit per slot. Orders stay far below 2^31
    // (one per rectangle of a frame), so they compare as signed lanes.
    static std::uint32_t highest_in(Group const& g, Box const& b, std::uint32_t& m)
    {
        Lanes best = splat(0);
        std::uint32_t blocks = 0;
#pragma GCC unroll 2
        for (std::size_t at = 0; at < group_size; at += lanes) {
            Lanes const hit = (load(&g.lo_x[at]) < splat(b.hi_x)) & (splat(b.lo_x) < load(&g.hi_x[at])) &
                              (load(&g.lo_y[at]) < splat(b.hi_y)) & (splat(b.lo_y) < load(&g.hi_y[at]));
            Lanes const is_block = load(&g.block[at]) != splat(0);
            best = lane_max(best, load(&g.order[at]) & hit & ~is_block);
            blocks |= lane_bits(hit & is_block) << at;
        }
        best = lane_max(best, __builtin_shufflevector(best, best, 2, 3, 0, 1));
        best = lane_max(best, __builtin_shufflevector(best, best, 1, 0, 3, 2));
        m = std::max(m, static_cast<std::uint32_t>(best[0]));
        return blocks;
    }

    // Raises `m` to the highest order of the list's rectangles that overlap `b`, reading the
    // groups of the blocks it overlaps once the plain rectangles have raised it what they can.
    void search(Tile const& tile, Box const& b, std::uint32_t& m) const
    {
        if (tile.max_order <= m) {
            return;
        }
        for (std::uint32_t g = tile.head; g != 0;) {
            Group const& group = groups_[g - 1];
            if (group.max_order > m) {
                for (std::uint32_t blocks = highest_in(group, b, m); blocks != 0; blocks &= blocks - 1) {
                    int const i = std::countr_zero(blocks);
                    auto const block = static_cast<std::uint32_t>(group.block[i]);
                    search(Tile{block, static_cast<std::uint32_t>(group.order[i])}, b, m);
                }
            }
            g = group.next;
        }
    }

    std::uint32_t highest_overlapping_order(Box const& b) const
    {
        if (!max_leaf_) {
            return 0;
        }
        // No order is higher than the top-most rectangle's.
        if (b.overlaps(max_leaf_->box)) {
            return max_leaf_->order;
        }
        std::uint32_t m = 0;
        if (!tiles_.empty()) {
            Span const s = Span::of(b);
            for (std::uint32_t y = s.y0; y <= s.y1; ++y) {
                for (std::uint32_t x = s.x0; x <= s.x1; ++x) {
                    search(tiles_[y * tiles_per_axis + x], b, m);
                }
            }
        }
        search(wide_, b, m);
        return m;
    }

    void file(Tile& tile, Box const& box, std::uint32_t order, std::uint32_t block = 0)
    {
        if (tile.head == 0 || groups_[tile.head - 1].count == group_size) {
            static Group const empty;
            Group& fresh = groups_.emplace_back(empty);
            fresh.next = tile.head;
            tile.head = static_cast<std::uint32_t>(groups_.size());
        }
        Group& g = groups_[tile.head - 1];
        std::uint32_t const i = g.count++;
        g.lo_x[i] = box.lo_x;
        g.lo_y[i] = box.lo_y;
        g.hi_x[i] = box.hi_x;
        g.hi_y[i] = box.hi_y;
        g.order[i] = static_cast<std::int32_t>(order);
        g.block[i] = static_cast<std::int32_t>(block);
        g.max_order = std::max(g.max_order, order);
        tile.max_order = std::max(tile.max_order, order);
    }

    void note_highest(Box const& box, std::uint32_t order)
    {
        if (!max_leaf_ || max_leaf_->order < order) {
            max_leaf_ = Leaf{box, order};
        }
    }

    void add(Box const& box, std::uint32_t order)
    {
        ++count_;
        note_highest(box, order);
        file_everywhere(box, order, 0);
    }

    // Files a rectangle (or a block's entry) in every tile it reaches, or in the wide list.
    void file_everywhere(Box const& box, std::uint32_t order, std::uint32_t block)
    {
        Span const s = Span::of(box);
        if (s.tiles() > wide_tiles) {
            file(wide_, box, order, block);
            return;
        }
        if (tiles_.empty()) {
            tiles_.resize(std::size_t{tiles_per_axis} * tiles_per_axis);
        }
        for (std::uint32_t y = s.y0; y <= s.y1; ++y) {
            for (std::uint32_t x = s.x0; x <= s.x1; ++x) {
                std::uint32_t const t = y * tiles_per_axis + x;
                if (tiles_[t].head == 0) {
                    touched_.push_back(t);
                }
                file(tiles_[t], box, order, block);
            }
        }
    }

    // The rectangle with the highest order so far; among equal orders the earlier one stays.
    struct Leaf {
        Box box;
        std::uint32_t order;
    };

    std::vector<Tile> tiles_;
    // The tiles holding a group, so that clearing touches only those.
    std::vector<std::uint32_t> touched_;
    std::vector<Group> groups_;
    Tile wide_;
    std::optional<Leaf> max_leaf_;
    std::size_t count_ = 0;
};

}  // namespace vorn
