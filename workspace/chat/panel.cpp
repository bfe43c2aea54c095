// The chat panel's construction and its answers to the composer.

#include "workspace/chat/panel.h"

#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "workspace/chat/read_aloud.h"
#include "workspace/chat/state.h"

namespace workspace::chat {

ChatPanel::ChatPanel(PanelParts parts, vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    // The focus and the entities are made in the order they always were: the panel's focus, the
    // composer, the answers' images.
    auto focus = cx->focus_handle();
    auto composer_entity = cx->new_entity<composer::Composer>([&](vorn::Context<composer::Composer>& c) {
        return composer::Composer(parts.connection, util::SharedString::from_static("Do you have a question or want to ideate..."), window, c);
    });
    auto images_entity = cx->new_entity<markdown::images::AnswerImages>(
        [&](vorn::Context<markdown::images::AnswerImages>&) { return markdown::images::AnswerImages(parts.connection.client()); });
    state_ = std::make_unique<State>(std::move(focus), std::move(parts), std::move(composer_entity), std::move(images_entity));
    read_aloud::ReadAloud::prepare(cx);
    state_->subscriptions.push_back(cx.subscribe(state_->composer, [](ChatPanel& panel, vorn::Entity<composer::Composer>,
                                                     composer::ComposerEvent const& event,
                                                     vorn::Context<ChatPanel>& cx) { panel.composer_event(event, cx); }));
    state_->subscriptions.push_back(
        cx.template observe_global<read_aloud::ReadAloud>([](ChatPanel&, vorn::Context<ChatPanel>& cx) { cx.notify(); }));
    state_->subscriptions.push_back(cx.observe(state_->images, [](ChatPanel&, auto const&, vorn::Context<ChatPanel>& cx) { cx.notify(); }));
    state_->subscriptions.push_back(cx.observe(state_->ratings, [](ChatPanel&, auto const&, vorn::Context<ChatPanel>& cx) { cx.notify(); }));
    load(cx);
}

ChatPanel::ChatPanel(ChatPanel&&) noexcept = default;
ChatPanel& ChatPanel::operator=(ChatPanel&&) noexcept = default;
ChatPanel::~ChatPanel() = default;

ui::menu_slot::MenuSlot<TitleMenu>& ChatPanel::menu_slot()
{
    return state_->title_menu;
}

vorn::FocusHandle ChatPanel::menu_opener() const
{
    return state_->focus_handle;
}

vorn::FocusHandle ChatPanel::draft_focus(vorn::App& app) const
{
    return app.read_entity(state_->composer).menu_opener();
}

bool ChatPanel::answering() const
{
    return state_->answering.has_value();
}

std::optional<std::string> ChatPanel::open_session_id() const
{
    return state_->session ? std::optional(state_->session->id) : std::nullopt;
}

void ChatPanel::composer_event(composer::ComposerEvent const& event, vorn::Context<ChatPanel>& cx)
{
    switch (event.kind) {
    case composer::ComposerEvent::Kind::Send: {
        auto const& writer = cx.read_entity(state_->composer);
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
    composer::TurnPhase const phase = state_->answering ? composer::TurnPhase::Streaming
                                      : state_->session_task ? composer::TurnPhase::Preparing
                                                     : composer::TurnPhase::Idle;
    (void)state_->composer.update(cx, [&](composer::Composer& box, vorn::Context<composer::Composer>& c) {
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
    state_->problem = util::SharedString(error.message());
    cx.notify();
}

bool ChatPanel::streaming(std::size_t index) const
{
    if (index == state_->messages.size()) {
        return true;
    }
    return state_->answering && std::ranges::any_of(state_->answering->streams, [&](turn::answering::Stream const& stream) {
               return stream.index == index && stream.live;
           });
}

std::string ChatPanel::title() const
{
    std::string_view const shown_title = state_->session ? util::utf8::trim_white_space(state_->session->title) : std::string_view();
    return shown_title.empty() ? std::string("New chat") : std::string(shown_title);
}

}  // namespace workspace::chat
