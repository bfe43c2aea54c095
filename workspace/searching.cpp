/*
 * Keeps one palette in panels_->search and turns its events into focus changes and navigation. A
 * chosen page passage or chat is first stored in navigation_->reveal, then navigation goes to the
 * hit's place where needed, and reveal_found uses the reveal up once the open page has a draft and
 * matches it. Until then the reveal stays stored, so reveal_found can be called again without
 * losing the hit. A hit with nothing further to show clears the reveal, so an earlier hit cannot
 * act on a later page.
 */
#include "workspace/workspace.h"

#include "vorn/window_input/window_input.h"
#include "workspace/parts/parts.h"

#include <array>

// The workspace's side of search: opening and closing the palette over the window, and going to
// the hit the writer chose.
namespace workspace {

using search::palette::PaletteEvent;
using search::palette::SearchPalette;

// Acts as a toggle: a second call while the palette is open closes it. Without the ShowSearch
// global it only shows a prompt and opens nothing.
void Workspace::search_writing(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (!cx->has_global<search::ShowSearch>()) {
        auto const buttons = std::array{util::SharedString::from_static("OK")};
        (void)window.prompt(vorn::PromptLevel::Info, util::SharedString(search::search_off),
                            util::SharedString(search::search_off_detail), buttons, cx);
        return;
    }
    if (panels_->search) {
        close_search(window, cx);
        return;
    }
    // Never over a dialog: the palette would take the focus from it.
    if (panels_->feedback) {
        return;
    }
    // Read before the palette exists, while the focus is still where the writer left it;
    // close_search gives it back.
    std::optional<vorn::FocusHandle> restore;
    if (auto* input = window.input()) {
        restore = input->focused(cx);
    }
    // Stays empty in the library and the settings, and wherever the place has no project, so the
    // palette is then created without one.
    std::optional<std::string> project;
    if (!navigation_->history.current.is<Place::Library>() && !navigation_->history.current.is<Place::Settings>()) {
        if (auto const* id = navigation_->history.current.project()) {
            project = *id;
        }
    }
    auto palette = cx.new_entity<SearchPalette>([&](vorn::Context<SearchPalette>& c) {
        return SearchPalette::create(session_->connection, std::move(project), window, c);
    });
    auto subscription = cx.subscribe_in(palette, window,
                                        [](Workspace& self, vorn::Entity<SearchPalette> const&, PaletteEvent const& event,
                                           vorn::Window& window, vorn::Context<Workspace>& cx) {
                                            self.follow_palette(event, window, cx);
                                        });
    panels_->search.reset();
    // The palette, its subscription and the focus to restore share one slot, so a single reset
    // drops all three.
    panels_->search.emplace(parts::Panels::OpenSearch{std::move(palette), std::move(subscription), std::move(restore)});
    cx.notify();
}

void Workspace::close_search(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (!panels_->search) {
        return;
    }
    // Moved out first because the reset destroys the object that holds it. If nothing had the
    // focus when the palette opened, the workspace's own handle takes it.
    auto restore = std::move(panels_->search->restore_focus);
    panels_->search.reset();
    if (auto* input = window.input()) {
        input->focus(restore.value_or(focus_handle_), cx);
    }
    cx.notify();
}

// Handles the two events without a hit first, so std::get below can only meet Open. A hit takes
// the focus to the workspace itself, where close_search would return it to its old holder.
void Workspace::follow_palette(PaletteEvent const& event, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (std::holds_alternative<search::palette::Close>(event)) {
        close_search(window, cx);
        return;
    }
    if (std::holds_alternative<search::palette::SessionEnded>(event)) {
        close_search(window, cx);
        end_session(cx);
        return;
    }
    // Copied: the palette that carries it goes now, without giving the old focus back.
    api::search::SearchHit const hit = std::get<search::palette::Open>(event).hit;
    panels_->search.reset();
    focus_self(window, cx);
    std::visit(
        [&]<typename Kind>(Kind const& found) {
            if constexpr (std::is_same_v<Kind, api::search::Found::Project>) {
                navigation_->reveal.reset();
                navigate(Place::Project{hit.project_id}, window, cx);
            } else if constexpr (std::is_same_v<Kind, api::search::Found::Chat>) {
                navigation_->reveal = search::Reveal{search::Reveal::OfProject{hit.project_id, found.id, found.message_id}};
                // With a page of the hit's project already open, the writer stays on it and the
                // chat opens beside it. From a page of another project, or from any place that is
                // not a page, the project is shown first and the reveal waits.
                if (!navigation_->history.current.is<Place::Page>() || !navigation_->history.current.belongs_to(hit.project_id)) {
                    navigate(Place::Project{hit.project_id}, window, cx);
                }
            } else {
                if (found.anchor) {
                    navigation_->reveal = search::Reveal{search::Reveal::InPage{found.id, *found.anchor}};
                } else {
                    navigation_->reveal.reset();
                }
                navigate(Place::Page{hit.project_id, found.id}, window, cx);
            }
        },
        hit.found.value);
    // Serves a hit whose page is already open with its draft. Otherwise this returns early and the
    // reveal is kept.
    reveal_found(window, cx);
    cx.notify();
}

void Workspace::reveal_found(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (!writing_->open_page || !navigation_->reveal) {
        return;
    }
    auto const& view = cx.read_entity(writing_->open_page->view);
    if (view.draft() == nullptr) {
        return;
    }
    if (auto const* of_project = std::get_if<search::Reveal::OfProject>(&navigation_->reveal->value)) {
        // A chat hit opens its session beside a page of its project, once one is open.
        if (of_project->project != view.page().project_id) {
            return;
        }
        // Moved out before the reset, which destroys the value of_project points into. Clearing
        // the reveal before the session opens also means the same hit cannot be acted on twice.
        auto hit = std::move(*of_project);
        navigation_->reveal.reset();
        (void)open_chat_session(std::move(hit.chat_session), std::move(hit.message), window, cx);
        cx.notify();
        return;
    }
    auto const* in_page = std::get_if<search::Reveal::InPage>(&navigation_->reveal->value);
    if (in_page->page != view.page().id) {
        return;
    }
    auto const& anchor = in_page->anchor;
    // The search has to run before the reset below, since anchor refers into the reveal. The
    // reveal is then cleared whether or not the passage was found, so a hit is tried once on its
    // page.
    auto const found = cx.read_entity(view.draft()->editor).document().find_search_passage(anchor.quote, anchor.before, anchor.after);
    navigation_->reveal.reset();
    writing_->open_page->view.update(cx, [&](writing_view::WritingView& opened, vorn::Context<writing_view::WritingView>& c) {
        // Edited since the search read it, the passage may be gone: the view says so.
        opened.set_passage_moved(!found.has_value(), c);
        // On a miss the focus and the view's position are left alone and only the notice is set; a
        // later hit that is found clears the notice again.
        if (found) {
            opened.focus_editor(window, c);
            opened.reveal_passage(found->from, found->to, c);
        }
    });
    cx.notify();
}

}  // namespace workspace
