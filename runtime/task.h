#pragma once

// Work that waits is a C++20 coroutine returning `Task<T>`.
//
// A `Task<T>` is in one of three forms:
//  - lazy: a coroutine that has not started; `co_await` runs it inline in the awaiting task, and an
//    executor's `spawn` turns it into a spawned task;
//  - spawned: a handle on a coroutine that an executor runs one step per wake-up; awaiting it
//    yields its output, dropping it cancels the coroutine at its next suspension, `detach()` lets
//    it run to its end with nobody waiting;
//  - ready: a value that is already there.
//
// A task that awaits a task which was cancelled or stopped stops as well: there is no output for it
// to go on with.

#include <concepts>
#include <coroutine>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

#include "runtime/runnable.h"
#include "util/error.h"
#include "util/fatal.h"
#include "util/log.h"

namespace runtime {

template <typename T>
class Task;

namespace detail {

class TaskCore;

// What the awaited value of a `Task<void>` is stored as.
struct Unit {};
template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;

}  // namespace detail

// Wakes one task: its next step is handed to its executor. Waking a finished or closed task does
// nothing. Any thread may wake.
class Waker {
public:
    Waker() noexcept = default;
    explicit Waker(std::shared_ptr<detail::TaskCore> core) noexcept : core_(std::move(core)) {}

    void wake() const;
    // Closes the task instead of waking it: it never resumes and its coroutine is destroyed.
    void stop() const;
    explicit operator bool() const noexcept { return core_ != nullptr; }

private:
    std::shared_ptr<detail::TaskCore> core_;
};

namespace detail {

// The task that the calling thread is running, or null.
TaskCore* current_task() noexcept;

// Called by a leaf awaitable as `h` suspends: records where the current task resumes and returns
// the waker of the current task. Awaiting outside a task stops the program.
Waker suspend_current(std::coroutine_handle<> h);

// The shared record of one spawned coroutine.
class TaskCore : public Schedulable {
public:
    // Shared by every task of one executor, so spawning copies a pointer, not a function.
    using Schedule = std::shared_ptr<std::function<void(Runnable)> const>;

    TaskCore(Schedule schedule, std::source_location location, Instant spawned_at, bool local);
    ~TaskCore() override;

    // Takes ownership of the coroutine and schedules its first step.
    void start(std::coroutine_handle<> root);

    void wake();
    void stop_from_outside();
    // The handle was dropped before the output was taken: cancel at the next suspension.
    void cancel();
    void detach();
    // Stops the running task: it does not resume after its current suspension.
    void stop_running();

    enum class State { Pending, Completed, Closed };
    // The state; while pending, `awaiter` is registered to be woken at completion (or stopped when
    // the task closes).
    State state_or_register(Waker awaiter);
    bool finished() const;
    bool has_completed() const;

    void set_resume_point(std::coroutine_handle<> h) noexcept { resume_point_ = h; }
    std::shared_ptr<TaskCore> shared() { return std::static_pointer_cast<TaskCore>(shared_from_this()); }

    void run() override;
    void runnable_dropped() override;
    void runnable_abandoned() override;

protected:
    // Moves the finished root coroutine's value into the core (under the lock).
    virtual void take_output(std::coroutine_handle<> root) = 0;
    // Runs once after completion, outside the lock.
    virtual void completed() {}

    mutable std::mutex mutex_;
    bool completed_ = false;

private:
    void schedule_self();
    void destroy_frame();
    void check_thread(std::string_view what) const;
    // Closes a task whose runnable will never run, handing over what awaits it; false when it had
    // completed or its frame is gone already.
    bool close_unrun(Waker& awaiter);

    Schedule schedule_;
    std::coroutine_handle<> root_;
    std::coroutine_handle<> resume_point_;
    Waker awaiter_;
    std::thread::id owner_;
    bool local_;
    bool scheduled_ = false;
    bool running_ = false;
    bool woken_while_running_ = false;
    bool closed_ = false;
};

template <typename T>
struct Promise;

template <typename T>
class TaskCoreOf final : public TaskCore {
public:
    using TaskCore::TaskCore;

    // The output once completed; none before, or when the task was closed.
    std::optional<Stored<T>> take_value()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(output_, std::nullopt);
    }

    // Runs `hook` with the output when the task completes (at once when it already has).
    void on_completed(std::move_only_function<void(Stored<T>&)> hook)
    {
        std::unique_lock lock(mutex_);
        if (completed_) {
            auto output = std::exchange(output_, std::nullopt);
            lock.unlock();
            if (output) {
                hook(*output);
            }
            return;
        }
        hook_ = std::move(hook);
    }

private:
    void take_output(std::coroutine_handle<> root) override
    {
        auto typed = std::coroutine_handle<Promise<T>>::from_address(root.address());
        output_ = std::move(typed.promise().value);
    }

    void completed() override
    {
        std::unique_lock lock(mutex_);
        if (!hook_) {
            return;
        }
        auto hook = std::move(hook_);
        auto output = std::exchange(output_, std::nullopt);
        lock.unlock();
        if (output) {
            hook(*output);
        }
    }

    std::optional<Stored<T>> output_;
    std::move_only_function<void(Stored<T>&)> hook_;
};

struct PromiseBase {
    std::coroutine_handle<> continuation;

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept
        {
            auto next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    // Errors are values in this system; an exception that leaves a task is a program stop.
    [[noreturn]] void unhandled_exception() noexcept;
};

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;

    Task<T> get_return_object() noexcept;

    template <typename U = T>
        requires std::constructible_from<T, U&&>
    void return_value(U&& v)
    {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase {
    std::optional<Unit> value;

    Task<void> get_return_object() noexcept;
    void return_void() noexcept { value.emplace(); }
};

template <typename T>
T unstore(Stored<T>&& value)
{
    if constexpr (!std::is_void_v<T>) {
        return std::move(value);
    }
}

template <typename T>
Task<T> spawn_into(Task<T> task, TaskCore::Schedule schedule, std::source_location location, Instant now, bool local);

template <typename T>
struct is_expected : std::false_type {};
template <typename V, typename E>
struct is_expected<std::expected<V, E>> : std::true_type {};
template <typename V>
struct is_expected<util::Result<V>> : std::true_type {};

void log_task_error(std::source_location const& location, std::string const& message);

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Output = T;

    Task() = default;

    // A task that is already finished with `value`.
    template <typename U = detail::Stored<T>>
    static Task ready(U&& value = {})
    {
        Task task;
        task.ready_.emplace(std::forward<U>(value));
        return task;
    }

    Task(Task&& other) noexcept
        : lazy_(std::exchange(other.lazy_, nullptr)), core_(std::move(other.core_)), ready_(std::move(other.ready_))
    {
        other.ready_.reset();
    }
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            release();
            lazy_ = std::exchange(other.lazy_, nullptr);
            core_ = std::move(other.core_);
            ready_ = std::move(other.ready_);
            other.ready_.reset();
        }
        return *this;
    }
    Task(Task const&) = delete;
    Task& operator=(Task const&) = delete;
    ~Task() { release(); }

    // Lets a spawned task run to its end with nobody waiting. A lazy task that was never spawned
    // has nothing to run it; detaching one is a broken caller contract.
    void detach()
    {
        if (lazy_) {
            util::fatal("detached a task that was never spawned");
        }
        if (auto core = std::move(core_)) {
            core->detach();
        }
        ready_.reset();
    }

    // Detaches the task; when it ends with an error, the error chain is logged at error level with
    // the caller's location.
    void detach_and_log_err(std::source_location location = std::source_location::current())
        requires detail::is_expected<T>::value
    {
        if (ready_) {
            log_if_error(*ready_, location);
            ready_.reset();
            return;
        }
        if (lazy_) {
            util::fatal("detached a task that was never spawned");
        }
        auto core = std::move(core_);
        core->on_completed([location](detail::Stored<T>& result) { log_if_error(result, location); });
        core->detach();
    }

    // Whether this task was spawned on an executor (or is ready) rather than lazy.
    bool is_spawned() const noexcept { return core_ != nullptr || ready_.has_value(); }
    bool is_ready() const noexcept
    {
        return ready_.has_value() || (core_ && core_->finished());
    }

    auto operator co_await() && noexcept { return Awaiter{this}; }
    auto operator co_await() & noexcept { return Awaiter{this}; }

private:
    friend struct detail::Promise<T>;
    template <typename U>
    friend Task<U> detail::spawn_into(Task<U>, detail::TaskCore::Schedule, std::source_location, Instant, bool);

    explicit Task(std::coroutine_handle<promise_type> lazy) noexcept : lazy_(lazy) {}
    explicit Task(std::shared_ptr<detail::TaskCoreOf<T>> core) noexcept : core_(std::move(core)) {}

    static void log_if_error(detail::Stored<T> const& result, std::source_location const& location)
        requires detail::is_expected<T>::value
    {
        if (!result.has_value()) {
            if constexpr (std::same_as<typename T::error_type, util::Error>) {
                detail::log_task_error(location, fmt::format("{:#}", result.error()));
            } else {
                detail::log_task_error(location, fmt::format("{}", result.error()));
            }
        }
    }

    void release()
    {
        if (auto lazy = std::exchange(lazy_, nullptr)) {
            lazy.destroy();
        }
        if (auto core = std::move(core_)) {
            core->cancel();
        }
        ready_.reset();
    }

    struct Awaiter {
        Task* task;

        bool await_ready()
        {
            if (task->ready_) {
                return true;
            }
            if (task->core_) {
                return task->core_->has_completed();
            }
            return false;
        }

        std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting)
        {
            if (task->lazy_) {
                // Run the child inline; it resumes the awaiting coroutine when it ends.
                task->lazy_.promise().continuation = awaiting;
                return task->lazy_;
            }
            Waker waker = detail::suspend_current(awaiting);
            switch (task->core_->state_or_register(std::move(waker))) {
            case detail::TaskCore::State::Completed: return awaiting;
            case detail::TaskCore::State::Closed: detail::current_task()->stop_running(); break;
            case detail::TaskCore::State::Pending: break;
            }
            return std::noop_coroutine();
        }

        T await_resume()
        {
            if (task->ready_) {
                auto value = std::move(*task->ready_);
                task->ready_.reset();
                return detail::unstore<T>(std::move(value));
            }
            if (task->lazy_) {
                auto& value = task->lazy_.promise().value;
                if (!value) {
                    util::fatal("awaited a task that ended without a value");
                }
                return detail::unstore<T>(std::move(*value));
            }
            auto value = task->core_->take_value();
            if (!value) {
                // Unreachable: a closed awaited task stops the awaiting one instead of resuming it.
                util::fatal("awaited a task that was cancelled before it finished");
            }
            return detail::unstore<T>(std::move(*value));
        }
    };

    std::coroutine_handle<promise_type> lazy_ = nullptr;
    std::shared_ptr<detail::TaskCoreOf<T>> core_;
    std::optional<detail::Stored<T>> ready_;
};

namespace detail {

template <typename T>
Task<T> Promise<T>::get_return_object() noexcept
{
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() noexcept
{
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

template <typename T>
Task<T> spawn_into(Task<T> task, TaskCore::Schedule schedule, std::source_location location, Instant now, bool local)
{
    if (!task.lazy_) {
        return task;  // ready, or already spawned
    }
    auto core = std::make_shared<TaskCoreOf<T>>(std::move(schedule), location, now, local);
    core->start(std::exchange(task.lazy_, nullptr));
    return Task<T>(std::move(core));
}

// Runs `f(args...)` inside a coroutine that owns `f`, so a lambda's captures live as long as the
// coroutine it made (a lambda coroutine refers to its captures through the closure object).
template <typename F, typename... Args>
auto owning(F f, Args... args) -> std::invoke_result_t<F&, Args...>
{
    using R = typename std::invoke_result_t<F&, Args...>::Output;
    if constexpr (std::is_void_v<R>) {
        co_await std::invoke(f, std::move(args)...);
    } else {
        co_return co_await std::invoke(f, std::move(args)...);
    }
}

}  // namespace detail

// The result of a callable that makes a task: `Task<R>` → R.
template <typename F, typename... Args>
using TaskOutput = typename std::invoke_result_t<F&, Args...>::Output;

// Awaits `result`: its value when it holds one; otherwise logs one line at error level naming what
// was under way and the error (for example "saving the draft: entity released"), and stops the
// task: it never resumes, and a task awaiting it stops as well.
template <typename V>
class OrStop {
public:
    OrStop(util::Result<V> result, std::string_view under_way, std::source_location location)
        : result_(std::move(result)), under_way_(under_way), location_(location)
    {
    }

    bool await_ready() const noexcept { return result_.has_value(); }
    void await_suspend(std::coroutine_handle<> h)
    {
        detail::log_task_error(location_, fmt::format("{}: {:#}", under_way_, result_.error()));
        (void)detail::suspend_current(h);
        detail::current_task()->stop_running();
    }
    V await_resume()
    {
        if constexpr (!std::is_void_v<V>) {
            return std::move(*result_);
        }
    }

private:
    util::Result<V> result_;
    std::string_view under_way_;
    std::source_location location_;
};

template <typename V>
OrStop<V> or_stop(util::Result<V> result, std::string_view under_way,
                  std::source_location location = std::source_location::current())
{
    return OrStop<V>(std::move(result), under_way, location);
}

}  // namespace runtime
