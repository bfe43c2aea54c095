// Making, switching, leaving and merging lists.

#include "editor/commands/lists.h"

#include "document/node.h"
#include "editor/commands/block_range.h"
#include "editor/commands/container.h"
#include "editor/commands/join.h"
#include "editor/commands/lift.h"
#include "util/try.h"

namespace editor::commands::lists {

using document::NodeKind;
using document::ReplaceError;
using Type = NodeKind::Type;

namespace {

NodeKind list_kind(bool ordered) { return ordered ? NodeKind::ordered_list(1) : NodeKind::bullet_list(); }

// Turns a content refusal into a ReplaceError, so that the functions here share one error type.
[[nodiscard]] std::expected<Node, ReplaceError> make(NodeKind kind, std::vector<Node> children, document::MarkSet marks = {})
{
    auto node = Node::element(std::move(kind), std::move(children), std::move(marks));
    if (!node) {
        return std::unexpected(ReplaceError::of(node.error()));
    }
    return std::move(*node);
}

// Copies the half-open range from `begin` to `end`; the caller must keep `begin <= end <=
// child_count()`.
std::vector<Node> slice_of(Node const& node, std::size_t begin, std::size_t end)
{
    auto const& all = node->children();
    return std::vector<Node>(all.begin() + static_cast<std::ptrdiff_t>(begin),
                             all.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

bool is_list(document::NodeData const& node) { return node.is(Type::BulletList) || node.is(Type::OrderedList); }

std::expected<std::vector<Node>, ReplaceError> items(std::span<Node const> nodes)
{
    std::vector<std::vector<Node>> groups;
    for (Node const& node : nodes) {
        // The test for no groups gives the first block somewhere to go even when it is not a
        // paragraph. Paragraph, code block, paragraph becomes two items: the first holds the
        // paragraph and the code block, the second the last paragraph.
        if (groups.empty() || node->is(Type::Paragraph)) {
            groups.emplace_back();
        }
        groups.back().push_back(node);
    }
    std::vector<Node> out;
    for (auto& group : groups) {
        auto item = make(NodeKind::list_item(), std::move(group));
        ORLITH_TRY(item);
        out.push_back(std::move(*item));
    }
    return out;
}

std::expected<void, ReplaceError> join_lists(std::vector<Node>& nodes, std::size_t index)
{
    // Having no right-hand neighbour, like a pair that does not match, counts as success and
    // leaves `nodes` unchanged, so place_list can call this without checking first.
    if (index + 1 >= nodes.size()) {
        return {};
    }
    Node const& first = nodes[index];
    Node const& second = nodes[index + 1];
    if (!is_list(*first) || first->type() != second->type()) {
        return {};
    }
    // The children are copied out before `nodes` changes, because `first` and `second` refer to
    // elements of that vector. The merged list keeps the kind and marks of the first.
    std::vector<Node> children = first->children().to_vector();
    for (Node const& item : second->children()) {
        children.push_back(item);
    }
    auto merged = make(first->kind(), std::move(children), first->marks());
    ORLITH_TRY(merged);
    nodes[index] = std::move(*merged);
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    return {};
}

std::expected<Edit, ReplaceError> place_list(document::Document const& doc, Position anchor, Position head,
                                             Siblings const& siblings, std::vector<Node> nodes, std::size_t list_index)
{
    Node const& parent = siblings.parent;
    std::size_t run_start = siblings.start;
    std::size_t run_end = siblings.end;
    std::size_t front = 0;
    // The neighbours on both sides are drawn into the replaced run so that join_lists can see
    // them. One added in front shifts the list by one, which `front` records.
    if (siblings.start > 0) {
        nodes.insert(nodes.begin(), parent->child(siblings.start - 1));
        run_start = siblings.start - 1;
        front = 1;
    }
    if (siblings.end < parent->child_count()) {
        nodes.push_back(parent->child(siblings.end));
        run_end = siblings.end + 1;
    }
    std::size_t const at = front + list_index;
    // The right-hand pair is joined first because that leaves the list at `at`. For three lists of
    // one type with `at` 1, this gives two lists, and joining at 0 then gives one. The other order
    // would move the list to `at - 1`.
    if (auto merged = join_lists(nodes, at); !merged) {
        return std::unexpected(merged.error());
    }
    if (at > 0) {
        if (auto merged = join_lists(nodes, at - 1); !merged) {
            return std::unexpected(merged.error());
        }
    }
    // `old` must cover the widened run, matching the neighbours added to `nodes`, and the start
    // position is moved to the same first sibling.
    std::vector<Node> const old = slice_of(parent, run_start, run_end);
    return block_range::rebuild(doc, siblings.content_start + offset_of(parent, run_start), old, nodes, anchor, head);
}

Result lift_list_items(document::Document const& doc, Position anchor, Position head)
{
    auto range = block_range::BlockRange::around(doc, anchor, head, &is_list);
    if (!range) {
        return refused(ReplaceError::of(range.error()));
    }
    if (!*range) {
        return std::optional<Edit>();
    }
    block_range::BlockRange const& found = **range;
    Node const& list = found.node;
    std::size_t const s = found.start;
    // At least one item counts as covered, even if the range comes back empty.
    std::size_t const e = std::max(found.end, s + 1);

    // An empty range gives an absent value, so no list without items is built.
    auto remaining = [&](std::size_t begin, std::size_t end) -> std::expected<std::optional<Node>, ReplaceError> {
        if (begin >= end) {
            return std::optional<Node>();
        }
        auto built = make(list->kind(), slice_of(list, begin, end), list->marks());
        ORLITH_TRY(built);
        return std::optional<Node>(std::move(*built));
    };
    auto before_list = remaining(0, s);
    auto after_list = remaining(e, list->child_count());
    if (!before_list) return refused(before_list.error());
    if (!after_list) return refused(after_list.error());

    // The lower end of the selection supplies the path of ancestors; the list sits at depth `d` on
    // it, and its parent at `d - 1`.
    auto low = document::position::resolve(doc, std::min(anchor, head));
    if (!low) {
        return refused(ReplaceError::of(low.error()));
    }
    std::size_t const d = found.depth;

    if (d >= 2 && low->node(d - 1)->is(Type::ListItem)) {
        // Outdenting: the covered items leave the nested list to follow its item in the outer list.
        Node const& item = low->node(d - 1);
        std::size_t const u = low->index(d - 1);
        // The outer item keeps what came before the nested list, plus the nested items ahead of
        // the covered ones.
        std::vector<Node> kept = slice_of(item, 0, u);
        if (*before_list) {
            kept.push_back(**before_list);
        }
        std::vector<Node> lifted = slice_of(list, s, e);
        // What followed the covered items goes under the last lifted one, which preserves document
        // order. If an item holds P, a nested list of a, b, c, and Q, lifting b leaves P with a
        // list of a; b becomes the next item and takes a list of c, then Q.
        std::vector<Node> trailing;
        if (*after_list) {
            trailing.push_back(**after_list);
        }
        for (Node const& child : slice_of(item, u + 1, item->child_count())) {
            trailing.push_back(child);
        }
        if (!trailing.empty() && !lifted.empty()) {
            std::vector<Node> children = lifted.back()->children().to_vector();
            children.insert(children.end(), trailing.begin(), trailing.end());
            auto extended = make(lifted.back()->kind(), std::move(children), lifted.back()->marks());
            if (!extended) {
                return refused(extended.error());
            }
            lifted.back() = std::move(*extended);
        }
        auto new_item = make(item->kind(), std::move(kept), item->marks());
        if (!new_item) {
            return refused(new_item.error());
        }
        std::vector<Node> replacement{*new_item};
        replacement.insert(replacement.end(), lifted.begin(), lifted.end());
        // Only the outer item is replaced; the lifted items become its siblings in the outer list,
        // which itself stays.
        Node const old[] = {item};
        return applies(block_range::rebuild(doc, low->before(d - 1), old, replacement, anchor, head));
    }

    // Leaving the list: the covered items' blocks stand on their own between the two halves.
    std::vector<Node> replacement;
    if (*before_list) {
        replacement.push_back(**before_list);
    }
    // Dropping the item wrappers puts their blocks directly in the list's parent. From items a, b,
    // c, d with b and c covered, the result is a list of a, the blocks of b and c, and a list of
    // d.
    for (std::size_t i = s; i < e; ++i) {
        for (Node const& child : list->child(i)->children()) {
            replacement.push_back(child);
        }
    }
    if (*after_list) {
        replacement.push_back(**after_list);
    }
    Node const old[] = {list};
    return applies(block_range::rebuild(doc, low->before(d), old, replacement, anchor, head));
}

Result toggle_list(document::Document const& doc, Position anchor, Position head, bool ordered)
{
    auto ends = Ends::resolve(doc, anchor, head);
    if (!ends) {
        return refused(ReplaceError::of(ends.error()));
    }
    auto container = shared_container(*ends);
    if (!container) {
        return std::optional<Edit>();
    }

    // A list around the selection: one whose item is the shared container counts, one further out
    // does not.
    std::optional<std::size_t> list_depth;
    // The search goes outwards and stops at the nearest list, whether or not it counts. For a list
    // at depth 1, a shared container at depth 2 or less counts; one at depth 3, such as a quote
    // inside the item, does not.
    for (std::size_t d = ends->low.depth(); d-- > 0;) {
        if (is_list(*ends->low.node(d))) {
            if (d + 1 >= container->depth) {
                list_depth = d;
            }
            break;
        }
    }
    Type const requested = ordered ? Type::OrderedList : Type::BulletList;
    if (list_depth) {
        Node const& list = ends->low.node(*list_depth);
        if (list->is(requested)) {
            return lift_list_items(doc, anchor, head);
        }
        // The whole list changes type, not just the selected items. It then goes through
        // place_list, because its new type may match a neighbour it differed from before.
        auto switched = make(list_kind(ordered), list->children().to_vector());
        if (!switched) {
            return refused(switched.error());
        }
        std::size_t const parent_depth = *list_depth - 1;
        std::size_t const index = ends->low.index(parent_depth);
        Siblings const siblings{ends->low.node(parent_depth), ends->low.start(parent_depth), index, index + 1};
        return applies(place_list(doc, anchor, head, siblings, {*switched}, 0));
    }

    Node const& holder = container->node;
    std::vector<Node> const covered = container->children();
    // A list item has to begin with a paragraph, so a nested list can only start after its first
    // child.
    bool const may_hold_list = holder->is(Type::Doc) || holder->is(Type::Blockquote) ||
                               (holder->is(Type::ListItem) && container->first > 0);
    if (!covered.empty() && covered.front()->is(Type::Paragraph) && may_hold_list) {
        auto grouped = items(covered);
        if (!grouped) {
            return refused(grouped.error());
        }
        auto list = make(list_kind(ordered), std::move(*grouped));
        if (!list) {
            return refused(list.error());
        }
        // `last` is inclusive while `Siblings::end` is exclusive, hence the added one.
        Siblings const siblings{holder, ends->low.start(container->depth), container->first, container->last + 1};
        return applies(place_list(doc, anchor, head, siblings, {*list}, 0));
    }

    // Otherwise lift the selected blocks to the top level, as paragraphs, and list them there.
    Node const& root = doc.root();
    std::span<Node const> const children(root->children().begin(), root->children().end());
    // The root's content starts at position 0, with no opening token to pass. A heading selected
    // in a quote, for example, comes out of the quote as a paragraph before it is listed.
    auto cut = lift::cut_children(children, 0, anchor, head, join::clear_to_paragraph);
    if (!cut) {
        return refused(ReplaceError::of(cut.error()));
    }
    if (cut->lifted.empty()) {
        return std::optional<Edit>();
    }
    auto grouped = items(cut->lifted);
    if (!grouped) {
        return refused(grouped.error());
    }
    auto list = make(list_kind(ordered), std::move(*grouped));
    if (!list) {
        return refused(list.error());
    }
    std::vector<Node> nodes;
    if (cut->before) {
        nodes.push_back(*cut->before);
    }
    // The list's index is 1 when part of a cut container stays in front of it and 0 otherwise;
    // place_list needs it to find the list among `nodes`.
    std::size_t const list_index = nodes.size();
    nodes.push_back(*list);
    if (cut->after) {
        nodes.push_back(*cut->after);
    }
    Siblings const siblings{root, 0, cut->first, cut->end};
    return applies(place_list(doc, anchor, head, siblings, std::move(nodes), list_index));
}

}  // namespace editor::commands::lists
