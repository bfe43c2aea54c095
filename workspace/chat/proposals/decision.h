#pragma once

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/error.h"
#include "vorn/base/runtime.h"
#include "workspace/chat/message.h"
#include "workspace/chat/proposals/proposal.h"

// Where each proposal's resolution stands, how a flow's end is recorded, and the note it leaves in
// the transcript so the AI's later turns know what the writer decided.
namespace workspace::chat::proposals {

// The states of a `Decision`.
struct Pending {
    friend bool operator==(Pending const&, Pending const&) = default;
};
// An accept flow, or a dismiss flow when `dismiss`, is under way.
struct Working {
    bool dismiss = false;
    friend bool operator==(Working const&, Working const&) = default;
};
struct Accepted {
    friend bool operator==(Accepted const&, Accepted const&) = default;
};
struct Dismissed {
    friend bool operator==(Dismissed const&, Dismissed const&) = default;
};
// The last flow failed; `dismiss` tells which action.
struct Failed {
    bool dismiss = false;
    bool can_retry = false;
    bool applied = false;
    std::string message;
    friend bool operator==(Failed const&, Failed const&) = default;
};
using Decision = std::variant<Pending, Working, Accepted, Dismissed, Failed>;

// How a flow failed, for its card.
struct Failure {
    std::string message;
    bool can_retry = false;
    // The change took effect although the flow reports a failure (a replacement applied whose
    // page then failed to reload): the transcript records it as accepted.
    bool applied = false;

    // A refusal's reason code picks the message and whether a retry may help; anything else is
    // `fallback`, which may be retried.
    [[nodiscard]] static Failure accepting(api::ApiError const& error, std::string_view fallback);

    friend bool operator==(Failure const&, Failure const&) = default;
};

// How a flow ended: done, or its failure.
using Outcome = std::expected<void, Failure>;

// The panel's decisions and the flows under way, kept only as long as the panel: dropping a task
// ends its flow.
struct Attempts {
    std::map<std::string, Decision, std::less<>> decisions;
    std::map<std::string, vorn::Task<void>, std::less<>> running;
};

// What a card draws for the proposal `id`: a resolution the transcript records wins over what
// `attempts` holds, except a failure whose change took effect.
[[nodiscard]] Decision decision(std::vector<Message> const& messages, Attempts const& attempts, std::string_view id);

// Records a flow's end: its task is dropped, the decision stored, and, on success or an applied
// failure, a note appended unless the transcript already resolves the proposal.
void settle(std::vector<Message>& messages, Attempts& attempts, Proposal const& proposal, bool dismiss, Outcome const& outcome);

// The note's text for the AI's later turns.
[[nodiscard]] std::string note_text(Proposal const& proposal, bool dismissed);

// The card's status line while working or resolved, none while it offers its buttons.
[[nodiscard]] std::optional<std::string> status_text(Proposal const& proposal, Decision const& decision);

// Why a pending edit cannot be accepted here: no proof (an older chat) or another page open
// beside the panel (`open_page`); none when it can.
[[nodiscard]] std::optional<std::string> notice(Proposal const& proposal, Decision const& decision, std::optional<std::uint32_t> open_page);

}  // namespace workspace::chat::proposals
