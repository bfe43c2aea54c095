// Folding a turn's events into the answer in progress, and the answer's end.

#include <chrono>
#include <type_traits>
#include <utility>

#include "ui/text_area/text_area.h"
#include "util/log.h"
#include "util/utf8.h"
#include "workspace/chat/answer_actions.h"
#include "workspace/chat/composer/composer.h"
#include "workspace/chat/links.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/sessions/session_list.h"
#include "workspace/chat/turn/transcript.h"
#include "workspace/chat/turn/turn.h"

namespace workspace::chat {

namespace receiving {

using namespace realtime::chat;

// Gives none both without metadata and with metadata that has no lens, so callers need not tell
// the two apart.
std::optional<api::lens::LensMeta> lens_of(std::optional<MessageMeta> const& meta)
{
    return meta ? meta->lens : std::nullopt;
}

// A new answer message the service streams by itself, with what the turn gathered so far.
Message streamed_answer(turn::answering::Answering& turn, std::optional<MessageMeta> const& meta)
{
    // The text starts empty; the deltas that name this stream are appended to it later, and the
    // completion replaces it whole.
    Message message{.lens = lens_of(meta)};
    if (turn.gathered_anything()) {
        // The exchange leaves a fresh trace in the turn, so what was gathered before this message
        // shows above it alone and is not repeated above the turn's next message.
        message.reasoning = std::exchange(turn.reasoning, reasoning::Reasoning{});
    }
    return message;
}

// A streamed message's completion: what the turn gathered while it streamed (its tools, agents
// and summary) joins the trace the message took at its start, and the finished metadata is merged
// in, as for the turn's own answer; otherwise they stay with the live trace and are dropped when
// the turn ends. The live trace starts afresh for any later message of the turn.
void hand_trace(turn::answering::Answering& turn, Message& message, std::optional<MessageMeta> const& meta,
                vorn::Instant now)
{
    // The message may have started with no trace, when nothing had been gathered yet; joining then
    // begins from an empty one.
    reasoning::Reasoning trace = message.reasoning ? std::move(*message.reasoning) : reasoning::Reasoning{};
    // A moved-from optional still holds a value, so without this reset a trace that ends up empty
    // would leave a hollow one on the message.
    message.reasoning.reset();
    trace.join(std::exchange(turn.reasoning, reasoning::Reasoning{}));
    // The time counts from the start of the turn, not of this message: a turn started at 10.0 s
    // whose message completes at 14.5 s passes 4.5 s, in nanoseconds.
    trace.answered(std::chrono::duration_cast<std::chrono::nanoseconds>(now - turn.started));
    if (meta) {
        trace.merge(*meta);
    }
    // A message has a trace only when there is something in it; otherwise the optional stays
    // empty.
    if (trace.holds_anything()) {
        message.reasoning = std::move(trace);
    }
}

}  // namespace receiving

// Called by the run's loop for each delivery, in the order they arrive. The visitor takes the
// event by mutable reference, so that a branch can move its contents out. Every event that gets
// past the two checks ends in a notify, even when its branch changed nothing.
void ChatPanel::received(std::expected<realtime::chat::ChatEvent, realtime::RealtimeError> delivery, vorn::Context<ChatPanel>& cx)
{
    using namespace realtime::chat;
    // With no answer in progress a late delivery has nothing to fold into and is dropped. The
    // check also covers the dereference below and the one in complete.
    if (!transcript_->answer()) {
        return;
    }
    // This is an error of the connection, not one the service reported as an event. The loop in
    // run keeps reading afterwards and calls finish_answer once the stream ends.
    if (!delivery) {
        util::log::warn(turn::log_target, "the chat turn failed: {}", delivery.error());
        transcript_->answer_failed(util::SharedString::from_static("The answer was interrupted. Try again."));
        cx.notify();
        return;
    }
    auto& turn = *transcript_->answer();
    // One reading of the clock serves the branches of this event; complete takes its own.
    auto const now = cx->background_executor().now();
    std::visit(
        [&]<typename Kind>(Kind& event) {
            if constexpr (std::is_same_v<Kind, AssistantMessageStarted>) {
                // An empty state compares unequal to both strings, so the dereference is reached
                // only when there is a value.
                if (event.state == "provider_streaming" || event.state == "provider_follow_up_started") {
                    turn.reasoning.reach(*event.state);
                }
                if (event.stream_message_id) {
                    auto* known = turn.stream(*event.stream_message_id);
                    // A repeated start for a stream whose message is still there does nothing, so
                    // the message is not added twice. An entry that points past the end of the
                    // transcript is stale and gets replaced.
                    if (known == nullptr || known->index >= transcript_->messages().size()) {
                        if (known != nullptr) {
                            // The erase invalidates `known`, which is not used again below.
                            std::erase_if(turn.streams, [&](auto const& s) { return s.id == *event.stream_message_id; });
                        }
                        // The index is the size before the append on the next line, so the two
                        // must stay in this order. With 3 messages in the transcript the entry
                        // gets index 3, and the appended message lands there.
                        turn.streams.push_back({*event.stream_message_id, transcript_->messages().size(), true});
                        transcript_->append(receiving::streamed_answer(turn, event.metadata));
                    }
                }
            } else if constexpr (std::is_same_v<Kind, ProviderStarted>) {
                // Once the elapsed time is set the phase is left alone, so a late start event does
                // not bring the live status back.
                if (!turn.reasoning.elapsed) {
                    turn.reasoning.phase = "Thinking";
                }
            } else if constexpr (std::is_same_v<Kind, ToolCallStarted>) {
                if (!turn.reasoning.elapsed) {
                    turn.reasoning.phase = "Reading context";
                }
            } else if constexpr (std::is_same_v<Kind, ToolCallFinished>) {
                std::optional<std::string_view> error;
                if (event.activity.error) {
                    // The view borrows the string inside the event, which stays alive for the
                    // whole visit.
                    error = *event.activity.error;
                }
                turn.reasoning.tool_completed(event.activity.tool_name, event.activity.status == "failed", error);
            } else if constexpr (std::is_same_v<Kind, AssistantDelta>) {
                if (!event.stream_message_id) {
                    // Text without a stream id belongs to the turn's own answer. The round goes
                    // along with it, because a later event can discard a round by the same number.
                    turn.write(event.content, event.provider_round, now);
                } else if (auto* stream = turn.stream(*event.stream_message_id); stream != nullptr && transcript_->message(stream->index)) {
                    // Text for a streamed message goes straight into the transcript. A delta whose
                    // stream is unknown, or whose message is gone, is dropped.
                    transcript_->message(stream->index)->text += event.content;
                    turn.reasoning.answered(std::chrono::duration_cast<std::chrono::nanoseconds>(now - turn.started));
                }
            } else if constexpr (std::is_same_v<Kind, AssistantRoundDiscarded>) {
                turn.discard_round(event.provider_round);
            } else if constexpr (std::is_same_v<Kind, ReasoningSummaryDelta>) {
                turn.reasoning.text += event.text;
            } else if constexpr (std::is_same_v<Kind, AgentActivity>) {
                // Activity of agents from another session, or arriving while no session is open,
                // is ignored.
                if (sessions_->open() && event.session_id == sessions_->open()->id) {
                    turn.reasoning.track_agent(event.agent);
                }
            } else if constexpr (std::is_same_v<Kind, FileChanged>) {
                file_changed(event.change, cx);
            } else if constexpr (std::is_same_v<Kind, AssistantMessageCompleted>) {
                complete(std::move(event), cx);
            } else if constexpr (std::is_same_v<Kind, ProposalAvailable> || std::is_same_v<Kind, ReplaceProposalAvailable> ||
                                 std::is_same_v<Kind, CardProposalAvailable>) {
                // The three kinds share a branch because each carries a `proposal`; one that is
                // not usable is dropped without a word.
                if (api::proposals::is_usable(event.proposal)) {
                    turn.propose(proposals::Proposal{event.proposal});
                }
            } else if constexpr (std::is_same_v<Kind, MessageError>) {
                std::string text = turn::answering::failed_text(event.error);
                if (auto* stream = turn.stream(event.stream_message_id); stream != nullptr && transcript_->message(stream->index)) {
                    // No longer live, the stream is not marked as stopped by finish_answer. The
                    // failure text then replaces whatever part of the answer had arrived.
                    stream->live = false;
                    transcript_->message(stream->index)->text = std::move(text);
                } else if (event.metadata) {
                    // Without a known stream the failure becomes a message of its own, provided
                    // metadata came with it; otherwise it is only logged.
                    transcript_->append(Message{.text = std::move(text), .lens = event.metadata->lens});
                } else {
                    util::log::warn(turn::answering::log_target, "an answer the turn never started failed: {}", text);
                }
            } else if constexpr (std::is_same_v<Kind, RunFailed>) {
                // The trace is emptied before the failure is recorded; the turn's text and
                // proposals are not touched here.
                turn.reasoning.text.clear();
                turn.reasoning.phase.reset();
                turn.reasoning.activity.clear();
                turn.reasoning.agents.clear();
                turn.reasoning.sources.clear();
                turn.reasoning.elapsed.reset();
                // The service's own message is shown only when it is marked as meant for the user;
                // otherwise a general sentence stands in for it.
                transcript_->answer_failed(event.user_facing ? util::SharedString(event.message)
                                                             : util::SharedString::from_static("The answer could not be written. Try again."));
            }
        },
        *delivery);
    cx.notify();
}

// A completion takes one of two ways: a streamed message already in the transcript is filled in
// place, and anything else is appended as a new message built from the event and the turn. The
// caller must have checked that an answer is in progress. The event is taken by value because its
// strings are moved into the message.
void ChatPanel::complete(realtime::chat::AssistantMessageCompleted event, vorn::Context<ChatPanel>& cx)
{
    auto& turn = *transcript_->answer();
    // Either place can mark a refusal: the event itself or its metadata.
    bool const refusal = event.refusal || (event.metadata && event.metadata->refusal);
    std::optional<std::string> result_id;
    // A refusal, or an answer that cannot be applied, gets no result id, and so no rating is read
    // for it. The id can also be missing because the run has not recorded its operation.
    if (!refusal && !(event.metadata && event.metadata->cannot_apply)) {
        result_id = turn.operation_id;
    }
    std::optional<Outcome> outcome;
    std::vector<proposals::Proposal> kept;
    if (event.metadata) {
        outcome = Outcome::of(*event.metadata);
        kept = proposals::Proposal::kept(*event.metadata);
    }
    if (event.stream_message_id) {
        // A stream id that matches no stream, or whose message is gone, falls through to the
        // append below, so the answer is not lost.
        if (auto* stream = turn.stream(*event.stream_message_id); stream != nullptr && transcript_->message(stream->index)) {
            stream->live = false;
            Message& message = *transcript_->message(stream->index);
            // The final text replaces the deltas gathered so far rather than adding to them.
            message.text = std::move(event.text);
            if (event.metadata) {
                message.lens = event.metadata->lens;
            }
            // An event without an id leaves the message's present one in place.
            if (event.message_id) {
                message.id = std::move(event.message_id);
            }
            message.refusal = refusal;
            message.result_id = result_id;
            if (!refusal) {
                receiving::hand_trace(turn, message, event.metadata, cx->background_executor().now());
            }
            if (result_id) {
                read_rating(*result_id, cx);
            }
            return;
        }
    }
    // The event brings the whole text. Left here, the streamed copy would be appended a second
    // time by finish_answer, which keeps any text that is not blank.
    turn.text.clear();
    turn.rounds.clear();
    std::optional<reasoning::Reasoning> trace;
    if (refusal) {
        // A refusal shows only the trace kept in its metadata, not what the turn gathered live.
        trace = event.metadata ? reasoning::Reasoning::kept(*event.metadata) : std::nullopt;
    } else {
        turn.reasoning.answered(std::chrono::duration_cast<std::chrono::nanoseconds>(cx->background_executor().now() - turn.started));
        if (event.metadata) {
            turn.reasoning.merge(*event.metadata);
        }
        if (turn.reasoning.holds_anything()) {
            trace = turn.reasoning;
        }
    }
    // Proposals kept in the metadata take precedence; when it has none, those gathered from the
    // turn's events are used.
    transcript_->append(Message{.id = std::move(event.message_id),
                               .text = std::move(event.text),
                               .lens = event.metadata ? event.metadata->lens : std::nullopt,
                               .result_id = result_id,
                               .reasoning = std::move(trace),
                               .outcome = std::move(outcome),
                               .proposals = kept.empty() ? turn.proposals : std::move(kept),
                               .refusal = refusal});
    if (result_id) {
        read_rating(*result_id, cx);
    }
}

// Ends the turn and keeps what it left unfinished. `stopped` is false when the stream ran to its
// end, as the loop in run passes it.
void ChatPanel::finish_answer(bool stopped, vorn::Context<ChatPanel>& cx)
{
    // Without a turn to end this block is skipped, yet the description, the markers and the view
    // are still brought up to date.
    if (auto turn = transcript_->end()) {
        // The agents are stopped before the trace moves into the answer, so the stored trace has
        // the change.
        turn->reasoning.stop_agents();
        if (stopped) {
            for (auto const& stream : turn->streams) {
                // Only a stream that never completed and has some text is marked. With one stream
                // completed and a second cut off halfway, just the second gets the mark.
                if (Message* message = transcript_->message(stream.index); stream.live && message && !api::proposals::blank(message->text)) {
                    message->stopped = true;
                }
            }
        }
        bool const has_text = !api::proposals::blank(turn->text);
        // Proposals alone are enough to keep an answer, but the stopped mark needs text: stopping
        // with blank text and one proposal appends an unmarked answer. With neither, nothing is
        // appended and the trace goes with the turn.
        if (has_text || !turn->proposals.empty()) {
            Message answer{.text = std::move(turn->text), .proposals = std::move(turn->proposals), .stopped = stopped && has_text};
            if (turn->reasoning.holds_anything()) {
                answer.reasoning = std::move(turn->reasoning);
            }
            transcript_->append(std::move(answer));
        }
    }
    // The composer keeps the focus while the answer streams in; the finished answer describes it,
    // so that a screen reader speaks the answer once, whole, when it is complete.
    if (!transcript_->messages().empty() && !transcript_->messages().back().from_writer) {
        // When the last message is the writer's own, as after a turn that left no answer, this is
        // skipped and the earlier description stays.
        util::SharedString const answer(answer_actions::spoken_text(transcript_->messages().back().text));
        cx.read_entity(links_->composer()).draft.update(cx, [&](ui::text_area::TextArea& draft, vorn::Context<ui::text_area::TextArea>& dcx) {
            draft.set_description(answer, dcx);
        });
    }
    show_markers(cx);
    follow_turn(cx);
    cx.notify();
}

}  // namespace workspace::chat
