#pragma once

// The stand-in service over HTTPS on loopback, its identity service, and a writer signed in to it,
// for benchmarks whose screens read their projects, pages and search answers from a service.

#include <memory>
#include <optional>
#include <future>

#include "api/bridge/on_main.h"
#include "api/call.h"
#include "api/client.h"
#include "api/http_client.h"
#include "auth/firebase.h"
#include "auth/signed_in.h"
#include "testing/service/identity_area.h"
#include "testing/service/projects_area.h"
#include "testing/service/service.h"
#include "vorn/application/test_app_context.h"
#include "connection/connection.h"

namespace bench {

// An entity's state, read between updates.
template <typename T>
T const& state_of(vorn::TestAppContext& cx, vorn::Entity<T> const& entity)
{
    return cx.read_entity(entity, [](T const& value, vorn::App&) -> T const& { return value; });
}

struct SignedInService {
    SignedInService()
        : service(standin::Service::start()),
          runtime(api::IoRuntime::start(1)),
          http(api::http_client_builder().value().build(*runtime).value())
    {
        auto& identity = service->area<standin::IdentityArea>();
        firebase = auth::Firebase::with_endpoints(*http, identity.web_key,
                                                  *api::Url::parse(service->https_origin() + standin::IdentityArea::identity_path),
                                                  *api::Url::parse(service->https_origin() + standin::IdentityArea::token_path))
                       .value();
        auto lock = service->lock();
        identity.accounts["writer@example.com"] = {"user_1", "correct horse 1", true, "  Ada  ", std::nullopt};
    }

    // Continuations on the worker may hold the last copies of the client, and the runtime must not
    // be dropped from its own worker: wait for the worker to be idle first.
    ~SignedInService()
    {
        std::promise<void> idle;
        runtime->post([&] { idle.set_value(); });
        idle.get_future().wait();
    }

    // The stand-in's records; take `service->lock()` around changes while it runs.
    standin::Library& library() const { return service->area<standin::ProjectsArea>().library(); }

    connection::Connection connect() const
    {
        auto session = api::wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value();
        auto client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
        return connection::Connection(std::move(client), auth::SignedIn::create(*firebase, std::move(session)), std::nullopt);
    }

    std::unique_ptr<standin::Service> service;
    std::optional<api::IoRuntime> runtime;
    std::optional<api::HttpClient> http;
    std::optional<auth::Firebase> firebase;
};

}  // namespace bench
