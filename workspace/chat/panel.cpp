#include "workspace/chat/panel.h"

#include "util/log.h"
#include "util/utf8.h"
#include "workspace/chat/read_aloud.h"

namespace workspace::chat {

ChatPanel::ChatPanel(PanelParts parts, vorn::Window& window, vorn::Context<ChatPanel>& cx)
    : focus_handle(cx->focus_handle()),
      connection(std::move(parts.connection)),
      realtime(std::move(parts.realtime)),
      project_id(std::move(parts.project_id)),
      page(std::move(parts.page)),
      composer(cx->new_entity<composer::Composer>([&](vorn::Context<composer::Composer>& c) {
          return composer::Composer(connection, util::SharedString::from_static("Do you have a question or want to ideate..."), window, c);
      })),
      ratings(std::move(parts.ratings)),
      follow(follow::Follow{}),
      images(cx->new_entity<markdown::images::AnswerImages>(
          [&](vorn::Context<markdown::images::AnswerImages>&) { return markdown::images::AnswerImages(connection.client()); })),
      page_number(parts.page_number)
{
    read_aloud::ReadAloud::prepare(cx);
    subscriptions.push_back(cx.subscribe(composer, [](ChatPanel& panel, vorn::Entity<composer::Composer>,
                                                     composer::ComposerEvent const& event,
                                                     vorn::Context<ChatPanel>& cx) { panel.composer_event(event, cx); }));
    subscriptions.push_back(
        cx.template observe_global<read_aloud::ReadAloud>([](ChatPanel&, vorn::Context<ChatPanel>& cx) { cx.notify(); }));
    subscriptions.push_back(cx.observe(images, [](ChatPanel&, auto const&, vorn::Context<ChatPanel>& cx) { cx.notify(); }));
    subscriptions.push_back(cx.observe(ratings, [](ChatPanel&, auto const&, vorn::Context<ChatPanel>& cx) { cx.notify(); }));
    load(cx);
}

void ChatPanel::composer_event(composer::ComposerEvent const& event, vorn::Context<ChatPanel>& cx)
{
    switch (event.kind) {
    case composer::ComposerEvent::Kind::Send: {
        auto const& writer = cx.read_entity(composer);
        std::string text = writer.trimmed_text(cx);
        auto turn = writer.turn_mode();
        send_text(std::move(text), std::move(turn), cx);
        break;
    }
    case composer::ComposerEvent::Kind::Stop:
        finish_answer(true, cx);
        break;
    case composer::ComposerEvent::Kind::RemoveCard:
        break;
    }
}

void ChatPanel::follow_turn(vorn::Context<ChatPanel>& cx)
{
    composer::TurnPhase const phase = answering ? composer::TurnPhase::Streaming
                                      : session_task ? composer::TurnPhase::Preparing
                                                     : composer::TurnPhase::Idle;
    (void)composer.update(cx, [&](composer::Composer& box, vorn::Context<composer::Composer>& c) {
        if (box.turn_phase != phase) {
            box.turn_phase = phase;
            c.notify();
        }
    });
}

void ChatPanel::refused(std::string_view what, connection::RequestError const& error, vorn::Context<ChatPanel>& cx)
{
    util::log::warn(log_target, "{}: {}", what, error.display());
    if (error.session_ended()) {
        cx.emit(ChatPanelEvent{events::SessionEnded{}});
    }
    problem = util::SharedString(error.message());
    cx.notify();
}

bool ChatPanel::streaming(std::size_t index) const
{
    if (index == messages.size()) {
        return true;
    }
    return answering && std::ranges::any_of(answering->streams, [&](turn::answering::Stream const& stream) {
               return stream.index == index && stream.live;
           });
}

std::string ChatPanel::title() const
{
    std::string_view const shown_title = session ? util::utf8::trim_white_space(session->title) : std::string_view();
    return shown_title.empty() ? std::string("New chat") : std::string(shown_title);
}

}  // namespace workspace::chat
