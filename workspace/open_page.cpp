// The open page: opening it in a writing view, closing it, and what its view reports.

#include <algorithm>

#include "api/bridge/on_main.h"
#include "collab/session/runtime_clock.h"
#include "connection/session_tokens.h"
#include "workspace/parts/parts.h"
#include "workspace/read_ahead.h"
#include "workspace/titles.h"
#include "workspace/workspace.h"

namespace workspace {

// Keeps one page at a time in a writing view and the rest of the workspace in step with it.
// Opening gathers the project title, live session, local backup and optional assistant, builds a
// view from them, subscribes to its events and then swaps it in for the previous view. From then
// on the view reports through follow_writing, which passes saves, edits and requests to the
// workspace. Listed titles and framing go the other way, from the workspace into the view. With no
// page open the slot is empty, and closing, framing and title updates return early.
void Workspace::open_page(library::Page page, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    navigation_->unopened.reset();
    // The page already on screen only gets the focus. No second view is built, so its edits, its
    // subscription and its place in the session stay as they are.
    if (writing_->open_page && cx.read_entity(writing_->open_page->view).page().id == page.id) {
        writing_->open_page->view.update(cx, [&](writing_view::WritingView& view, vorn::Context<writing_view::WritingView>& c) {
            view.focus_editor(window, c);
        });
        return;
    }
    keep_left_page(cx);
    // The slot is emptied whichever page is opened, so the warnings kept for a created page are
    // used at most once: they reach the new view if the ids match and are dropped otherwise.
    auto created = std::exchange(writing_->created_page, std::nullopt);
    util::SharedString project_title;
    // The title stays empty while the projects are not known or do not list this one.
    // library_changed can fill it in later.
    if (auto const* projects = cx.read_entity(views_->library).projects().known()) {
        auto const listed = std::ranges::find(*projects, page.project_id, &library::Project::id);
        if (listed != projects->end()) {
            project_title = shown_title(listed->title);
        }
    }
    // One collaboration session per project: pages of the same project share its connection.
    if (session_->live_session && session_->live_session->project() != page.project_id) {
        // Cleared before the next check, so that a page of another project gets a session of its
        // own instead of joining the one of the project before.
        session_->live_session.reset();
    }
    if (!session_->live_session) {
        // Without a collaboration endpoint no session is made, and the view is built with an empty
        // live_session.
        if (auto const& endpoint = session_->connection.collaboration()) {
            auto tokens = std::make_shared<connection::SessionTokens>(session_->connection.signed_in());
            auto [session, task] = collab::session::Session::create(*endpoint, std::move(tokens), page.project_id);
            std::move(task).start(collab::session::runtime_clock(cx->global<api::GlobalRuntime>().runtime));
            session_->live_session = std::move(session);
        }
    }
    writing_view::OpenPage open{page, std::move(project_title), session_->connection,
                                local::PageBackup(session_->local, session_->connection.signed_in().user_id(), page.id, page.project_id),
                                session_->live_session, std::nullopt};
    // The assistant needs the realtime connection; without one the field stays nullopt and the
    // page opens all the same.
    if (session_->realtime) {
        open.assistant = assist::Assistant{page.project_id, page.id, *session_->realtime, assist_->host,
                                           read_ahead::page_number(cx.read_entity(views_->library), page.id),
                                           assist_->memory.downgrade(), assist_->ratings, assist_->scenes};
    }
    auto view = cx.new_entity<writing_view::WritingView>([&](vorn::Context<writing_view::WritingView>& c) {
        return writing_view::WritingView::create(std::move(open), window, c);
    });
    if (created && created->first == page.id) {
        view.update(cx, [&](writing_view::WritingView& opened, vorn::Context<writing_view::WritingView>& c) {
            opened.set_warnings(std::move(created->second), c);
        });
    }
    // Subscribed before open_found hands over the contents, so that what the view reports from
    // then on has a listener. The subscription is stored beside the view in OpenPage, and the two
    // are dropped together.
    auto subscription = cx.subscribe_in(view, window,
                                        [](Workspace& self, vorn::Entity<writing_view::WritingView> const&,
                                           writing_view::WritingEvent const& event, vorn::Window& window,
                                           vorn::Context<Workspace>& cx) { self.follow_writing(event, window, cx); });
    // A page read ahead shows at once; one being read is awaited; else the view reads it itself.
    auto found = views_->page_contents.update(cx, [&](page_contents::PageContents& contents,
                                               vorn::Context<page_contents::PageContents>& c) { return contents.take(page.id, c); });
    view.update(cx, [&](writing_view::WritingView& opened, vorn::Context<writing_view::WritingView>& c) {
        opened.open_found(std::move(found), window, c);
    });
    // A view replaced without a leave (a page the library chose late) may hold unsaved edits:
    // they are kept on this computer, as closing the page keeps them.
    if (writing_->open_page && writing_->page_on_screen(cx).unsaved) {
        keep_draft_of(writing_->open_page->view, cx);
    }
    // emplace destroys the previous OpenPage with its view handle and subscription, so the draft
    // has to be taken before this line. The steps below that go through open_page, such as
    // frame_open_page, already mean the new view.
    writing_->open_page.emplace(parts::Writing::OpenPage{std::move(view), std::move(subscription)});
    frame_open_page(cx);
    writing_->open_page->view.update(cx, [&](writing_view::WritingView& opened, vorn::Context<writing_view::WritingView>& c) {
        opened.set_beside(vorn::AnyView(*panels_->beside), c);
    });
    keep_outline_of(page.project_id, window, cx);
    tell_side_panel(cx);
    follow_open_page(cx);
    keep_last_page(page.project_id, page.id, cx);
    // The last use of page: it is moved into the library here, so every step that reads its ids
    // has to stay above.
    views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
        library.page_opened(std::move(page), c);
    });
    read_around_open_page(cx);
    cx.notify();
}

// Closes without asking. The draft is started first, because the reset drops the view handle that
// keep_draft_of needs.
void Workspace::close_page(vorn::Context<Workspace>& cx)
{
    if (!writing_->open_page) {
        return;
    }
    keep_draft_of(writing_->open_page->view, cx);
    writing_->open_page.reset();
    cx.notify();
}

// Callers must still hold the view when they call this: open_page does so before its emplace,
// close_page before its reset.
void Workspace::keep_draft_of(vorn::Entity<writing_view::WritingView> const& view, vorn::Context<Workspace>& cx)
{
    // Detached: the draft is written though the view goes away.
    view.update(cx, [](writing_view::WritingView& open, vorn::Context<writing_view::WritingView>& c) {
            return open.keep_draft(c);
        })
        .detach();
}

// Each kind of event is its own type in the variant, and the branch is chosen at compile time. A
// kind without a branch is ignored and the build does not complain, so a new event needs a branch
// added here.
void Workspace::follow_writing(writing_view::WritingEvent const& event, vorn::Window& window,
                               vorn::Context<Workspace>& cx)
{
    namespace events = writing_view::events;
    std::visit(
        [&]<typename Kind>(Kind const& kind) {
            if constexpr (std::is_same_v<Kind, events::Saved> || std::is_same_v<Kind, events::SaveFailed>) {
                // Called for both outcomes; the first argument is true for Saved and false for
                // SaveFailed.
                duplicate_after_save(std::is_same_v<Kind, events::Saved>, window, cx);
                // A leave that waited for this save goes on: to its place, or to the question.
                if (auto waiting = navigation_->leaving.take_waiting()) {
                    if constexpr (std::is_same_v<Kind, events::Saved>) {
                        arrive_at(std::move(*waiting), window, cx);
                    } else {
                        ask_to_discard(std::move(*waiting), window, cx);
                    }
                }
            } else if constexpr (std::is_same_v<Kind, events::Opened>) {
                // A hit chosen while its page loaded is shown now.
                reveal_found(window, cx);
                if (auto chat = panels_->side_panel.chat()) {
                    chat->update(cx, [](chat::ChatPanel& panel, vorn::Context<chat::ChatPanel>& c) { panel.show_markers(c); });
                }
                follow_open_page(cx);
                vael_follow_page(window, cx);
            } else if constexpr (std::is_same_v<Kind, events::Changed>) {
                follow_open_page(cx);
                vael_follow_page(window, cx);
            } else if constexpr (std::is_same_v<Kind, events::SessionEnded>) {
                end_session(cx);
            } else if constexpr (std::is_same_v<Kind, events::Renamed>) {
                views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
                    library.edit_pages(
                        kind.page.project_id,
                        [&](std::vector<library::Page>& pages) {
                            // The whole entry is replaced by the page from the event. A page that
                            // is not in the list is not added.
                            auto const listed = std::ranges::find(pages, kind.page.id, &library::Page::id);
                            if (listed != pages.end()) {
                                *listed = kind.page;
                            }
                        },
                        c);
                });
            } else if constexpr (std::is_same_v<Kind, events::ToggleChat>) {
                toggle_chat(window, cx);
                focus_side_panel(window, cx);
            } else if constexpr (std::is_same_v<Kind, events::ToggleOutline>) {
                toggle_outline(window, cx);
                focus_side_panel(window, cx);
            } else if constexpr (std::is_same_v<Kind, events::OpenOptions>) {
                open_page_options(kind.bounds, window, cx);
            } else if constexpr (std::is_same_v<Kind, events::BackToProjects>) {
                navigate(Place::Library{}, window, cx);
            }
        },
        event);
}

// Carries the library's titles into the open view. If the projects are not known, or the page's
// project is not among them, the view is not touched and keeps the titles it has.
void Workspace::library_changed(vorn::Context<Workspace>& cx)
{
    if (!writing_->open_page) {
        return;
    }
    auto const& library = cx.read_entity(views_->library);
    auto const* projects = library.projects().known();
    auto const& page = cx.read_entity(writing_->open_page->view).page();
    if (projects == nullptr) {
        return;
    }
    auto const project = std::ranges::find(*projects, page.project_id, &library::Project::id);
    if (project == projects->end()) {
        return;
    }
    // Stays nullopt unless the library has this page's project open, knows its pages and lists
    // this one. With another project open in the library, only the project title is new to the
    // view.
    std::optional<util::SharedString> page_title;
    if (auto const& open = library.open(); open && open->project == page.project_id && open->pages.known()) {
        auto const& pages = *open->pages.known();
        if (auto const listed = std::ranges::find(pages, page.id, &library::Page::id); listed != pages.end()) {
            page_title = shown_title(listed->title);
        }
    }
    writing_->open_page->view.update(cx, [&](writing_view::WritingView& view, vorn::Context<writing_view::WritingView>& c) {
        view.set_listed_titles(shown_title(project->title), std::move(page_title), c);
    });
}

void Workspace::frame_open_page(vorn::Context<Workspace>& cx)
{
    if (!writing_->open_page) {
        return;
    }
    using writing_view::Framing;
    // Minimal mode wins over the sidebar: with both flags true the result is Framed. The sidebar
    // decides only when minimal_mode is false.
    Framing const framing = minimal_mode ? Framing::Framed : sidebar_open ? Framing::SidebarOpen : Framing::SidebarClosed;
    writing_->open_page->view.update(cx, [&](writing_view::WritingView& view, vorn::Context<writing_view::WritingView>& c) {
        view.set_framing(framing, c);
    });
}

// nullopt means that no page is open. The handle is returned by value, so it does not depend on
// the slot staying filled.
std::optional<vorn::Entity<writing_view::WritingView>> Workspace::open_view() const
{
    if (!writing_->open_page) {
        return std::nullopt;
    }
    return writing_->open_page->view;
}

}  // namespace workspace
