// Fitting a slice into a range while keeping the tree valid.

#include "document/replace.h"

#include <optional>

#include "util/fatal.h"
#include "util/try.h"

namespace document {

std::string ReplaceError::message() const
{
    switch (kind) {
    case Kind::Position:
        return position.message();
    case Kind::SliceTooDeep:
        return "the slice is deeper than the position it is inserted at";
    case Kind::OpenDepthMismatch:
        return "the slice's open depths do not fit the replaced range";
    case Kind::CannotJoin:
        // `first` is the kind that was to be joined and `second` the kind it was to join, the
        // order in which `joinable` passes them.
        return fmt::format("cannot join {} onto {}", NodeKind::type_name(first), NodeKind::type_name(second));
    case Kind::InvalidContent:
        return InvalidContent{first}.message();
    case Kind::SizeChanged:
        return "a formatting step must keep the size of the range";
    case Kind::DeletionOutsideTextblocks:
        return "a deletion must start and end inside textblocks";
    }
    return {};
}

namespace replace {

std::expected<Slice, PositionError> slice(Node const& root, Position from, Position to)
{
    if (to < from) {
        return std::unexpected(PositionError::reversed(from, to));
    }
    auto const rfrom = position::resolve(root, from);
    ORLITH_TRY(rfrom);
    auto const rto = position::resolve(root, to);
    ORLITH_TRY(rto);
    // An empty range holds nothing; cutting it would yield an empty text node, which no document
    // may hold.
    if (from == to) {
        return Slice();
    }
    // The slice is cut from the deepest node holding both ends, and the levels each end lies below
    // that node become its open depths. From 2 to 6 over paragraphs "ab" and "cd" the shared depth
    // is 0, giving paragraphs "b" and "c", open by 1 on both sides.
    std::size_t const d = rfrom->shared_depth(to);
    Position const start = rfrom->start(d);
    auto content = cut_children(rfrom->node(d)->children(), from - start, to - start);
    if (!content) {
        util::fatal("resolved positions sit on character boundaries");
    }
    return Slice(std::move(*content), rfrom->depth() - d, rto->depth() - d);
}

namespace {

using Result = std::expected<Node, ReplaceError>;
using List = std::expected<std::vector<Node>, ReplaceError>;

// Rebuilds `node` around new children and checks them against its content rule. Joined levels pass
// through here from the inside out, so a bad join surfaces as an error instead of an invalid tree.
[[nodiscard]] Result close(Node const& node, std::vector<Node> children)
{
    auto closed = Node::with_content(node, std::move(children));
    if (!closed) {
        return std::unexpected(ReplaceError::of(closed.error()));
    }
    return std::move(*closed);
}

// The node whose kind holds the joined content at depth `d`: the one before, when the one after
// can join onto it.
[[nodiscard]] std::expected<Node, ReplaceError> joinable(ResolvedPosition const& before, ResolvedPosition const& after, std::size_t d)
{
    Node const& node = before.node(d);
    Node const& other = after.node(d);
    if (!NodeKind::compatible_content(other->kind(), node->kind())) {
        return std::unexpected(ReplaceError::cannot_join(other->type(), node->type()));
    }
    return node;
}

// Appends the children at depth `d` between two positions; a null `start` means from the first
// child, a null `end` through the last. A child that a position descends into is left out, because
// the caller joins it separately. Text cut by a position at this very depth contributes just its
// part on the inner side.
void add_range(ResolvedPosition const* start, ResolvedPosition const* end, std::size_t d, std::vector<Node>& target)
{
    if (start == nullptr && end == nullptr) {
        util::fatal("add_range is given at least one end");
    }
    Node const& node = (end != nullptr ? end : start)->node(d);
    std::size_t first = 0;
    // Exclusive: the child at the end's index is either entered, cut, or wholly after the
    // position.
    std::size_t last = end != nullptr ? end->index(d) : node->child_count();
    if (start != nullptr) {
        first = start->index(d);
        if (start->depth() > d) {
            ++first;
        } else if (start->inside_text()) {
            auto after = start->node_after();
            if (!after) {
                util::fatal("a position inside text has text after it");
            }
            // Merging matters here: the two halves of a split text with equal marks become one
            // node again.
            push_merging_text(target, std::move(*after));
            ++first;
        }
    }
    last = std::min(last, node->child_count());
    for (std::size_t i = first; i < last; ++i) {
        push_merging_text(target, node->child(i));
    }
    if (end != nullptr && end->depth() == d && end->inside_text()) {
        auto before = end->node_before();
        if (!before) {
            util::fatal("a position inside text has text before it");
        }
        push_merging_text(target, std::move(*before));
    }
}

// Builds the children at depth `d` with everything between the two positions dropped, joining the
// nodes they enter level by level. Both positions must be equally deep, since each level pairs a
// node of one with a node of the other. For paragraphs "ab" and "cd" cut from 2 to 6, depth 1
// yields "a" and "d" merged to "ad", and depth 0 wraps it in the first paragraph.
[[nodiscard]] List replace_two_way(ResolvedPosition const& from, ResolvedPosition const& to, std::size_t d)
{
    std::vector<Node> content;
    add_range(nullptr, &from, d, content);
    if (from.depth() > d) {
        auto node = joinable(from, to, d + 1);
        ORLITH_TRY(node);
        auto inner = replace_two_way(from, to, d + 1);
        if (!inner) {
            return inner;
        }
        auto closed = close(*node, std::move(*inner));
        ORLITH_TRY(closed);
        push_merging_text(content, std::move(*closed));
    }
    add_range(&to, nullptr, d, content);
    return content;
}

// Joins document and slice at both seams: `from` and `to` lie in the document, `start` and `end`
// in the wrapped slice. The left seam keeps the document node's kind and marks, the right seam
// those of the slice's last node, as `joinable` returns the earlier of its two.
[[nodiscard]] List replace_three_way(ResolvedPosition const& from, ResolvedPosition const& start, ResolvedPosition const& end,
                       ResolvedPosition const& to, std::size_t d)
{
    std::optional<Node> open_start;
    std::optional<Node> open_end;
    if (from.depth() > d) {
        auto node = joinable(from, start, d + 1);
        ORLITH_TRY(node);
        open_start = std::move(*node);
    }
    if (to.depth() > d) {
        auto node = joinable(end, to, d + 1);
        ORLITH_TRY(node);
        open_end = std::move(*node);
    }
    std::vector<Node> content;
    add_range(nullptr, &from, d, content);
    auto append_closed = [&](Node const& node, List inner) -> std::optional<ReplaceError> {
        if (!inner) {
            return inner.error();
        }
        auto closed = close(node, std::move(*inner));
        if (!closed) {
            return closed.error();
        }
        push_merging_text(content, std::move(*closed));
        return std::nullopt;
    };
    // Both open ends of the slice lie in one child, so left part, slice and right part all become
    // a single node. A paragraph "X" open on both sides, put at position 2 of a paragraph "ab",
    // gives "aXb".
    if (open_start && open_end && start.index(d) == end.index(d)) {
        if (!NodeKind::compatible_content((*open_end)->kind(), (*open_start)->kind())) {
            return std::unexpected(ReplaceError::cannot_join((*open_end)->type(), (*open_start)->type()));
        }
        if (auto error = append_closed(*open_start, replace_three_way(from, start, end, to, d + 1))) {
            return std::unexpected(*error);
        }
    } else {
        // The open ends lie in different children, so each seam closes its own node, with the
        // slice's whole children between. Paragraphs "X" and "Y" put into the same place give "aX"
        // and "Yb".
        if (open_start) {
            if (auto error = append_closed(*open_start, replace_two_way(from, start, d + 1))) {
                return std::unexpected(*error);
            }
        }
        add_range(&start, &end, d, content);
        if (open_end) {
            if (auto error = append_closed(*open_end, replace_two_way(end, to, d + 1))) {
                return std::unexpected(*error);
            }
        }
    }
    add_range(&to, nullptr, d, content);
    return content;
}

[[nodiscard]] Result replace_outer(ResolvedPosition const& from, ResolvedPosition const& to, Slice const& slice, std::size_t d)
{
    Node const& node = from.node(d);
    std::size_t const index = from.index(d);
    // Descends while both ends enter the same child and the slice's content still belongs deeper,
    // so that nodes outside this path stay shared. `replace` has made sure the subtraction cannot
    // go below zero.
    if (index == to.index(d) && d < from.depth() - slice.open_start()) {
        auto inner = replace_outer(from, to, slice, d + 1);
        if (!inner) {
            return inner;
        }
        if (index >= node->child_count()) {
            util::fatal("both ends share the child at `index` below the slice's depth");
        }
        auto closed = Node::with_child(node, index, std::move(*inner));
        if (!closed) {
            return std::unexpected(ReplaceError::of(closed.error()));
        }
        return std::move(*closed);
    }
    if (slice.content().empty()) {
        auto children = replace_two_way(from, to, d);
        ORLITH_TRY(children);
        return close(node, std::move(*children));
    }
    // A closed slice between two positions directly in this node needs no joining: its children go
    // between the cut siblings.
    if (slice.open_start() == 0 && slice.open_end() == 0 && from.depth() == d && to.depth() == d) {
        Fragment const& siblings = from.parent()->children();
        auto before = cut_children(siblings, 0, from.parent_offset());
        auto after = cut_children(siblings, to.parent_offset(), siblings.total_size());
        if (!before || !after) {
            util::fatal("resolved positions sit on character boundaries");
        }
        std::vector<Node> children;
        // An upper bound, as merging texts can only shorten the list.
        children.reserve(before->size() + slice.content().count() + after->size());
        for (Node& child : *before) {
            push_merging_text(children, std::move(child));
        }
        for (Node const& child : slice.content()) {
            push_merging_text(children, child);
        }
        for (Node& child : *after) {
            push_merging_text(children, std::move(child));
        }
        return close(from.parent(), std::move(children));
    }
    // Place the slice in copies of $from's ancestors, so that its open ends can be resolved and
    // joined like positions of a document.
    std::size_t const extra = from.depth() - slice.open_start();
    // The slice's content lands at depth `extra`, so a level of the wrapped tree lines up with the
    // same level of `from`. These copies hold the slice alone and may break content rules, hence
    // the unchecked `scaffold`.
    Node wrapped = Node::scaffold(from.node(extra), slice.content().to_vector());
    for (std::size_t i = extra; i-- > 0;) {
        wrapped = Node::scaffold(from.node(i), {wrapped});
    }
    // Entering the `extra` wrappers and then `open_start` nodes costs one each, which adds up to
    // `from.depth()`.
    auto start = position::resolve(wrapped, from.depth());
    if (!start) {
        return std::unexpected(ReplaceError::of(start.error()));
    }
    std::size_t const content_size = wrapped->content_size();
    std::size_t const trim = slice.open_end() + extra;
    // Counts back from the end in the same way: a paragraph "X" open by 1 with no extra wrappers
    // has content size 3, so the end is at 2. When `trim` exceeds the size, one past the content
    // is passed so that `resolve` reports an error rather than the unsigned subtraction wrapping.
    auto end = position::resolve(wrapped, content_size >= trim ? content_size - trim : content_size + 1);
    if (!end) {
        return std::unexpected(ReplaceError::of(end.error()));
    }
    auto children = replace_three_way(from, *start, *end, to, d);
    ORLITH_TRY(children);
    return close(node, std::move(*children));
}

}  // namespace

std::expected<Node, ReplaceError> replace(ResolvedPosition const& from, ResolvedPosition const& to, Slice const& slice)
{
    // Tested first because the next check subtracts `open_start` from this depth, and the values
    // are unsigned.
    if (slice.open_start() > from.depth()) {
        return std::unexpected(ReplaceError::plain(ReplaceError::Kind::SliceTooDeep));
    }
    // What remains of each depth after its open levels must be equal, so that both seams meet the
    // slice's content at one level. With both ends at depth 1, open depths 1 and 1 fit, while 1
    // and 0 leave 0 against 1 and are refused.
    if (from.depth() - slice.open_start() != to.depth() - slice.open_end() || slice.open_end() > to.depth() ||
        !slice.open_depths_fit()) {
        return std::unexpected(ReplaceError::plain(ReplaceError::Kind::OpenDepthMismatch));
    }
    return replace_outer(from, to, slice, 0);
}

}  // namespace replace

}  // namespace document
