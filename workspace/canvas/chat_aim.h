#pragma once

#include <optional>

#include "api/canvas.h"
#include "api/proposals.h"

// Which proposed card a canvas request takes: one with a body, aimed as the request was.
namespace workspace::canvas::chat_aim {

// The card a request was sent about.
struct Aim {
    api::canvas::CardId card_id;
    api::canvas::CardKind kind = api::canvas::CardKind::Character;
};

// A request about one card takes an update of that card, of its kind; any other request takes only
// a new card. Either way the proposal has a body to write in.
bool fits(api::proposals::CardProposal const& proposal, std::optional<Aim> const& aim);

}  // namespace workspace::canvas::chat_aim
