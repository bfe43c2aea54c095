// The bounds tree that hands out draw orders to a frame's overlapping rectangles.

#include "vorn/scene/bounds_tree.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn {

// A scene inserts every primitive of every frame, so this is the frame's hottest loop, and its
// rectangles are a window's: most small, side by side, a few large ones under them. The plane is
// cut into square tiles and each rectangle is filed in every tile it reaches; one reaching many
// tiles (a background, a panel) goes in a wide list instead, read by every query after the tiles,
// when the query's answer already passes most of it. Every rectangle a query overlaps shares a
// tile with it or lies in the wide list.
//
// A tile, like the wide list, is a shelf of two levels: its rectangles in groups of eight, and
// its groups in tops of eight, each group one slot of its top, as the rectangle around the
// group's rectangles and their highest order. A query tests a tile's groups eight at a time on
// its tops and reads only the groups it overlaps that can raise its answer. A group holds
// rectangles filed one after another, so mostly a strip of its tile (part of a line of glyphs, a
// row of cards), which a query elsewhere in the tile passes. The shelves live in two arrays that
// keep their storage from frame to frame: filing a rectangle allocates nothing. A block of
// rectangles (see `insert_block`) is filed once, as the rectangle around them all, and its own
// shelf is read only by a query overlapping that rectangle whose answer its orders can raise.
template <typename U>
struct BoundsTree<U>::State {
    // The side of a tile and the tiles along each axis: a window of up to 4,096 device pixels is
    // covered, and whatever lies beyond is filed in the edge tiles (correct, only slower there).
    static constexpr float tile_size = 32.0f;
    static constexpr std::uint32_t tiles_per_axis = 128;
    // A rectangle reaching more tiles than this goes in the wide list.
    static constexpr std::uint32_t wide_tiles = 48;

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

    // Eight rectangles side by side, one array per corner, with their orders: a free slot holds an
    // inverted rectangle, which overlaps nothing, and order 0.
    struct alignas(64) Slots {
        std::int32_t lo_x[group_size], lo_y[group_size], hi_x[group_size], hi_y[group_size];
        std::int32_t order[group_size];

        Slots()
        {
            std::fill(std::begin(lo_x), std::end(lo_x), INT32_MAX);
            std::fill(std::begin(lo_y), std::end(lo_y), INT32_MAX);
            std::fill(std::begin(hi_x), std::end(hi_x), INT32_MIN);
            std::fill(std::begin(hi_y), std::end(hi_y), INT32_MIN);
            std::fill(std::begin(order), std::end(order), 0);
        }
    };

    // Up to eight rectangles of a shelf. A slot standing for a block holds the rectangle around
    // it, its highest order and, in `block`, the block's own shelf (its newest top, an index into
    // `tops_` plus one; 0 in a plain slot).
    struct Group : Slots {
        std::uint32_t block[group_size] = {};
    };

    // Up to eight groups of a shelf, each slot the rectangle around one group's rectangles and
    // their highest order, so that a query tests a shelf's groups eight at a time on these alone
    // and reads only the groups that can raise its answer.
    struct Top : Slots {
        // Each slot's group (an index into `groups_`) and the rectangles it holds.
        std::uint32_t group[group_size];
        std::uint8_t count[group_size] = {};
        // The next older top (an index plus one; 0 for none), the slots in use, and those whose
        // group holds a block's entry.
        std::uint32_t next = 0;
        std::uint32_t used = 0;
        std::uint32_t with_blocks = 0;
    };

    // Where rectangles are filed: a tile, the wide list or a block's own rectangles. Its newest
    // top (an index into `tops_` plus one; 0 for none) and its highest order.
    struct Shelf {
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
    static Lanes load(std::uint32_t const* p)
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
    static std::uint32_t lanes_max(Lanes best)
    {
        best = lane_max(best, __builtin_shufflevector(best, best, 2, 3, 0, 1));
        best = lane_max(best, __builtin_shufflevector(best, best, 1, 0, 3, 2));
        return static_cast<std::uint32_t>(best[0]);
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

    // The lanes of the slots at `at` whose rectangles overlap `b`.
    static Lanes hits(Slots const& s, std::size_t at, Box const& b)
    {
        return (load(&s.lo_x[at]) < splat(b.hi_x)) & (splat(b.lo_x) < load(&s.hi_x[at])) &
               (load(&s.lo_y[at]) < splat(b.hi_y)) & (splat(b.lo_y) < load(&s.hi_y[at]));
    }

    // Raises `m` to the highest order of the shelf's rectangles that overlap `b`. Orders stay far
    // below 2^31 (one per rectangle of a frame), so they compare as signed lanes; the groups'
    // highest are gathered lane by lane and reduced once, after the shelf.
    [[gnu::always_inline]] inline void search(Shelf const& shelf, Box const& b, std::uint32_t& m) const
    {
        if (shelf.max_order <= m) {
            return;
        }
        Lanes const above = splat(static_cast<std::int32_t>(m));
        Lanes best = above;
        for (std::uint32_t t = shelf.head; t != 0;) {
            Top const& top = tops_[t - 1];
            std::uint32_t slots = lane_bits(hits(top, 0, b) & (load(&top.order[0]) > above)) |
                                  lane_bits(hits(top, lanes, b) & (load(&top.order[lanes]) > above)) << lanes;
            if ((slots & top.with_blocks) != 0) [[unlikely]] {
                search_with_blocks(top, slots & top.with_blocks, b, m);
                best = lane_max(best, splat(static_cast<std::int32_t>(m)));
                slots &= ~top.with_blocks;
            }
            for (; slots != 0; slots &= slots - 1) {
                Group const& group = groups_[top.group[std::countr_zero(slots)]];
                best = lane_max(best, load(&group.order[0]) & hits(group, 0, b));
                best = lane_max(best, load(&group.order[lanes]) & hits(group, lanes, b));
            }
            t = top.next;
        }
        m = lanes_max(best);
    }

    // The groups of a top holding blocks' entries: the plain rectangles first, then the blocks'
    // own shelves, once the plain ones have raised `m` what they can.
    [[gnu::noinline]] void search_with_blocks(Top const& top, std::uint32_t slots, Box const& b, std::uint32_t& m) const
    {
        for (; slots != 0; slots &= slots - 1) {
            Group const& group = groups_[top.group[std::countr_zero(slots)]];
            Lanes best = splat(0);
            std::uint32_t blocks = 0;
            for (std::size_t at = 0; at < group_size; at += lanes) {
                Lanes const hit = hits(group, at, b);
                Lanes const is_block = load(&group.block[at]) != splat(0);
                best = lane_max(best, load(&group.order[at]) & hit & ~is_block);
                blocks |= lane_bits(hit & is_block) << at;
            }
            m = std::max(m, lanes_max(best));
            for (; blocks != 0; blocks &= blocks - 1) {
                int const i = std::countr_zero(blocks);
                search_block(Shelf{group.block[i], static_cast<std::uint32_t>(group.order[i])}, b, m);
            }
        }
    }

    // A block's own shelf, which may hold no blocks itself but is read the same way.
    void search_block(Shelf const& shelf, Box const& b, std::uint32_t& m) const { search(shelf, b, m); }

    [[gnu::always_inline]] inline std::uint32_t highest_overlapping_order(Box const& b, Span const& s) const
    {
        if (!max_leaf_) {
            return 0;
        }
        // No order is higher than the top-most rectangle's.
        if (b.overlaps(max_leaf_->box)) {
            return max_leaf_->order;
        }
        std::uint32_t m = 0;
        if (s.x0 == s.x1 && s.y0 == s.y1) {
            if (!tiles_.empty()) {
                search(tiles_[s.y0 * tiles_per_axis + s.x0], b, m);
            }
        } else if (!tiles_.empty()) {
            for (std::uint32_t y = s.y0; y <= s.y1; ++y) {
                for (std::uint32_t x = s.x0; x <= s.x1; ++x) {
                    search(tiles_[y * tiles_per_axis + x], b, m);
                }
            }
        }
        search(wide_, b, m);
        return m;
    }

    // Files a rectangle in a shelf. It joins the group the shelf fills now, unless that group is
    // full, or at least half full and lying wholly above or below it: the rectangles of one line
    // of glyphs (or one row of cards) then share groups, and a query on the next line passes
    // those groups on their rectangle alone.
    [[gnu::always_inline]] inline void file(Shelf& shelf, Box const& box, std::uint32_t order, std::uint32_t block)
    {
        bool fresh = shelf.head == 0;
        if (!fresh) {
            Top const& top = tops_[shelf.head - 1];
            std::uint32_t const slot = top.used - 1;
            std::uint32_t const count = top.count[slot];
            fresh = count == group_size ||
                    (count >= group_size / 2 && !(box.lo_y < top.hi_y[slot] && top.lo_y[slot] < box.hi_y));
        }
        if (fresh) {
            if (shelf.head == 0 || tops_[shelf.head - 1].used == group_size) {
                tops_.emplace_back().next = shelf.head;
                shelf.head = static_cast<std::uint32_t>(tops_.size());
            }
            Top& top = tops_[shelf.head - 1];
            top.group[top.used++] = static_cast<std::uint32_t>(groups_.size());
            groups_.emplace_back();
        }
        Top& top = tops_[shelf.head - 1];
        std::uint32_t const slot = top.used - 1;
        Group& group = groups_[top.group[slot]];
        std::uint32_t const i = top.count[slot]++;
        group.lo_x[i] = box.lo_x;
        group.lo_y[i] = box.lo_y;
        group.hi_x[i] = box.hi_x;
        group.hi_y[i] = box.hi_y;
        group.order[i] = static_cast<std::int32_t>(order);
        group.block[i] = block;
        if (block != 0) {
            top.with_blocks |= 1u << slot;
        }
        top.lo_x[slot] = std::min(top.lo_x[slot], box.lo_x);
        top.lo_y[slot] = std::min(top.lo_y[slot], box.lo_y);
        top.hi_x[slot] = std::max(top.hi_x[slot], box.hi_x);
        top.hi_y[slot] = std::max(top.hi_y[slot], box.hi_y);
        top.order[slot] = std::max(top.order[slot], static_cast<std::int32_t>(order));
        shelf.max_order = std::max(shelf.max_order, order);
    }

    void note_highest(Box const& box, std::uint32_t order)
    {
        if (!max_leaf_ || max_leaf_->order < order) {
            max_leaf_ = Leaf{box, order};
        }
    }

    void add(Box const& box, Span const& s, std::uint32_t order)
    {
        ++count_;
        note_highest(box, order);
        file_everywhere(box, s, order, 0);
    }

    // Files a rectangle (or a block's entry) in every tile it reaches, or in the wide list.
    [[gnu::always_inline]] inline void file_everywhere(Box const& box, Span const& s, std::uint32_t order, std::uint32_t block)
    {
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

    std::uint32_t insert(Bounds<U> const& b)
    {
        Box const box = Box::of(b);
        Span const s = Span::of(box);
        std::uint32_t const order = highest_overlapping_order(box, s) + 1;
        add(box, s, order);
        return order;
    }

    std::uint32_t highest(Bounds<U> const& b) const
    {
        Box const box = Box::of(b);
        return highest_overlapping_order(box, Span::of(box));
    }

    void insert_ordered(Bounds<U> const& b, std::uint32_t order)
    {
        Box const box = Box::of(b);
        add(box, Span::of(box), order);
    }

    std::uint32_t insert_block(std::span<Bounds<U> const> block, std::span<std::uint32_t const> rises)
    {
        if (block.empty()) {
            return 0;
        }
        Box const first_box = Box::of(block.front());
        Span const first_span = Span::of(first_box);
        std::uint32_t const first = highest_overlapping_order(first_box, first_span) + 1;
        if (block.size() == 1) {
            add(first_box, first_span, first);
            return first;
        }
        // The block's own shelf, and one entry for it around its rectangles (which the first
        // covers, but a union is exact whatever the caller's rounding).
        Shelf own;
        Box around = first_box;
        for (std::size_t i = 0; i < block.size(); ++i) {
            Box const box = i == 0 ? first_box : Box::of(block[i]);
            std::uint32_t const order = first + rises[i];
            note_highest(box, order);
            file(own, box, order, 0);
            around = around.united(box);
        }
        file_everywhere(around, Span::of(around), own.max_order, own.head);
        count_ += block.size();
        return first;
    }

    // Forgets every rectangle; the shelves' storage and the tiles are kept.
    void clear()
    {
        for (std::uint32_t t : touched_) {
            tiles_[t] = Shelf{};
        }
        touched_.clear();
        tops_.clear();
        groups_.clear();
        wide_ = Shelf{};
        max_leaf_.reset();
        count_ = 0;
    }

    // The rectangle with the highest order so far; among equal orders the earlier one stays.
    struct Leaf {
        Box box;
        std::uint32_t order;
    };

    std::vector<Shelf> tiles_;
    // The tiles holding a rectangle, so that clearing touches only those.
    std::vector<std::uint32_t> touched_;
    std::vector<Top> tops_;
    std::vector<Group> groups_;
    Shelf wide_;
    std::optional<Leaf> max_leaf_;
    std::size_t count_ = 0;
};

template <typename U>
BoundsTree<U>::BoundsTree() = default;
template <typename U>
BoundsTree<U>::~BoundsTree() = default;
template <typename U>
BoundsTree<U>::BoundsTree(BoundsTree const& other) : state_(other.state_ ? std::make_unique<State>(*other.state_) : nullptr)
{
}
template <typename U>
BoundsTree<U>& BoundsTree<U>::operator=(BoundsTree const& other)
{
    if (this != &other) {
        state_ = other.state_ ? std::make_unique<State>(*other.state_) : nullptr;
    }
    return *this;
}
template <typename U>
BoundsTree<U>::BoundsTree(BoundsTree&& other) noexcept = default;
template <typename U>
BoundsTree<U>& BoundsTree<U>::operator=(BoundsTree&& other) noexcept = default;

template <typename U>
typename BoundsTree<U>::State& BoundsTree<U>::state()
{
    if (!state_) {
        state_ = std::make_unique<State>();
    }
    return *state_;
}

template <typename U>
std::uint32_t BoundsTree<U>::insert(Bounds<U> const& b)
{
    return state().insert(b);
}

template <typename U>
std::uint32_t BoundsTree<U>::insert_block(std::span<Bounds<U> const> block, std::span<std::uint32_t const> rises)
{
    return state().insert_block(block, rises);
}

template <typename U>
std::uint32_t BoundsTree<U>::highest(Bounds<U> const& b) const
{
    return state_ ? state_->highest(b) : 0;
}

template <typename U>
void BoundsTree<U>::insert_ordered(Bounds<U> const& b, std::uint32_t order)
{
    state().insert_ordered(b, order);
}

template <typename U>
void BoundsTree<U>::clear()
{
    if (state_) {
        state_->clear();
    }
}

template <typename U>
std::size_t BoundsTree<U>::size() const
{
    return state_ ? state_->count_ : 0;
}

template <typename U>
bool BoundsTree<U>::overlaps(Bounds<U> const& a, Bounds<U> const& b)
{
    return State::Box::of(a).overlaps(State::Box::of(b));
}

template class BoundsTree<ScaledPixels>;

}  // namespace vorn
