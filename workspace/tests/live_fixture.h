#pragma once

// A workspace window whose connection reaches the stand-in over HTTPS and its realtime socket,
// with the stand-in's realtime features answering.

#include <optional>

#include "api/websocket.h"
#include "realtime/endpoint.h"
#include "testing/service/realtime_area.h"
#include "testing/service/realtime_features.h"
#include "workspace/tests/workspace_fixture.h"

namespace workspace::testing {

class LiveWorkspaceTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        features.emplace(*service);
        features->install(service->area<standin::RealtimeArea>().endpoint());
        sockets = api::websocket_client_builder().value().build(*runtime).value();
    }

    // The writer's connection with the deployment's realtime channel.
    connection::Connection live()
    {
        auto base = connect();
        std::string const origin = service->https_origin();
        auto endpoint = realtime::Endpoint::create(base.client(), *sockets,
                                                   "wss" + origin.substr(origin.find(':')) + standin::realtime_path)
                            .value();
        return connection::Connection(base.client(), base.signed_in(), std::nullopt, std::move(endpoint));
    }

    std::optional<standin::RealtimeFeatures> features;
    std::optional<api::WebSocketClient> sockets;
};

}  // namespace workspace::testing
