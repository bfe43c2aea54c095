// Steps: replacing and restyling ranges, mapping positions through them and inverting them.

#include "document/step.h"

#include "util/fatal.h"
#include "document/delete.h"
#include "util/try.h"

namespace document {

// Builds steps that replace or restyle a range, maps positions through them and inverts them.
// delete_range uses an empty slice when the ancestors below the shared depth pair up with
// compatible content; otherwise it replaces the two whole nodes just below that depth with a
// joined version. add_mark and remove_mark hand a mark change to restyle, which rebuilds the
// covered slice. A step's range counts in the document it was made for, so invert needs that same
// document.
std::expected<Step, ReplaceError> Step::delete_range(Document const& doc, Position from, Position to)
{
    if (to < from) {
        return std::unexpected(ReplaceError::of(PositionError::reversed(from, to)));
    }
    auto const rfrom = position::resolve(doc, from);
    if (!rfrom) {
        return std::unexpected(ReplaceError::of(rfrom.error()));
    }
    auto const rto = position::resolve(doc, to);
    if (!rto) {
        return std::unexpected(ReplaceError::of(rto.error()));
    }
    if (!rfrom->parent()->is_textblock() || !rto->parent()->is_textblock()) {
        return std::unexpected(ReplaceError::plain(ReplaceError::Kind::DeletionOutsideTextblocks));
    }
    std::size_t const d = rfrom->shared_depth(to);
    std::size_t const depth = rfrom->depth();
    if (depth == rto->depth()) {
        bool joinable = true;
        for (std::size_t k = d + 1; k <= depth && joinable; ++k) {
            joinable = NodeKind::compatible_content(rto->node(k)->kind(), rfrom->node(k)->kind());
        }
        if (d == depth || joinable) {
            return Step::replace(from, to, Slice());
        }
    }
    Node const& a = rfrom->node(d + 1);
    Node const& b = rto->node(d + 1);
    // Keeps what stands before `from` in the first node; the matching cut below keeps what follows
    // `to` in the second. Cut offsets count from the start of each node's content, hence the
    // subtraction.
    auto const left = a.cut(0, from - rfrom->start(d + 1));
    if (!left) {
        util::fatal("resolve accepted `from` as a character boundary");
    }
    auto const right = b.cut(to - rto->start(d + 1), b->content_size());
    if (!right) {
        util::fatal("resolve accepted `to` as a character boundary");
    }
    auto joined = deletion::join(*left, *right);
    ORLITH_TRY(joined);
    // The range grows to cover both nodes whole, boundaries included, so the joined slice is
    // closed on both sides.
    return Step::replace(rfrom->before(d + 1), rto->after(d + 1), Slice(std::move(*joined), 0, 0));
}

namespace {

std::vector<Node> restyle_nodes(Fragment const& nodes, bool inside, std::function<MarkSet(MarkSet const&)> const& change)
{
    std::vector<Node> result;
    result.reserve(nodes.count());
    for (Node const& node : nodes) {
        if (!node->is_inline()) {
            // The direct parent decides whether marks may change, so text in a code block keeps
            // its marks even when the range covers it.
            bool const holds_marks = node->kind().allows_marks();
            push_merging_text(result, Node::scaffold(node, restyle_nodes(node->children(), holds_marks, change)));
        } else if (inside) {
            push_merging_text(result, Node::with_marks(node, change(node->marks())));
        } else {
            push_merging_text(result, node);
        }
    }
    return result;
}

}  // namespace

std::expected<Step, PositionError> Step::restyle(Document const& doc, Position from, Position to,
                                                 std::function<MarkSet(MarkSet const&)> const& change)
{
    auto const rfrom = position::resolve(doc, from);
    ORLITH_TRY(rfrom);
    std::size_t const d = rfrom->shared_depth(to);
    auto const slice = replace::slice(doc, from, to);
    ORLITH_TRY(slice);
    // Inline nodes at the top of the slice have no parent inside it, so the permission comes from
    // the deepest node shared by both ends.
    bool const inside = rfrom->node(d)->kind().allows_marks();
    auto content = restyle_nodes(slice->content(), inside, change);
    return Step{Kind::Restyle, from, to, Slice(std::move(content), slice->open_start(), slice->open_end())};
}

std::expected<Step, PositionError> Step::add_mark(Document const& doc, Position from, Position to, Mark mark)
{
    return restyle(doc, from, to, [&](MarkSet const& marks) { return marks.with(mark); });
}

std::expected<Step, PositionError> Step::remove_mark(Document const& doc, Position from, Position to, Mark mark)
{
    return restyle(doc, from, to, [&](MarkSet const& marks) { return marks.without(mark); });
}

Position Step::map(Position pos, bool after) const
{
    if (kind == Kind::Restyle || pos < from) {
        return pos;
    }
    std::size_t const size = slice.size();
    if (pos > to) {
        // Replacing 5 to 8 with a slice of size 2 moves position 10 to 10 + 2 - 3 = 9.
        return pos + size - (to - from);
    }
    // For a pure insertion `pos` equals both ends here, so `after` alone picks the side; this must
    // come before the two end tests.
    if (from == to) {
        return after ? from + size : from;
    }
    if (pos == from) {
        return from;
    }
    if (pos == to) {
        return from + size;
    }
    return after ? from + size : from;
}

std::expected<Step, PositionError> Step::invert(Document const& before) const
{
    auto old = replace::slice(before, from, to);
    ORLITH_TRY(old);
    if (kind == Kind::Restyle) {
        return Step{Kind::Restyle, from, to, std::move(*old)};
    }
    // The inverse covers what the slice now occupies: after replacing 5 to 8 with size 2, it puts
    // the old content back over 5 to 7.
    return Step::replace(from, from + slice.size(), std::move(*old));
}

}  // namespace document
