// The live connection task's clock on a strand of the I/O runtime.

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include "api/io_context.h"
#include "collab/session/runtime_clock.h"

namespace collab::session {
namespace {

// Runs jobs on one strand of the I/O runtime, so no two jobs of the same clock overlap even when
// several workers serve the runtime. A posted job waits only for its turn on the strand; a timed
// one is queued there once its steady-clock instant has passed.
class RuntimeClock : public runtime::Clock {
public:
    explicit RuntimeClock(api::IoRuntime runtime)
        : runtime_(std::move(runtime)), strand_(boost::asio::make_strand(api::io_context(runtime_)))
    {
    }

    runtime::Instant now() const override { return std::chrono::steady_clock::now(); }

    void post(std::move_only_function<void()> job) override
    {
        // The job is move-only; holding it through a shared_ptr keeps the handler copyable.
        boost::asio::post(strand_, [job = std::make_shared<std::move_only_function<void()>>(std::move(job))] { (*job)(); });
    }

    void post_at(runtime::Instant when, std::move_only_function<void()> job) override
    {
        auto timer = std::make_shared<boost::asio::steady_timer>(strand_, when);
        // The handler holds the timer as well: nothing else does, and destroying the timer would
        // cancel the wait.
        timer->async_wait([timer, job = std::make_shared<std::move_only_function<void()>>(std::move(job))](
                              boost::system::error_code const& error) {
            if (!error) {
                (*job)();
            }
        });
    }

private:
    api::IoRuntime runtime_;
    boost::asio::strand<boost::asio::io_context::executor_type> strand_;
};

}  // namespace

std::shared_ptr<runtime::Clock> runtime_clock(api::IoRuntime runtime) { return std::make_shared<RuntimeClock>(std::move(runtime)); }

}  // namespace collab::session
