/*
 * Opens and closes the chat panel beside the page and carries its events to the rest of the
 * workspace. `toggle_chat` makes a panel from the open page and the session's realtime channel,
 * subscribes to it and stores both in the side panel; from then on `chat_beside::follow` serves
 * what it emits. The two functions that show a given session first open the chat through
 * `toggle_chat` if needed, then look for the panel again, since opening can fail.
 */
#include "util/log.h"
#include "workspace/chat/panel_parts.h"
#include "workspace/chat/read_aloud.h"
#include "workspace/page_contents/page_contents.h"
#include "workspace/parts/parts.h"
#include "workspace/read_ahead.h"

// The chat beside the open page: a new panel at each opening, its four events served, and the
// sessions others ask it to show.
namespace workspace {

namespace chat_beside {

// The workspace's answer to each event of the chat panel beside the page.
void follow(Workspace& self, chat::ChatPanelEvent const& event, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    std::visit(
        [&]<typename Kind>(Kind const& kind) {
            // The event comes from a panel that is shown, so the toggle closes it.
            if constexpr (std::is_same_v<Kind, chat::events::Close>) {
                self.toggle_chat(window, cx);
            } else if constexpr (std::is_same_v<Kind, chat::events::SessionEnded>) {
                self.end_session(cx);
            } else if constexpr (std::is_same_v<Kind, chat::events::Applied>) {
                self.provenance().update(cx, [&](provenance::Provenance& p, vorn::Context<provenance::Provenance>& c) { p.record(kind.applied, c); });
            } else {
                // The last branch takes every kind not named above, so a new kind of event needs
                // its own branch unless marking a project's contents as outdated is the right
                // answer to it.
                self.page_contents().update(
                    cx, [&](page_contents::PageContents& contents, vorn::Context<page_contents::PageContents>&) { contents.outdate(kind.project_id); });
            }
        },
        event);
}

}  // namespace chat_beside

void Workspace::toggle_chat(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (panels_->side_panel.is<side_panel::panels::Chat>()) {
        show_side_panel(side_panel::SidePanel{side_panel::panels::Closed{}}, window, cx);
        return;
    }
    auto view = open_view();
    if (!view) {
        return;
    }
    // The warning is all that happens; the side panel keeps what it shows. The check also has to
    // come before the channel is dereferenced for the parts below.
    if (!session_->realtime) {
        util::log::warn(chat::log_target, "the chat needs the realtime channel, which this deployment does not offer");
        return;
    }
    chat::read_aloud::ReadAloud::prepare(cx);
    auto const& page = cx.read_entity(*view).page();
    // The page's view is handed over as a downgraded handle, so the chat does not keep a closed
    // page's view alive.
    chat::PanelParts parts{session_->connection,
                           *session_->realtime,
                           page.project_id,
                           chat::PageLink{page.id, view->downgrade()},
                           read_ahead::page_number(cx.read_entity(views_->library), page.id),
                           assist_->ratings};
    // The panel lists the project's sessions as it is made, and makes its own composer.
    auto panel = cx.new_entity<chat::ChatPanel>([&](vorn::Context<chat::ChatPanel>& c) { return chat::ChatPanel(std::move(parts), window, c); });
    auto subscription = cx.subscribe_in(panel, window,
                                        [](Workspace& self, vorn::Entity<chat::ChatPanel> const&, chat::ChatPanelEvent const& event,
                                           vorn::Window& window, vorn::Context<Workspace>& cx) { chat_beside::follow(self, event, window, cx); });
    // Panel and subscription are stored together, so replacing the side panel lets go of both.
    show_side_panel(side_panel::SidePanel{side_panel::panels::Chat{std::move(panel), std::move(subscription)}}, window, cx);
}

void Workspace::show_opened_chat(api::chat_sessions::ChatSessionWithMessages opened, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // The check matters because a toggle would close a chat that is already open.
    if (!panels_->side_panel.is<side_panel::panels::Chat>()) {
        toggle_chat(window, cx);
    }
    auto chat = panels_->side_panel.chat();
    if (!chat) {
        return;
    }
    chat->update(cx, [&](chat::ChatPanel& panel, vorn::Context<chat::ChatPanel>& c) {
        // The running answer keeps the panel.
        if (panel.answering()) {
            // The opened session is dropped here, and the panel stays as it is.
            return;
        }
        panel.shown_opened(std::move(opened), c);
        panel.follow_turn(c);
        c.notify();
    });
}

bool Workspace::open_chat_session(std::string session_id, std::optional<std::string> message_id, vorn::Window& window,
                                  vorn::Context<Workspace>& cx)
{
    if (!panels_->side_panel.is<side_panel::panels::Chat>()) {
        toggle_chat(window, cx);
    }
    auto chat = panels_->side_panel.chat();
    if (!chat) {
        return false;
    }
    chat->update(cx, [&](chat::ChatPanel& panel, vorn::Context<chat::ChatPanel>& c) {
        // A panel made a moment ago may not have its list of sessions yet, so the ids are left
        // with it until then.
        panel.open_when_listed(std::move(session_id), std::move(message_id), c);
    });
    // True means that a panel took the request, not that the session is already shown.
    return true;
}

}  // namespace workspace
