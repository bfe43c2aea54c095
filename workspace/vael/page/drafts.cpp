// The companion's streamed page text, shown as a live draft in the open page's editor: typed as
// it arrives, never part of the document until the action that writes it.

#include "api/vael/run.h"
#include "editor/agent/draft.h"
#include "editor/editor.h"
#include "workspace/vael/page/writing.h"
#include "workspace/workspace.h"

namespace workspace {

namespace {

editor::agent::draft::PlaceRequest place_of(api::vael::run::DariVuzar const& page)
{
    using editor::agent::draft::PlaceRequest;
    if (page.find) {
        return PlaceRequest::over(*page.find, page.at);
    }
    if (page.placement) {
        auto const placement = vael::page::written_at(*page.placement);
        return page.anchor ? PlaceRequest::at(placement, *page.anchor) : PlaceRequest::at(placement);
    }
    return PlaceRequest::none();
}

}  // namespace

void Workspace::show_vael_draft(std::string_view key, std::string_view text, api::vael::run::DariVuzar const& page,
                                vorn::Context<Workspace>& cx)
{
    auto editor = vael_editor(cx);
    if (!editor) {
        return;
    }
    auto const place = place_of(page);
    editor->update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) {
        if (!page.focus) {
            e.show_draft(key, page.part, text, place, c);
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
        c.notify();
    });
}

}  // namespace workspace
