// The chat panel's construction and its answers to the composer.

#include "workspace/chat/panel.h"

#include "ui/anchors.h"
#include "ui/menu_slot.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "workspace/chat/answer_actions.h"
#include "workspace/chat/composer/composer.h"
#include "workspace/chat/files/files.h"
#include "workspace/chat/links.h"
#include "workspace/chat/markdown/images.h"
#include "workspace/chat/markdown/kept.h"
#include "workspace/chat/panel_parts.h"
#include "workspace/chat/read_aloud.h"
#include "workspace/chat/sessions/session_list.h"
#include "workspace/chat/target_preview/preview.h"
#include "workspace/chat/transcript_scroll.h"
#include "workspace/chat/turn/transcript.h"

namespace workspace::chat {

// Builds the entities first, then the parts behind their pointers, then the subscriptions, and
// loads the sessions last. The methods dereference the parts without a null check, so every
// pointer must be set before anything can call back into the panel.
ChatPanel::ChatPanel(PanelParts parts, vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    // The focus and the entities are made in the order they always were: the panel's focus, the
    // composer, the answers' images.
    auto focus = cx->focus_handle();
    // Borrows `parts` by reference, as the images below do, so both must be made before `parts` is
    // moved into the links.
    auto composer_entity = cx->new_entity<composer::Composer>([&](vorn::Context<composer::Composer>& c) {
        return composer::Composer(parts.connection, util::SharedString::from_static("Do you have a question or want to ideate..."), window, c);
    });
    auto images_entity = cx->new_entity<markdown::images::AnswerImages>(
        [&](vorn::Context<markdown::images::AnswerImages>&) { return markdown::images::AnswerImages(parts.connection.client()); });
    // From here `parts` is moved from; the composer, the images and the ratings are reached
    // through `links_`.
    links_ = std::make_unique<Links>(std::move(focus), std::move(parts), std::move(composer_entity), std::move(images_entity));
    sessions_ = std::make_unique<sessions::SessionList>();
    transcript_ = std::make_unique<turn::Transcript>();
    scroll_ = std::make_unique<TranscriptScroll>();
    files_ = std::make_unique<files::ChatFiles>();
    preview_ = std::make_unique<target_preview::TargetPreview>();
    kept_blocks_ = std::make_unique<markdown::KeptBlocks>();
    answer_actions_ = std::make_unique<answer_actions::AnswerActions>();
    anchors_ = std::make_unique<ui::anchors::Anchors>();
    title_menu_ = std::make_unique<ui::menu_slot::MenuSlot<TitleMenu>>();
    // Comes before the panel starts to observe the read-aloud global further down.
    read_aloud::ReadAloud::prepare(cx);
    links_->keep(cx.subscribe(links_->composer(), [](ChatPanel& panel, vorn::Entity<composer::Composer>,
                                                     composer::ComposerEvent const& event,
                                                     vorn::Context<ChatPanel>& cx) { panel.composer_event(event, cx); }));
    // The three observers from here on do nothing but redraw. The drawn answers read this global,
    // the images and the ratings afresh each time, so a change in them shows up without being
    // copied into the panel.
    links_->keep(
        cx.template observe_global<read_aloud::ReadAloud>([](ChatPanel&, vorn::Context<ChatPanel>& cx) { cx.notify(); }));
    links_->keep(cx.observe(links_->images(), [](ChatPanel&, auto const&, vorn::Context<ChatPanel>& cx) { cx.notify(); }));
    links_->keep(cx.observe(links_->ratings(), [](ChatPanel&, auto const&, vorn::Context<ChatPanel>& cx) { cx.notify(); }));
    // Last, because loading works on the parts and links set up above.
    load(cx);
}

// The move operations and the destructor are defined here because the header only forward-declares
// the types behind the `unique_ptr` members, and destroying those needs the complete types. A
// moved-from panel holds null pointers, so it may only be destroyed or assigned to.
ChatPanel::ChatPanel(ChatPanel&&) noexcept = default;
ChatPanel& ChatPanel::operator=(ChatPanel&&) noexcept = default;
ChatPanel::~ChatPanel() = default;

ui::menu_slot::MenuSlot<TitleMenu>& ChatPanel::menu_slot()
{
    return *title_menu_;
}

vorn::FocusHandle ChatPanel::menu_opener() const
{
    return links_->focus();
}

vorn::FocusHandle ChatPanel::draft_focus(vorn::App& app) const
{
    return app.read_entity(links_->composer()).menu_opener();
}

bool ChatPanel::answering() const
{
    return transcript_->answer() != nullptr;
}

std::optional<std::string> ChatPanel::open_session_id() const
{
    return sessions_->open() ? std::optional(sessions_->open()->id) : std::nullopt;
}

// Turns what the writer does in the composer into steps of the turn. Sending takes the text and
// the turn mode from the composer itself, since the event is used only for its kind.
void ChatPanel::composer_event(composer::ComposerEvent const& event, vorn::Context<ChatPanel>& cx)
{
    switch (event.kind) {
    case composer::ComposerEvent::Kind::Send: {
        auto const& writer = cx.read_entity(links_->composer());
        // Text and turn mode are taken by value before `send_text`, which receives `cx` for
        // changes, while `writer` is just a reference read through it.
        std::string text = writer.trimmed_text(cx);
        auto turn = writer.turn_mode();
        send_text(std::move(text), std::move(turn), cx);
        break;
    }
    case composer::ComposerEvent::Kind::Stop:
        // `true` marks the end as a stop by the writer.
        finish_answer(true, cx);
        break;
    // Nothing to do in the panel for this event.
    case composer::ComposerEvent::Kind::RemoveCard:
        break;
    }
}

void ChatPanel::follow_turn(vorn::Context<ChatPanel>& cx)
{
    // A running answer outranks a busy session list: with both, the phase is streaming. Preparing
    // covers the time when the sessions are busy and no answer exists yet.
    composer::TurnPhase const phase = transcript_->answer() ? composer::TurnPhase::Streaming
                                      : sessions_->busy() ? composer::TurnPhase::Preparing
                                                     : composer::TurnPhase::Idle;
    (void)links_->composer().update(cx, [&](composer::Composer& box, vorn::Context<composer::Composer>& c) {
        // The composer is notified only when the phase really changes, so repeated calls cost no
        // redraw.
        if (box.turn_phase != phase) {
            box.turn_phase = phase;
            c.notify();
        }
    });
}

// The log gets the error's detailed form and the transcript its message for the writer. An ended
// session is also reported to the workspace, and the problem is still shown in that case.
void ChatPanel::refused(std::string_view what, connection::RequestError const& error, vorn::Context<ChatPanel>& cx)
{
    util::log::warn(log_target, "{}: {}", what, error.display());
    if (error.session_ended()) {
        cx.emit(ChatPanelEvent{events::SessionEnded{}});
    }
    transcript_->show_problem(util::SharedString(error.message()));
    cx.notify();
}

bool ChatPanel::streaming(std::size_t index) const
{
    return transcript_->streaming(index);
}

std::string ChatPanel::title() const
{
    // No open session and a title of nothing but spaces both lead to "New chat"; "  Draft  " is
    // shown as "Draft".
    std::string_view const shown_title = sessions_->open() ? util::utf8::trim_white_space(sessions_->open()->title) : std::string_view();
    return shown_title.empty() ? std::string("New chat") : std::string(shown_title);
}

}  // namespace workspace::chat
