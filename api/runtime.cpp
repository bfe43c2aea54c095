// The I/O runtime's context and its two worker threads.

#include "api/runtime.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>

#include "api/io_context.h"
#include "util/log.h"

namespace api {

struct IoRuntime::Impl {
    explicit Impl(int workers) : guard(boost::asio::make_work_guard(context))
    {
        for (int i = 0; i < workers; ++i) {
            threads.emplace_back([this] { run(); });
        }
    }

    ~Impl()
    {
        guard.reset();
        context.stop();
        for (auto& thread : threads) {
            thread.join();
        }
    }

    bool on_worker() const
    {
        return std::ranges::any_of(threads, [](auto const& thread) { return thread.get_id() == std::this_thread::get_id(); });
    }

    void run()
    {
        for (;;) {
            try {
                context.run();
                return;
            } catch (std::exception const& error) {
                // A job that throws must not take the whole runtime down with it.
                util::log::error("api::runtime", "a job on the I/O runtime failed: {}", error.what());
            }
        }
    }

    boost::asio::io_context context;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard;
    std::vector<std::thread> threads;
};

IoRuntime IoRuntime::start(int workers)
{
    // The last handle can be dropped by a job on a worker (a finished request that held the
    // client). That worker is still inside the context and cannot join itself, so the runtime is
    // taken down from a thread of its own once the worker has left the job.
    return IoRuntime(std::shared_ptr<Impl>(new Impl(workers), [](Impl* impl) {
        if (impl->on_worker()) {
            std::thread([impl] { delete impl; }).detach();
        } else {
            delete impl;
        }
    }));
}

void IoRuntime::post(std::move_only_function<void()> job) const
{
    boost::asio::post(impl_->context, [job = std::make_shared<std::move_only_function<void()>>(std::move(job))] { (*job)(); });
}

bool IoRuntime::on_worker() const { return impl_->on_worker(); }

boost::asio::io_context& io_context(IoRuntime const& runtime) { return runtime.impl().context; }

}  // namespace api
