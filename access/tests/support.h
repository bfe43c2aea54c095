#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include "access/gate.h"
#include "api/http_client.h"
#include "api/tests/support.h"
#include "testing/service/access_area.h"
#include "testing/service/service.h"

namespace access_proxy::testing_support {

using api::testing_support::wait;

// A guarded deployment on the stand-in, with a gate installed as the HTTP client's cookie store.
class Guarded : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = standin::Service::start({.seeded_chats = false});
        runtime = api::IoRuntime::start(1);
        gate = std::make_shared<Gate>(*api::Url::parse(service->https_origin() + "/"));
        http = api::http_client_builder().value().cookie_provider(gate).build(*runtime).value();
    }

    // The runtime must not be dropped from its own worker: wait for it to be idle first.
    void TearDown() override
    {
        if (!runtime) {
            return;
        }
        std::promise<void> idle;
        runtime->post([&] { idle.set_value(); });
        idle.get_future().wait();
    }

    standin::AccessArea& area() { return service->area<standin::AccessArea>(); }

    api::Url transfer_base() const { return *api::Url::parse(service->https_origin() + standin::AccessArea::transfer_path); }

    static std::int64_t from_now(std::chrono::seconds offset)
    {
        return std::chrono::duration_cast<std::chrono::seconds>((std::chrono::system_clock::now() + offset).time_since_epoch()).count();
    }

    std::unique_ptr<standin::Service> service;
    std::optional<api::IoRuntime> runtime;
    std::shared_ptr<Gate> gate;
    std::optional<api::HttpClient> http;
};

}  // namespace access_proxy::testing_support
