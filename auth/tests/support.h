#pragma once

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>

#include "api/http_client.h"
#include "api/tests/support.h"
#include "auth/firebase.h"
#include "testing/service/identity_area.h"
#include "testing/service/service.h"

namespace auth::testing_support {

inline void drain(api::IoRuntime const& runtime)
{
    std::promise<void> idle;
    runtime.post([&] { idle.set_value(); });
    idle.get_future().wait();
}

using api::testing_support::wait;

// The stand-in with its identity service, and a client of it over HTTPS.
class Identity : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the seeded chats: the workspace's signed-in fixtures stand on this one.
        service = standin::Service::start();
        // One worker, so that `TearDown` can tell when the last continuation has let go.
        runtime = api::IoRuntime::start(1);
        http = api::http_client_builder().value().build(*runtime).value();
        firebase = make_firebase(area().web_key);
        auto lock = service->lock();
        area().accounts["writer@example.com"] = {"user_1", "correct horse 1", true, "  Ada  ", std::nullopt};
    }

    // Continuations on the worker may hold the last copies of the client; the runtime must not
    // be dropped from its own worker, so the test waits for the worker to be idle first.
    void TearDown() override
    {
        if (runtime) {
            drain(*runtime);
        }
    }

    Firebase make_firebase(std::string key) const
    {
        return Firebase::with_endpoints(*http, std::move(key),
                                        *api::Url::parse(service->https_origin() + standin::IdentityArea::identity_path),
                                        *api::Url::parse(service->https_origin() + standin::IdentityArea::token_path))
            .value();
    }

    standin::IdentityArea& area() { return service->area<standin::IdentityArea>(); }

    void script(std::string method, std::string path, std::uint16_t status, std::string body)
    {
        service->script(std::move(method), std::move(path), standin::Script::respond(standin::Reply::json(status, std::move(body))));
    }

    std::unique_ptr<standin::Service> service;
    std::optional<api::IoRuntime> runtime;
    std::optional<api::HttpClient> http;
    std::optional<Firebase> firebase;
};

}  // namespace auth::testing_support
