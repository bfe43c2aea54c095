/*
 * Lists a project's chat sessions, and creates one when a first message has none to go to. Both
 * requests take the same path: the call is started with its own copy of the project id, a spawned
 * task awaits it, and the result is applied through a weak handle, so a closed panel is left
 * alone. They share one task slot, so starting either replaces the task of the other. A created
 * session sends the waiting message on to run.
 */
#include "util/log.h"
#include "workspace/chat/panel.h"
#include "workspace/connection/on_main.h"

// The panel's session requests: the project's list, and a new session for a first message.
namespace workspace::chat {

void ChatPanel::load(vorn::Context<ChatPanel>& cx)
{
    auto call = connection::run(cx, connection, [project = project_id](api::Client const& client, std::string const& token) {
        return client.chat_sessions(token, project);
    });
    session_task = cx.spawn([call = std::move(call)](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto listed = co_await std::move(call);
        (void)self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
            panel.session_task.reset();
            if (!listed) {
                // A failed listing keeps the sessions already held and does not change `shown`.
                panel.refused("the chats could not be listed", listed.error(), cx);
            } else {
                panel.sessions = std::move(*listed);
                // Set for an empty list as well: it tells that a listing arrived, not that there
                // are chats.
                panel.shown = true;
            }
            panel.follow_turn(cx);
            cx.notify();
        });
    });
    follow_turn(cx);
}

void ChatPanel::start_session(Outgoing outgoing, vorn::Context<ChatPanel>& cx)
{
    auto call = connection::run(cx, connection, [project = project_id](api::Client const& client, std::string const& token) {
        return client.create_chat_session(token, project, {}, std::nullopt);
    });
    session_task = cx.spawn([call = std::move(call), outgoing = std::move(outgoing)](vorn::WeakEntity<ChatPanel> self,
                                                                                     vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto created = co_await std::move(call);
        bool const alive = self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                   panel.session_task.reset();
                                   if (!created) {
                                       panel.refused("the chat could not be started", created.error(), cx);
                                       panel.follow_turn(cx);
                                   } else {
                                       // The session is made the open one and put at the head of
                                       // the list before the run starts, so events that are
                                       // matched against the open session find it.
                                       panel.session = *created;
                                       panel.sessions.insert(panel.sessions.begin(), *created);
                                       panel.run(std::move(outgoing), created->id, cx);
                                   }
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(log_target, "the chat closed while its session was created");
        }
    });
}

}  // namespace workspace::chat
