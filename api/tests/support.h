#pragma once

#include <future>
#include <memory>

#include "api/call.h"
#include "api/client.h"

namespace api::testing_support {

// Waits on the test's thread for a call that runs on the I/O runtime.
template <typename T>
T wait(Call<T> call)
{
    auto promise = std::make_shared<std::promise<T>>();
    auto future = promise->get_future();
    call.on_done([promise](T value) { promise->set_value(std::move(value)); });
    return future.get();
}

// A client over an HTTP client that never connects, for what needs no service.
inline Client offline_client(std::string_view base)
{
    static IoRuntime runtime = IoRuntime::start();
    auto http = http_client_builder().value().build(runtime).value();
    return Client::create(http, *Url::parse(base)).value();
}

}  // namespace api::testing_support
