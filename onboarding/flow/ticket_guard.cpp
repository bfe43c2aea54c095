// The guard that admits a callback ticket only for a provider click of this view.

#include "onboarding/flow/ticket_guard.h"

#include <sys/random.h>

#include <array>
#include <cstdint>

#include "util/fatal.h"

namespace onboarding::flow {

// Holds at most one pending state and its start time, which `begin` sets and `admit` checks and
// clears. The comparison here gathers the differences of all bytes instead of stopping at the
// first, so its time does not show how much of a guess was right.
bool equal_in_constant_time(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

std::string TicketGuard::begin(runtime::Instant now)
{
    std::array<std::uint8_t, 16> bytes{};
    std::size_t filled = 0;
    // `getrandom` may return fewer bytes than asked for, so the loop goes on from where the last
    // call stopped.
    while (filled < bytes.size()) {
        auto const got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            util::fatal("the system gave no random bytes for the sign-in state");
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string state;
    for (auto const byte : bytes) {
        // The high half comes first: byte 0x4f gives "4f".
        state += digits[byte >> 4];
        state += digits[byte & 0xF];
    }
    begin_with(state, now);
    return state;
}

void TicketGuard::begin_with(std::string state, runtime::Instant now)
{
    state_ = std::move(state);
    since_ = now;
}

bool TicketGuard::pending(runtime::Instant now) const
{
    // A link exactly ten minutes old still counts; a `now` earlier than the start does not.
    return state_ && now >= since_ && now - since_ <= lifetime;
}

TicketGuard::Verdict TicketGuard::admit(std::optional<std::string_view> state, runtime::Instant now)
{
    if (!pending(now)) {
        state_.reset();
        return Verdict::NothingPending;
    }
    // The pending test above guarantees that `state_` holds a value to dereference here.
    if (state && !equal_in_constant_time(*state, *state_)) {
        return Verdict::WrongState;
    }
    state_.reset();
    return Verdict::Admitted;
}

}  // namespace onboarding::flow
