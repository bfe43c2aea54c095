/*
 * Gives each test a freshly started local service and real clients pointed at it, all running on
 * one worker thread. Tests queue canned answers per method and path through the script overloads,
 * then drive the clients. Teardown drains the worker before the members are destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string_view>

#include "api/client.h"
#include "api/http_client.h"
#include "auth/firebase.h"
#include "testing/service/account_area.h"
#include "testing/service/identity_area.h"
#include "testing/service/service.h"

namespace onboarding_testing {

// The sign-in routes of the product's service that the tests script and count.
namespace routes {
inline constexpr std::string_view code_send = "/api/v1/auth/email-code/send";
inline constexpr std::string_view code_verify = "/api/v1/auth/email-code/verify";
inline constexpr std::string_view lookup = "/api/v1/auth/email-lookup";
inline constexpr std::string_view reset_send = "/api/v1/auth/password-reset/send";
inline constexpr std::string_view exchange = "/api/v1/desktop/auth/exchange";
}  // namespace routes

// The stand-in with both the product's service and the identity service, and clients of each.
class SignInStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = standin::Service::start({.seeded_chats = false});
        // TearDown relies on there being a single worker: with a second one, its marker task could
        // run while another continuation was still in progress.
        runtime = api::IoRuntime::start(1);
        http = api::http_client_builder().value().build(*runtime).value();
        client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
        firebase = auth::Firebase::with_endpoints(
                       *http, identity().web_key,
                       *api::Url::parse(service->https_origin() + standin::IdentityArea::identity_path),
                       *api::Url::parse(service->https_origin() + standin::IdentityArea::token_path))
                       .value();
    }

    // Continuations on the worker may hold the last copies of the clients.
    void TearDown() override
    {
        // Blocks until the worker reaches this task, so work queued earlier has run by then; the
        // wait also keeps the captured promise alive.
        std::promise<void> idle;
        runtime->post([&] { idle.set_value(); });
        idle.get_future().wait();
    }

    standin::AccountArea& account() { return service->area<standin::AccountArea>(); }
    standin::IdentityArea& identity() { return service->area<standin::IdentityArea>(); }

    void script(std::string_view method, std::string_view path, standin::Script script)
    {
        service->script(std::string(method), std::string(path), std::move(script));
    }
    void script(std::string_view method, std::string_view path, standin::Reply reply)
    {
        // Wrapping the reply in a Script selects the other overload, so this does not recurse.
        script(method, path, standin::Script::respond(std::move(reply)));
    }

    // Declaration order matters: members are destroyed in reverse, so the clients go before the
    // runtime they were built on, and the service goes last.
    std::unique_ptr<standin::Service> service;
    std::optional<api::IoRuntime> runtime;
    std::optional<api::HttpClient> http;
    std::optional<api::Client> client;
    std::optional<auth::Firebase> firebase;
};

}  // namespace onboarding_testing
