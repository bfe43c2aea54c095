// The answer row's "Continue in chat": the service makes a chat session of the turn, and the chat
// beside the page opens it while the answer leaves the dock.

#include "api/chat_sessions.h"
#include "api/json/record.h"
#include "api/vael/replies.h"
#include "connection/connection.h"
#include "connection/on_main.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "companion/afloat/afloat.h"
#include "companion/afloat/floating.h"
#include "companion/dock/dock.h"
#include "companion/host/host.h"
#include "companion/links.h"
#include "companion/turn/exchange.h"
#include "companion/vael.h"

namespace workspace::vael {

void Vael::continue_in_chat(vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (!exchange_->turn()) {
        return;
    }
    auto seen = links_->host()->context(window, cx);
    if (!seen) {
        return;
    }
    // The chat opens beside the page in the main window: a floating companion brings it forward.
    if (floating_->afloat()) {
        afloat::bring_forward(window, cx);
    }
    auto task = cx.spawn_in(window, [run = exchange_->turn()->id, connection = links_->connection(), project = std::move(seen->project_id), host = links_->host()](
                                        vorn::WeakEntity<Vael> self, vorn::AsyncWindowContext cx) -> vorn::Task<void> {
        auto call = connection::start_in(cx.app(), cx.window(), connection, [run, project](api::Client const& client, std::string const& token) {
            return client.continue_vael_in_chat(token, api::vael::RunId{run}, project.value_or(""));
        });
        bool opened = false;
        if (!call) {
            util::log::debug("workspace::vael", "the window closed before Vael could go on: {}", "window not found");
        } else {
            auto replied = co_await std::move(*call);
            if (!replied) {
                util::log::warn("workspace::vael::answer", "Vael's turn could not go on into Chat: {}", replied.error().message());
            } else {
                // A session record the client cannot read is opened by its id instead.
                std::optional<api::chat_sessions::ChatSessionWithMessages> chat;
                if (replied->chat) {
                    if (auto read = api::json::read_text<api::chat_sessions::ChatSessionWithMessages>(replied->chat->text)) {
                        chat = std::move(*read);
                    }
                }
                auto opening = host->open_chat(cx, replied->project_id, replied->session_id, std::move(chat));
                auto shown = co_await std::move(opening);
                opened = shown.has_value();
            }
        }
        auto const alive = cx.app().update([&](vorn::App& app) {
            return self.update(app, [&](Vael& v, vorn::Context<Vael>& c) {
                if (opened) {
                    v.dock_->continued();
                    v.dock_->close_follow_up();
                    v.dismiss(c);
                } else {
                    v.dock_->continue_failed(run);
                }
                c.notify();
            }).has_value();
        });
        if (!alive || !*alive) {
            util::log::debug("workspace::vael::answer", "Vael went as its turn went on into Chat");
        }
    });
    dock_->continue_opening(std::move(task));
    cx.notify();
}

}  // namespace workspace::vael
