#pragma once

#include <type_traits>
#include <utility>

#include "api/bridge/on_main.h"
#include "connection/connection.h"

// The runner's calls as main-thread tasks await them: each starts at once on the
// I/O runtime, and its outcome comes back to the awaiting task. Dropping the task before then aborts
// the call. A call that ended without an outcome (the runtime stopped) is a stopped request.
namespace connection {

namespace detail {

template <typename T>
vorn::Task<RequestResult<T>> settled(vorn::Task<api::Joined<RequestResult<T>>> joined)
{
    auto outcome = co_await std::move(joined);
    if (!outcome) {
        co_return std::unexpected(RequestError::stopped());
    }
    co_return std::move(*outcome);
}

vorn::Task<RequestResult<auth::ProviderProfile>> settled_provider(vorn::Task<api::Joined<auth::AuthResult<auth::ProviderProfile>>> joined);
vorn::Task<RequestResult<void>> settled_renewal(vorn::Task<api::Joined<auth::AuthResult<void>>> joined);

}  // namespace detail

// `Connection::run(request)` started on the application's I/O runtime.
template <typename F>
auto run(vorn::App& app, Connection const& connection, F request)
{
    auto joined = api::spawn(app, [connection, request = std::move(request)]() mutable { return connection.run(std::move(request)); });
    using Outcome = typename decltype(joined)::Output::value_type;  // RequestResult<T>
    return detail::settled<typename Outcome::value_type>(std::move(joined));
}

// `run` started from a task of `window`, which holds the writer's client and session; none when the
// window has gone.
template <typename F>
auto start_in(vorn::AsyncApp const& cx, vorn::AnyWindowHandle const& window, Connection const& connection, F request)
{
    return cx.update_window(window, [&](vorn::Window&, vorn::App& app) { return run(app, connection, std::move(request)); });
}

// `Connection::provider_profile` started on the I/O runtime; its failure is a request error.
inline vorn::Task<RequestResult<auth::ProviderProfile>> provider_profile(vorn::App& app, Connection const& connection)
{
    return detail::settled_provider(api::spawn(app, [connection] { return connection.provider_profile(); }));
}

// `Connection::renew_session` started on the I/O runtime; its failure is a request error.
inline vorn::Task<RequestResult<void>> renew_session(vorn::App& app, Connection const& connection)
{
    return detail::settled_renewal(api::spawn(app, [connection] { return connection.renew_session(); }));
}

}  // namespace connection
