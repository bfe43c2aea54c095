// The block edits: new lines, scene breaks and list indentation.

#include <algorithm>

#include "document/replace.h"
#include "editor/commands/block_range.h"
#include "editor/commands/formatting.h"
#include "editor/commands/lists.h"
#include "editor/commands/text.h"
#include "editor/editing.h"

namespace editor::editing {

using document::Node;
using document::NodeKind;
using document::Position;
using document::ReplaceError;
using Type = NodeKind::Type;

namespace {

// With `from` equal to `to` this inserts, and with an empty slice it deletes. The edits below use
// it in both ways.
[[nodiscard]] std::expected<void, ReplaceError> step(document::Transaction& t, Position from, Position to, document::Slice slice)
{
    return t.step(document::Step::replace(from, to, std::move(slice)));
}

// The marks typing at the position would take: the inline node before it, or the first one at the
// very start of its block.
document::MarkSet marks_at(document::ResolvedPosition const& at)
{
    auto const& children = at.parent()->children();
    if (children.count() == 0) {
        return {};
    }
    // Inside a text node the index already names that node. Between two nodes it names the one
    // after, so it steps back: between plain "ab" and bold "cd" typing stays plain, and one
    // position later it is bold.
    std::size_t index = at.index(at.depth());
    if (!at.inside_text()) {
        index = index > 0 ? index - 1 : 0;
    }
    return children[std::min(index, children.count() - 1)]->marks();
}

commands::Edit finished(document::Transaction t, Position caret, commands::HistoryKind kind,
                        std::optional<document::MarkSet> marks = std::nullopt)
{
    return commands::Edit{std::move(t), std::move(marks), caret, caret, kind};
}

// The start of a block edit: the selection deleted, and the caret where it began, resolved in
// what is left, with its textblock and that block's depth.
struct Cleared {
    // `at`, `textblock` and `depth` describe the document just after the deletion. They do not
    // follow later steps on `t`, so an edit that takes several steps must allow for the shift
    // itself.
    document::Transaction t;
    Position p = 0;
    document::ResolvedPosition at;
    Node textblock;
    std::size_t depth = 0;
};

// Deleting the selection leaves everything before its smaller end in place, so that end is still a
// valid position in the new document, whichever way the selection ran.
[[nodiscard]] std::expected<Cleared, ReplaceError> clear_selection(document::Document const& doc, Position anchor, Position head)
{
    auto deleted = commands::delete_selection(doc, anchor, head);
    if (!deleted) {
        return std::unexpected(deleted.error());
    }
    Position const p = std::min(anchor, head);
    auto at = document::position::resolve(deleted->doc(), p);
    if (!at) {
        return std::unexpected(ReplaceError::of(at.error()));
    }
    // The parent and depth are read before `at` is moved into the result.
    Node textblock = at->parent();
    std::size_t const depth = at->depth();
    return Cleared{std::move(*deleted), p, std::move(*at), std::move(textblock), depth};
}

}  // namespace

// Tries the cases from the most specific to the most general: a code block takes a newline
// character, an empty last item leaves its list, another item splits in two, and any other
// textblock splits.
commands::MaybeEdit newline(document::Document const& doc, Position anchor, Position head)
{
    auto cleared = clear_selection(doc, anchor, head);
    if (!cleared) {
        return commands::refused(cleared.error());
    }
    auto& [t, p, at, textblock, depth] = *cleared;
    if (textblock->is(Type::CodeBlock)) {
        if (auto done = step(t, p, p, document::Slice({Node::text_node("\n")}, 0, 0)); !done) {
            return commands::refused(done.error());
        }
        return finished(std::move(t), p + 1, commands::HistoryKind::Typing);
    }
    document::MarkSet const marks = marks_at(at);
    // The caret may land in an empty block, which has no text to take marks from, so the marks
    // travel with the edit. They are read before any step splits the block.
    std::optional<document::MarkSet> stored = marks.empty() ? std::nullopt : std::optional(marks);
    auto paragraph = [] { return Node::empty_paragraph(); };

    // The textblock's parent is the item and its grandparent the list, hence a depth of at least
    // two.
    if (depth >= 2 && at.node(depth - 1)->is(Type::ListItem)) {
        Node const item = at.node(depth - 1);
        Node const list = at.node(depth - 2);
        bool const empty_item = textblock->content_size() == 0 && item->children().count() == 1;
        // Removing the sole item would leave a list without items, so the paragraph replaces the
        // whole list. The caret goes one past the list's old start, just inside the paragraph.
        if (empty_item && list->children().count() == 1) {
            Position const before = at.before(depth - 2);
            if (auto done = step(t, before, at.after(depth - 2), document::Slice({paragraph()}, 0, 0)); !done) {
                return commands::refused(done.error());
            }
            return finished(std::move(t), before + 1, commands::HistoryKind::Standalone, stored);
        }
        // An empty item in the middle of a list does not match here and is split like any other
        // item.
        if (empty_item && at.index(depth - 2) + 1 == list->children().count()) {
            // The paragraph goes in after the list before the item is removed, so the item's own
            // positions still hold for the second step. With the list ending at 30 and an item of
            // size 4, the paragraph moves from 30 to 26 and the caret is at 27.
            Position const list_end = at.after(depth - 2);
            if (auto done = step(t, list_end, list_end, document::Slice({paragraph()}, 0, 0)); !done) {
                return commands::refused(done.error());
            }
            Position const item_from = at.before(depth - 1);
            Position const item_to = at.after(depth - 1);
            if (auto done = step(t, item_from, item_to, document::Slice{}); !done) {
                return commands::refused(done.error());
            }
            // The paragraph after the list moved back by the item's size.
            return finished(std::move(t), list_end - (item_to - item_from) + 1, commands::HistoryKind::Standalone, stored);
        }
        // The slice is open two levels on both sides, so the text before the caret joins the first
        // item and the text after it the second. The caret passes four boundaries: paragraph end,
        // item end, item start, paragraph start.
        Node const halves[] = {Node::element_node(NodeKind::list_item(), {paragraph()}),
                               Node::element_node(NodeKind::list_item(), {paragraph()})};
        if (auto done = step(t, p, p, document::Slice({halves[0], halves[1]}, 2, 2)); !done) {
            return commands::refused(done.error());
        }
        return finished(std::move(t), p + 4, commands::HistoryKind::Standalone, stored);
    }

    // At the end of a heading the new block is a paragraph with the heading's alignment; in the
    // middle both halves keep the heading's kind. An empty textblock counts as at its end.
    bool const at_end = at.parent_offset() == textblock->content_size();
    Node const first = Node::element_node(textblock->kind(), {});
    Node const second = at_end ? Node::element_node(NodeKind::paragraph(commands::formatting::alignment_of(textblock)), {})
                               : Node::element_node(textblock->kind(), {});
    if (auto done = step(t, p, p, document::Slice({first, second}, 1, 1)); !done) {
        return commands::refused(done.error());
    }
    return finished(std::move(t), p + 2, commands::HistoryKind::Standalone, stored);
}

// Where the caret stands in its textblock decides whether the rule goes before the block, after it
// or through it. The caret ends up in the textblock below the rule in all three cases.
commands::MaybeEdit scene_break(document::Document const& doc, Position anchor, Position head)
{
    auto cleared = clear_selection(doc, anchor, head);
    if (!cleared) {
        return commands::refused(cleared.error());
    }
    auto& [t, p, at, textblock, depth] = *cleared;
    Node const rule = Node::element_node(NodeKind::horizontal_rule(), {});
    Position caret = 0;
    std::expected<void, ReplaceError> done;
    // An empty textblock also comes here, since its offset is 0, and so stays below the rule to
    // hold the caret. The rule is a leaf of size 1, so the caret moves by one.
    if (at.parent_offset() == 0) {
        Position const before = at.before(depth);
        done = step(t, before, before, document::Slice({rule}, 0, 0));
        caret = p + 1;
    } else if (at.parent_offset() == textblock->content_size()) {
        Position const after = at.after(depth);
        Node const& parent = at.node(depth - 1);
        std::size_t const next = at.index(depth - 1) + 1;
        // Without a textblock right after the rule the caret would have nowhere to go, so an empty
        // paragraph is added. Either way, with `after` at 20 the rule takes 20 to 21, the next
        // block opens at 21 and the caret is at 22.
        bool const textblock_follows = next < parent->children().count() && parent->children()[next]->is_textblock();
        done = textblock_follows ? step(t, after, after, document::Slice({rule}, 0, 0))
                                 : step(t, after, after, document::Slice({rule, Node::empty_paragraph()}, 0, 0));
        caret = after + 2;
    } else {
        // The caret passes the first half's end, the rule and the second half's start, three
        // positions in all.
        Node const half = Node::element_node(textblock->kind(), {});
        done = step(t, p, p, document::Slice({half, rule, half}, 1, 1));
        caret = p + 3;
    }
    if (!done) {
        return commands::refused(done.error());
    }
    return finished(std::move(t), caret, commands::HistoryKind::Standalone);
}

bool in_list(document::Document const& doc, Position anchor, Position head)
{
    // A selection that cannot be resolved counts as outside a list instead of being reported.
    auto range = commands::block_range::BlockRange::around(doc, anchor, head, &commands::lists::is_list);
    return range && *range;
}

// Nests the selected items under the item before them. The new item is built completely before a
// transaction is made, so content the schema refuses ends the command with an error and no step
// taken.
commands::MaybeEdit indent(document::Document const& doc, Position anchor, Position head)
{
    auto found = commands::block_range::BlockRange::around(doc, anchor, head, &commands::lists::is_list);
    if (!found) {
        return commands::refused(ReplaceError::of(found.error()));
    }
    // The first item has no item before it to nest under. This is no edit, not an error.
    if (!*found || (*found)->start == 0) {
        return std::optional<commands::Edit>{};
    }
    commands::block_range::BlockRange const& range = **found;
    auto const& items = range.node->children();
    Node const previous = items[range.start - 1];
    std::vector<Node> run(items.begin() + range.start, items.begin() + range.end);
    std::vector<Node> children = previous->children().to_vector();
    // When the previous item already ends in a list of the same type, the run joins that list. In
    // A, B, C, indenting B gives A a nested list with B; indenting C next appends it there, giving
    // B, C, not a second list.
    if (!children.empty() && children.back()->kind().type() == range.node->kind().type()) {
        std::vector<Node> nested = children.back()->children().to_vector();
        nested.insert(nested.end(), run.begin(), run.end());
        auto rebuilt = Node::with_content(children.back(), std::move(nested));
        if (!rebuilt) {
            return commands::refused(ReplaceError::of(rebuilt.error()));
        }
        children.back() = std::move(*rebuilt);
    } else {
        // A new ordered list counts from 1, whatever number the outer list starts at.
        NodeKind const kind = range.node->is(Type::OrderedList) ? NodeKind::ordered_list(1) : NodeKind::bullet_list();
        auto nested = Node::element(kind, std::move(run));
        if (!nested) {
            return commands::refused(ReplaceError::of(nested.error()));
        }
        children.push_back(std::move(*nested));
    }
    auto item = Node::with_content(previous, std::move(children));
    if (!item) {
        return commands::refused(ReplaceError::of(item.error()));
    }
    // The replaced stretch includes the previous item, since that item is rebuilt around the run.
    // It therefore starts one item earlier: with the run at 20 and a previous item of size 8, at
    // 12.
    std::vector<Node> old(items.begin() + range.start - 1, items.begin() + range.end);
    Node const replacement[] = {*item};
    Position const from = range.before - previous->size();
    return commands::applies(commands::block_range::rebuild(doc, from, old, replacement, anchor, head));
}

}  // namespace editor::editing
