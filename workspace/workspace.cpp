// The workspace's construction, its navigation between places, and its library upkeep.

#include "workspace/workspace.h"

#include <algorithm>

#include <fmt/format.h>

#include "api/bridge/on_main.h"
#include "collab/session/runtime_clock.h"
#include "util/log.h"
#include "vorn/elements/image_source.h"
#include "vorn/window/prompt_buttons.h"
#include "vorn/window_input/window_input.h"
#include "connection/on_main.h"
#include "connection/session_tokens.h"
#include "workspace/home/cover/project_cover.h"
#include "workspace/newsletter_signup/newsletter_signup.h"
#include "workspace/parts/parts.h"
#include "workspace/read_ahead.h"
#include "workspace/vael/globals.h"
#include "workspace/vael/host/workspace_host.h"
#include "workspace/settings/section.h"
#include "workspace/writing_view/draft.h"

namespace workspace {

namespace {

constexpr std::string_view target = "workspace";

using library::LibraryEvent;
using navigation::Place;

}  // namespace

// Builds the workspace in the order its parts need one another: entities first, then the object
// around them, then the session's services, the assist and the companion. Subscriptions gather in
// a local list meanwhile, because the workspace that owns them does not exist until halfway
// through.
Workspace Workspace::create(connection::Connection connection, local::LocalStore local, vorn::Window& window,
                            vorn::Context<Workspace>& cx)
{
    // The cache is made with the signed-in user's id, so the library works on that user's entries.
    auto library = cx.new_entity<library::Library>([&](vorn::Context<library::Library>& c) {
        return library::Library::create(local::LibraryCache{local, util::SharedString(connection.signed_in().user_id())},
                                        connection, c);
    });
    auto account = cx.new_entity<account::Account>(
        [&](vorn::Context<account::Account>& c) { return account::Account::create(connection, c); });

    std::vector<vorn::Subscription> subscriptions;
    // Two links to the library: its events go to follow_library, which acts on one outcome such as
    // a chosen page, while any announced change goes to library_observed, which refreshes what is
    // derived from the lists.
    subscriptions.push_back(cx.subscribe_in(
        library, window,
        [](Workspace& self, vorn::Entity<library::Library> const&, LibraryEvent const& event, vorn::Window& window,
           vorn::Context<Workspace>& cx) { self.follow_library(event, window, cx); }));
    subscriptions.push_back(cx.observe_in(library, window,
                                          [](Workspace& self, vorn::Entity<library::Library> const&,
                                             vorn::Window& window, vorn::Context<Workspace>& cx) {
                                              self.library_observed(window, cx);
                                          }));
    // The account's changes need nothing but a redraw.
    subscriptions.push_back(cx.observe(
        account, [](Workspace&, vorn::Entity<account::Account> const&, vorn::Context<Workspace>& cx) { cx.notify(); }));

    auto transfers = cx.new_entity<transfers::Transfers>(
        [&](vorn::Context<transfers::Transfers>& c) { return transfers::Transfers(connection, local, c.focus_handle()); });
    subscriptions.push_back(cx.observe(
        transfers, [](Workspace&, vorn::Entity<transfers::Transfers> const&, vorn::Context<Workspace>& cx) { cx.notify(); }));
    // The transfers can find the session over before the library does; both ways lead to
    // end_session, which acts once.
    subscriptions.push_back(cx.subscribe(transfers, [](Workspace& self, vorn::Entity<transfers::Transfers>,
                                                       transfers::SessionEnded const&, vorn::Context<Workspace>& cx) {
        self.end_session(cx);
    }));
    transfers.update(cx, [](transfers::Transfers& t, vorn::Context<transfers::Transfers>& c) {
        t.read_saved(c);
        // Watches every transfer, as on the library home; arrive narrows this when the writer goes
        // elsewhere.
        t.watch({transfers::Watched::Everywhere{}}, c);
    });

    auto focus = cx.focus_handle();
    // A window may have no input, in which case nothing is focused.
    if (auto* input = window.input()) {
        input->focus(focus, cx);
    }
    auto contents = cx.new_entity<page_contents::PageContents>(
        [&](vorn::Context<page_contents::PageContents>&) { return page_contents::PageContents(local, connection); });
    // The connection and the local store are copied in, since the steps below still use them; the
    // entities are moved.
    Workspace workspace(std::move(focus), connection, local, std::move(library), std::move(account), std::move(contents));
    // Without an endpoint no channel is started. This has to come before the companion is made,
    // which is handed session_->realtime as it stands then.
    if (auto const& endpoint = connection.realtime_endpoint()) {
        // One token holder for the channel's every reconnection, so a refresh is made once.
        auto tokens = std::make_shared<connection::SessionTokens>(connection.signed_in());
        auto clock = collab::session::runtime_clock(cx->global<api::GlobalRuntime>().runtime);
        auto started = realtime::Realtime::create(*endpoint, std::move(tokens), std::move(clock));
        workspace.session_->realtime = std::move(started.realtime);
        // The channel's own work runs on the background executor, and its task is held by the
        // session.
        workspace.session_->realtime_task = cx.background_executor().spawn(std::move(started.task));
    }
    if (auto pending = newsletter_signup::Pending::of(connection)) {
        // Only a choice an earlier start could not send is kept; it is sent again now.
        workspace.session_->newsletter_task = newsletter_signup::subscribe(connection, local, std::move(*pending), true, cx);
    }
    workspace.session_->provenance =
        cx.new_entity<provenance::Provenance>([&](vorn::Context<provenance::Provenance>&) { return provenance::Provenance(connection); });
    // Made before the assist, whose host is read from this entity.
    workspace.session_->writing_settings = cx.new_entity<writing_settings::WritingSettings>(
        [&](vorn::Context<writing_settings::WritingSettings>& c) { return writing_settings::WritingSettings(connection, c); });
    // One ratings entity is shared: the assist holds it and the rating requests are built on it,
    // so both work with the same ratings.
    auto ratings = cx.new_entity<assist::ratings::ResultRatings>([](auto&) { return assist::ratings::ResultRatings{}; });
    // The assist host is the writing settings': they publish the writer's settings and models on it.
    workspace.assist_ = std::make_unique<parts::Assist>(parts::Assist{
        cx.read_entity(*workspace.session_->writing_settings).assist_host(),
        cx.new_entity<assist::AssistMemory>([](auto&) { return assist::AssistMemory{}; }), ratings,
        cx.new_entity<rating_requests::RatingRequests>([&](vorn::Context<rating_requests::RatingRequests>& c) {
            return rating_requests::RatingRequests(connection, ratings, c);
        }),
        cx.new_entity<assist::scenes::CaretScenes>([](auto&) { return assist::scenes::CaretScenes{}; })});
    // Recording an applied edit and opening the voice settings are the workspace's; the writing
    // settings serve the settings' own requests on the same host.
    subscriptions.push_back(cx.subscribe_in(
        workspace.assist_->host, window,
        [](Workspace& self, vorn::Entity<assist::host::AssistHost> const&, assist::host::HostRequest const& request,
           vorn::Window& window, vorn::Context<Workspace>& cx) {
            namespace requests = assist::host::requests;
            // A record is passed on only while the provenance exists. Requests of a kind not named
            // in this chain are left alone here.
            if (auto const* record = std::get_if<requests::Record>(&request); record && self.session_->provenance) {
                self.session_->provenance->update(cx, [&](provenance::Provenance& provenance, vorn::Context<provenance::Provenance>& pcx) {
                    provenance.record(record->applied, pcx);
                });
            } else if (std::holds_alternative<requests::OpenVoiceSettings>(request)) {
                // The section travels as its number, the form show_settings_section takes.
                self.show_settings_section(static_cast<std::uint8_t>(settings::SettingsSection::VoiceAndStyle), window, cx);
            } else if (auto const* handoff = std::get_if<requests::ContinueInChat>(&request)) {
                self.continue_in_chat(*handoff, window, cx);
            }
        }));
    // The banners are built from the transfers entity, so they come before the line that moves it
    // into the panels.
    workspace.panels_->transfer_banners = transfers::recovery::banner::TransferBanners::create(transfers, cx.weak_entity(), cx);
    workspace.panels_->transfers = std::move(transfers);
    workspace.panels_->sharing = sharing::Sharing::create(connection, sharing::web_origin(cx), cx);
    workspace.panels_->beside = cx.new_entity<side_panel::beside::Beside>(
        [](vorn::Context<side_panel::beside::Beside>& c) { return side_panel::beside::Beside(c.focus_handle()); });
    // Without this global the companion's entity stays absent, and code that uses it has to allow
    // for that.
    if (cx->has_global<vael::ShowVael>()) {
        workspace.companion_->vael = cx.new_entity<vael::Vael>([&](vorn::Context<vael::Vael>& c) {
            return vael::Vael(connection, vael::kept_on_computer(local), workspace.session_->realtime,
                              vael::workspace_host(cx.weak_entity(), local), window, c);
        });
    }
    ask_for_computer_use(window, cx);
    // Quitting is given the task that finishes the typed sends. If the workspace is already gone,
    // a completed task takes its place, so the quit has nothing to wait for.
    subscriptions.push_back(cx->on_app_quit([self = cx.weak_entity()](vorn::App& app) {
        return self.update(app, [](Workspace& w, vorn::Context<Workspace>& c) { return w.finish_typed_sends(c); })
            .value_or(vorn::Task<void>::ready());
    }));
    // Handed over last, once every subscription has been added to the local list.
    workspace.subscriptions_ = std::move(subscriptions);
    return workspace;
}

// The parts live on the heap behind unique_ptr, so moving the workspace moves pointers and leaves
// the parts themselves where they are.
Workspace::Workspace(vorn::FocusHandle focus_handle, connection::Connection connection, local::LocalStore local,
                     vorn::Entity<library::Library> library, vorn::Entity<account::Account> account,
                     vorn::Entity<page_contents::PageContents> page_contents)
    : focus_handle_(std::move(focus_handle)),
      session_(std::make_unique<parts::Session>(std::move(connection), std::move(local), std::move(account))),
      views_(std::make_unique<parts::LibraryViews>(std::move(library), std::move(page_contents))),
      navigation_(std::make_unique<parts::Navigation>()),
      panels_(std::make_unique<parts::Panels>()),
      writing_(std::make_unique<parts::Writing>()),
      commands_(std::make_unique<parts::ProjectCommands>()),
      settings_(std::make_unique<parts::Settings>()),
      record_(std::make_unique<parts::WritingRecord>()),
      companion_(std::make_unique<parts::Companion>())
{
}

// Defaulted in this file, where the parts' headers are included, because destroying their
// unique_ptrs needs complete types.
Workspace::Workspace(Workspace&&) noexcept = default;
Workspace& Workspace::operator=(Workspace&&) noexcept = default;
Workspace::~Workspace() = default;

// ---- navigation ------------------------------------------------------------------------------

void Workspace::navigate(Place place, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // Asking for the page already on screen only focuses its editor. The view's own page id is
    // compared as well as the history, because while a save is awaited the history names the
    // target and the old page is still the one open.
    if (auto const* page = place.as<Place::Page>(); page != nullptr && writing_->open_page && place == navigation_->history.current &&
                                                     cx.read_entity(writing_->open_page->view).page().id == page->page) {
        writing_->open_page->view.update(cx, [&](writing_view::WritingView& view, vorn::Context<writing_view::WritingView>& c) {
            view.focus_editor(window, c);
        });
        return;
    }
    // The free function of the same name decides from the history and any pending leave; the
    // qualification keeps the member from being found instead. No result means there is nothing to
    // do.
    if (auto next = workspace::navigate(navigation_->history, navigation_->leaving, std::move(place))) {
        leave(std::move(*next), window, cx);
    }
}

void Workspace::go_back(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // Going back and going forward pass through leave just as navigate does, so an unsaved page is
    // handled the same way whichever route the writer takes.
    if (auto next = workspace::go_back(navigation_->history, navigation_->leaving)) {
        leave(std::move(*next), window, cx);
    }
}

void Workspace::go_forward(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (auto next = workspace::go_forward(navigation_->history, navigation_->leaving)) {
        leave(std::move(*next), window, cx);
    }
}

// The single gate between a decided move and its arrival. leave_step weighs the pending leave, the
// new one and the page on screen, then drops the move, completes it at once or holds it until the
// page is saved.
void Workspace::leave(Leaving next, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    switch (leave_step(navigation_->leaving, next, writing_->page_on_screen(cx))) {
    case LeaveStep::Dropped:
        return;
    case LeaveStep::Arrive:
        arrive_at(std::move(next), window, cx);
        return;
    case LeaveStep::WaitForSave:
        // The move is parked before the save is started, so it is in place when the save settles.
        // open_page is used unchecked below: this step may be chosen only while a page is open.
        navigation_->leaving = std::move(next);
        // The history already names the target; the old view stays until the save settles it.
        writing_->open_page->view.update(cx, [](writing_view::WritingView& view, vorn::Context<writing_view::WritingView>& c) {
            view.save_now(c);
        });
        cx.notify();
        return;
    }
}

void Workspace::arrive_at(Leaving leave, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // Cleared first, so that what the arrival sets off does not find a leave still pending.
    navigation_->leaving = {};
    if (auto const* move = leave.navigate()) {
        arrive(move->target, window, cx);
    } else if (leave.departing()) {
        cx.emit(WorkspaceEvent::Left);
    }
}

// Brings the workspace to a place: the navigation state first, then the transfers to watch, what
// the old place held, the new place's own contents, and last the companion.
void Workspace::arrive(Place place, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    navigation_->arrive(place);
    // The transfers under way of where the writer now is: all imports on the library home, a
    // project's imports and exports in it, none elsewhere.
    transfers::Watched watched{transfers::Watched::Nothing{}};
    if (place.is<Place::Library>()) {
        watched = {transfers::Watched::Everywhere{}};
    } else if (place.is<Place::Project>() || place.is<Place::Page>()) {
        // Both kinds of place belong to a project, which is why project() can be read without a
        // check.
        watched = {transfers::Watched::Project{*place.project()}};
    }
    panels_->transfers->update(cx, [&](transfers::Transfers& t, vorn::Context<transfers::Transfers>& c) { t.watch(std::move(watched), c); });
    // The record's view lives at its place alone; leaving it drops the reads under way.
    record_->shown.reset();
    if (!place.is<Place::Library>()) {
        // Dropping the task stops the timed reads ahead. It also forgets which projects they were
        // for, so the next visit to the library home starts them anew.
        views_->prewarming.reset();
        // The covers show on the library home alone: what their pictures take decoded, on the
        // heap and in the atlas, goes until it shows them again. Their shared artwork too, or its
        // few pixels alone would hold a whole atlas texture of pictures.
        for (auto const& cover : views_->covers.ready_images()) {
            vorn::release_decoded(cover, window, cx.app());
        }
        home::cover::ProjectCover::release_artwork(window, cx.app());
    }

    // Each kind of place has its own branch, chosen at compile time. A kind without one would
    // arrive with nothing shown for it.
    std::visit(
        [&]<typename Kind>(Kind const& kind) {
            if constexpr (std::is_same_v<Kind, Place::Library>) {
                // Dropped without keeping a draft: a page is only left for the library home once
                // its save settled, or the writer chose to discard its changes. Its saved text
                // goes to the cache for its reopening; the other places keep the page open behind
                // them, so it is not left yet.
                show_side_panel(side_panel::SidePanel{side_panel::panels::Closed{}}, window, cx);
                keep_outline_of(std::nullopt, window, cx);
                // Has to run before the page is reset on the next line, since it reads the saved
                // text from the open view.
                keep_left_page(cx);
                writing_->open_page.reset();
                drop_canvas(cx);
                // Both calls are repeated by library_observed while the writer is here, so lists
                // that arrive later are covered too.
                load_previews(cx);
                prewarm_projects(cx);
                focus_self(window, cx);
            } else if constexpr (std::is_same_v<Kind, Place::Project>) {
                // No page is named. The library answers with an event, and when that is a chosen
                // page follow_library turns this place into the page's own.
                views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
                    library.open_project(kind.project, std::nullopt, c);
                });
            } else if constexpr (std::is_same_v<Kind, Place::Page>) {
                // A page already in the list opens without waiting for the library. The return
                // leaves only this visitor, so the companion is still updated and the redraw still
                // asked for below.
                if (auto listed = views_->listed_page(kind, cx)) {
                    open_page(std::move(*listed), window, cx);
                    return;
                }
                // The page is not in the list yet, so the library opens the project with it as the
                // wanted page. PageChosen or PageMissing then settles in follow_library whether it
                // can be shown.
                views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
                    library.open_project(kind.project, kind.page, c);
                });
            } else if constexpr (std::is_same_v<Kind, Place::Settings>) {
                show_settings(kind.section, window, cx);
                focus_self(window, cx);
            } else if constexpr (std::is_same_v<Kind, Place::Canvas>) {
                show_canvas(kind, window, cx);
            } else if constexpr (std::is_same_v<Kind, Place::WritingRecord>) {
                show_writing_record(kind, window, cx);
            }
        },
        place.value);
    // Comes after the branches, so the companion follows the page state the arrival has just set
    // up.
    vael_follow_page(window, cx);
    cx.notify();
}

// Asks whether unsaved edits may go and settles the pending leave by the answer. Discarding
// completes the move; any other outcome keeps the page and the writer where they are.
void Workspace::ask_to_discard(Leaving leave, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto const buttons = DiscardQuestion::buttons();
    auto answer = vorn::prompt_with_buttons(window, DiscardQuestion::level, util::SharedString(DiscardQuestion::message),
                                            util::SharedString(DiscardQuestion::detail), buttons, cx);
    // The leave moves into the coroutine, which is mutable so that it can pass the leave on once
    // the answer is known.
    auto task = cx.spawn_in(window, [answer = std::move(answer), leave = std::move(leave)](
                                        vorn::WeakEntity<Workspace> self,
                                        vorn::AsyncWindowContext cx) mutable -> vorn::Task<void> {
        // May hold no button index, so the test for discarding takes the optional as it is.
        std::optional<std::size_t> chosen = co_await answer;
        bool const discard = DiscardQuestion::discards(chosen);
        auto settled = cx.update([&](vorn::Window& window, vorn::App& app) {
            return self
                .update(app,
                        [&](Workspace& workspace, vorn::Context<Workspace>& cx) {
                            workspace.navigation_->leaving = {};
                            if (discard) {
                                // The page's view goes too: kept open behind a canvas, settings or
                                // record place, it would save the discarded edits on return.
                                if (workspace.writing_->open_page) {
                                    // The kept draft goes while the view that knows it is still
                                    // there.
                                    workspace.writing_->open_page->view.update(
                                        cx, [](writing_view::WritingView& view, vorn::Context<writing_view::WritingView>& c) {
                                            view.discard_kept_draft(c);
                                        });
                                }
                                // Closed before the arrival: on the way to the library home
                                // keep_left_page then finds no open page, so nothing of the
                                // discarded page is put into the cache.
                                workspace.writing_->open_page.reset();
                                workspace.arrive_at(std::move(leave), window, cx);
                            } else {
                                // The history is passed along because it may already name the
                                // place the writer is now not going to.
                                keep_editing(std::move(leave), workspace.navigation_->history);
                                cx.notify();
                            }
                        })
                .has_value();
        });
        // The outer result is missing when the window is gone, the inner one is false when the
        // workspace is; both mean there is nobody left to move.
        if (!settled || !*settled) {
            util::log::debug(target, "the window closed while the writer was asked");
        }
    });
    // The question itself is the pending leave, and its task lives there for as long as the answer
    // is awaited.
    navigation_->leaving = Leaving::Asking{std::move(task)};
}

// ---- session end -----------------------------------------------------------------------------

void Workspace::end_session(vorn::Context<Workspace>& cx)
{
    // The transfers, the library and a failed request can each report the end of the session. The
    // first report starts the task and later ones find it here, so the draft is kept and the event
    // sent once.
    if (session_->ending) {
        return;
    }
    // Stays empty without an open page, and then the event goes out with nothing to wait for.
    std::optional<vorn::Task<void>> keeping;
    if (writing_->open_page) {
        keeping = writing_->open_page->view.update(
            cx, [](writing_view::WritingView& view, vorn::Context<writing_view::WritingView>& c) { return view.keep_draft(c); });
    }
    session_->ending = cx.spawn([keeping = std::move(keeping)](vorn::WeakEntity<Workspace> self,
                                                             vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        // The writer's text is on this computer before the window goes back to sign-in.
        if (keeping) {
            co_await std::move(*keeping);
        }
        auto announced = self.update(cx, [](Workspace&, vorn::Context<Workspace>& cx) {
            cx.emit(WorkspaceEvent::SessionEnded);
        });
        if (!announced) {
            util::log::debug(target, "the workspace closed as its session ended");
        }
        co_return;
    });
}

// ---- following the library -------------------------------------------------------------------

void Workspace::follow_library(LibraryEvent const& event, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // Turns the library's answers into what the workspace shows. An answer about a project the
    // writer has left in the meantime does not change the place.
    std::visit(
        [&]<typename Kind>(Kind const& kind) {
            if constexpr (std::is_same_v<Kind, library::PageChosen>) {
                // The listing may arrive after the writer has gone to another project; opening its
                // page then would pull them back.
                if (!navigation_->history.current.belongs_to(kind.page.project_id)) {
                    return;
                }
                // The current entry is replaced, not added to. With the project p current and page
                // q chosen, the entry becomes the page q of p, so going back skips the bare
                // project instead of landing there and being sent forward to a page again.
                navigation_->history.current = Place::Page{kind.page.project_id, kind.page.id};
                open_page(kind.page, window, cx);
            } else if constexpr (std::is_same_v<Kind, library::ListingFailed>) {
                if (navigation_->history.current.belongs_to(kind.project)) {
                    // The page goes before the failure takes its place, and drafts listed for an
                    // earlier missing page go with it.
                    close_page(cx);
                    navigation_->unlisted.reset();
                    navigation_->unopened = unopened::Unopened{unopened::Unopened::Project{kind.project}};
                    cx.notify();
                }
                // Runs for another project's failure too: the focus moves although the place shown
                // does not.
                focus_self(window, cx);
            } else if constexpr (std::is_same_v<Kind, library::PageMissing>) {
                page_not_listed(kind.project, kind.page, window, cx);
            } else {
                // Catches every event kind not named above. A new kind added to LibraryEvent would
                // end the session until it gets a branch of its own.
                end_session(cx);
            }
        },
        event);
}

// Shows that the wanted page is not in its project's list, together with the drafts this computer
// holds for pages that are no longer listed.
void Workspace::page_not_listed(library::ProjectId const& project, library::PageId const& page, vorn::Window& window,
                                vorn::Context<Workspace>& cx)
{
    // Project and page both have to match, so a late answer about a page the writer has moved on
    // from closes nothing.
    if (navigation_->history.current == Place(Place::Page{project, page})) {
        close_page(cx);
        auto listed = read_ahead::listed_page_ids(cx.read_entity(views_->library), project);
        // Worked out before unopened is overwritten below. If page a of a project was missing and
        // now page b of the same project is, the drafts entity is kept and given the new list; for
        // another project, or after a failed listing, a new one is made.
        bool const same_project = navigation_->unopened && std::holds_alternative<unopened::Unopened::Page>(navigation_->unopened->value) &&
                                  navigation_->unopened->project() == project && navigation_->unlisted;
        if (same_project) {
            navigation_->unlisted->drafts.update(cx, [&](UnlistedDrafts& drafts, vorn::Context<UnlistedDrafts>& c) {
                drafts.list(std::move(listed), c);
            });
        } else {
            // The drafts are looked up by project and by user, so another account's drafts on this
            // computer do not appear.
            local::ProjectDrafts source{session_->local, project, util::SharedString(session_->connection.signed_in().user_id())};
            auto drafts = cx.new_entity<UnlistedDrafts>([&](vorn::Context<UnlistedDrafts>& c) {
                return UnlistedDrafts::create(std::move(source), std::move(listed), c);
            });
            auto observer = cx.observe(drafts, [](Workspace&, vorn::Entity<UnlistedDrafts> const&,
                                                  vorn::Context<Workspace>& cx) { cx.notify(); });
            // The entity and its observer are stored as one, so replacing the drafts also replaces
            // the link that redraws for them.
            navigation_->unlisted.emplace(parts::Navigation::Unlisted{std::move(drafts), std::move(observer)});
        }
        navigation_->unopened = unopened::Unopened{unopened::Unopened::Page{project, page}};
        cx.notify();
    }
    focus_self(window, cx);
}

void Workspace::library_observed(vorn::Window&, vorn::Context<Workspace>& cx)
{
    // Covers are loaded wherever the writer is; the previews and the reading ahead wait for the
    // library home.
    load_covers(cx);
    if (navigation_->history.current.is<Place::Library>()) {
        load_previews(cx);
        prewarm_projects(cx);
    }
    library_changed(cx);
    // The drafts shown for a page no longer listed follow the project's list as it is read again.
    if (navigation_->unopened && std::holds_alternative<unopened::Unopened::Page>(navigation_->unopened->value) && navigation_->unlisted) {
        auto const& library = cx.read_entity(views_->library);
        // The library may have another project open by now, whose list would make the drafts of
        // this one look unlisted.
        if (library.open() && library.open()->project == navigation_->unopened->project()) {
            auto listed = read_ahead::listed_page_ids(library, navigation_->unopened->project());
            navigation_->unlisted->drafts.update(cx, [&](UnlistedDrafts& drafts, vorn::Context<UnlistedDrafts>& c) {
                drafts.list(std::move(listed), c);
            });
        }
    }
    cx.notify();
}

// Reads the current project's list again. On a page that page is asked for once more; on a bare
// project none is; at any other place nothing happens.
void Workspace::list_pages_again(vorn::Context<Workspace>& cx)
{
    std::optional<library::PageId> wanted;
    if (auto const* page = navigation_->history.current.as<Place::Page>()) {
        wanted = page->page;
    } else if (!navigation_->history.current.is<Place::Project>()) {
        return;
    }
    views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
        library.reopen_project(*navigation_->history.current.project(), std::move(wanted), c);
    });
}

// ---- reading ahead ---------------------------------------------------------------------------

void Workspace::read_project_ahead(library::ProjectId const& project, vorn::Context<Workspace>& cx)
{
    // The page the project reopens at is the one the writer most likely opens next.
    if (auto const* projects = cx.read_entity(views_->library).projects().known()) {
        auto const listed = std::ranges::find(*projects, project, &library::Project::id);
        // The project may be missing from the list, or may not have been opened at a page yet.
        if (listed != projects->end() && listed->last_opened_page_id) {
            read_page_ahead(project, *listed->last_opened_page_id, cx);
        }
    }
    views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
        library.read_pages_ahead(project, c);
    });
}

void Workspace::read_page_ahead(library::ProjectId project, library::PageId page, vorn::Context<Workspace>& cx)
{
    views_->page_contents.update(cx, [&](page_contents::PageContents& contents, vorn::Context<page_contents::PageContents>& c) {
        contents.read_ahead(std::move(project), std::move(page), c);
    });
}

void Workspace::read_around_open_page(vorn::Context<Workspace>& cx)
{
    // Dropped before the checks, so the reads around the previous page stop even when no page is
    // open now or it has no neighbours.
    writing_->read_around_task.reset();
    if (!writing_->open_page) {
        return;
    }
    auto around = read_ahead::pages_around_open_page(cx.read_entity(views_->library), cx.read_entity(writing_->open_page->view).page().id);
    if (!around || around->pages.empty()) {
        return;
    }
    // The neighbours on either side are read at once; the rest follow outwards, one per step, so
    // that a long project does not flood the service.
    std::size_t at_once = 0;
    // Counts on the pages being sorted by distance. With distances 1, 1, 2, 2 the first two are
    // read here and at_once stops at 2; entries 2 and 3 are left to the task. At either end of the
    // project a single neighbour is read.
    while (at_once < around->pages.size() && around->pages[at_once].distance == 1) {
        read_page_ahead(around->project, around->pages[at_once].page, cx);
        ++at_once;
    }
    if (at_once == around->pages.size()) {
        return;
    }
    // Takes over the list and the index where the loop stopped. It holds the workspace weakly, so
    // waiting between reads does not keep a closed one alive.
    writing_->read_around_task = cx.spawn([around = std::move(*around), at_once](vorn::WeakEntity<Workspace> self,
                                                                       vorn::AsyncApp cx) -> vorn::Task<void> {
        for (std::size_t next = at_once; next < around.pages.size(); ++next) {
            // The pause comes before each read, the first included, because the nearest pages have
            // just been asked for.
            co_await cx.background_executor().timer(read_ahead::read_around_step);
            auto alive = self.update(cx, [&](Workspace& workspace, vorn::Context<Workspace>& cx) {
                workspace.read_page_ahead(around.project, around.pages[next].page, cx);
            });
            if (!alive) {
                co_return;
            }
        }
    });
}

// Puts the page being left into the contents cache so that reopening it needs no read. It has to
// be called while the view is still open.
void Workspace::keep_left_page(vorn::Context<Workspace>& cx)
{
    if (!writing_->open_page) {
        return;
    }
    auto const& view = cx.read_entity(writing_->open_page->view);
    auto const* draft = view.draft();
    // Only what the service holds goes into the cache: unsaved edits live in the kept draft.
    if (draft == nullptr || !std::holds_alternative<autosave::Saved>(draft->autosave.status)) {
        return;
    }
    auto const revision = draft->autosave.base_revision;
    auto const& page = view.page();
    views_->page_contents.update(cx, [&](page_contents::PageContents& contents, vorn::Context<page_contents::PageContents>& c) {
        // A copy read since the page was opened may hold a newer revision than the one left here.
        if (auto stored = contents.stored_revision(page.id); stored && *stored > revision) {
            return;
        }
        writing_view::recovery::Plain plain{cx.read_entity(draft->editor).document(), false};
        // The revision goes in twice: with the decided text and as the revision of the read as a
        // whole.
        writing_view::loading::ReadPage read{writing_view::loading::Decided{std::move(plain), revision}, revision};
        contents.insert(page.project_id, page.id, std::move(read), c);
    });
}

// Reads likely projects ahead while the writer is on the library home: after a first delay, one
// project at a time with a pause after each.
void Workspace::prewarm_projects(vorn::Context<Workspace>& cx)
{
    auto ids = read_ahead::projects_to_prewarm(cx.read_entity(views_->library));
    // The library announces changes often. The same projects in the same order leave the running
    // task alone; restarting it would begin the delay again each time. A finished task stays here
    // too, so its projects are not read twice in one visit.
    if (views_->prewarming && views_->prewarming->first == ids) {
        return;
    }
    // The task gets its own copy of the ids, because the original is moved into the pair the next
    // comparison uses.
    auto task = cx.spawn([ids](vorn::WeakEntity<Workspace> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(read_ahead::prewarm_delay);
        for (auto const& project : ids) {
            auto alive = self.update(
                cx, [&](Workspace& workspace, vorn::Context<Workspace>& cx) { workspace.read_project_ahead(project, cx); });
            if (!alive) {
                co_return;
            }
            co_await cx.background_executor().timer(read_ahead::prewarm_step);
        }
    });
    views_->prewarming.emplace(std::move(ids), std::move(task));
}

std::optional<std::vector<library::ProjectId>> Workspace::prewarming_ids() const { return views_->prewarming_ids(); }

// Tells the service which page was opened last, the one read_project_ahead later takes as the
// likeliest. The writer is not shown a failure.
void Workspace::keep_last_page(library::ProjectId project, library::PageId page, vorn::Context<Workspace>& cx)
{
    auto request = connection::run(cx, session_->connection,
                                   [project = std::move(project), page = std::move(page)](
                                       api::Client const& client, std::string const& token) {
                                       return client.keep_last_page(token, project, page);
                                   });
    // The task is held in open_task, so a later call puts its own in place of this one.
    writing_->open_task = cx.spawn([request = std::move(request)](vorn::WeakEntity<Workspace> self,
                                                         vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto kept = co_await std::move(request);
        if (kept) {
            co_return;
        }
        util::log::warn(target, "the last opened page could not be kept: {}", kept.error());
        // Other errors end with the log line, since the page itself is open and unaffected. An
        // ended session concerns the whole workspace and is passed on.
        if (!kept.error().session_ended()) {
            co_return;
        }
        if (!self.update(cx, [](Workspace& workspace, vorn::Context<Workspace>& cx) { workspace.end_session(cx); })) {
            util::log::debug(target, "the workspace closed as its session ended");
        }
    });
}

// ---- newsletter ------------------------------------------------------------------------------

void Workspace::sign_up_for_newsletter(vorn::Context<Workspace>& cx)
{
    auto pending = newsletter_signup::Pending::of(session_->connection);
    // Without an address there is nothing to subscribe, so the choice is logged and dropped.
    if (!pending) {
        util::log::warn("workspace::newsletter_signup", "a newsletter choice was made for an account without an address");
        return;
    }
    // Replaces the task of an earlier sending, including the one create may have started for a
    // choice left over from before.
    session_->newsletter_task = newsletter_signup::subscribe(session_->connection, session_->local, std::move(*pending), false, cx);
}

void Workspace::set_library_notice(util::SharedString notice, vorn::Context<Workspace>& cx)
{
    views_->library_notice = std::move(notice);
    cx.notify();
}

// ---- helpers ---------------------------------------------------------------------------------

void Workspace::focus_self(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // Puts the keyboard on the workspace itself, for places and messages that have no editor to
    // take it.
    if (auto* input = window.input()) {
        input->focus(focus_handle_, cx);
    }
}

}  // namespace workspace
