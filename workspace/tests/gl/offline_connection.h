#pragma once

#include <future>
#include <memory>
#include <optional>

#include "api/bridge/on_main.h"
#include "auth/firebase.h"
#include "testing/service/identity_area.h"
#include "testing/service/service.h"
#include "connection/connection.h"

namespace workspace::testing {

// A connection for screens that must hold one but read nothing from the service: the stand-in
// runs, the session is made up, so any request it makes fails as a refused sign-in.
struct OfflineConnection {
    OfflineConnection()
        : service(standin::Service::start()),
          runtime(api::IoRuntime::start(1)),
          http(api::http_client_builder().value().build(*runtime).value())
    {
        auto firebase = auth::Firebase::with_endpoints(*http, "key",
                                                       *api::Url::parse(service->https_origin() + standin::IdentityArea::identity_path),
                                                       *api::Url::parse(service->https_origin() + standin::IdentityArea::token_path))
                            .value();
        connection.emplace(api::Client::create(*http, *api::Url::parse(service->https_base())).value(),
                           auth::SignedIn::kept(std::move(firebase), {"user_1", std::nullopt, "refresh"}), std::nullopt);
    }
    // Continuations on the worker may hold the last copies of the client: the runtime goes only
    // once its worker is idle.
    ~OfflineConnection()
    {
        connection.reset();
        http.reset();
        std::promise<void> idle;
        runtime->post([&] { idle.set_value(); });
        idle.get_future().wait();
    }

    std::unique_ptr<standin::Service> service;
    std::optional<api::IoRuntime> runtime;
    std::optional<api::HttpClient> http;
    std::optional<connection::Connection> connection;
};

}  // namespace workspace::testing
