#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "api/client.h"
#include "api/tests/support.h"
#include "testing/service/account_area.h"
#include "testing/service/projects_area.h"
#include "testing/service/service.h"

namespace api::testing_support {

// A stand-in service on loopback and a client that talks to it over HTTPS, trusting the test
// authority through SSL_CERT_FILE like any system authority.
class StandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = standin::Service::start();
        runtime = IoRuntime::start();
        http = http_client_builder().value().build(*runtime).value();
        client = Client::create(*http, *Url::parse(service->https_base())).value();
    }

    standin::AccountArea& account() { return service->area<standin::AccountArea>(); }
    // The writer's material the areas share; change it under `service->lock()`.
    standin::Library& library() { return service->area<standin::ProjectsArea>().library(); }

    // The one request made to `path` (relative to /api/v1) with `method`.
    standin::RecordedRequest only(std::string_view method, std::string_view path)
    {
        auto found = service->requests_to(method, "/api/v1/" + std::string(path));
        EXPECT_EQ(found.size(), 1u) << method << " " << path;
        return found.empty() ? standin::RecordedRequest{} : found.front();
    }

    void script(std::string_view method, std::string_view path, standin::Reply reply)
    {
        script(method, path, standin::Script::respond(std::move(reply)));
    }
    void script(std::string_view method, std::string_view path, standin::Script script)
    {
        service->script(std::string(method), "/api/v1/" + std::string(path), std::move(script));
    }

    // A request that carried the writer's token and, when `body` is given, exactly that JSON body.
    static void expect_sent(standin::RecordedRequest const& request, std::optional<std::string_view> body)
    {
        EXPECT_EQ(request.header("Authorization"), "Bearer token-1") << request.target;
        if (body) {
            EXPECT_EQ(request.body, *body) << request.target;
            EXPECT_EQ(request.header("Content-Type"), "application/json") << request.target;
        } else {
            EXPECT_EQ(request.body, "") << request.target;
            EXPECT_EQ(request.header("Content-Type"), std::nullopt) << request.target;
        }
    }

    static constexpr std::string_view token = "token-1";

    std::unique_ptr<standin::Service> service;
    std::optional<IoRuntime> runtime;
    std::optional<HttpClient> http;
    std::optional<Client> client;
};

}  // namespace api::testing_support
