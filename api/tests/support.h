#pragma once

#include <memory>

#include "api/call.h"
#include "api/client.h"

namespace api::testing_support {

using api::wait;

// A client over an HTTP client that never connects, for what needs no service.
inline Client offline_client(std::string_view base)
{
    static IoRuntime runtime = IoRuntime::start();
    auto http = http_client_builder().value().build(runtime).value();
    return Client::create(http, *Url::parse(base)).value();
}

}  // namespace api::testing_support
