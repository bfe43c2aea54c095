// A canvas request from the composer's send to its end: the request as sent, the stream's events
// folded into an answer or a failure sentence, and the chat's aim at one selected card.

#include "workspace/canvas/chat.h"

#include <memory>

#include "realtime/chat/chat_run.h"
#include "util/log.h"
#include "util/overloaded.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/chat/attachments/attachments.h"

namespace workspace::canvas::chat {

namespace {

using workspace::chat::composer::Composer;
using workspace::chat::composer::ComposerEvent;
using workspace::chat::composer::TurnPhase;
namespace attachments = workspace::chat::attachments;

// Runs one canvas request at a time and turns its stream into an answer, a failure sentence or a
// proposed card. The composer's send is emitted as an event; execute() then builds the request,
// takes the attachments and spawns follow_run, which feeds each stream item to received(). The
// state of the request lives in `execution`, and its presence means that one is under way. end()
// and cancel() clear it and return the composer to idle, except that a completed run with a
// proposal waits for the card to be accepted and written.
vorn::Task<void> follow_run(std::optional<realtime::Realtime> channel, realtime::chat::ChatRequest request,
                            std::vector<attachments::Attachment> files, vorn::WeakEntity<CanvasChat> self, vorn::AsyncApp cx)
{
    // Encoding happens here, inside the task, so execute() returns without waiting for the files.
    if (!files.empty()) {
        request.files = co_await attachments::encoded(cx.background_executor(), std::move(files));
    }
    if (!channel) {
        (void)self.update(cx, [](CanvasChat& chat, vorn::Context<CanvasChat>& c) { chat.fail(request_failed, c); });
        co_return;
    }
    auto run = std::make_shared<realtime::chat::ChatRun>(channel->chat(request));
    for (;;) {
        auto next = run->next();
        auto item = co_await std::move(next);
        if (!item) {
            // A closed stream counts as a completed run. If RunCompleted came first, end() has
            // already handled it and this call changes nothing.
            if (!self.update(cx, [](CanvasChat& chat, vorn::Context<CanvasChat>& c) { chat.end(true, c); })) {
                util::log::debug(log_target, "the canvas chat closed as its turn ended");
            }
            co_return;
        }
        // A failed update means that the chat is gone, so nobody is left to read the stream.
        if (!self.update(cx, [&](CanvasChat& chat, vorn::Context<CanvasChat>& c) { chat.received(std::move(*item), c); })) {
            co_return;
        }
    }
}

}  // namespace

CanvasChat::CanvasChat(connection::Connection connection, std::optional<realtime::Realtime> realtime,
                       api::projects::ProjectId project_id, vorn::Window& window, vorn::Context<CanvasChat>& cx)
    : connection(std::move(connection)),
      realtime(std::move(realtime)),
      project_id(std::move(project_id)),
      composer(cx.new_entity<Composer>([&](vorn::Context<Composer>& c) {
          // Uses the member, as the parameter of the same name has been moved from. This relies on
          // `connection` being declared before `composer` in the class, since members are
          // initialised in that order.
          Composer made(this->connection, util::SharedString::from_static(placeholder), window, c);
          made.on_canvas = true;
          return made;
      }))
{
    composer_events = cx.subscribe(composer, [](CanvasChat& chat, vorn::Entity<Composer> const&, ComposerEvent const& event,
                                                vorn::Context<CanvasChat>& cx) { chat.composer_event(event, cx); });
}

// Needs a model, attachments that are neither failed nor still being read, and an idle turn.
bool CanvasChat::ready(vorn::App& app) const
{
    Composer const& box = app.read_entity(composer);
    return box.model_in_effect() != nullptr && box.attachments.errors.empty() && !box.attachments.reading() &&
           box.turn_phase == TurnPhase::Idle;
}

void CanvasChat::composer_event(ComposerEvent const& event, vorn::Context<CanvasChat>& cx)
{
    switch (event.kind) {
    case ComposerEvent::Kind::Send: {
        auto text = cx.read_entity(composer).trimmed_text(cx);
        // A blank message or a composer that is not ready drops the send without a word; the text
        // is not cleared here.
        if (!text.empty() && ready(cx)) {
            cx.emit(CanvasChatEvent{Send{std::move(text)}});
        }
        break;
    }
    // Stopping sets no outcome, so the user's own stop is not shown as a failure.
    case ComposerEvent::Kind::Stop: cancel(cx); break;
    case ComposerEvent::Kind::RemoveCard: cx.emit(CanvasChatEvent{Deselect{event.card}}); break;
    }
}

// Every refusal comes before `answer`, `outcome` and `execution` are touched, so a false return
// leaves what is on show as it was.
bool CanvasChat::execute(std::string prompt, std::optional<realtime::chat::CanvasContext> context, bool include_attachments,
                         std::optional<camera::Point> placement, vorn::Context<CanvasChat>& cx)
{
    if (execution || !ready(cx)) {
        return false;
    }
    auto [model, effort] = cx.read_entity(composer).turn_settings();
    // Proposals of a request are matched against its aim only when it was sent about one card.
    auto kept = context && context->target && target ? target : std::nullopt;

    realtime::chat::ChatRequest request;
    request.message = std::move(prompt);
    request.project_id = project_id;
    request.page_number = 1;
    request.model = std::move(model);
    if (effort) {
        request.chat_settings = realtime::chat::ChatSettings{*effort};
    }
    request.intent = realtime::chat::ChatIntent::CanvasExecute;
    // Moved only now, because `kept` above still had to read the context's target.
    request.canvas_context = std::move(context);

    std::vector<attachments::Attachment> files;
    if (include_attachments) {
        request.context_items = cx.read_entity(composer).attachments.context_items();
        // The composer is handed the request as filled so far, which is why context_items is set
        // just before; the items it returns then replace them.
        auto taken = composer.update(cx, [&](Composer& box, vorn::Context<Composer>& c) { return box.take_attachments(request, c); });
        if (!taken) {
            return false;
        }
        files = std::move(taken->first);
        request.context_items = std::move(taken->second);
        // Clears the composer only once the attachments are in hand. A request sent without
        // attachments leaves the composer's contents alone.
        composer.update(cx, [](Composer& box, vorn::Context<Composer>& c) { box.clear(c); });
    }
    answer.reset();
    outcome.reset();
    auto task = cx.spawn([channel = realtime, request = std::move(request), files = std::move(files)](
                             vorn::WeakEntity<CanvasChat> self, vorn::AsyncApp async) mutable {
        return follow_run(std::move(channel), std::move(request), std::move(files), std::move(self), std::move(async));
    });
    execution.emplace(Execution{.placement = placement, .target = std::move(kept), .request = std::move(task)});
    // Makes ready() false until the turn is set back to idle.
    set_turn(TurnPhase::Streaming, cx);
    cx.notify();
    return true;
}

void CanvasChat::received(std::expected<realtime::chat::ChatEvent, realtime::RealtimeError> item, vorn::Context<CanvasChat>& cx)
{
    // Items that arrive after the request was cancelled or finished are ignored.
    if (!execution) {
        return;
    }
    if (!item) {
        outcome = util::SharedString::from_static(request_failed);
        cancel(cx);
        return;
    }
    using namespace realtime::chat;
    std::visit(util::Overloaded{
                   [&](AssistantDelta const& delta) {
                       // propose() empties the reply when it takes a card, and later text must not
                       // fill it again.
                       if (!execution->proposal) {
                           execution->reply += delta.content;
                       }
                   },
                   [&](AssistantMessageCompleted const& completed) {
                       // The completed text replaces the pieces: after "Hel" and "lo", a completed
                       // "Hello" gives "Hello", not "HelloHello".
                       execution->reply = completed.text;
                       // Checked before the refusal so that the service's specific reason wins
                       // over the general sentence.
                       if (completed.metadata && completed.metadata->cannot_apply) {
                           fail(completed.metadata->cannot_apply->reason, cx);
                       } else if (completed.refusal || (completed.metadata && completed.metadata->refusal)) {
                           fail(refused, cx);
                       }
                   },
                   [&](CardProposalAvailable const& available) {
                       // A usable proposal may still be passed over: propose() takes just the
                       // first one that fits the request's aim.
                       if (api::proposals::is_usable(available.proposal)) {
                           propose(available.proposal, cx);
                       }
                   },
                   [&](MessageError const&) {
                       outcome = util::SharedString::from_static(request_failed);
                       cancel(cx);
                   },
                   [&](RunFailed const&) {
                       outcome = util::SharedString::from_static(request_failed);
                       cancel(cx);
                   },
                   [&](RunCompleted const& done) { end(done.success, cx); },
                   [](auto const&) {},
               },
               *item);
    cx.notify();
}

// Settles the request once, however often it is called. A completed run with a proposal waits for
// its card, one with text becomes the answer, and a failed run or a blank reply becomes a failure.
void CanvasChat::end(bool completed, vorn::Context<CanvasChat>& cx)
{
    if (!execution || execution->ended) {
        return;
    }
    // Set before finish_if_done(), which does nothing until the run has ended.
    execution->ended = true;
    // With 64 of 80 characters written, the request stays open here; the later tick that finds no
    // text left calls finish_if_done() again.
    if (completed && execution->proposal) {
        finish_if_done(cx);
        return;
    }
    auto const text = util::utf8::trim_white_space(execution->reply);
    if (completed && !text.empty()) {
        // The text is copied before the reset below destroys the reply it was trimmed from.
        answer = util::SharedString(std::string(text));
        execution.reset();
        set_turn(TurnPhase::Idle, cx);
        cx.notify();
        return;
    }
    fail(unfinished, cx);
}

void CanvasChat::cancel(vorn::Context<CanvasChat>& cx)
{
    // Dropping the record drops its request and writer, which stops them; an acceptance under way
    // is kept to its end, since the service may already have taken it.
    auto taken = std::exchange(execution, std::nullopt);
    // The number is the key under which settled() later removes the task. accepted() sends the
    // result there because `execution` no longer carries that number.
    if (taken && taken->accepting) {
        settling.insert_or_assign(taken->acceptance, std::move(*taken->accepting));
    }
    // Emitted after `execution` was emptied, so a listener that asks under_way() already gets
    // false.
    if (taken && taken->writing_card) {
        cx.emit(CanvasChatEvent{WritingStopped{*taken->writing_card}});
    }
    set_turn(TurnPhase::Idle, cx);
    cx.notify();
}

void CanvasChat::fail(std::string_view text, vorn::Context<CanvasChat>& cx)
{
    // Copied before cancel() destroys the execution, which also keeps a text that points into it
    // valid.
    outcome = util::SharedString(std::string(text));
    cancel(cx);
}

// Changes the aim of later requests; one under way keeps the target copied into its execution.
void CanvasChat::set_target(std::optional<Target> next, vorn::Context<CanvasChat>& cx)
{
    // Choosing the same target again returns early, so a failure sentence on show is not cleared.
    if (next == target) {
        return;
    }
    outcome.reset();
    std::vector<workspace::chat::composer::CardChip> chips;
    util::SharedString shown = util::SharedString::from_static(placeholder);
    if (next) {
        chips.push_back({next->chip_card_id, next->title, next->kind_label});
        // For a card titled "Mara" the composer reads "Describe what to change in Mara...".
        // Without a target, the general placeholder returns and the empty list removes the chip.
        shown = util::SharedString(fmt::format("Describe what to change in {}...", next->title.view()));
    }
    composer.update(cx, [&](Composer& box, vorn::Context<Composer>& c) {
        box.set_cards(std::move(chips), c);
        box.placeholder = std::move(shown);
        box.show_placeholder(c);
    });
    target = std::move(next);
    cx.notify();
}

void CanvasChat::focus_composer(std::string_view text, vorn::Window& window, vorn::Context<CanvasChat>& cx)
{
    composer.update(cx, [&](Composer& box, vorn::Context<Composer>& c) {
        box.fill(text, c);
        window.input()->focus(box.menu_opener(), c);
    });
}

void CanvasChat::set_turn(TurnPhase phase, vorn::Context<CanvasChat>& cx)
{
    composer.update(cx, [phase](Composer& box, vorn::Context<Composer>& c) {
        box.turn_phase = phase;
        c.notify();
    });
}

}  // namespace workspace::canvas::chat
