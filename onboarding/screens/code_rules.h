#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/auth_email.h"
#include "auth/text.h"
#include "runtime/instant.h"

// The rules of the one-time code screen that do not need a window: what the code field keeps,
// how long the send-again link waits, and what its countdown shows.
namespace onboarding::screens::email_code {

// The ASCII digits of `text`, in order, at most the first six: pasted "Code: 12-34-56-78" keeps
// 123456, and a digit typed into a full code pushes the last one out.
using auth::code_digits;

// The first wait of a new code screen: none without a code request; 60 s for a code sent without
// a cooldown; otherwise the cooldown the service gave, also when it sent nothing.
runtime::Duration first_wait(std::optional<api::auth_email::CodeRequest> const& request);

// The wait after a successful send-again, whatever cooldown the service gave.
inline constexpr runtime::Duration resent_wait = std::chrono::seconds(60);

// `now` plus `wait`, held at the clock's last instant when the sum would pass it: a service that
// asks for an absurd cooldown gives a link that never becomes ready rather than an overflow.
runtime::Instant deadline(runtime::Instant now, runtime::Duration wait);

// Whole seconds to `until`, rounded up; 0 once it has passed.
std::uint64_t seconds_left(runtime::Instant until, runtime::Instant now);

// How long the countdown sleeps before it redraws: to the next whole-second crossing of the
// remaining time, a full second when that falls on a whole second, nothing at the deadline.
runtime::Duration next_sleep(runtime::Instant until, runtime::Instant now);

enum class ResendKind : std::uint8_t { Ready, Sending, Waiting };

// "Try sending again.", "Sending again..." or "Try sending again in 12s.".
std::string send_again_text(ResendKind kind, std::uint64_t seconds);

}  // namespace onboarding::screens::email_code
