// The gate's admission of a pass, the moment it renews, and the cookie it lends to the deployment's
// requests.

#include "access/gate.h"

namespace access_proxy {

namespace {

constexpr std::chrono::seconds renewal_margin{300};

}  // namespace

void Gate::admit(pass::Pass pass)
{
    std::unique_lock lock(pass_mutex_);
    pass_ = std::move(pass);
}

pass::Instant Gate::renew_at() const
{
    std::shared_lock lock(pass_mutex_);
    return pass_ ? pass_->expires_at() - renewal_margin : pass::Instant{};
}

api::Call<bool> Gate::lapsed()
{
    std::lock_guard lock(lapse_mutex_);
    if (lapse_pending_) {
        lapse_pending_ = false;
        return api::Call<bool>::ready(true);
    }
    api::Completer<bool> waiter;
    lapse_waiter_ = waiter;
    return waiter.call();
}

void Gate::raise_lapse()
{
    std::optional<api::Completer<bool>> waiter;
    {
        std::lock_guard lock(lapse_mutex_);
        if (lapse_pending_) {
            return;
        }
        if (lapse_waiter_ && !lapse_waiter_->aborted()) {
            waiter = std::move(lapse_waiter_);
            lapse_waiter_.reset();
        } else {
            lapse_pending_ = true;
        }
    }
    if (waiter) {
        waiter->complete(true);
    }
}

std::optional<std::string> Gate::cookies(api::Url const& url)
{
    if (url.host() != deployment_.host() || url.port_or_default() != deployment_.port_or_default()) {
        return std::nullopt;
    }
    // The pass travels only over TLS: a plain request to the same host would hand it to anyone on
    // the way.
    if (url.scheme() != "https" && url.scheme() != "wss") {
        return std::nullopt;
    }
    {
        std::shared_lock lock(pass_mutex_);
        if (pass_ && pass_->lets_through(std::chrono::system_clock::now())) {
            return *pass_->cookie();
        }
    }
    raise_lapse();
    return std::nullopt;
}

}  // namespace access_proxy
