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

// What a record reader refused a body with, or nothing when it read the record.
std::string decode_error(auto const& read) { return read ? std::string() : read.error().decode_error()->message; }

}  // namespace api::testing_support
