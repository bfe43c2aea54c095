// The companion's streamed page text, shown as a live draft in the editor of the page it follows
// (the page the workspace shows): typed as it arrives, never part of the document until the
// action that writes it. The companion holds that editor already for reading along, so the drafts
// of a run ask nothing of the workspace.

#include <fmt/format.h>

#include "editor/agent/draft.h"
#include "editor/editor.h"
#include "companion/follow/reading_along.h"
#include "companion/turn/written_at.h"
#include "companion/turn/turn.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

editor::agent::draft::PlaceRequest place_of(api::vael::run::DariVuzar const& page)
{
    using editor::agent::draft::PlaceRequest;
    if (page.find) {
        return PlaceRequest::over(*page.find, page.at);
    }
    if (page.placement) {
        auto const placement = turn::written_at(*page.placement);
        return page.anchor ? PlaceRequest::at(placement, *page.anchor) : PlaceRequest::at(placement);
    }
    return PlaceRequest::none();
}

void draft_in(editor::Editor& e, std::string_view key, turn::PageText const& text, vorn::Context<editor::Editor>& cx)
{
    auto const place = place_of(text.page);
    if (!text.page.focus) {
        e.show_draft(key, text.page.part, text.text, place, cx);
        return;
    }
    // A focus only moves where the companion writes next: the passage it names becomes the
    // draft's caret, brought into view.
    auto const found = e.draft_place(place);
    if (!found) {
        return;
    }
    auto& live = e.draft_for(key);
    live.cursor = found->from;
    live.reveal = true;
    e.reveal(found->from);
    cx.notify();
}

}  // namespace

void Vael::show_drafts(std::vector<turn::PageText> texts, std::string_view turn_id, vorn::Context<Vael>& cx)
{
    auto const& followed = along_->page();
    auto editor = follow::editor(followed);
    if (!editor) {
        return;
    }
    editor->update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) {
        for (auto const& text : texts) {
            if (text.page.page_id != followed->page_id) {
                continue;
            }
            draft_in(e, fmt::format("{}:{}", turn_id, text.page.part), text, c);
        }
    });
}

void Vael::clear_drafts(vorn::Context<Vael>& cx)
{
    if (auto editor = follow::editor(along_->page())) {
        editor->update(cx, [](editor::Editor& e, vorn::Context<editor::Editor>& c) { e.clear_draft(c); });
    }
}

}  // namespace workspace::vael
