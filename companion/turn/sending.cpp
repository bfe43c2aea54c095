// Sending a message: the turn shows at once, the conversation is made sure of, then the run starts
// on the realtime channel and is followed. The one thing a message asks of the workspace here is
// its context.

#include <functional>
#include <utility>

#include "api/vael/context.h"
#include "api/vael/ids.h"
#include "api/vael/submission.h"
#include "connection/connection.h"
#include "editor/editor.h"
#include "realtime/realtime.h"
#include "ui/text_area/text_area.h"
#include "util/ascii.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "companion/dictation/voice_messages.h"
#include "companion/dock/dock.h"
#include "companion/figure/figure.h"
#include "companion/follow/reading_along.h"
#include "companion/guidance/walkthroughs.h"
#include "companion/host/host.h"
#include "companion/links.h"
#include "companion/turn/exchange.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

using Outcome = std::expected<api::vael::ConversationId, util::SharedString>;

// The paragraph the message names, with the caret's paragraph when the writer placed the caret in
// the open page.
std::optional<named_paragraph::Named> resolve(std::string_view message, std::optional<vorn::Entity<editor::Editor>> const& editor,
                                              vorn::App const& app)
{
    std::string const lowered = util::ascii::lowered(message);
    return named_paragraph::named(lowered, [&]() -> std::optional<std::uint64_t> {
        if (!editor) {
            return std::nullopt;
        }
        auto const& e = editor->read(app);
        if (!e.touched()) {
            return std::nullopt;
        }
        return named_paragraph::holding(named_paragraph::page_paragraphs(e.document().root()), e.selection().head);
    });
}

// Brings the named paragraph's start into view in the open page.
void show_paragraph(vorn::Entity<editor::Editor> const& editor, named_paragraph::Named named, vorn::App& app)
{
    editor.update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
        auto const start = named_paragraph::start_of(named_paragraph::page_paragraphs(e.document().root()), named);
        if (!start) {
            return;
        }
        e.reveal(*start);
        cx.notify();
    });
}

}  // namespace

void Vael::send(vorn::Window& window, vorn::Context<Vael>& cx)
{
    std::string text(util::utf8::trim_white_space(std::string_view(links_->message_field().read(cx).content.text)));
    bool const spoken = voice_->spoken(text);
    submit(std::move(text), spoken, window, cx);
}

void Vael::submit(std::string text, bool spoken, vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (text.empty() || exchange_->sending()) {
        return;
    }
    end_dictation(cx);
    // A message sent while the dock shows a notice answers it: the companion hears what it had
    // said. The notice goes away with any message.
    bool const notice_shown = shows() == Shown::NoticeShown;
    auto const notice = along_->take_notice();
    auto const* noticed = notice && notice_shown ? std::get_if<follow::Noticed>(&*notice) : nullptr;
    std::string message = noticed ? follow::answering(noticed->notice, text) : text;
    pause_walkthrough(cx);
    bool const was_asking = dock_->follow_up_open();
    dock_->show();
    if (exchange_->cancel_run()) {
        clear_drafts(cx);
    }
    exchange_->stop_tasks();
    auto seen = links_->host()->context(window, cx);
    if (!seen) {
        return;
    }
    auto context = std::move(*seen);
    // The service hears where the walkthrough stands, so that it can resume it.
    if (walkthroughs_->current()) {
        context.guidance = walkthroughs_->current()->guidance;
        context.guidance->status = walkthroughs_->current()->status;
    }
    std::string const id = api::vael::RunId::create().text;

    // The page the workspace shows is the one the companion reads along: the message names its
    // paragraph there without asking the workspace a second time.
    auto editor = follow::editor(along_->page());
    auto named = resolve(message, editor, cx);
    if (!named && was_asking) {
        named = exchange_->asked();
    }
    if (named) {
        exchange_->ask_about(*named, id);
        if (editor) {
            show_paragraph(*editor, *named, cx);
        }
    } else {
        exchange_->forget_asked();
    }

    exchange_->start(id, api::vael::SubmissionMode::act, text);
    figure_->stop_pointing();
    dock_->open_follow_up();

    // What is open on this computer goes only with the newest contract: a service that stepped the
    // contract down is never sent the list.
    std::function<std::vector<api::vael::OpenApp>()> listing;
    if (exchange_->contract().steps() == 0) {
        listing = links_->host()->open_applications(cx);
    }
    exchange_->send(cx.spawn_in(
        window, [kept = exchange_->conversation(), connection = links_->connection(), message, text = std::move(text), spoken, id,
                 context = std::move(context), listing = std::move(listing)](vorn::WeakEntity<Vael> self, vorn::AsyncWindowContext async) mutable -> vorn::Task<void> {
            Outcome outcome = co_await ensure_conversation(kept, message, connection, async.app(), async.window());
            std::vector<api::vael::OpenApp> open_apps;
            if (outcome && listing) {
                // Named before the co_await: g++ 12 destroys temporaries of a co_await expression twice.
                auto gathering = async.app().background_executor().spawn(
                    [listing = std::move(listing)]() -> vorn::Task<std::vector<api::vael::OpenApp>> { co_return listing(); });
                open_apps = co_await std::move(gathering);
            }
            bool applied = false;
            (void)async.update([&](vorn::Window& window, vorn::App& app) {
                applied = self.update(app, [&](Vael& vael, vorn::Context<Vael>& c) {
                    vael.exchange_->sent();
                    if (!outcome) {
                        vael.exchange_->send_failed(std::move(outcome.error()));
                        vael.dock_->open_field();
                        c.notify();
                        return;
                    }
                    vael.keep_conversation(*outcome, c);
                    api::vael::Submission request{
                        .id = id,
                        .conversation_id = outcome->text,
                        .text = std::move(message),
                        .mode = api::vael::SubmissionMode::act,
                        .channel = spoken ? api::vael::SubmissionChannel::voice : api::vael::SubmissionChannel::text,
                        .context = std::move(context),
                        .client_protocol = vael.exchange_->contract().offered(),
                        .computer = std::move(open_apps),
                    };
                    vael.exchange_->tries(request);
                    if (!vael.links_->realtime()) {
                        vael.exchange_->turn()->failure =
                            util::SharedString(std::string(realtime::RealtimeError(realtime::RealtimeError::Kind::Unreachable).text()));
                        c.notify();
                        return;
                    }
                    auto run = vael.links_->realtime()->start_vael_run(std::move(request));
                    // The writer may have typed on while the message went: that text stays.
                    vael.links_->message_field().update(c, [&](ui::text_area::TextArea& field, vorn::Context<ui::text_area::TextArea>& fc) {
                        if (util::utf8::trim_white_space(std::string_view(field.content.text)) != text) {
                            return;
                        }
                        field.content.select(0, field.content.text.size());
                        field.content.replace(0, field.content.text.size(), "");
                        field.scroll_offset = 0.0f;
                        fc.notify();
                    });
                    vael.voice_->sent(text);
                    vael.follow(std::move(run), window, c);
                }).has_value();
            });
            if (!applied) {
                util::log::debug(target, "the window closed as a message to Vael was sent");
            }
        }));
    cx.notify();
}

}  // namespace workspace::vael
