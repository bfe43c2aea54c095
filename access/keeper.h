#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "access/gate.h"
#include "access/sign_in.h"
#include "api/call.h"
#include "api/http_client.h"
#include "util/error.h"
#include "vorn/credentials/credentials.h"

// The keeper of the Access pass of a guarded deployment: it lets the writer through at start-up
// (with the pass kept in the keychain when it still lets through, else with a browser sign-in),
// and keeps the gate supplied for the rest of the run, signing in again five minutes before the
// pass lapses or at once when a request found none.
namespace access_proxy {

// What the keeper needs of the platform: the credential store and the writer's browser.
struct KeeperPlatform {
    std::shared_ptr<vorn::CredentialStore> credentials;
    std::function<util::Result<void>(std::string const& url)> open_url;
};

class AccessPass {
public:
    // `keychain_url` is the gate's deployment URL as text followed by "cdn-cgi/access".
    AccessPass(std::shared_ptr<Gate> gate, api::HttpClient http, KeeperPlatform platform,
               api::Url transfer_base = *api::Url::parse(sign_in::default_transfer_base),
               std::chrono::milliseconds poll_limit = sign_in::transfer_time_limit);

    std::string const& keychain_url() const { return keychain_url_; }

    // Ends with success once the gate holds a pass that lets through, or with the error chain for
    // the gate screen.
    api::Call<util::Result<void>> admit() const;
    // One browser sign-in: the link opened, the pass collected, admitted and kept in the keychain.
    api::Call<util::Result<void>> sign_in() const;
    // Never ends by itself; dropping the call stops the loop (and a sign-in under way).
    api::Call<bool> keep_renewed(std::chrono::milliseconds retry_after = std::chrono::seconds(60)) const;

    static constexpr std::string_view account = "Cloudflare Access";

private:
    std::shared_ptr<Gate> gate_;
    api::HttpClient http_;
    KeeperPlatform platform_;
    api::Url transfer_base_;
    std::chrono::milliseconds poll_limit_;
    std::string keychain_url_;
};

// A call that completes with true once `duration` has passed on the runtime's clock.
api::Call<bool> after(api::IoRuntime const& runtime, std::chrono::nanoseconds duration);

}  // namespace access_proxy
