#pragma once

#include <expected>
#include <optional>
#include <source_location>
#include <string_view>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "api/call.h"
#include "api/runtime.h"
#include "vorn/app/app.h"
#include "vorn/base/runtime.h"

// How network work comes back to the main thread: an operation under way on the I/O runtime (an
// `api::Call`) becomes something a task awaits. The task resumes on its own executor with the
// operation's value; dropping the task aborts the operation, so a reply that arrives after its
// caller went away is dropped on the runtime and never reaches state that is gone.
namespace api {

// The operation ended without a value: the runtime stopped, or the job failed unexpectedly.
struct JoinError {
    std::string_view message() const { return "the task on the I/O runtime ended without a result"; }
};

template <typename T>
using Joined = std::expected<T, JoinError>;

// The application's I/O runtime; start-up sets it as a global before any workspace exists.
struct GlobalRuntime {
    IoRuntime runtime;
};

// A task that waits for `call` and yields its value on the awaiting task's thread. The call runs
// already; it is aborted when the task is dropped before the value has come.
template <typename T>
vorn::Task<Joined<T>> joined(Call<T> call)
{
    auto channel = vorn::oneshot<T>();
    call.on_done([sender = std::move(channel.first)](T value) mutable { sender.send(std::move(value)); });
    std::optional<T> value = co_await channel.second;
    if (!value) {
        co_return std::unexpected(JoinError{});
    }
    co_return std::move(*value);
}

// Starts `job()` on a runtime worker at once; `job` returns the `Call` of the work it starts there.
template <typename F>
auto on_runtime(IoRuntime const& runtime, F job) -> std::invoke_result_t<F&>
{
    using C = std::invoke_result_t<F&>;
    using T = typename C::value_type;
    Completer<T> done;
    runtime.post([done, job = std::move(job)]() mutable {
        if (done.aborted()) {
            return;
        }
        auto step = std::make_shared<detail::CallHolder<T>>(job());
        done.keep(step);
        step->call.on_done([done](T value) { done.complete(std::move(value)); });
    });
    return done.call();
}

// Starts `job()` on the application's I/O runtime at once and returns a main-thread task whose
// output is the job's value, or a `JoinError`. Dropping the task before the value has come aborts
// the job; `detach()` lets it finish.
template <typename F>
auto spawn(vorn::App& app, F job, std::source_location location = std::source_location::current())
{
    auto call = on_runtime(app.global<GlobalRuntime>().runtime, std::move(job));
    return app.foreground_executor().spawn(joined(std::move(call)), location);
}

}  // namespace api

template <>
struct fmt::formatter<api::JoinError> : fmt::formatter<std::string_view> {
    auto format(api::JoinError const& error, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(error.message(), ctx);
    }
};
