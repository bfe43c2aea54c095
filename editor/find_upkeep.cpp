// The editor's find operations.

#include "editor/editor.h"

#include "editor/find_state.h"

namespace editor {

// Starts, steps and ends the page's find, keeping its state in `find_` and scrolling to whichever
// match becomes current. A new find begins at the first match at or after the selection's start
// and wraps to the first match when none follows. A find without matches is still stored, so
// find_again can pick up matches that later edits create.
void Editor::find(std::string_view query, vorn::Context<Editor>& cx)
{
    find::Matches next{std::string(query), find::find_in(blocks(), query), 0};
    document::Position const from = std::min(selection().anchor, selection().head);
    auto const at = std::ranges::find_if(next.matches, [from](document::Range r) { return r.from >= from; });
    next.current = at == next.matches.end() ? 0 : static_cast<std::size_t>(at - next.matches.begin());
    if (next.current < next.matches.size()) {
        // Has to come before the move below, which empties `next`.
        reveal(next.matches[next.current].from);
    }
    find_->show(std::move(next));
    cx.notify();
}

void Editor::step_find(bool forward, vorn::Context<Editor>& cx)
{
    std::optional<document::Position> const current = find_->step(forward);
    if (!current) {
        return;
    }
    reveal(*current);
    cx.notify();
}

void Editor::end_find(bool select_match, vorn::Context<Editor>& cx)
{
    std::optional<find::Matches> ended = find_->end();
    // The find has already been taken out of `find_`, so its last match is read from `ended`.
    if (!ended) {
        return;
    }
    if (select_match && ended->current < ended->matches.size()) {
        document::Range const match = ended->matches[ended->current];
        select(match.from, match.to, cx);
        reveal(match.from);
    }
    cx.notify();
}

void Editor::find_again()
{
    find_->refind(blocks());
}

}  // namespace editor
