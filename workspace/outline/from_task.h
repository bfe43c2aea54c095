#pragma once

#include <utility>

#include "vorn/app/app.h"
#include "connection/on_main.h"

namespace workspace::outline {

// `request(client, token)` through the connection, started from a task of the outline: its
// result, or a stopped request when the application is gone.
template <typename F>
auto from_task(vorn::AsyncApp const& cx, connection::Connection const& connection, F request)
    -> decltype(connection::run(std::declval<vorn::App&>(), connection, std::move(request)))
{
    using Started = decltype(connection::run(std::declval<vorn::App&>(), connection, std::move(request)));
    auto started = cx.update([&](vorn::App& app) { return connection::run(app, connection, std::move(request)); });
    if (!started) {
        return Started::ready(std::unexpected(connection::RequestError::stopped()));
    }
    return std::move(*started);
}

}  // namespace workspace::outline
