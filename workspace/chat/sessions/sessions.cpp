// The panel's session operations: the project's list, opening one with its stored messages, a
// session for the first message of a new conversation, a new empty chat, and renames. One slot
// holds the running list, open, start or new chat, so that the last one started is the one applied;
// renames have a slot of their own.

#include "util/log.h"
#include "util/utf8.h"
#include "workspace/chat/composer/composer.h"
#include "workspace/chat/files/files.h"
#include "workspace/chat/links.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/sessions/session_list.h"
#include "workspace/chat/transcript_scroll.h"
#include "workspace/chat/turn/transcript.h"
#include "workspace/chat/turn/turn.h"
#include "connection/connection.h"
#include "connection/on_main.h"

namespace workspace::chat {

// Asks for the project's list and keeps the waiting task in the shared slot. A list that comes
// back and one that fails take the same path through `listed`, the failure with an empty optional,
// so a parked open is collected and run in either case.
void ChatPanel::load(vorn::Context<ChatPanel>& cx)
{
    auto call = connection::run(cx, links_->connection(), [project = links_->project_id()](api::Client const& client, std::string const& token) {
        return client.chat_sessions(token, project);
    });
    // The session list belongs to the panel and stores this task, so the task holds the panel only
    // weakly. Once the panel is gone, `update` yields nothing and the result is dropped with a
    // debug line.
    sessions_->begin_listing(cx.spawn([call = std::move(call)](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto listed = co_await std::move(call);
        bool const alive = self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                   std::optional<std::vector<api::chat_sessions::ChatSession>> sessions;
                                   if (!listed) {
                                       panel.refused("the chats could not be listed", listed.error(), cx);
                                   } else {
                                       sessions = std::move(*listed);
                                   }
                                   // `open_session` starts a request of its own here, so the
                                   // follow-up calls below come after it and see the slot as that
                                   // open leaves it.
                                   if (auto parked = panel.sessions_->listed(std::move(sessions))) {
                                       panel.open_session(std::move(parked->first), std::move(parked->second), cx);
                                   }
                                   panel.follow_turn(cx);
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(sessions::log_target, "the chat closed while it loaded");
        }
    }));
    follow_turn(cx);
}

// Opens at once when no list is loading, otherwise parks the request for `load` to pick up. Asked
// for "a" and then "b" during one load, the panel opens only "b".
void ChatPanel::open_when_listed(std::string session_id, std::optional<std::string> message_id, vorn::Context<ChatPanel>& cx)
{
    if (sessions_->loading()) {
        sessions_->park_open(std::move(session_id), std::move(message_id));
        return;
    }
    open_session(std::move(session_id), std::move(message_id), cx);
}

// Does nothing while the transcript holds an answer: no request starts and the slot keeps what it
// had. This holds for a parked open handed back by `load` as well. Otherwise the new request takes
// the slot even when another one is running, unlike `new_chat`, which gives way.
void ChatPanel::open_session(std::string session_id, std::optional<std::string> message_id, vorn::Context<ChatPanel>& cx)
{
    if (transcript_->answer()) {
        return;
    }
    // Both ids are copied into the call because `message_id` is needed again below, once the
    // session has come back, to scroll to the message.
    auto call = connection::run(cx, links_->connection(), [session_id, message_id](api::Client const& client, std::string const& token) {
        std::optional<std::string_view> message;
        if (message_id) {
            // The view points into the lambda's own copy of the id, so it stays valid for as long
            // as the lambda does.
            message = *message_id;
        }
        return client.chat_session(token, session_id, message);
    });
    sessions_->begin_opening(cx.spawn([call = std::move(call), message_id = std::move(message_id)](
                                vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto opened = co_await std::move(call);
        bool const alive = self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                   // The slot has to be emptied first. `list_again` is true only
                                   // with no request in the slot, and a parked prompt is likewise
                                   // released only then, so with this step missing the replaced
                                   // list would not be made again.
                                   panel.sessions_->finished();
                                   // The composer is ready again before a prompt waiting for this
                                   // session is sent through it.
                                   panel.follow_turn(cx);
                                   if (!opened) {
                                       panel.refused("the chat could not be opened", opened.error(), cx);
                                   } else {
                                       panel.shown_opened(std::move(*opened), cx);
                                       // `reveal` searches the transcript's messages, so it has to
                                       // follow `shown_opened`; a failed open scrolls nowhere.
                                       if (message_id) {
                                           panel.reveal(*message_id);
                                       }
                                   }
                                   // Runs after a failed open too, since the list it replaced is
                                   // still owed. For example, a session picked while the first
                                   // list loads takes the slot from that list; when the open ends,
                                   // the list is requested anew.
                                   if (panel.sessions_->list_again()) {
                                       panel.load(cx);
                                   }
                                   panel.follow_turn(cx);
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(sessions::log_target, "the chat closed while a session opened");
        }
    }));
    follow_turn(cx);
    cx.notify();
}

// Turns a message id into the position that the scroll expects, which leaves client events out of
// the count. With messages m1, a client event and m2, revealing m2 gives position 1, not 2. An id
// that is not found leaves the scroll as it is.
void ChatPanel::reveal(std::string_view message_id)
{
    std::size_t counted = 0;
    for (Message const& message : transcript_->messages()) {
        // Skipped before the ids are compared, so a client event is neither counted nor matched.
        if (message.client_event) {
            continue;
        }
        if (message.id == message_id) {
            scroll_->reveal(counted);
            return;
        }
        ++counted;
    }
}

// The common path of `start_session` and `new_chat`. `then` runs only when the session was made,
// and after `made` has listed and opened it, so it can rely on the new session being the open one.
// `closed` is the debug line for a panel that went away meanwhile.
void ChatPanel::create_session(MadeThen then, std::string_view closed, vorn::Context<ChatPanel>& cx)
{
    auto call = connection::run(cx, links_->connection(), [project = links_->project_id()](api::Client const& client, std::string const& token) {
        return client.create_chat_session(token, project, {}, std::nullopt);
    });
    // `closed` is copied into a string because the task outlives this call, and the view's text
    // need not.
    sessions_->begin_making(cx.spawn([call = std::move(call), then = std::move(then), closed = std::string(closed)](
                                vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto created = co_await std::move(call);
        bool const alive = self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                   // Emptied before `then` runs, so that what it starts does not
                                   // find this finished request still in the slot.
                                   panel.sessions_->finished();
                                   if (!created) {
                                       panel.refused("the chat could not be started", created.error(), cx);
                                   } else {
                                       panel.made(*created, cx);
                                       then(panel, *created, cx);
                                   }
                                   panel.follow_turn(cx);
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(sessions::log_target, "{}", closed);
        }
    }));
    follow_turn(cx);
    cx.notify();
}

// The outgoing message travels inside the callback until the session has an id to send it to. The
// callback moves it out, so it is good for one call only.
void ChatPanel::start_session(Outgoing outgoing, vorn::Context<ChatPanel>& cx)
{
    create_session(
        [outgoing = std::move(outgoing)](ChatPanel& panel, api::chat_sessions::ChatSession const& created,
                                         vorn::Context<ChatPanel>& cx) mutable { panel.run(std::move(outgoing), created.id, cx); },
        "the chat closed while its session was made", cx);
}

void ChatPanel::new_chat(vorn::Context<ChatPanel>& cx)
{
    // A second press on the create row while the first request runs is ignored here, so it does
    // not make two sessions.
    if (transcript_->answer() || sessions_->busy()) {
        return;
    }
    // The composer's text is noted now and compared once the session exists. If it was "hi" and
    // still is, the box is cleared; if it has become "hi there", it stays. The old transcript also
    // stays in view until then, so a failed request does not empty it.
    create_session(
        [typed = cx.read_entity(links_->composer()).trimmed_text(cx)](ChatPanel& panel, api::chat_sessions::ChatSession const&,
                                                            vorn::Context<ChatPanel>& cx) {
            panel.transcript_->clear();
            panel.forget_targets(cx);
            panel.show_markers(cx);
            panel.scroll_->follow();
            panel.transcript_->clear_problem();
            // Text the writer typed while the chat was being made stays.
            if (cx.read_entity(panel.links_->composer()).trimmed_text(cx) == typed) {
                (void)panel.links_->composer().update(cx, [](composer::Composer& box, vorn::Context<composer::Composer>& c) { box.clear(c); });
            }
        },
        "the chat closed while a session was made", cx);
}

// The session list is changed first, so that the new session is the open one when its files are
// listed.
void ChatPanel::made(api::chat_sessions::ChatSession const& created, vorn::Context<ChatPanel>& cx)
{
    sessions_->made(created);
    files_->reset();
    list_files(cx);
}

// Uses the rename slot, so a rename disturbs no list, open or create under way; a second rename
// takes the place of the first one's task. The title shown changes only when the new record comes
// back, not when the request is sent.
void ChatPanel::rename_session(std::string session_id, std::string title, vorn::Context<ChatPanel>& cx)
{
    auto call = connection::run(cx, links_->connection(), [session_id = std::move(session_id), title = std::move(title)](
                                                    api::Client const& client, std::string const& token) {
        return client.rename_chat_session(token, session_id, std::string_view(title), std::nullopt);
    });
    sessions_->begin_renaming(cx.spawn([call = std::move(call)](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto renamed = co_await std::move(call);
        bool const alive = self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                   // A failure is passed on as an empty optional, so `renamed` is
                                   // told of the end of the request either way.
                                   panel.sessions_->renamed(renamed ? std::optional(*renamed) : std::nullopt);
                                   // Unlike the other requests, a failed rename does not go
                                   // through `refused`: it is only logged, apart from an ended
                                   // login session, which is passed on as an event.
                                   if (!renamed) {
                                       util::log::warn(sessions::log_target, "a chat could not be renamed: {}", renamed.error().display());
                                       if (renamed.error().session_ended()) {
                                           cx.emit(ChatPanelEvent{events::SessionEnded{}});
                                       }
                                   }
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(sessions::log_target, "the chat closed while a session was renamed");
        }
    }));
}

// The sessions menu numbers its rows by this order. The result is a copy, so a caller can go on
// using it while the list changes.
std::vector<api::chat_sessions::ChatSession> ChatPanel::listed_sessions() const
{
    return sessions_->shown();
}

}  // namespace workspace::chat
