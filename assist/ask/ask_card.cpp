// The Ask card: sending the question, receiving the answer and copying it.

#include "assist/ask/ask_card.h"

#include <chrono>
#include <memory>

#include <fmt/format.h>

#include "assist/result_card/held_passage.h"
#include "assist/prompts/paragraph_around.h"
#include "util/log.h"
#include "util/overloaded.h"
#include "util/utf8.h"
#include "vorn/app/async_app.h"
#include "vorn/clipboard/clipboard.h"
#include "vorn/element/view.h"
#include "vorn/platform/platform.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace assist::ask {

using result_card::FollowUp;
using result_card::FollowUpEvent;
namespace chat = realtime::chat;

namespace {

// Runs an Ask card from the selected passage through its answers to a copy, a follow-up or a move
// into chat. `start` builds the card and sends the first question; `send` spawns a task that pulls
// deliveries from a chat run and passes them to `receive`, then calls `ended` when the run is
// over. The methods share `turns_`, whose last entry is the one being answered while those before
// it are history. `redo` and the follow-up handler therefore prepare the last turn before calling
// `send`, and both refuse while an answer is in flight. The tasks hold the card weakly, so they
// can find it gone.
constexpr std::string_view log_target = "assist::ask";
constexpr auto copied_feedback = std::chrono::milliseconds(2000);

}  // namespace

// The question becomes the first turn, with an empty answer and the thinking status, so a new card
// already has the turn `send` works on. Nothing is sent from here.
AskCard::AskCard(Assistant assistant, std::string selection, std::optional<std::string> paragraph, std::string question,
                 std::optional<util::SharedString> model, vorn::WeakEntity<editor::Editor> editor,
                 vorn::Entity<FollowUp> follow_up)
    : assistant_(std::move(assistant)),
      selection_(std::move(selection)),
      turns_{Turn{std::move(question), {}, statuses::Thinking{}}},
      paragraph_(std::move(paragraph)),
      model_(std::move(model)),
      editor_(std::move(editor)),
      follow_up_(std::move(follow_up))
{
}

std::optional<vorn::WeakEntity<AskCard>> AskCard::start(vorn::Entity<editor::Editor> const& editor, Assistant assistant, std::string question,
                    std::optional<util::SharedString> model, vorn::Window& window, vorn::App& app)
{
    editor::Editor const& shown = app.read_entity(editor);
    // Without a passage there is nothing to ask about, so the failure is logged and no card is
    // made.
    auto passage = result_card::selected(shown);
    if (!passage) {
        util::log::error(log_target, "the selection asked about is outside the page: {}", passage.error().message());
        return std::nullopt;
    }
    // The trimmed text is what gets compared, quoted and sent; `passage` itself stays as selected
    // for `hold` below.
    std::string selected(util::utf8::trim_white_space(passage->text));
    std::optional<std::string> paragraph = prompts::paragraph_around(shown.document(), passage->from, passage->to);
    // A paragraph no longer than the selection adds nothing the quote does not carry.
    if (paragraph && util::utf8::utf16_length(*paragraph) <= util::utf8::utf16_length(selected)) {
        // Lengths are in UTF-16 units: around a selection of 40 units, a paragraph of 40 is
        // dropped and one of 41 is kept. After a drop, `send` leaves the request's `context`
        // unset.
        paragraph.reset();
    }
    vorn::Entity<AskCard> card = app.new_entity<AskCard>([&](vorn::Context<AskCard>& cx) {
        vorn::Entity<FollowUp> follow_up = cx.new_entity<FollowUp>([&](vorn::Context<FollowUp>& follow_cx) {
            return FollowUp::create("Ask follow-up", "Ask a follow-up", "Send follow-up", window, follow_cx);
        });
        AskCard made(std::move(assistant), std::move(selected), std::move(paragraph), std::move(question), std::move(model),
                     editor.downgrade(), follow_up);
        made.subscriptions_[0] = cx.subscribe_in(
            follow_up, window,
            [](AskCard& self, vorn::Entity<FollowUp> const&, FollowUpEvent const& event, vorn::Window& window,
               vorn::Context<AskCard>& cx) { self.follow_up_event(event, window, cx); });
        // The follow-up field is an entity of its own, so its changes have to be passed on as a
        // redraw of the card.
        made.subscriptions_[1] = cx.observe(follow_up, [](AskCard&, vorn::Entity<FollowUp> const&, vorn::Context<AskCard>& cx) {
            cx.notify();
        });
        return made;
    });
    // The first question has no turns before it, hence the empty history.
    app.update_entity(card, [](AskCard& self, vorn::Context<AskCard>& cx) { self.send({}, cx); });
    // The editor's side receives the strong handle. The caller gets a weak one, which does not
    // keep the card alive.
    result_card::hold(editor, *passage, card, app);
    return card.downgrade();
}

// Asks the question of the last turn. The caller must already have added or reset that turn, and
// `history` must hold only the turns before it. Storing the new task replaces that of the previous
// answer.
void AskCard::send(std::vector<chat::ChatTurn> history, vorn::Context<AskCard>& cx)
{
    if (turns_.empty()) {
        return;
    }
    chat::ChatRequest request;
    request.message = turns_.back().question;
    request.project_id = assistant_.project_id;
    request.page_number = assistant_.page_number;
    request.history = std::move(history);
    // The selection goes along with every request, follow-ups included, and so does the paragraph
    // when there is one.
    request.context_items = {chat::ContextItem{selection_, assistant_.page_number}};
    if (paragraph_) {
        request.context = fmt::format("[Surrounding paragraph]\n{}", *paragraph_);
    }
    if (model_) {
        request.model = std::string(model_->view());
    }
    request.intent = chat::ChatIntent::Ask;
    auto run = std::make_shared<chat::ChatRun>(assistant_.realtime.chat(request));
    answer_task_ = cx.spawn([run](vorn::WeakEntity<AskCard> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        for (;;) {
            auto next = run->next();
            auto delivery = co_await std::move(next);
            // Only an empty delivery ends the loop. A failure arrives as a delivery holding an
            // error, goes to `receive` like any event, and the loop then asks for the next one.
            if (!delivery) {
                auto const updated = self.update(cx, [](AskCard& card, vorn::Context<AskCard>& cx) { card.ended(cx); });
                if (!updated) {
                    util::log::debug(log_target, "the Ask card closed as its answer ended");
                }
                co_return;
            }
            auto const updated =
                self.update(cx, [&](AskCard& card, vorn::Context<AskCard>& cx) { card.receive(*delivery, cx); });
            // The update fails once the card is gone, and nothing more is pulled from the run.
            if (!updated) {
                co_return;
            }
        }
    });
    // Shows the waiting turn before any delivery has come.
    cx.notify();
}

// Applies a delivery to the last turn and redraws only if that reports true. The `ask::` qualifier
// is needed because the bare name would find this member instead of the free function.
void AskCard::receive(std::expected<chat::ChatEvent, realtime::RealtimeError> const& delivery, vorn::Context<AskCard>& cx)
{
    if (!turns_.empty() && ask::receive(turns_.back(), delivery)) {
        cx.notify();
    }
}

void AskCard::ended(vorn::Context<AskCard>& cx)
{
    answer_task_.reset();
    if (!turns_.empty() && ask::ended(turns_.back())) {
        cx.notify();
    }
}

// Drops the answer task, then has the editor release the passage. An editor that is already gone
// has nothing to release, so that case is only logged.
void AskCard::close(vorn::Context<AskCard>& cx)
{
    answer_task_.reset();
    auto const released = editor_.update(cx, [](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.release_passage(cx); });
    if (!released) {
        util::log::debug(log_target, "the editor closed before its Ask card");
    }
}

// Compares the text remembered at the copy with the current last answer. A follow-up adds a turn
// with an empty answer, so the feedback ends at once even if its two seconds are not over.
bool AskCard::copied() const { return copied_ && !turns_.empty() && copied_->first == turns_.back().answer; }

void AskCard::copy_answer(vorn::Context<AskCard>& cx)
{
    if (turns_.empty() || !answered(turns_.back())) {
        return;
    }
    std::string const& answer = turns_.back().answer;
    // The clipboard gets the result of `copied_text`, while `copied_` below keeps the raw answer,
    // since that is what `copied` compares.
    cx.app().platform().write_to_clipboard(vorn::ClipboardItem{{vorn::ClipboardString{copied_text(answer), std::nullopt}}});
    vorn::Task<void> timer = cx.spawn([](vorn::WeakEntity<AskCard> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(copied_feedback);
        auto const updated = self.update(cx, [](AskCard& card, vorn::Context<AskCard>& cx) {
            card.copied_.reset();
            cx.notify();
        });
        if (!updated) {
            util::log::debug(log_target, "the Ask card closed while it said the answer was copied");
        }
    });
    // The timer is stored beside the text it belongs to, so another copy replaces both together.
    copied_.emplace(answer, std::move(timer));
    cx.notify();
}

void AskCard::redo(vorn::Context<AskCard>& cx)
{
    if (turns_.empty() || last_in_flight()) {
        return;
    }
    // The last turn is left out because its question is sent again as the message: with three
    // turns, the history comes from the first two. With a single turn the history is built from an
    // empty span.
    std::vector<chat::ChatTurn> history = history_of(std::span<Turn const>(turns_).first(turns_.size() - 1));
    // The question stays, but the old answer must go before the new one arrives in the same turn.
    turns_.back().answer.clear();
    turns_.back().status = statuses::Thinking{};
    send(std::move(history), cx);
}

// One answered turn is enough, so a conversation whose last answer failed can still move to chat.
bool AskCard::any_answered() const { return std::any_of(turns_.begin(), turns_.end(), answered); }

void AskCard::continue_in_chat(vorn::Context<AskCard>& cx)
{
    // A handoff that is still opening blocks a second one; a failed one does not, so the user can
    // try again.
    if (turns_.empty() || last_in_flight() || !any_answered() || handoff_ == Handoff::Opening) {
        return;
    }
    host::ChatHandoff handoff{assistant_.project_id, turns_.front().question, handoff_messages(selection_, turns_),
                              cx.weak_entity()};
    // Set before the request is emitted, so that a result reported through `chat_opened` is not
    // overwritten by `Opening`.
    handoff_ = Handoff::Opening;
    assistant_.host.update(cx, [&](host::AssistHost&, vorn::Context<host::AssistHost>& cx) {
        cx.emit(host::HostRequest{host::requests::ContinueInChat{std::move(handoff)}});
    });
    cx.notify();
}

// Success closes the card. Failure keeps it with its turns and marks the handoff failed, a state
// from which `continue_in_chat` can run again.
void AskCard::chat_opened(bool opened, vorn::Context<AskCard>& cx)
{
    if (opened) {
        close(cx);
        return;
    }
    handoff_ = Handoff::Failed;
    cx.notify();
}

// Only the flag changes; an answer in flight goes on arriving while the card is collapsed.
void AskCard::toggle_collapsed(vorn::Context<AskCard>& cx)
{
    collapsed_ = !collapsed_;
    cx.notify();
}

void AskCard::follow_up_event(FollowUpEvent const& event, vorn::Window& window, vorn::Context<AskCard>& cx)
{
    std::visit(util::Overloaded{
                   [&](result_card::follow_up_events::Submitted const& submitted) {
                       // A follow-up waits in its field until the answer before it is done.
                       if (last_in_flight()) {
                           return;
                       }
                       follow_up_.update(cx, [](FollowUp& f, vorn::Context<FollowUp>& cx) { f.sent(cx); });
                       // Taken before the new turn is added, or the new question would go out both
                       // in the history and as the message.
                       std::vector<chat::ChatTurn> history = history_of(turns_);
                       turns_.push_back(Turn{submitted.text, {}, statuses::Thinking{}});
                       scroll_.scroll_to_bottom();
                       send(std::move(history), cx);
                   },
                   [&](result_card::follow_up_events::Closed const&) {
                       // Closing the field returns the focus to the editor, if it still exists;
                       // the card stays open.
                       if (auto editor = editor_.upgrade()) {
                           window.input()->focus(editor->read(cx).focus_handle(), cx);
                       }
                   },
               },
               event);
}

}  // namespace assist::ask
