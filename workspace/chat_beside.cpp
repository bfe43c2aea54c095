#include "util/log.h"
#include "workspace/chat/read_aloud.h"
#include "workspace/page_contents/page_contents.h"
#include "workspace/parts/parts.h"
#include "workspace/read_ahead.h"

// The chat beside the open page: shown in the side panel of the open writing view, built the
// first time, and its four events served.
namespace workspace {

void Workspace::toggle_chat(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    chat::read_aloud::ReadAloud::prepare(cx);
    auto view = open_view();
    if (!view) {
        return;
    }
    auto& beside = *panels_->beside;
    if (panels_->chat && panels_->chat->shown) {
        panels_->chat->shown = false;
        beside.update(cx, [](side_panel::beside::Beside& b, vorn::Context<side_panel::beside::Beside>& c) { b.show(std::nullopt, c); });
        view->update(cx, [](writing_view::WritingView& v, vorn::Context<writing_view::WritingView>& c) {
            v.set_side_panel(writing_view::SidePanel::None, c);
        });
        return;
    }
    if (!panels_->chat) {
        if (!session_->realtime) {
            util::log::warn(chat::log_target, "the chat needs the realtime channel, which this deployment does not offer");
            return;
        }
        auto const& page = cx.read_entity(*view).page();
        chat::PanelParts parts{session_->connection,
                               *session_->realtime,
                               page.project_id,
                               chat::PageLink{page.id, view->downgrade()},
                               read_ahead::page_number(cx.read_entity(views_->library), page.id),
                               assist_->ratings};
        auto panel = cx.new_entity<chat::ChatPanel>(
            [&](vorn::Context<chat::ChatPanel>& c) { return chat::ChatPanel(std::move(parts), window, c); });
        auto subscription = cx.subscribe_in(
            panel, window,
            [](Workspace& self, vorn::Entity<chat::ChatPanel> const&, chat::ChatPanelEvent const& event, vorn::Window& window,
               vorn::Context<Workspace>& cx) {
                std::visit(
                    [&]<typename Kind>(Kind const& kind) {
                        if constexpr (std::is_same_v<Kind, chat::events::Close>) {
                            self.toggle_chat(window, cx);
                        } else if constexpr (std::is_same_v<Kind, chat::events::SessionEnded>) {
                            self.end_session(cx);
                        } else if constexpr (std::is_same_v<Kind, chat::events::Applied>) {
                            self.provenance().update(cx, [&](provenance::Provenance& p, vorn::Context<provenance::Provenance>& c) {
                                p.record(kind.applied, c);
                            });
                        } else {
                            self.page_contents().update(cx, [&](page_contents::PageContents& contents,
                                                                vorn::Context<page_contents::PageContents>&) {
                                contents.outdate(kind.project_id);
                            });
                        }
                    },
                    event);
            });
        panels_->chat = parts::Panels::Chat{std::move(panel), std::move(subscription), false};
    }
    if (panels_->outline && panels_->outline->shown) {
        panels_->outline->shown = false;
        panels_->outline->outline.update(cx, [&](outline::Outline& o, vorn::Context<outline::Outline>& c) { o.closed(window, c); });
    }
    panels_->chat->shown = true;
    vorn::AnyView const shown(panels_->chat->panel);
    beside.update(cx, [&](side_panel::beside::Beside& b, vorn::Context<side_panel::beside::Beside>& c) {
        b.show(side_panel::beside::ShownPanel{shown, true}, c);
    });
    vorn::AnyView const holder(beside);
    view->update(cx, [&](writing_view::WritingView& v, vorn::Context<writing_view::WritingView>& c) {
        v.set_beside(holder, c);
        v.set_side_panel(writing_view::SidePanel::Chat, c);
    });
}

}  // namespace workspace
