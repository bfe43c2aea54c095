#pragma once

#include <chrono>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "access/pass.h"
#include "api/call.h"
#include "api/http_client.h"
#include "api/url.h"

// (The namespace is access_proxy: POSIX declares a function named access.)
// The access proxy's gate in front of a guarded deployment. It holds the one pass the application
// has, lends its cookie to every https and wss request to the deployment's host and port, raises a
// lapse signal when such a request finds no usable pass, and says when the pass is due for renewal.
// Both network clients consult it as their cookie store; the pass keeper renews it.
namespace access_proxy {

namespace sign_in {
class SignIn;
struct SignInError;
}  // namespace sign_in

class Gate final : public api::CookieProvider {
public:
    explicit Gate(api::Url deployment) : deployment_(std::move(deployment)) {}

    api::Url const& deployment() const { return deployment_; }

    // Replaces the kept pass; a pending lapse signal stays pending.
    void admit(pass::Pass pass);
    // Five minutes before the kept pass lapses; the Unix epoch (always past) without one.
    pass::Instant renew_at() const;
    // Completes once a lapse signal is pending, and takes it. One waiter: the renewal loop.
    api::Call<bool> lapsed();

    // Starts a browser sign-in for this deployment: asks it which Access application guards it
    // and builds the browser link and the transfer address.
    api::Call<std::expected<sign_in::SignIn, sign_in::SignInError>> sign_in(api::HttpClient const& http,
                                                                           api::Url const& transfer_base) const;

    // The cookie store of both clients. Cookies that replies set are never kept.
    std::optional<std::string> cookies(api::Url const& url) override;
    void set_cookies(api::Url const&, std::vector<std::string> const&) override {}

private:
    void raise_lapse();

    api::Url const deployment_;

    mutable std::shared_mutex pass_mutex_;
    std::optional<pass::Pass> pass_;

    std::mutex lapse_mutex_;
    bool lapse_pending_ = false;
    std::optional<api::Completer<bool>> lapse_waiter_;
};

}  // namespace access_proxy
