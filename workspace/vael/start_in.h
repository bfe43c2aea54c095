#pragma once

#include <utility>

#include "vorn/app/app.h"
#include "workspace/connection/on_main.h"

namespace workspace::vael {

// Starts a request from the workspace window, which holds the writer's client and session; none
// when the window has gone.
template <typename F>
auto start_in(vorn::AsyncApp const& cx, vorn::AnyWindowHandle const& window, connection::Connection const& connection,
              F request)
{
    return cx.update_window(window, [&](vorn::Window&, vorn::App& app) { return connection::run(app, connection, std::move(request)); });
}

}  // namespace workspace::vael
