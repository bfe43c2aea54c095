#include "assist/host/host_request.h"
#include "util/log.h"
#include "util/utf8.h"
#include "connection/on_main.h"
#include "workspace/parts/parts.h"

// What the assist features ask that only the workspace can serve: continuing an Ask in the chat.
// (Recording an applied edit and opening the voice settings are one call each, in `create`.)
namespace workspace {

void Workspace::continue_in_chat(assist::host::requests::ContinueInChat const& request, vorn::Window& window,
                                 vorn::Context<Workspace>& cx)
{
    // A replaced hand-off is never answered by its call; its card would wait for ever, so it is
    // told now that its chat did not open.
    if (auto replaced = std::exchange(assist_->handoff, std::nullopt)) {
        replaced->handoff.opened(false, cx);
    }
    assist::host::ChatHandoff handoff = request.handoff;
    auto call = connection::run(cx, session_->connection,
                                [project = handoff.project_id, seeds = handoff.messages,
                                 title = std::string(util::utf8::trim_white_space(handoff.title))](api::Client const& client,
                                                                                                   std::string const& token) {
                                    return client.create_chat_session(token, project, seeds, title);
                                });
    auto task = cx.spawn_in(window, [call = std::move(call)](vorn::WeakEntity<Workspace> self,
                                                             vorn::AsyncWindowContext cx) mutable -> vorn::Task<void> {
        auto created = co_await std::move(call);
        bool alive = false;
        (void)cx.update([&](vorn::Window& window, vorn::App& app) {
            alive = self.update(app, [&](Workspace& workspace, vorn::Context<Workspace>& wcx) {
                          workspace.handoff_settled(std::move(created), window, wcx);
                      }).has_value();
        });
        if (!alive) {
            util::log::debug("workspace::side_panel", "the workspace closed while a chat was started from Ask");
        }
    });
    assist_->handoff = parts::Assist::PendingHandoff{std::move(handoff), std::move(task)};
}

void Workspace::handoff_settled(connection::RequestResult<api::chat_sessions::ChatSession> created, vorn::Window& window,
                                vorn::Context<Workspace>& cx)
{
    auto pending = std::exchange(assist_->handoff, std::nullopt);
    if (!pending) {
        return;
    }
    if (!created) {
        util::log::warn("workspace::side_panel", "the chat could not be started from Ask: {}", created.error().display());
        if (created.error().session_ended()) {
            end_session(cx);
        }
        pending->handoff.opened(false, cx);
        return;
    }
    // The card closes only when a chat shows the new session: told true otherwise, it would close
    // on a conversation the writer cannot find.
    pending->handoff.opened(open_chat_session(created->id, std::nullopt, window, cx), cx);
}

}  // namespace workspace
