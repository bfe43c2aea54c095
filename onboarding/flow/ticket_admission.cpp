// Whether a callback link's ticket may be exchanged, and the log of a refused one.

#include "onboarding/flow/ticket_admission.h"

#include "onboarding/flow/log_target.h"
#include "util/log.h"

namespace onboarding::flow {

// Turns the guard's verdict into none for an admitted ticket, or into the same ticket refusal for
// both other verdicts, so only the log tells the two causes apart. Asking the guard changes it,
// since admission uses up the pending state: call this once for each link.
std::optional<refusal::Refusal> admit_ticket(TicketGuard& guard, std::optional<std::string_view> state,
                                             runtime::Instant now)
{
    switch (guard.admit(state, now)) {
    case TicketGuard::Verdict::Admitted: return std::nullopt;
    case TicketGuard::Verdict::NothingPending:
        util::log::warn(log_target, "a sign-in link was refused: no browser sign-in of this window is waiting for one");
        break;
    case TicketGuard::Verdict::WrongState:
        util::log::warn(log_target, "a sign-in link was refused: it answers another browser sign-in");
        break;
    }
    return refusal::Refusal::ticket();
}

void log_refused(refusal::Refusal const& refusal)
{
    util::log::warn(log_target, "sign-in refused: {}", refusal.debug());
}

}  // namespace onboarding::flow
