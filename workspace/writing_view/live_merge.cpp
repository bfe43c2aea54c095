// Merging the writer's version into a live page's room.

#include "workspace/writing_view/live_merge.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "util/log.h"

namespace workspace::writing_view::live {

namespace {

using document::Node;
using Blocks = std::span<Node const>;

// Past this many cells the middle of a long page is compared no further: its blocks count as all
// changed, which keeps both sides' text (as an overlap) rather than stalling the opening page.
constexpr std::size_t most_cells = 4'000'000;

// For each block of `base`, where the same block stands in `other`, as a longest common
// subsequence; the blocks both share at either end are matched first, as an edit leaves them.
std::vector<std::optional<std::size_t>> align(Blocks base, Blocks other)
{
    std::vector<std::optional<std::size_t>> at(base.size());
    std::size_t head = 0;
    while (head < base.size() && head < other.size() && base[head] == other[head]) {
        at[head] = head;
        ++head;
    }
    std::size_t tail = 0;
    while (tail < base.size() - head && tail < other.size() - head && base[base.size() - 1 - tail] == other[other.size() - 1 - tail]) {
        at[base.size() - 1 - tail] = other.size() - 1 - tail;
        ++tail;
    }
    std::size_t const rows = base.size() - head - tail;
    std::size_t const columns = other.size() - head - tail;
    if (rows == 0 || columns == 0 || rows * columns > most_cells) {
        return at;
    }
    // length[i][j]: the longest common run of base[head + i..] and other[head + j..].
    std::vector<std::uint32_t> length((rows + 1) * (columns + 1), 0);
    auto cell = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return length[i * (columns + 1) + j]; };
    for (std::size_t i = rows; i-- > 0;) {
        for (std::size_t j = columns; j-- > 0;) {
            cell(i, j) = base[head + i] == other[head + j] ? cell(i + 1, j + 1) + 1 : std::max(cell(i + 1, j), cell(i, j + 1));
        }
    }
    for (std::size_t i = 0, j = 0; i < rows && j < columns;) {
        if (base[head + i] == other[head + j]) {
            at[head + i] = head + j;
            ++i;
            ++j;
        } else if (cell(i + 1, j) >= cell(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    return at;
}

// One side's change to a stretch of the base: base[from, to) became `blocks`.
struct Hunk {
    std::size_t from;
    std::size_t to;
    Blocks blocks;
    bool writer;
};

// The stretches between the blocks a side kept, where it changed something.
void add_hunks(std::vector<std::optional<std::size_t>> const& at, Blocks side, bool writer, std::vector<Hunk>& hunks)
{
    std::size_t base_next = 0;
    std::size_t side_next = 0;
    for (std::size_t b = 0; b <= at.size(); ++b) {
        if (b < at.size() && !at[b]) {
            continue;
        }
        std::size_t const s = b < at.size() ? *at[b] : side.size();
        if (b != base_next || s != side_next) {
            hunks.push_back({base_next, b, side.subspan(side_next, s - side_next), writer});
        }
        base_next = b + 1;
        side_next = s + 1;
    }
}

// The base's stretch [from, to) with one side's hunks among `group` applied.
void apply(Blocks base, std::size_t from, std::size_t to, std::span<Hunk const> group, bool writer, std::vector<Node>& out)
{
    for (Hunk const& hunk : group) {
        if (hunk.writer != writer) {
            continue;
        }
        out.insert(out.end(), base.begin() + static_cast<std::ptrdiff_t>(from), base.begin() + static_cast<std::ptrdiff_t>(hunk.from));
        out.insert(out.end(), hunk.blocks.begin(), hunk.blocks.end());
        from = hunk.to;
    }
    out.insert(out.end(), base.begin() + static_cast<std::ptrdiff_t>(from), base.begin() + static_cast<std::ptrdiff_t>(to));
}

}  // namespace

Merged merge(document::Document const& base, document::Document const& writer, document::Document const& room)
{
    if (writer == base || writer == room) {
        return {room, false};
    }
    if (room == base) {
        return {writer, false};
    }
    auto const& base_children = base.root()->children();
    auto const& writer_children = writer.root()->children();
    auto const& room_children = room.root()->children();
    Blocks const b(base_children.begin(), base_children.end());
    Blocks const w(writer_children.begin(), writer_children.end());
    Blocks const r(room_children.begin(), room_children.end());

    std::vector<Hunk> hunks;
    add_hunks(align(b, w), w, true, hunks);
    add_hunks(align(b, r), r, false, hunks);
    // By where they start; an insertion before a change that starts at the same block.
    std::ranges::stable_sort(hunks, [](Hunk const& x, Hunk const& y) { return std::pair(x.from, x.to) < std::pair(y.from, y.to); });

    std::vector<Node> merged;
    bool overlapped = false;
    std::size_t next = 0;
    for (std::size_t first = 0; first < hunks.size();) {
        // The hunks that touch the same blocks, or insert at one place, form a group.
        std::size_t const from = hunks[first].from;
        std::size_t to = hunks[first].to;
        std::size_t end = first + 1;
        for (; end < hunks.size(); ++end) {
            Hunk const& h = hunks[end];
            bool const inserts_at_the_same_place = from == to && h.from == from && h.to == from;
            bool const overlaps = h.from < to && (h.from != h.to || h.from > from);
            if (!inserts_at_the_same_place && !overlaps) {
                break;
            }
            to = std::max(to, h.to);
        }
        std::span<Hunk const> const group(hunks.data() + first, end - first);
        merged.insert(merged.end(), b.begin() + static_cast<std::ptrdiff_t>(next), b.begin() + static_cast<std::ptrdiff_t>(from));
        bool const alike = group.size() == 2 && group[0].from == group[1].from && group[0].to == group[1].to &&
                           std::ranges::equal(group[0].blocks, group[1].blocks);
        if (group.size() == 1 || alike) {
            merged.insert(merged.end(), group[0].blocks.begin(), group[0].blocks.end());
        } else {
            overlapped = true;
            apply(b, from, to, group, false, merged);
            apply(b, from, to, group, true, merged);
        }
        next = to;
        first = end;
    }
    merged.insert(merged.end(), b.begin() + static_cast<std::ptrdiff_t>(next), b.end());

    auto root = Node::with_content(room.root(), std::move(merged));
    if (!root) {
        // Both sides' blocks are each valid in a page; should their sum not be, the writer's
        // version stands, as it did before the room opened.
        util::log::warn(target, "the writer's edits did not fit the live page: {}", root.error());
        return {writer, false};
    }
    if (overlapped) {
        util::log::warn(target, "the writer's edits and the live page's overlap; the page keeps both versions of those blocks");
    }
    return {document::Document(std::move(*root)), overlapped};
}

}  // namespace workspace::writing_view::live
