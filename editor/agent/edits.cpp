// The companion's plain page edits and the queue that lets it undo its latest change.

#include <algorithm>

#include "editor/agent/caret_near.h"
#include "editor/agent/changes.h"
#include "editor/agent/rewrite.h"
#include "editor/commands/apply_text.h"
#include "editor/editor.h"
#include "editor/companion_surface.h"

namespace editor {

using agent::AgentError;
using agent::preview_pending;
using document::Position;

namespace {

// The one mark list all of `found` share; none when they differ or there are none.
std::optional<document::MarkSet> shared_marks(std::vector<document::MarkSet> const& found)
{
    // An empty list has to be ruled out before `front` is read, and it counts as no shared
    // formatting.
    if (found.empty() || std::ranges::any_of(found, [&](auto const& m) { return !(m == found.front()); })) {
        return std::nullopt;
    }
    return found.front();
}

std::vector<document::MarkSet> marks_over(document::Node const& root, Position from, Position to)
{
    std::vector<document::MarkSet> found;
    agent::rewrite::text_marks::visit(root, 0, from, to, found);
    return found;
}

// One chosen occurrence replaced inside the change's transaction: whole when the passage carries
// one formatting, else only the part that differs, which must carry one formatting itself.
[[nodiscard]] std::expected<void, AgentError> replace_match(document::Transaction& transaction,
                                              agent::passages::PassageMatch const& match, std::string_view passage,
                                              std::string_view replacement)
{
    document::Node const& root = transaction.doc().root();
    // Read from the transaction's current document, which earlier replacements in the same change
    // may already have altered. `replaced` works from the last match to the first, so this match's
    // positions still hold.
    if (auto marks = shared_marks(marks_over(root, match.from, match.to))) {
        return agent::rewrite::replace_with_text(transaction, match.from, match.to, replacement, *marks);
    }
    // Trims what the old and new text share at both ends, so that mixed formatting there is left
    // alone. The ends come in two measures: units for document positions, bytes for cutting the
    // replacement.
    auto const ends = agent::rewrite::SharedEnds::of(passage, replacement);
    Position const from = match.from + ends.prefix_units;
    // The limits keep the range from turning inside out when the shared ends meet. A match at 10
    // to 14 with 2 units shared in front and 1 behind leaves 12 to 13.
    Position const to = std::max(from, match.to - std::min(match.to - match.from, ends.suffix_units));
    // The same trimming in bytes: 8 bytes with 2 shared in front and 1 behind leave 5, starting at
    // byte 2. The inner minimum stops the subtraction from going below zero when both ends claim
    // the same bytes.
    std::string_view const text =
        replacement.substr(ends.prefix_bytes, replacement.size() - ends.prefix_bytes -
                                                  std::min(ends.suffix_bytes, replacement.size() - ends.prefix_bytes));
    // A pure insertion takes the marks of the character before it, never from before the match.
    auto const found = from < to ? marks_over(root, from, to)
                                 : (from > match.from ? marks_over(root, from - 1, from) : std::vector<document::MarkSet>{});
    auto marks = shared_marks(found);
    // Also reached by an insertion at the very start of the match, where `found` is empty because
    // no character of the match comes before it.
    if (!marks) {
        return std::unexpected(AgentError::mixed_formatting(std::string(passage), match));
    }
    return agent::rewrite::replace_with_text(transaction, from, to, text, *marks);
}

// The replace step that turns the current root's top-level blocks back into `before`'s, touching
// only the blocks that differ; none when they are all equal.
std::optional<document::Step> restoring_step(document::Node const& current, document::Node const& before)
{
    auto const& c = current->children();
    auto const& b = before->children();
    auto same = [](document::Node const& x, document::Node const& y) { return x.same(y) || x == y; };
    std::size_t i = 0;
    while (i < c.count() && i < b.count() && same(c[i], b[i])) {
        ++i;
    }
    std::size_t u = 0;
    // The equal blocks at the end may not overlap those already counted at the start. Going from
    // two equal blocks back to one gives `i` 1 and a limit of 0, so the second is removed;
    // otherwise one block would count twice.
    std::size_t const limit = std::min(c.count(), b.count()) - i;
    while (u < limit && same(c[c.count() - 1 - u], b[b.count() - 1 - u])) {
        ++u;
    }
    if (c.count() == b.count() && i == c.count()) {
        return std::nullopt;
    }
    // Turns block counts into positions by adding up sizes. If the page was A B C and is now A X Y
    // C, the range covers X and Y, and B is put back in their place.
    Position from = 0;
    for (std::size_t k = 0; k < i; ++k) {
        from += c[k]->size();
    }
    Position to = current->content_size();
    for (std::size_t k = 0; k < u; ++k) {
        to -= c[c.count() - 1 - k]->size();
    }
    std::vector<document::Node> restored(b.begin() + static_cast<std::ptrdiff_t>(i),
                                         b.begin() + static_cast<std::ptrdiff_t>(b.count() - u));
    return document::Step::replace(from, to, document::Slice(std::move(restored), 0, 0));
}

}  // namespace

namespace agent {

std::expected<Built, AgentError> replaced(document::Document const& doc, std::string_view passage,
                                          std::string_view replacement, bool whole_words,
                                          passages::OccurrenceChoice choice)
{
    auto chosen = passages::select(passages::find_exact(doc, passage, whole_words), passage, choice);
    if (!chosen) {
        return std::unexpected(chosen.error());
    }
    // From the last to the first, so that each replacement leaves the places of those still to
    // come where they were found.
    std::ranges::stable_sort(*chosen, std::greater{}, &passages::PassageMatch::from);
    // All replacements gather in one transaction, so a refusal on any match discards the whole
    // change and the page stays as it was.
    document::Transaction transaction(doc);
    for (auto const& match : *chosen) {
        if (auto done = replace_match(transaction, match, passage, replacement); !done) {
            return std::unexpected(done.error());
        }
    }
    return Built{std::move(transaction), chosen->size()};
}

}  // namespace agent

std::expected<std::size_t, AgentError> Editor::replace_passages(std::string_view key, std::string_view passage,
                                                                std::string_view replacement, bool whole_words,
                                                                agent::passages::OccurrenceChoice choice,
                                                                vorn::Context<Editor>& cx)
{
    if (proposal()) {
        return preview_pending();
    }
    auto built = agent::replaced(document_, passage, replacement, whole_words, choice);
    if (!built) {
        return std::unexpected(built.error());
    }
    std::size_t const count = built->count;
    // The count is taken out beforehand because `built` gives up its transaction here.
    apply_agent_change(key, keeping_selection(selection().anchor, selection().head, std::move(built->transaction)), cx);
    return count;
}

// Replaces a range with text; false when there is no edit to apply. It goes straight to `apply`,
// so the change is not kept for `undo_agent_change`.
std::expected<bool, AgentError> Editor::put_text(Position from, Position to, std::string_view text,
                                                 vorn::Context<Editor>& cx)
{
    if (proposal()) {
        return preview_pending();
    }
    auto edit = commands::proposal::replace_range(document_, from, to, text);
    if (!edit) {
        return std::unexpected(agent::unplaced(edit.error()));
    }
    if (!*edit) {
        return false;
    }
    apply(std::move(**edit), cx);
    return true;
}

std::expected<void, AgentError> Editor::clear_page(std::string_view key, vorn::Context<Editor>& cx)
{
    if (proposal()) {
        return preview_pending();
    }
    companion_->end_draft();
    document::Transaction transaction(document_);
    // Swaps in an empty paragraph instead of just deleting, so that a textblock remains for the
    // caret.
    auto stepped = transaction.step(document::Step::replace(
        0, document_.content_size(), document::Slice({document::Node::empty_paragraph()}, 0, 0)));
    if (!stepped) {
        // The draft has already ended, so the view is told even though the page did not change.
        cx.notify();
        return std::unexpected(agent::unplaced(stepped.error()));
    }
    // Position 0 lies before the new paragraph and 1 inside it, so both selection ends are set to
    // 1.
    apply_agent_change(key, commands::Edit{std::move(transaction), std::nullopt, 1, 1, commands::HistoryKind::Standalone},
                       cx);
    return {};
}

// Moves both ends to text positions first, so the caller may pass positions that lie between
// blocks.
void Editor::select_text(Position from, Position to, vorn::Context<Editor>& cx)
{
    // The common selection sequence: the stored marks and the caret's bookkeeping go, and the head
    // is revealed on the next frame.
    select(blocks().nearest_text_position(from), blocks().nearest_text_position(to), cx);
}

std::expected<void, AgentError> Editor::ready_for_agent_change(vorn::Context<Editor>& cx)
{
    // Checked before the draft is ended, so that a refusal leaves the draft in place.
    if (proposal()) {
        return preview_pending();
    }
    // The live draft was the companion's text on its way; the change it makes now replaces it.
    if (companion_->end_draft()) {
        cx.notify();
    }
    return {};
}

// Wraps a transaction into an edit whose selection follows the old one: each end is mapped through
// the changes, then moved to a caret place in the new document.
commands::Edit Editor::keeping_selection(Position anchor, Position head, document::Transaction transaction) const
{
    document::Node const& root = transaction.doc().root();
    // Both ends are worked out before the transaction is moved into the edit, since `root` is read
    // from it.
    Position const a = agent::caret_near::place(root, transaction.map(anchor, true));
    Position const h = agent::caret_near::place(root, transaction.map(head, true));
    return commands::Edit{std::move(transaction), std::nullopt, a, h, commands::HistoryKind::Standalone};
}

void Editor::apply_agent_change(std::string_view key, commands::Edit edit, vorn::Context<Editor>& cx)
{
    // Held by value because `apply` changes `document_`, and the old root is needed afterwards
    // both to compare and to keep.
    document::Node const before = document_.root();
    apply(std::move(edit), cx);
    document::Node const& after = document_.root();
    // An edit that leaves the page equal is not kept, so it takes up no place among the changes to
    // undo.
    if (after.same(before) || after == before) {
        return;
    }
    companion_->keep_change(key, before, after);
}

std::expected<void, AgentError> Editor::undo_agent_change(std::string_view key, vorn::Context<Editor>& cx)
{
    if (auto ready = ready_for_agent_change(cx); !ready) {
        return std::unexpected(ready.error());
    }
    // The lookup gets the present page as well as the key; when it yields nothing, the undo is
    // refused and the page is left alone.
    auto const* newest = companion_->undoable(key, document_.root());
    if (!newest) {
        return std::unexpected(AgentError::plain(AgentError::Kind::PageChanged));
    }
    // Copied out because `newest` points into the companion's own record, which `drop_newest`
    // removes.
    document::Node const before = newest->before;
    auto const step = restoring_step(document_.root(), before);
    // The page already equals the earlier state, so dropping the record completes the undo.
    if (!step) {
        companion_->drop_newest();
        return {};
    }
    document::Transaction transaction(document_);
    if (auto stepped = transaction.step(*step); !stepped) {
        return std::unexpected(agent::unplaced(stepped.error()));
    }
    // Dropped only once the step has succeeded, so a failed undo keeps its record and can be tried
    // again.
    companion_->drop_newest();
    // Uses `apply` and not `apply_agent_change`, so the undo is not itself kept as a change that a
    // later call would reverse.
    apply(keeping_selection(selection().anchor, selection().head, std::move(transaction)), cx);
    return {};
}

}  // namespace editor
