#include "util/log.h"
#include "util/utf8.h"
#include "workspace/chat/panel.h"
#include "workspace/connection/on_main.h"
#include "workspace/chat/state.h"

// The panel's session operations: the project's list, opening one with its stored messages, a
// session for the first message of a new conversation, a new empty chat, and renames. One slot
// holds the running list, open, start or new chat, so that the last one started is the one applied;
// renames have a slot of their own.
namespace workspace::chat {

void ChatPanel::load(vorn::Context<ChatPanel>& cx)
{
    state_->loading_sessions = true;
    state_->list_replaced = false;
    auto call = connection::run(cx, state_->connection, [project = state_->project_id](api::Client const& client, std::string const& token) {
        return client.chat_sessions(token, project);
    });
    state_->session_task = cx.spawn([call = std::move(call)](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto listed = co_await std::move(call);
        bool const alive = self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                   panel.state_->session_task.reset();
                                   if (!listed) {
                                       panel.refused("the chats could not be listed", listed.error(), cx);
                                   } else {
                                       panel.state_->sessions = std::move(*listed);
                                   }
                                   panel.state_->loading_sessions = false;
                                   if (auto parked = std::exchange(panel.state_->open_after_load, std::nullopt)) {
                                       panel.open_session(std::move(parked->first), std::move(parked->second), cx);
                                   }
                                   panel.follow_turn(cx);
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(sessions::log_target, "the chat closed while it loaded");
        }
    });
    follow_turn(cx);
}

void ChatPanel::open_when_listed(std::string session_id, std::optional<std::string> message_id, vorn::Context<ChatPanel>& cx)
{
    if (state_->loading_sessions) {
        state_->open_after_load = std::pair(std::move(session_id), std::move(message_id));
        return;
    }
    open_session(std::move(session_id), std::move(message_id), cx);
}

void ChatPanel::open_session(std::string session_id, std::optional<std::string> message_id, vorn::Context<ChatPanel>& cx)
{
    if (state_->answering) {
        return;
    }
    // An open replaces a list still under way, which would then never clear the loading state:
    // the list is made again once the open that replaced it (or the one that replaced that) is
    // applied, so that opens parked meanwhile still run.
    state_->list_replaced = state_->list_replaced || state_->loading_sessions;
    state_->loading_sessions = false;
    auto call = connection::run(cx, state_->connection, [session_id, message_id](api::Client const& client, std::string const& token) {
        std::optional<std::string_view> message;
        if (message_id) {
            message = *message_id;
        }
        return client.chat_session(token, session_id, message);
    });
    state_->session_task = cx.spawn([call = std::move(call), message_id = std::move(message_id)](
                                vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto opened = co_await std::move(call);
        bool const alive = self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                   panel.state_->session_task.reset();
                                   // The composer is ready again before a prompt waiting for this
                                   // session is sent through it.
                                   panel.follow_turn(cx);
                                   if (!opened) {
                                       panel.refused("the chat could not be opened", opened.error(), cx);
                                   } else {
                                       panel.shown_opened(std::move(*opened), cx);
                                       if (message_id) {
                                           panel.reveal(*message_id);
                                       }
                                   }
                                   if (panel.state_->list_replaced && !panel.state_->session_task) {
                                       panel.load(cx);
                                   }
                                   panel.follow_turn(cx);
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(sessions::log_target, "the chat closed while a session opened");
        }
    });
    follow_turn(cx);
    cx.notify();
}

void ChatPanel::reveal(std::string_view message_id)
{
    std::size_t counted = 0;
    for (Message const& message : state_->messages) {
        if (message.client_event) {
            continue;
        }
        if (message.id == message_id) {
            state_->follow = follow::Reveal{counted};
            return;
        }
        ++counted;
    }
}

void ChatPanel::create_session(MadeThen then, std::string_view closed, vorn::Context<ChatPanel>& cx)
{
    auto call = connection::run(cx, state_->connection, [project = state_->project_id](api::Client const& client, std::string const& token) {
        return client.create_chat_session(token, project, {}, std::nullopt);
    });
    state_->session_task = cx.spawn([call = std::move(call), then = std::move(then), closed = std::string(closed)](
                                vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto created = co_await std::move(call);
        bool const alive = self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                   panel.state_->session_task.reset();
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
    });
    follow_turn(cx);
    cx.notify();
}

void ChatPanel::start_session(Outgoing outgoing, vorn::Context<ChatPanel>& cx)
{
    create_session(
        [outgoing = std::move(outgoing)](ChatPanel& panel, api::chat_sessions::ChatSession const& created,
                                         vorn::Context<ChatPanel>& cx) mutable { panel.run(std::move(outgoing), created.id, cx); },
        "the chat closed while its session was made", cx);
}

void ChatPanel::new_chat(vorn::Context<ChatPanel>& cx)
{
    if (state_->answering || state_->session_task) {
        return;
    }
    create_session(
        [typed = cx.read_entity(state_->composer).trimmed_text(cx)](ChatPanel& panel, api::chat_sessions::ChatSession const&,
                                                            vorn::Context<ChatPanel>& cx) {
            panel.state_->messages.clear();
            panel.forget_targets(cx);
            panel.show_markers(cx);
            panel.state_->follow = follow::Follow{};
            panel.state_->problem.reset();
            // Text the writer typed while the chat was being made stays.
            if (cx.read_entity(panel.state_->composer).trimmed_text(cx) == typed) {
                (void)panel.state_->composer.update(cx, [](composer::Composer& box, vorn::Context<composer::Composer>& c) { box.clear(c); });
            }
        },
        "the chat closed while a session was made", cx);
}

void ChatPanel::made(api::chat_sessions::ChatSession const& created, vorn::Context<ChatPanel>& cx)
{
    state_->sessions.insert(state_->sessions.begin(), created);
    state_->session = created;
    state_->files.reset();
    list_files(cx);
}

void ChatPanel::rename_session(std::string session_id, std::string title, vorn::Context<ChatPanel>& cx)
{
    auto call = connection::run(cx, state_->connection, [session_id = std::move(session_id), title = std::move(title)](
                                                    api::Client const& client, std::string const& token) {
        return client.rename_chat_session(token, session_id, std::string_view(title), std::nullopt);
    });
    state_->rename_task = cx.spawn([call = std::move(call)](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto renamed = co_await std::move(call);
        bool const alive = self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                   panel.state_->rename_task.reset();
                                   if (renamed) {
                                       for (auto& known : panel.state_->sessions) {
                                           if (known.id == renamed->id) {
                                               known = *renamed;
                                           }
                                       }
                                       if (panel.state_->session && panel.state_->session->id == renamed->id) {
                                           panel.state_->session = *renamed;
                                       }
                                   } else {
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
    });
}

std::vector<api::chat_sessions::ChatSession> ChatPanel::listed_sessions() const
{
    std::vector<api::chat_sessions::ChatSession> listed;
    for (auto const& known : state_->sessions) {
        if (!known.archived) {
            listed.push_back(known);
        }
    }
    return listed;
}

}  // namespace workspace::chat
