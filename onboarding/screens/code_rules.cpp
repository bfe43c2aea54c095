// The one-time code screen's field and send-again countdown.

#include "onboarding/screens/code_rules.h"

#include <fmt/format.h>

namespace onboarding::screens::email_code {

runtime::Duration first_wait(std::optional<api::auth_email::CodeRequest> const& request)
{
    if (!request) {
        return runtime::Duration::zero();
    }
    if (request->cooldown.count() == 0 && request->sent) {
        return std::chrono::seconds(60);
    }
    // Cooldowns beyond what nanoseconds hold are held at the longest wait.
    auto constexpr longest = std::chrono::duration_cast<std::chrono::seconds>(runtime::Duration::max());
    if (request->cooldown >= longest) {
        return runtime::Duration::max();
    }
    return std::chrono::duration_cast<runtime::Duration>(std::max(request->cooldown, std::chrono::seconds(0)));
}

runtime::Instant deadline(runtime::Instant now, runtime::Duration wait)
{
    if (wait <= runtime::Duration::zero()) {
        return now;
    }
    if (wait > runtime::Instant::max() - now) {
        return runtime::Instant::max();
    }
    return now + wait;
}

std::uint64_t seconds_left(runtime::Instant until, runtime::Instant now)
{
    if (now >= until) {
        return 0;
    }
    // The difference of two instants can pass what a signed count holds; count it unsigned.
    auto const left = static_cast<std::uint64_t>(until.time_since_epoch().count()) -
                      static_cast<std::uint64_t>(now.time_since_epoch().count());
    std::uint64_t constexpr second = 1'000'000'000;
    return left / second + (left % second != 0 ? 1 : 0);
}

runtime::Duration next_sleep(runtime::Instant until, runtime::Instant now)
{
    if (now >= until) {
        return runtime::Duration::zero();
    }
    auto const left = static_cast<std::uint64_t>(until.time_since_epoch().count()) -
                      static_cast<std::uint64_t>(now.time_since_epoch().count());
    std::uint64_t constexpr second = 1'000'000'000;
    auto const part = left % second;
    return runtime::Duration(static_cast<std::int64_t>(part != 0 ? part : second));
}

std::string send_again_text(ResendKind kind, std::uint64_t seconds)
{
    switch (kind) {
    case ResendKind::Ready: return "Try sending again.";
    case ResendKind::Sending: return "Sending again...";
    case ResendKind::Waiting: return fmt::format("Try sending again in {}s.", seconds);
    }
    return "Try sending again.";
}

}  // namespace onboarding::screens::email_code
