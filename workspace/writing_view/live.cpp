/*
 * Joins the open page to a shared room and keeps the editor, the room and the save status in step.
 * Session events go through `room_event` into the room, and the reactions the room returns go
 * through `react`, which sends frames, merges text into the editor or sets a new status. The
 * shared state is the draft's `live`, present from joining until the page leaves live. A handler
 * may drop it, so it is looked up again rather than held across calls. `autosave.live` says who
 * decides the save status: the whole-page save until `room_opened` has run, the room from then on,
 * and the whole-page save again after `leave_live`.
 */
#include "workspace/writing_view/live.h"

#include "util/log.h"
#include "vorn/window/window.h"
#include "workspace/local/background.h"
#include "workspace/writing_view/live_merge.h"
#include "workspace/writing_view/writing_view.h"

// The open page in its live room: joining, following the room's events, writing the writer's
// changes into it and letting its save point decide the save status.
namespace workspace::writing_view {

namespace {

namespace room = collab::room;
namespace session = collab::session;

// The pause before `convert` looks again at a whole save that is still running.
constexpr auto convert_retry = std::chrono::milliseconds(500);
// Counts pages sent to fill the room, not waits for a running save. After five sends, the sixth
// call to `convert` leaves live.
constexpr unsigned most_conversions = 5;

constexpr std::string_view too_large = "This page is too large to save. Shorten it or split it into pages.";
// The room takes no changes from a viewer: what such a writer typed stays in the editor and on this
// computer only, and must not pass for saved.
constexpr std::string_view view_only = "You can only view this page, so your edits stay on this computer.";

// A cheap stamp of the room's document: comparing two counts spares reading and comparing whole
// pages.
std::uint64_t version_of(room::Room const& room) { return room.page().doc().change_count(); }

// Reading the room's content can tidy formats, a change that must reach the other writers.
void send_tidied(live::Live& live)
{
    // Called after each read or write that may tidy. With no frame there was nothing to tidy and
    // nothing is sent.
    if (auto frame = live.room.take_tidied()) {
        live.link.command(session::command::Send{std::move(*frame)});
    }
}

}  // namespace

// A role not yet granted counts as no. `write_to_room` dereferences `current` on the strength of
// this check, so the test that it has a value must stay.
bool live::Live::writable() const
{
    auto const role = room.role();
    return current.has_value() && room.state() == room::RoomState::Open && role && *role != room::CollaborationRole::Viewer;
}

runtime::Duration live::rejoin_wait(unsigned refusals)
{
    switch (refusals) {
    case 0: return std::chrono::milliseconds(500);
    case 1: return std::chrono::seconds(2);
    case 2: return std::chrono::seconds(5);
    default: return std::chrono::seconds(10);
    }
}

// Null both when no draft is open and when the open page is not live. The pointer holds only until
// the live state is dropped or replaced.
live::Live* WritingView::live_state()
{
    auto* open = draft_mut();
    return open != nullptr ? open->live.get() : nullptr;
}

void WritingView::join_room(draft::Draft& open, document::Document base, api::pages::Revision revision,
                            vorn::Context<WritingView>& cx)
{
    // The room is made first because the session joins by its name; only after that may it be
    // moved into the live state.
    room::Room joined(page_.id);
    auto [link, events] = session_->join(joined.name());
    open.live = std::make_unique<live::Live>(std::move(joined), std::move(link), std::move(base), revision);
    open.live->events = cx.spawn([events = std::move(events)](vorn::WeakEntity<WritingView> self,
                                                              vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        // One event is handled to its end before the next is taken, so the room sees them in the
        // order they came. The loop ends when the events run out or the view can no longer be
        // updated.
        while (auto event = co_await events.recv()) {
            auto alive = self.update_in(cx, [&](WritingView& view, vorn::Window& window, vorn::Context<WritingView>& cx) {
                view.room_event(std::move(*event), window, cx);
            });
            if (!alive) {
                co_return;
            }
        }
    });
}

void WritingView::room_event(session::RoomEvent event, vorn::Window& window, vorn::Context<WritingView>& cx)
{
    auto* live = live_state();
    // An event can still arrive after an earlier one made the page leave live; it then has nothing
    // to act on.
    if (live == nullptr) {
        return;
    }
    std::visit(
        [&](auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, session::event::Connected>) {
                live->online = true;
                // The new connection joins at once, so a rejoin still waiting is cancelled; it
                // would only authenticate a second time.
                live->retry.reset();
                live->link.authenticate(live->room.held(), live->room.join_frame());
                show_live_save(cx);
            } else if constexpr (std::is_same_v<E, session::event::Granted>) {
                live->room.set_role(e.role);
            } else if constexpr (std::is_same_v<E, session::event::KeepAlive>) {
                live->link.command(session::command::Send{live->room.join_frame()});
            } else if constexpr (std::is_same_v<E, session::event::Received>) {
                for (auto const& reaction : live->room.receive(e.message)) {
                    // An earlier reaction may have left live or opened the page again.
                    if (live_state() != live) {
                        return;
                    }
                    react(reaction, window, cx);
                }
            } else if constexpr (std::is_same_v<E, session::event::Disconnected>) {
                // The live state stays while offline: typing continues against the same room, and
                // `Connected` joins it again. The status is shown anew because unsaved changes now
                // count as failed, not as merely edited.
                live->online = false;
                show_live_save(cx);
            } else if constexpr (std::is_same_v<E, session::event::NotOpen>) {
                leave_live(cx);
            } else {
                // The assertion makes a newly added event kind fail to compile here instead of
                // passing silently for the end of the session.
                static_assert(std::is_same_v<E, session::event::SessionEnded>);
                cx.emit(WritingEvent{events::SessionEnded{}});
            }
        },
        event);
}

void WritingView::react(room::Reaction const& reaction, vorn::Window& window, vorn::Context<WritingView>& cx)
{
    // The caller must have checked that the page is still live. Branches that may leave live do
    // not touch this reference afterwards.
    auto& live = *live_state();
    std::visit(
        [&](auto const& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, room::reaction::Send>) {
                live.link.command(session::command::Send{r.frame});
            } else if constexpr (std::is_same_v<R, room::reaction::Convert>) {
                convert(cx);
            } else if constexpr (std::is_same_v<R, room::reaction::Opened>) {
                room_opened(cx);
            } else if constexpr (std::is_same_v<R, room::reaction::Changed>) {
                room_changed(cx);
            } else if constexpr (std::is_same_v<R, room::reaction::SaveStatus>) {
                // Any save status ends the row of refusals, so the next refusal waits 0.5 s again.
                live.refusals = 0;
                show_live_save(cx);
            } else if constexpr (std::is_same_v<R, room::reaction::Authenticate>) {
                live.link.authenticate(live.room.held());
            } else if constexpr (std::is_same_v<R, room::reaction::Refused>) {
                if (r.renew) {
                    live.link.command(session::command::ForgetGrant{});
                }
                // The wait is taken before the count goes up: the first refusal passes 0 and waits
                // 0.5 s, the second passes 1 and waits 2 s, and from the fourth on it is 10 s.
                rejoin_later(live::rejoin_wait(live.refusals), cx);
                ++live.refusals;
            } else if constexpr (std::is_same_v<R, room::reaction::EpochEnded>) {
                reopen_after_epoch(window, cx);
            } else if constexpr (std::is_same_v<R, room::reaction::Unavailable>) {
                leave_live(cx);
            } else {
                // The room now refuses (or takes again) the writer's changes: what was typed
                // meanwhile goes in once it takes them, and the save status says whether what the
                // editor holds is in the room.
                static_assert(std::is_same_v<R, room::reaction::ReadOnly>);
                write_to_room(*draft_mut(), cx);
                show_live_save(cx);
            }
        },
        reaction);
}

// Merges what the writer typed while joining with what the room holds, taking `base` as the common
// ancestor. If the room's content cannot be read, the page leaves live and saves whole.
void WritingView::room_opened(vorn::Context<WritingView>& cx)
{
    auto& open = *draft_mut();
    auto& live = *open.live;
    auto theirs = live.room.content();
    if (!theirs) {
        util::log::error(live::target, "the live page cannot be opened here: {}", theirs.error().text());
        leave_live(cx);
        return;
    }
    auto mine = cx.read_entity(open.editor).document();
    auto merged = live::merge(live.base, mine, *theirs).document;
    util::log::info(live::target, "the page opened live");
    // Set to the room's own document, not the merged one: `write_to_room` below sends the
    // difference between this and the editor, which is just what the writer added.
    live.current = std::move(*theirs);
    live.known = version_of(live.room);
    // Must be set before `show_live_save` below, which does nothing while it is false.
    open.autosave.live = true;
    if (!std::holds_alternative<autosave::Saved>(open.autosave.status)) {
        open.autosave.status = autosave::Edited{};
    }
    // The editor takes the merged text before `write_to_room` reads it back. When the merge
    // changed nothing, the editor is left undisturbed.
    if (!(merged == mine)) {
        follow_room(merged, cx);
        cx.emit(WritingEvent{events::Changed{}});
    }
    write_to_room(open, cx);
    show_live_save(cx);
}

void WritingView::room_changed(vorn::Context<WritingView>& cx)
{
    auto& open = *draft_mut();
    auto& live = *open.live;
    // Without `current` the room has not opened here yet, and `room_opened` will take its content.
    // An unchanged count means this version was already read or written.
    if (!live.current || (live.known && version_of(live.room) == *live.known)) {
        return;
    }
    auto theirs = live.room.content();
    if (!theirs) {
        util::log::error(live::target, "someone else's change cannot be shown here: {}", theirs.error().text());
        leave_live(cx);
        return;
    }
    if (*theirs == *live.current) {
        // The count is read after `content()`, since that read may itself change the document.
        // Storing it lets the next reaction without a real change stop at the first check.
        live.known = version_of(live.room);
        send_tidied(live);
        return;
    }
    auto mine = cx.read_entity(open.editor).document();
    // Only a writer whose changes the room does not take holds edits it lacks; those stay on top
    // of the others' change instead of being replaced by it.
    auto shown = mine == *live.current ? *theirs : live::merge(*live.current, mine, *theirs).document;
    // After a merge the editor holds more than `current`. `show_live_save` reads that difference
    // as unshared edits, and `write_to_room` sends it once the room takes changes.
    live.current = std::move(*theirs);
    live.known = version_of(live.room);
    send_tidied(live);
    follow_room(std::move(shown), cx);
    cx.emit(WritingEvent{events::Changed{}});
}

// Puts a document from the room into the editor. It announces nothing; callers emit `Changed`
// themselves.
void WritingView::follow_room(document::Document document, vorn::Context<WritingView>& cx)
{
    auto const* open = draft();
    cx.update_entity(open->editor, [&](editor::Editor& editor, vorn::Context<editor::Editor>& ecx) {
        editor.take_remote(std::move(document), ecx);
    });
}

void WritingView::write_to_room(draft::Draft& open, vorn::Context<WritingView>& cx)
{
    auto& live = *open.live;
    // Leaving `current` untouched here keeps the difference growing, so the first write after
    // access returns carries everything typed meanwhile.
    if (!live.writable()) {
        return;
    }
    auto const& document = cx.read_entity(open.editor).document();
    if (auto frame = live.room.write(*live.current, document)) {
        live.link.command(session::command::Send{std::move(*frame)});
    }
    // Also when nothing went out: the next change is then taken from what the room holds.
    live.current = document;
    // The writer's own update raised the count; recording it lets `room_changed` drop the echo
    // without reading the page.
    live.known = version_of(live.room);
    send_tidied(live);
}

void WritingView::rejoin_later(runtime::Duration wait, vorn::Context<WritingView>& cx)
{
    live_state()->retry = cx.spawn([wait](vorn::WeakEntity<WritingView> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(wait);
        auto alive = self.update(cx, [](WritingView& view, vorn::Context<WritingView>&) {
            auto* live = view.live_state();
            // Offline there is nobody to join, and the next `Connected` does it anyway.
            if (live != nullptr && live->online) {
                live->link.authenticate(live->room.held(), live->room.join_frame());
            }
        });
        if (!alive) {
            util::log::debug(live::target, "the page closed before its room joined again");
        }
    });
}

void WritingView::convert(vorn::Context<WritingView>& cx)
{
    // The retry below calls this after a wait, by which time the draft or its live state may be
    // gone.
    auto* open = draft_mut();
    if (open == nullptr || !open->live) {
        return;
    }
    auto& live = *open->live;
    if (live.attempts == most_conversions) {
        util::log::warn(live::target, "the page kept changing as it was made live; it saves whole");
        leave_live(cx);
        return;
    }
    if (std::holds_alternative<autosave::Saving>(open->autosave.status)) {
        // The room is filled once the whole save has ended, from the version it saved.
        live.retry = cx.spawn([](vorn::WeakEntity<WritingView> self, vorn::AsyncApp cx) -> vorn::Task<void> {
            // The retry starts `convert` from the top, so every check runs again. Waiting does not
            // use up an attempt.
            co_await cx.background_executor().timer(convert_retry);
            if (!self.update(cx, [](WritingView& view, vorn::Context<WritingView>& cx) { view.convert(cx); })) {
                util::log::debug(live::target, "the page closed before it was made live");
            }
        });
        return;
    }
    ++live.attempts;
    util::log::info(live::target, "making the page live from this version");
    // The base must be exactly the document sent: `room_opened` merges against it, so whatever is
    // typed after this point shows up as the writer's own change.
    live.base = cx.read_entity(open->editor).document();
    live.base_revision = open->autosave.base_revision;
    live.link.command(session::command::Send{live.room.convert(live.base, live.base_revision)});
}

void WritingView::show_live_save(vorn::Context<WritingView>& cx)
{
    auto* open = draft_mut();
    // Before the room's content arrived its save state says nothing of this page.
    if (open == nullptr || !open->live || !open->autosave.live) {
        return;
    }
    auto& live = *open->live;
    // Remembered before the status is overwritten, so that the flash and the `Saved` event come
    // only on the step into saved, not each time a saved page is shown again.
    bool const was_saved = std::holds_alternative<autosave::Saved>(open->autosave.status);
    // Edits the room does not hold, or holds but the service will not take from this writer: they
    // are the writer's alone until write access returns, kept on this computer and never saved.
    bool const unshared = live.current && !(cx.read_entity(open->editor).document() == *live.current);
    // Comes before the room's own save state, which may say saved while this writer's edits are
    // not in it.
    if (unshared || live.room.holds_refused_changes()) {
        open->autosave.status = autosave::Failed{util::SharedString(view_only)};
    } else {
        switch (live.room.save_state()) {
        case room::SaveState::Saved: open->autosave.status = autosave::Saved{}; break;
        case room::SaveState::Unsaved:
            open->autosave.status = live.online ? autosave::Status{autosave::Edited{}}
                                                : autosave::Status{autosave::Failed{util::SharedString(autosave::offline)}};
            break;
        case room::SaveState::TooLarge: open->autosave.status = autosave::Failed{util::SharedString(too_large)}; break;
        }
    }
    if (!was_saved && std::holds_alternative<autosave::Saved>(open->autosave.status)) {
        // Emptied as it is taken, so a copy kept on this computer is retired once.
        if (auto write = std::exchange(open->kept_write, std::nullopt)) {
            retire_draft(*write, cx);
        }
        flash_saved(cx);
        cx.emit(WritingEvent{events::Saved{}});
    }
    cx.notify();
}

void WritingView::leave_live(vorn::Context<WritingView>& cx)
{
    auto* open = draft_mut();
    if (open == nullptr || !open->live) {
        return;
    }
    util::log::info(live::target, "the page does not open live here; its edits save whole");
    // Destroys the room, its link and the pending tasks with it; references into the live state
    // are dead from here, which is why callers return straight after.
    open->live.reset();
    open->autosave.live = false;
    // Edits not yet saved are handed to the whole-page save through `edited`, whatever the room's
    // last status was. A saved page needs no new save.
    if (!std::holds_alternative<autosave::Saved>(open->autosave.status)) {
        open->autosave.status = autosave::Edited{};
        edited(cx);
    }
    cx.notify();
}

void WritingView::reopen_after_epoch(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    // What the writer typed since the last keep went only to the ended epoch: `read_anew` keeps it
    // on this computer before the page is read again.
    draft_mut()->live.reset();
    // Unlike `leave_live`, this does not mark the page as edited, because it is about to be read
    // again.
    draft_mut()->autosave.live = false;
    read_anew(window, cx);
}

bool WritingView::held_live() const
{
    // True as soon as the room is connected, even before its content has arrived; false while
    // offline.
    auto const* open = draft();
    return open != nullptr && open->live && open->live->online;
}

void WritingView::keep_live_edits(draft::Draft& open, bool live, bool announce, runtime::Duration wait,
                                  vorn::Context<WritingView>& cx)
{
    // The task takes its own copy of the document as it is now and looks the draft up again later,
    // since `open` may not outlive the wait. Storing it in `keep_task` replaces an earlier one, so
    // a new call starts the wait over.
    open.keep_task = cx.spawn([backup = backup_, document = cx.read_entity(open.editor).document(),
                               revision = open.autosave.base_revision, live, announce,
                               wait](vorn::WeakEntity<WritingView> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        auto keeping = local::in_background(cx.background_executor(), [backup, document, revision] {
            return backup.keep(draft::payload(document), revision);
        });
        auto kept = co_await std::move(keeping);
        auto alive = self.update(cx, [&](WritingView& view, vorn::Context<WritingView>& cx) {
            auto* open = view.draft_mut();
            if (open == nullptr) {
                return;
            }
            if (!kept) {
                util::log::warn(draft::target, "the edits could not be kept on this computer: {}", kept.error());
            } else if (open->autosave.live && std::holds_alternative<autosave::Saved>(open->autosave.status)) {
                // The room saved meanwhile.
                view.retire_draft(*kept, cx);
            } else {
                // Held until `show_live_save` sees the room save and retires it.
                open->kept_write = *kept;
            }
            // When still joining, the task stays in `keep_task`, because its wait and the whole
            // save are yet to come.
            if (live) {
                open->keep_task.reset();
                if (announce) {
                    cx.emit(WritingEvent{events::Saved{}});
                }
            }
        });
        if (!alive) {
            util::log::debug(draft::target, "the page closed while its edits were kept");
            co_return;
        }
        if (live) {
            co_return;
        }
        // Still joining: once the room had its time, the page saves whole.
        co_await cx.background_executor().timer(wait);
        auto saved = self.update(cx, [](WritingView& view, vorn::Context<WritingView>& cx) {
            if (auto* open = view.draft_mut()) {
                // Cleared before the save begins, so the draft no longer counts this finished task
                // as pending.
                open->keep_task.reset();
                view.begin_save(cx);
            }
        });
        if (!saved) {
            util::log::debug(draft::target, "the page closed before its edits were saved");
        }
    });
}

}  // namespace workspace::writing_view
