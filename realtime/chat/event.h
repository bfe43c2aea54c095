#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "api/chat_agents.h"
#include "api/chat_meta.h"
#include "util/json_record.h"
#include "api/proposals.h"
#include "realtime/error.h"

// The events of a chat turn's stream, with an answer's metadata and proposals read by the chat's
// own records: metadata that does not read is none and leaves its event; a proposal that does not
// read makes its event unreadable.
namespace realtime::chat {

using api::chat_meta::MessageMeta;

struct AssistantMessageStarted {
    std::optional<std::string> stream_message_id;
    std::optional<MessageMeta> metadata;  // none when absent, null or unreadable
    std::optional<std::string> state;
    bool operator==(AssistantMessageStarted const&) const = default;
};
struct ProviderStarted {
    bool operator==(ProviderStarted const&) const = default;
};
struct ToolCallStarted {
    bool operator==(ToolCallStarted const&) const = default;
};
// A tool call that ended; its status and error tell success from failure.
struct ToolActivity {
    std::string tool_name;
    std::string status;
    std::optional<std::string> error;
    bool retryable = false;
    bool operator==(ToolActivity const&) const = default;
};
struct ToolCallFinished {
    ToolActivity activity;
    bool operator==(ToolCallFinished const&) const = default;
};
struct AssistantDelta {
    std::string content;
    std::optional<std::string> stream_message_id;
    std::optional<std::uint32_t> provider_round;
    bool operator==(AssistantDelta const&) const = default;
};
struct AssistantRoundDiscarded {
    std::uint32_t provider_round = 0;
    bool operator==(AssistantRoundDiscarded const&) const = default;
};
struct ReasoningSummaryDelta {
    std::string text;
    bool operator==(ReasoningSummaryDelta const&) const = default;
};
// Progress of one research agent of the chat session.
struct AgentActivity {
    std::string session_id;
    api::chat_agents::ChatAgent agent;
    bool operator==(AgentActivity const&) const = default;
};
struct FileChange {
    std::string session_id;
    std::string file_id;
    bool operator==(FileChange const&) const = default;
};
struct FileChanged {
    FileChange change;
    bool operator==(FileChanged const&) const = default;
};
struct AssistantMessageCompleted {
    std::optional<std::string> stream_message_id;
    std::optional<std::string> message_id;
    std::string text;
    bool refusal = false;
    std::optional<MessageMeta> metadata;
    bool operator==(AssistantMessageCompleted const&) const = default;
};
// An edit of the open page, a replacement across the project, a canvas card: each read strictly
// (a key given twice fails it). Whether it is usable is the chat's to test.
struct ProposalAvailable {
    api::proposals::EditorProposal proposal;
    bool operator==(ProposalAvailable const&) const = default;
};
struct ReplaceProposalAvailable {
    api::proposals::ReplaceProposal proposal;
    bool operator==(ReplaceProposalAvailable const&) const = default;
};
struct CardProposalAvailable {
    api::proposals::CardProposal proposal;
    bool operator==(CardProposalAvailable const&) const = default;
};
struct MessageFailure {
    std::string code;
    std::string message;
    bool user_facing = false;
    bool operator==(MessageFailure const&) const = default;
};
// The message failed; the run goes on.
struct MessageError {
    std::string stream_message_id;
    MessageFailure error;
    std::optional<MessageMeta> metadata;
    bool operator==(MessageError const&) const = default;
};
struct RunCompleted {
    bool success = false;
    bool operator==(RunCompleted const&) const = default;
};
struct RunFailed {
    std::string code;
    std::string message;
    bool user_facing = false;  // whether the message is meant for the writer
    bool operator==(RunFailed const&) const = default;
};
struct Other {
    bool operator==(Other const&) const = default;
};

using ChatEvent = std::variant<AssistantMessageStarted, ProviderStarted, ToolCallStarted, ToolCallFinished,
                               AssistantDelta, AssistantRoundDiscarded, ReasoningSummaryDelta, AgentActivity,
                               FileChanged, AssistantMessageCompleted, ProposalAvailable, ReplaceProposalAvailable,
                               CardProposalAvailable, MessageError, RunCompleted, RunFailed, Other>;

// One frame of a chat operation: its event, the service's error, or (logged) the unreadable-frame
// error.
[[nodiscard]] std::expected<ChatEvent, RealtimeError> decode(std::string_view text);

}  // namespace realtime::chat
