#pragma once

#include <optional>
#include <string_view>

#include "onboarding/flow/ticket_guard.h"
#include "onboarding/refusal.h"

namespace onboarding::flow {

// Whether a callback link's ticket may be exchanged: none when it may, or the refusal to show
// when no provider click of this view is waiting for it or the link carries another state. A
// refused link is logged as a warning that names why, never the ticket or the state.
std::optional<refusal::Refusal> admit_ticket(TicketGuard& guard, std::optional<std::string_view> state,
                                             runtime::Instant now);

// The warning of a refused step: "sign-in refused: " and the refusal's debug form.
void log_refused(refusal::Refusal const& refusal);

}  // namespace onboarding::flow
