// Keeping the research agents of a chat answer's metadata.

#include "api/chat_agents.h"

#include "api/json/lenient.h"

namespace api::chat_agents {

std::vector<ChatAgent> kept_agents(json::Node const& value)
{
    return json::kept<ChatAgent>(value, [](ChatAgent const& agent) { return !agent.agent_id.empty() && !agent.label.empty(); });
}

}  // namespace api::chat_agents
