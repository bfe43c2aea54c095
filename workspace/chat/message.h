#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/proposals.h"
#include "workspace/chat/proposals/proposal.h"
#include "workspace/chat/reasoning/reasoning.h"

// One entry of the chat panel's transcript. The panel owns this record; it holds so far what the
// answers' traces and proposal cards read, and the panel adds the rest of its fields.
namespace workspace::chat {

struct Message {
    std::string text;
    std::optional<reasoning::Reasoning> reasoning;
    std::vector<proposals::Proposal> proposals;
    // Set on a message that only records a client event, such as a proposal resolved: it is never
    // drawn, and goes back to the service as history of its own role.
    std::optional<api::proposals::ResolutionEvent> client_event;
    bool from_writer = false;

    // The role it is sent back with as history.
    [[nodiscard]] std::string_view role() const
    {
        if (client_event) {
            return "event";
        }
        return from_writer ? "user" : "assistant";
    }

    friend bool operator==(Message const&, Message const&) = default;
};

}  // namespace workspace::chat
