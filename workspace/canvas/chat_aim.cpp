// Which proposed card a canvas request takes.

#include "workspace/canvas/chat_aim.h"

namespace workspace::canvas::chat_aim {

// Turns away a proposal without body text first, then compares it with the aim: action, card id
// and kind must all match, and without an aim a card id disqualifies it.
bool fits(api::proposals::CardProposal const& proposal, std::optional<Aim> const& aim)
{
    using api::proposals::CardAction;
    if (!proposal.body || proposal.body->empty()) {
        return false;
    }
    if (aim) {
        return proposal.action == CardAction::update && proposal.card_id == aim->card_id && proposal.card_kind == aim->kind;
    }
    return proposal.action == CardAction::create && !proposal.card_id;
}

}  // namespace workspace::canvas::chat_aim
