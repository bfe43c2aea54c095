// Random pages and command runs for the property tests and the fuzz target.

#include "editor/tests/random_page.h"

#include <array>
#include <fmt/format.h>

#include "document/json_read.h"
#include "document/node.h"
#include "document/step.h"
#include "editor/agent/passages.h"
#include "editor/commands/apply_text.h"
#include "editor/commands/clipboard.h"
#include "editor/commands/formatting.h"
#include "editor/commands/join.h"
#include "editor/commands/lists.h"
#include "editor/commands/text.h"
#include "editor/paste/rules.h"

namespace editor::random_page {

using document::Mark;
using document::MarkSet;
using document::Node;
using document::NodeKind;
using document::Position;

namespace {

// Turns a stream of bounded choices into a page or a single edit, and checks each edit it gets.
// Every choice comes from `next`, so the number and order of calls decide what a seed or a fuzz
// input means, and an added call shifts everything drawn after it. The small generators build
// inline content and textblocks, `list` and `block` call each other to nest them, and `page` wraps
// the result in a document. `run_command` draws a selection and a command, hands the resulting
// edit to `check`, and moves the caller's document on only when no property broke.
constexpr std::array<std::string_view, 12> words{"a",  "ab ", "é",  "😀", " ",  "**", "`",
                                                 "_x", "cat", "🇫🇷", "~~", "www.a.example "};

// Joins one to four words, so the result is never empty. The table mixes characters of one, two
// and four bytes, and an emoji takes two UTF-16 units, so a random position can fall in the middle
// of a character.
std::string text(Source const& next)
{
    std::string out;
    std::uint32_t const n = 1 + next(4);
    for (std::uint32_t i = 0; i < n; ++i) {
        out += words[next(words.size())];
    }
    return out;
}

// Choices 4 and 5 reach the default, so one run of text in three is plain. `with` hands back a new
// set, which is why each result is assigned.
MarkSet marks(Source const& next)
{
    MarkSet set;
    switch (next(6)) {
    case 0: set = set.with(Mark::bold()); break;
    case 1: set = set.with(Mark::italic()).with(Mark::bold()); break;
    case 2: set = set.with(Mark::code()); break;
    case 3: set = set.with(Mark::text_style({document::FontSize::S16, document::FontClass::Serif})); break;
    default: break;
    }
    return set;
}

// May return nothing at all: when `next(4)` gives 0 the textblock is empty, an edge case the
// commands have to meet.
std::vector<Node> inline_content(Source const& next)
{
    std::vector<Node> out;
    std::uint32_t const n = next(4);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (next(5) == 0) {
            out.push_back(Node::element_node(NodeKind::hard_break(), {}));
        } else {
            // Two pieces of text can be drawn in a row with the same marks, so text goes through
            // `push_merging_text` and not `push_back`.
            document::push_merging_text(out, Node::text_node(text(next), marks(next)));
        }
    }
    return out;
}

Node textblock(Source const& next)
{
    // Drawn before the kind, so a code block uses up this choice too although it has no alignment.
    // The bound has to stay within the values of the enum, as the cast checks nothing.
    auto const align = static_cast<document::TextAlign>(next(4));
    switch (next(5)) {
    case 0: return Node::element_node(NodeKind::heading(align, static_cast<std::uint8_t>(1 + next(3))), inline_content(next));
    case 1: {
        // Code is one text node without marks and is never empty; half of the blocks get a second
        // line.
        std::string const code = text(next) + (next(2) ? "\n" + text(next) : "");
        return Node::element_node(NodeKind::code_block(), {Node::text_node(code)});
    }
    default: return Node::element_node(NodeKind::paragraph(align), inline_content(next));
    }
}

Node paragraph(Source const& next) { return Node::element_node(NodeKind::paragraph(), inline_content(next)); }

// Declared ahead because `list` and `block` call each other.
Node block(Source const& next, int depth);

Node list(Source const& next, int depth)
{
    std::vector<Node> items;
    std::uint32_t const n = 1 + next(3);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Each item opens with a paragraph; a further block, one level deeper, follows in about
        // one item of three.
        std::vector<Node> children{paragraph(next)};
        if (depth < 3 && next(3) == 0) {
            children.push_back(block(next, depth + 1));
        }
        items.push_back(Node::element_node(NodeKind::list_item(), std::move(children)));
    }
    return Node::element_node(next(2) ? NodeKind::bullet_list() : NodeKind::ordered_list(1 + next(4)), std::move(items));
}

Node block(Source const& next, int depth)
{
    // At depth 3 the kind is fixed to 7, a textblock, without drawing a choice. This is what ends
    // the recursion: once fuzz bytes run out every choice is 0, which picks a list holding a
    // nested block each time, at depths 0, 1 and 2, until depth 3 forces a heading.
    switch (depth < 3 ? next(8) : 7) {
    case 0: return list(next, depth);
    case 1: {
        std::vector<Node> children;
        std::uint32_t const n = 1 + next(2);
        for (std::uint32_t i = 0; i < n; ++i) {
            children.push_back(block(next, depth + 1));
        }
        return Node::element_node(NodeKind::blockquote(), std::move(children));
    }
    case 2: return Node::element_node(NodeKind::horizontal_rule(), {});
    default: return textblock(next);
    }
}

// A block nested in quotes and list items to within a few levels of the deepest a page may hold, so
// that commands meet the limit: nesting further must be refused, never build a page that could not
// be opened again.
Node deep(Source const& next)
{
    // The target lies one to four levels below the limit, which leaves room for the doc node that
    // `page` puts on top.
    std::size_t const height = document::max_node_depth - 1 - next(4);
    Node node = textblock(next);
    // A quote adds one level and a list with its item adds two, so the loop goes on only while the
    // larger step still fits. With a target of 10, a node of height 8 becomes 9 or 10, and either
    // one stops the loop.
    while (std::size_t{node->height()} + 2 <= height) {
        if (next(2) == 0) {
            node = Node::element_node(NodeKind::blockquote(), {node});
        } else {
            Node const item = Node::element_node(NodeKind::list_item(), {paragraph(next), node});
            node = Node::element_node(next(2) ? NodeKind::bullet_list() : NodeKind::ordered_list(1), {item});
        }
    }
    return node;
}

// The bound is one more than the content size, so the end of the page can be drawn too. Nothing
// ties the position to text: it may lie between blocks.
Position position(document::Document const& doc, Source const& next)
{
    return next(static_cast<std::uint32_t>(doc.content_size() + 1));
}

}  // namespace

document::Document page(Source const& next)
{
    std::vector<Node> blocks;
    std::uint32_t const n = 1 + next(4);
    for (std::uint32_t i = 0; i < n; ++i) {
        // About one block in sixteen is nested close to the depth limit. An exhausted fuzz input
        // gives 0 here, so it builds a deep block as well.
        blocks.push_back(next(16) == 0 ? deep(next) : block(next, 0));
    }
    return document::Document(Node::element_node(NodeKind::doc(), std::move(blocks)));
}

// Returns at the first property that fails, so the later ones may be untested when a text comes
// back.
std::string check(document::Document const& original, commands::Edit const& edit)
{
    document::Document replayed = original;
    for (document::Step const& step : edit.transaction.steps()) {
        auto next = replayed.apply(step);
        if (!next) {
            return "a step does not replay: " + next.error().message();
        }
        replayed = *next;
    }
    document::Document const& result = edit.transaction.doc();
    if (!(replayed == result)) {
        return "the replayed steps give another page";
    }
    auto read = document::json::read::parse(result.to_json());
    if (!read) {
        return "the result does not read back: " + read.error().message();
    }
    if (!(document::Document(*read) == result)) {
        return "the result reads back as another page";
    }
    document::Document undone = result;
    // The inverses are walked from last to first, because each one fits only the page as it stood
    // right after its own step. For steps A then B, B is undone first and then A; the other order
    // would apply A's inverse to a page that still holds B.
    auto const& inverted = edit.transaction.inverted();
    for (auto it = inverted.rbegin(); it != inverted.rend(); ++it) {
        auto next = undone.apply(*it);
        if (!next) {
            return "an inverted step does not apply: " + next.error().message();
        }
        undone = *next;
    }
    if (!(undone == original)) {
        return "undoing does not restore the page";
    }
    // A position equal to the content size is the end of the page and is accepted. The head may
    // come before the anchor.
    if (edit.anchor > result.content_size() || edit.head > result.content_size()) {
        return fmt::format("the selection {}..{} lies outside the page of size {}", edit.anchor, edit.head,
                           result.content_size());
    }
    return {};
}

Outcome run_command(document::Document& doc, Source const& next)
{
    Position const anchor = position(doc, next);
    // At least one run in three has a bare caret. Otherwise the head is drawn on its own and may
    // come before the anchor, hence `low` and `high` for commands that take an ordered range.
    Position const head = next(3) == 0 ? anchor : position(doc, next);
    std::optional<commands::Edit> edit;
    std::string name;
    // Commands return either an edit or an optional edit inside their result, and the type is told
    // apart at compile time. An error and an empty optional both leave `edit` unset, which counts
    // as a refusal.
    auto take = [&](auto result) {
        if (result) {
            if constexpr (std::is_same_v<std::decay_t<decltype(*result)>, commands::Edit>) {
                edit = std::move(*result);
            } else if (*result) {
                edit = std::move(**result);
            }
        }
    };
    Position const low = std::min(anchor, head);
    Position const high = std::max(anchor, head);
    // Value 10 has no case of its own and goes to the default, `delete_barrier`.
    switch (next(15)) {
    case 0: name = "insert_text"; take(commands::insert_text(doc, anchor, head, text(next) + (next(3) ? "" : "\n"), marks(next))); break;
    // A caret has no range to delete, so the command is not called and the run ends as a refusal.
    case 1: name = "delete_range"; if (anchor != head) take(commands::delete_range(doc, std::min(anchor, head), std::max(anchor, head))); break;
    case 2: name = "toggle_quote"; take(commands::formatting::toggle_quote(doc, anchor, head)); break;
    case 3: name = "set_alignment"; take(commands::formatting::set_alignment(doc, anchor, head, static_cast<document::TextAlign>(next(4)))); break;
    case 4: name = "toggle_textblock_kind"; take(commands::formatting::toggle_textblock_kind(doc, anchor, head, static_cast<commands::formatting::TextblockKind>(next(3)), static_cast<std::uint8_t>(1 + next(3)))); break;
    case 5: name = "toggle_list"; take(commands::lists::toggle_list(doc, anchor, head, next(2) == 0)); break;
    case 6: name = "lift_list_items"; take(commands::lists::lift_list_items(doc, anchor, head)); break;
    case 7: {
        name = "paste_blocks";
        document::Document const source = page(next);
        take(commands::clipboard::paste_blocks(doc, anchor, head, source.root()->children().to_vector()));
        break;
    }
    case 8: {
        name = "copy_and_insert_slice";
        auto slice = commands::clipboard::copied_slice(doc, std::min(anchor, head), std::max(anchor, head));
        if (slice) {
            // The insertion point is drawn afresh, so the slice may land before, inside or after
            // the range it was copied from.
            Position const at = position(doc, next);
            document::Transaction transaction(doc);
            auto caret = commands::clipboard::insert_slice(transaction, at, *slice);
            if (caret && *caret) {
                // `insert_slice` works on a transaction and yields only a caret, so the edit is
                // put together here with that caret as both ends of the selection.
                edit = commands::Edit{std::move(transaction), std::nullopt, **caret, **caret,
                                      commands::HistoryKind::Standalone};
            }
        }
        break;
    }
    case 9: {
        name = "paste_rules";
        auto pasted = commands::insert_text(doc, anchor, head, text(next), {});
        if (pasted) {
            // The edit is kept only when `apply` returns true; otherwise the plain insertion is
            // dropped, since `insert_text` has a case of its own.
            if (paste::rules::apply(*pasted, std::min(anchor, head))) {
                edit = std::move(*pasted);
            }
        }
        break;
    }
    // Three runs in four use random words, one in eight a text with a blank line in it, and one in
    // eight the empty string.
    case 11: name = "apply_text"; take(commands::apply_text::apply_text(doc, low, high, next(4) ? text(next) : std::string(next(2) ? "a\n\nb" : ""))); break;
    case 12: name = "apply_proposed_text"; take(commands::apply_text::apply_proposed_text(doc, low, high, text(next) + (next(2) ? "\n\n" + text(next) : "\n"))); break;
    case 13: name = "replace_range"; take(commands::proposal::replace_range(doc, low, high, text(next) + (next(2) ? "\n\n" + text(next) : ""))); break;
    case 14: name = "insert_after_block"; take(commands::proposal::insert_after_block(doc, anchor, text(next))); break;
    default: {
        name = "delete_barrier";
        Node const& root = doc.root();
        if (root->child_count() >= 2) {
            // Picks the block after the boundary, from 1 to the last child, so that there is
            // always one before it. This needs the two children tested above, or the bound would
            // be 0.
            std::size_t const index = 1 + next(static_cast<std::uint32_t>(root->child_count() - 1));
            Position pos = 0;
            for (std::size_t i = 0; i < index; ++i) {
                // Adds up the sizes of the blocks before the boundary. With blocks of size 4 and 6
                // and index 1, the boundary is at 4 and the caret is put at 5 or 3, one position
                // to either side.
                pos += root->child(i)->size();
            }
            commands::join::Boundary const boundary{root, root->child(index - 1), root->child(index), 0, index, pos};
            Position const caret = next(2) ? pos + 1 : pos - 1;
            take(commands::join::delete_barrier(doc, boundary, caret));
        }
        break;
    }
    }
    // A refusal breaks no property: `broken` stays empty and the page is unchanged.
    if (!edit) {
        return {name, {}};
    }
    std::string broken = check(doc, *edit);
    // A broken edit is not kept, so the caller still holds the page that led to the failure.
    if (broken.empty()) {
        doc = edit->transaction.doc();
    }
    return {name, std::move(broken)};
}

}  // namespace editor::random_page
