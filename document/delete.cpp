// Joining the blocks left at the two ends of a deletion.

#include "document/delete.h"

namespace document::deletion {

namespace {

using Nodes = std::expected<std::vector<Node>, ReplaceError>;

// Rebuilds a node around new children and turns a refusal of that content into a ReplaceError. The
// result is a list of one, the shape join returns.
[[nodiscard]] Nodes closed(Node const& node, std::vector<Node> children)
{
    auto result = Node::with_content(node, std::move(children));
    if (!result) {
        return std::unexpected(ReplaceError::of(result.error()));
    }
    return std::vector<Node>{std::move(*result)};
}

}  // namespace

// Walks down the facing edges, the last child of left and the first child of right, until two
// textblocks meet, and rebuilds each level on the way back. An empty node on that path is an
// error, as there is nothing to descend into.
std::expected<std::vector<Node>, ReplaceError> join(Node const& left, Node const& right)
{
    Fragment const& lefts = left->children();
    Fragment const& rights = right->children();
    if (left->is_textblock() && right->is_textblock()) {
        std::vector<Node> children = lefts.to_vector();
        for (Node const& child : rights) {
            push_merging_text(children, child);
        }
        return closed(left, std::move(children));
    }
    // Only left goes deeper here: a list item holding "ab" joined with a paragraph "cd" stays a
    // list item, now holding "abcd".
    if (right->is_textblock()) {
        if (lefts.empty()) {
            return std::unexpected(ReplaceError::of(InvalidContent{left->type()}));
        }
        auto inner = join(lefts.back(), right);
        if (!inner) {
            return inner;
        }
        std::vector<Node> children(lefts.begin(), lefts.end() - 1);
        for (Node& node : *inner) {
            push_merging_text(children, std::move(node));
        }
        return closed(left, std::move(children));
    }
    if (rights.empty()) {
        return std::unexpected(ReplaceError::of(InvalidContent{right->type()}));
    }
    std::vector<Node> rest(rights.begin() + 1, rights.end());
    // Only right goes deeper here. A paragraph "ab" joined with a list of "cd" and "ef" gives two
    // nodes: the paragraph "abcd" and a list holding "ef".
    if (left->is_textblock() || !NodeKind::compatible_content(left->kind(), right->kind())) {
        auto inner = join(left, rights.front());
        if (!inner) {
            return inner;
        }
        // When the first child was the only one, right is dropped, not rebuilt empty.
        if (!rest.empty()) {
            auto tail = closed(right, std::move(rest));
            if (!tail) {
                return tail;
            }
            inner->push_back(std::move(tail->front()));
        }
        return inner;
    }
    if (lefts.empty()) {
        return std::unexpected(ReplaceError::of(InvalidContent{left->type()}));
    }
    // Both sides go one level deeper, and what remains of right's children moves into left.
    auto inner = join(lefts.back(), rights.front());
    if (!inner) {
        return inner;
    }
    std::vector<Node> children(lefts.begin(), lefts.end() - 1);
    for (Node& node : *inner) {
        push_merging_text(children, std::move(node));
    }
    for (Node& node : rest) {
        push_merging_text(children, std::move(node));
    }
    return closed(left, std::move(children));
}

}  // namespace document::deletion
