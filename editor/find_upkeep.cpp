// The editor's find operations.

#include "editor/editor.h"

#include "editor/state.h"

namespace editor {

void Editor::find(std::string_view query, vorn::Context<Editor>& cx)
{
    find::Matches next{std::string(query), find::find_in(blocks(), query), 0};
    document::Position const from = std::min(selection().anchor, selection().head);
    auto const at = std::ranges::find_if(next.matches, [from](document::Range r) { return r.from >= from; });
    next.current = at == next.matches.end() ? 0 : static_cast<std::size_t>(at - next.matches.begin());
    if (next.current < next.matches.size()) {
        reveal(next.matches[next.current].from);
    }
    state_->find = std::move(next);
    cx.notify();
}

void Editor::step_find(bool forward, vorn::Context<Editor>& cx)
{
    if (!state_->find || !state_->find->step(forward)) {
        return;
    }
    reveal(state_->find->matches[state_->find->current].from);
    cx.notify();
}

void Editor::end_find(bool select_match, vorn::Context<Editor>& cx)
{
    std::optional<find::Matches> ended = std::exchange(state_->find, std::nullopt);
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
    if (state_->find) {
        state_->find->refind(blocks());
    }
}

}  // namespace editor
