#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "util/json_record.h"

// The research agents of a chat: one agent's progress as the service reports it.
namespace api::chat_agents {

enum class AgentStatus : std::uint8_t { started, working, completed, failed, timed_out, canceled };

struct ChatAgent {
    std::string agent_id;
    std::string label;
    AgentStatus status = AgentStatus::started;
    std::string step;  // empty when absent
    std::uint32_t findings = 0;
    std::optional<std::string> report_file_id;
    bool operator==(ChatAgent const&) const = default;
};

// The agents of an answer's "agents" value (already parsed, a repeated key counting once): the
// elements of an array that read and have a non-empty id and label, in order. Anything else gives
// nothing, without a word: a bad agents value never costs the answer its other metadata.
[[nodiscard]] std::vector<ChatAgent> kept_agents(util::json::Node const& value);

}  // namespace api::chat_agents

namespace util::json {

template <>
struct Names<api::chat_agents::AgentStatus> {
    static constexpr std::array<std::string_view, 6> list{"started", "working", "completed", "failed", "timed_out", "canceled"};
};

template <>
struct Schema<api::chat_agents::ChatAgent> {
    using A = api::chat_agents::ChatAgent;
    static constexpr std::string_view name = "ChatAgent";
    static constexpr auto fields = std::tuple{
        required("agent_id", &A::agent_id), required("label", &A::label),
        required<StrictName<api::chat_agents::AgentStatus>>("status", &A::status), defaulted("step", &A::step),
        required("findings", &A::findings), defaulted("report_file_id", &A::report_file_id)};
};

}  // namespace util::json
