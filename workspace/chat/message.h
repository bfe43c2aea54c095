#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/lens.h"
#include "api/proposals.h"
#include "workspace/chat/outcome.h"
#include "workspace/chat/proposals/proposal.h"
#include "workspace/chat/reasoning/reasoning.h"

// One entry of the chat panel's transcript: the writer's message, an answer, or the record of a
// client event such as a proposal resolved.
namespace workspace::chat {

struct Message {
    // The stored message's id; none until the service confirmed it.
    std::optional<std::string> id;
    // An answer's Markdown as streamed.
    std::string text;
    // On the writer's message the lens target it was sent with; on a lens answer the report.
    std::optional<api::lens::LensMeta> lens;
    // Under which the writer rates the answer; none for answers that cannot be rated.
    std::optional<std::string> result_id;
    std::optional<reasoning::Reasoning> reasoning;
    std::optional<Outcome> outcome;
    std::vector<proposals::Proposal> proposals;
    // Set on a message that only records a client event, such as a proposal resolved: it is never
    // drawn, and goes back to the service as history of its own role.
    std::optional<api::proposals::ResolutionEvent> client_event;
    bool from_writer = false;
    bool refusal = false;
    // The writer stopped the answer while it streamed with text.
    bool stopped = false;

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
