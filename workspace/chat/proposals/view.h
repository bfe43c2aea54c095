#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "vorn/element/element.h"
#include "workspace/chat/proposals/decision.h"

// The proposal cards under an answer: each card's header, body, notes and the buttons or status
// of its decision. Drawn afresh every frame from the proposals and the decisions.
namespace workspace::chat::proposals::view {

// What a card's buttons start: the chat panel's accept (`dismiss` false) or dismiss flow.
struct CardActions {
    std::function<void(Proposal const& proposal, bool dismiss, vorn::Window&, vorn::App&)> decide;
};
using Actions = std::shared_ptr<CardActions const>;

// What the cards of one message read: the transcript's notes, the panel's attempts and the page
// open beside the panel.
struct Context {
    std::vector<Message> const& messages;
    Attempts const& attempts;
    std::optional<std::uint32_t> open_page;
    Actions actions;
};

// The cards of message `message`, or none when it has no proposals.
std::optional<vorn::AnyElement> render_proposals(std::size_t message, std::vector<Proposal> const& proposals, Context const& context,
                                                 vorn::Window& window, vorn::App& app);

}  // namespace workspace::chat::proposals::view
