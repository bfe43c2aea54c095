#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/instant.h"

namespace onboarding::flow {

// Keeps a callback ticket from signing the writer in unless this view sent the writer to the
// browser: a provider click makes a random state that goes to the sign-in page and comes back in
// the callback link. Without it, any page could hand the application a ticket of the attacker's
// account and the writer would go on writing into it.
class TicketGuard {
public:
    // How long a state waits for its link.
    static constexpr runtime::Duration lifetime = std::chrono::minutes(10);

    enum class Verdict {
        Admitted,       // a state was pending and the link carried it, or carried none
        NothingPending, // no provider click within the lifetime, or its state was used
        WrongState,     // the link carried another state
    };

    // A fresh state of 128 random bits (32 hexadecimal digits) pending from `now`, replacing any
    // earlier one.
    std::string begin(runtime::Instant now);
    // As `begin`, with a given state (for tests and for states made elsewhere).
    void begin_with(std::string state, runtime::Instant now);

    // Whether a ticket that came with `state` may be exchanged. An admitted link uses the pending
    // state up; a refused one leaves it, so a stray link does not spoil the writer's own.
    Verdict admit(std::optional<std::string_view> state, runtime::Instant now);

    bool pending(runtime::Instant now) const;

private:
    std::optional<std::string> state_;
    runtime::Instant since_{};
};

// Compares two texts in time that depends only on their lengths.
bool equal_in_constant_time(std::string_view a, std::string_view b);

}  // namespace onboarding::flow
