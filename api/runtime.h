#pragma once

#include <functional>
#include <memory>

// The asynchronous I/O runtime: an Asio I/O context served by two worker threads, with timers.
// Network work runs here and hands its outcome back to the main thread. A cheap handle: copies
// share one runtime, which stops (and joins its workers) when the last copy is dropped.
//
// Network code that needs the Asio context itself includes "api/io_context.h" from its .cpp files.
namespace api {

class IoRuntime {
public:
    // Starts the runtime with `workers` threads.
    static IoRuntime start(int workers = 2);

    // Runs `job` on one of the workers.
    void post(std::move_only_function<void()> job) const;

    // True on one of this runtime's worker threads.
    bool on_worker() const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    explicit IoRuntime(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<Impl> impl_;
};

}  // namespace api
