// The apps service: the bundled driver, its connection and its calls.

#include "computer/apps/apps.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <thread>

#include "computer/apps/connection.h"

namespace computer::apps {

namespace {

struct Call {
    std::string name;
    Arguments arguments;
    std::promise<std::expected<Said, AppsError>> reply;
};

}  // namespace

// The calls waiting for the service thread. The handles own the queue's sending side: when the
// last one goes the queue closes, and the thread finishes the call in hand and ends.
class Queue {
public:
    ~Queue() = default;

    bool push(Call call)
    {
        {
            std::lock_guard lock(mutex_);
            if (closed_) {
                return false;
            }
            calls_.push_back(std::move(call));
        }
        ready_.notify_one();
        return true;
    }

    std::optional<Call> pop()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return closed_ || !calls_.empty(); });
        if (calls_.empty()) {
            return std::nullopt;
        }
        auto call = std::move(calls_.front());
        calls_.pop_front();
        return call;
    }

    void close()
    {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Call> calls_;
    bool closed_ = false;
};

namespace {

// The receiving side: the thread holds it and closes the queue when the handles are gone.
struct Sending {
    std::shared_ptr<Queue> queue;
    ~Sending() { queue->close(); }
};

void serve(Driver const& driver, Queue& queue)
{
    std::optional<Connection> connection;
    while (auto call = queue.pop()) {
        auto const granted = driver.timings.permissions();
        if (connection && connection->granted() != granted) {
            connection.reset();
        }
        std::expected<Said, AppsError> result;
        if (!connection) {
            auto opened = Connection::open(driver, granted);
            if (opened) {
                connection.emplace(std::move(*opened));
            } else {
                result = std::unexpected(opened.error());
            }
        }
        if (connection) {
            result = connection->call(call->name, std::move(call->arguments));
            if (!result && result.error().drops_connection()) {
                connection.reset();
            }
        }
        // A caller that stopped waiting has dropped its future; the value is then simply kept
        // in the shared state until it goes.
        call->reply.set_value(std::move(result));
    }
}

}  // namespace

std::expected<Apps, std::error_code> Apps::start(Driver driver)
{
    // The handles share `handle`, whose end closes the queue; the thread holds the queue itself.
    auto queue = std::make_shared<Queue>();
    auto handle = std::shared_ptr<Sending>(new Sending{queue});
    std::thread thread;
    try {
        thread = std::thread([driver = std::move(driver), queue] {
            pthread_setname_np(pthread_self(), "cua-driver");
            serve(driver, *queue);
        });
    } catch (std::system_error const& error) {
        return std::unexpected(error.code());
    }
    thread.detach();
    return Apps(std::shared_ptr<Queue>(handle, handle->queue.get()));
}

std::expected<Said, AppsError> Apps::call(std::string_view name, Arguments arguments) const
{
    std::promise<std::expected<Said, AppsError>> reply;
    auto answer = reply.get_future();
    if (!queue_->push(Call{std::string(name), std::move(arguments), std::move(reply)})) {
        return std::unexpected(AppsError::thread_stopped());
    }
    try {
        return answer.get();
    } catch (std::future_error const&) {
        return std::unexpected(AppsError::thread_stopped());
    }
}

std::error_code no_data_folder()
{
    class Category : public std::error_category {
    public:
        char const* name() const noexcept override { return "computer::apps"; }
        std::string message(int) const override { return "this computer has no application data folder"; }
    };
    static Category const category;
    return {1, category};
}

std::expected<Driver, std::error_code> bundled_driver(Bundle const& bundle)
{
    if (bundle.executable.empty()) {
        return std::unexpected(std::make_error_code(std::errc::no_such_file_or_directory));
    }
    if (bundle.data_dir.empty()) {
        return std::unexpected(no_data_folder());
    }
    Driver driver;
    driver.path = bundle.executable.parent_path() / "cua-driver";
    driver.home = bundle.data_dir / "cua-driver";
    if (!bundle.identifier.empty()) {
        driver.bundle_id = bundle.identifier;
    }
    return driver;
}

std::expected<Apps, std::error_code> Apps::bundled(Bundle const& bundle)
{
    static std::mutex slot_mutex;
    static std::optional<Apps> slot;
    {
        std::lock_guard lock(slot_mutex);
        if (slot) {
            return *slot;
        }
    }
    auto driver = bundled_driver(bundle);
    if (!driver) {
        return std::unexpected(driver.error());
    }
    auto started = start(std::move(*driver));
    if (!started) {
        return std::unexpected(started.error());
    }
    std::lock_guard lock(slot_mutex);
    if (!slot) {
        slot = *started;
    }
    return *slot;
}

}  // namespace computer::apps
