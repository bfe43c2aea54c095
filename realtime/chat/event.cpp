// Decoding the events of a chat turn's stream.

#include "realtime/chat/event.h"

#include "realtime/frame_reading.h"

namespace realtime::chat {
namespace {

// Holds the one key that agent_activity reads on its own. Its unnamed namespace keeps it local to
// this source file, yet the schema below can still reach it as rc::SessionOf.
struct SessionOf {
    std::string session_id;
};

}  // namespace
}  // namespace realtime::chat

namespace util::json {

namespace rc = realtime::chat;
using Meta = api::chat_meta::CarriedMeta;

// The schemas from here down stand before the row table because a specialization must be declared
// before its first use instantiates it. "metadata" is read through Meta rather than the field's
// own codec, so that metadata that does not read leaves none instead of failing the event.
template <>
struct Schema<rc::AssistantMessageStarted> {
    using R = rc::AssistantMessageStarted;
    static constexpr std::string_view name = "AssistantMessageStarted";
    static constexpr auto fields = std::tuple{optional("stream_message_id", &R::stream_message_id),
                                              defaulted<Meta>("metadata", &R::metadata),
                                              optional("state", &R::state)};
};
// Shared by the completed and failed tool call frames. A frame without "retryable" leaves the
// field at false, while a missing "tool_name" or "status" makes the event unreadable.
template <>
struct Schema<rc::ToolActivity> {
    using R = rc::ToolActivity;
    static constexpr std::string_view name = "ToolActivity";
    static constexpr auto fields = std::tuple{required("tool_name", &R::tool_name), required("status", &R::status),
                                              optional("error", &R::error), defaulted("retryable", &R::retryable)};
};
// An absent "provider_round" stays none, which is distinct from round 0.
template <>
struct Schema<rc::AssistantDelta> {
    using R = rc::AssistantDelta;
    static constexpr std::string_view name = "AssistantDelta";
    static constexpr auto fields = std::tuple{required("content", &R::content),
                                              optional("stream_message_id", &R::stream_message_id),
                                              optional("provider_round", &R::provider_round)};
};
// The round is required here, though optional in a delta, as it is all that this event carries.
template <>
struct Schema<rc::AssistantRoundDiscarded> {
    static constexpr std::string_view name = "AssistantRoundDiscarded";
    static constexpr auto fields = std::tuple{required("provider_round", &rc::AssistantRoundDiscarded::provider_round)};
};
template <>
struct Schema<rc::ReasoningSummaryDelta> {
    static constexpr std::string_view name = "ReasoningSummaryDelta";
    static constexpr auto fields = std::tuple{required("text", &rc::ReasoningSummaryDelta::text)};
};
// The name given is that of the event, not of this helper struct. "session_id" is the one key
// listed; the rest of the same object is read separately as a ChatAgent.
template <>
struct Schema<rc::SessionOf> {
    static constexpr std::string_view name = "AgentActivity";
    static constexpr auto fields = std::tuple{required("session_id", &rc::SessionOf::session_id)};
};
template <>
struct Schema<rc::FileChange> {
    static constexpr std::string_view name = "FileChange";
    static constexpr auto fields =
        std::tuple{required("session_id", &rc::FileChange::session_id), required("file_id", &rc::FileChange::file_id)};
};
// "text" must be present even when "refusal" is true; both ids may be absent.
template <>
struct Schema<rc::AssistantMessageCompleted> {
    using R = rc::AssistantMessageCompleted;
    static constexpr std::string_view name = "AssistantMessageCompleted";
    static constexpr auto fields = std::tuple{
        optional("stream_message_id", &R::stream_message_id), optional("message_id", &R::message_id),
        required("text", &R::text), defaulted("refusal", &R::refusal), defaulted<Meta>("metadata", &R::metadata)};
};
// The proposal is required, so one that does not read fails the whole event, unlike metadata,
// which is dropped on its own. The two proposal schemas below follow the same rule.
template <>
struct Schema<rc::ProposalAvailable> {
    static constexpr std::string_view name = "ProposalAvailable";
    static constexpr auto fields = std::tuple{required("proposal", &rc::ProposalAvailable::proposal)};
};
template <>
struct Schema<rc::ReplaceProposalAvailable> {
    static constexpr std::string_view name = "ReplaceProposalAvailable";
    static constexpr auto fields = std::tuple{required("proposal", &rc::ReplaceProposalAvailable::proposal)};
};
template <>
struct Schema<rc::CardProposalAvailable> {
    static constexpr std::string_view name = "CardProposalAvailable";
    static constexpr auto fields = std::tuple{required("proposal", &rc::CardProposalAvailable::proposal)};
};
// Read as the nested "error" object of a MessageError. RunFailed has the same three keys, but flat
// in its frame.
template <>
struct Schema<rc::MessageFailure> {
    using R = rc::MessageFailure;
    static constexpr std::string_view name = "MessageFailure";
    static constexpr auto fields = std::tuple{required("code", &R::code), required("message", &R::message),
                                              defaulted("user_facing", &R::user_facing)};
};
// "stream_message_id" is required here, though optional when a message starts or completes, so a
// failure always names its message.
template <>
struct Schema<rc::MessageError> {
    using R = rc::MessageError;
    static constexpr std::string_view name = "MessageError";
    static constexpr auto fields = std::tuple{required("stream_message_id", &R::stream_message_id),
                                              required("error", &R::error), defaulted<Meta>("metadata", &R::metadata)};
};
template <>
struct Schema<rc::RunCompleted> {
    static constexpr std::string_view name = "RunCompleted";
    static constexpr auto fields = std::tuple{required("success", &rc::RunCompleted::success)};
};
template <>
struct Schema<rc::RunFailed> {
    using R = rc::RunFailed;
    static constexpr std::string_view name = "RunFailed";
    static constexpr auto fields = std::tuple{required("code", &R::code), required("message", &R::message),
                                              defaulted("user_facing", &R::user_facing)};
};

}  // namespace util::json

namespace realtime::chat {
namespace {

using Node = frame_reading::Node;
using Read = std::expected<ChatEvent, api::DecodeError>;

// Reads the frame's root as an R that is itself an alternative of ChatEvent; the variant picks the
// alternative by type. The error is moved out by hand because the value types of the two results
// differ.
template <typename R>
[[nodiscard]] Read record(Node const& root)
{
    auto read = frame_reading::read<R>(root);
    if (!read) {
        return std::unexpected(std::move(read.error()));
    }
    return ChatEvent(std::move(*read));
}

// For payloads that are not alternatives of ChatEvent themselves: reads a flat R from the root and
// puts it inside Wrapper. Wrapper must be an aggregate whose first member is the R, as with
// ToolCallFinished and ToolActivity.
template <typename Wrapper, typename R>
[[nodiscard]] Read wrapped(Node const& root)
{
    auto read = frame_reading::read<R>(root);
    if (!read) {
        return std::unexpected(std::move(read.error()));
    }
    return ChatEvent(Wrapper{std::move(*read)});
}

// Reads the same root twice, once for the session and once for the agent, then joins the two. The
// session goes first, so when both are unreadable it is the session's error that is reported.
[[nodiscard]] Read agent_activity(Node const& root)
{
    // "session_id" and the agent's own keys stand side by side in the frame.
    auto session = frame_reading::read<SessionOf>(root);
    if (!session) {
        return std::unexpected(std::move(session.error()));
    }
    auto agent = frame_reading::read<api::chat_agents::ChatAgent>(root);
    if (!agent) {
        return std::unexpected(std::move(agent.error()));
    }
    return ChatEvent(AgentActivity{std::move(session->session_id), std::move(*agent)});
}

using Reader = Read (*)(Node const&);

// Pairs the "type" of a frame with the function that reads the rest of it.
struct Row {
    std::string_view type;
    Reader read;
};

// Searched from the top, first match wins. The two started rows ignore the frame's other keys, so
// their events are empty. Both tool call endings give a ToolCallFinished, which loses the frame
// type: a caller tells them apart by the activity's status and error. A new event needs a row
// here, an alternative in ChatEvent and, if it goes through record or wrapped, a schema.
constexpr Row rows[] = {
    {"assistant_message_started", record<AssistantMessageStarted>},
    {"provider_started", [](Node const&) -> Read { return ProviderStarted{}; }},
    {"tool_call_started", [](Node const&) -> Read { return ToolCallStarted{}; }},
    {"tool_call_completed", wrapped<ToolCallFinished, ToolActivity>},
    {"tool_call_failed", wrapped<ToolCallFinished, ToolActivity>},
    {"assistant_delta", record<AssistantDelta>},
    {"assistant_round_discarded", record<AssistantRoundDiscarded>},
    {"reasoning_summary_delta", record<ReasoningSummaryDelta>},
    {"agent_activity", agent_activity},
    {"file_changed", wrapped<FileChanged, FileChange>},
    {"assistant_message_completed", record<AssistantMessageCompleted>},
    {"proposal_available", record<ProposalAvailable>},
    {"replace_proposal_available", record<ReplaceProposalAvailable>},
    {"card_proposal_available", record<CardProposalAvailable>},
    {"message_error", record<MessageError>},
    {"run_completed", record<RunCompleted>},
    {"run_failed", record<RunFailed>},
};

// Turns failures into the RealtimeError that decode returns, with this prefix given for unreadable
// frames.
constexpr frame_reading::Reporter reporter{"realtime::chat", "a chat event could not be read: "};

}  // namespace

// Works in two stages: the envelope gives the type, then the whole text is parsed if a row knows
// that type. For example, "run_completed" with "success" true finds its row, is parsed, and comes
// back as RunCompleted{true}; without "success" it comes back as the unreadable-frame error.
std::expected<ChatEvent, RealtimeError> decode(std::string_view text)
{
    auto envelope = link::read_envelope(text);
    if (!envelope) {
        return std::unexpected(reporter.unreadable(envelope.error().message));
    }
    // Tested before the table, since an error frame is the service's failure and not an event; it
    // leaves through the error side of the result.
    if (envelope->type == "error") {
        return std::unexpected(reporter.service_error(text));
    }
    // Stays null when no row matches, which is how an unknown type is recognized below.
    Reader read = nullptr;
    for (auto const& row : rows) {
        if (row.type == envelope->type) {
            read = row.read;
            break;
        }
    }
    // An unknown type is an event, not an error, so new kinds of frame from the service do not
    // break the stream. It returns before the full parse, so the rest of such a frame is not
    // examined here.
    if (!read) {
        return Other{};
    }
    auto document = frame_reading::parse(text);
    if (!document) {
        return std::unexpected(reporter.unreadable(document.error().message));
    }
    // The document must outlive this call, as the reader works on its root node.
    auto event = read(document->root());
    if (!event) {
        return std::unexpected(reporter.unreadable(event.error().message));
    }
    // Moves the event into a result of another type: the readers fail with DecodeError, this
    // function with RealtimeError.
    return std::move(*event);
}

}  // namespace realtime::chat
