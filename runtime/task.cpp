// The core of a task's coroutine: its start, scheduling, waking, and the errors it ends with.

#include "runtime/task.h"

#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace runtime {

namespace detail {

namespace {

thread_local TaskCore* current = nullptr;

std::string describe(std::source_location const& location)
{
    return fmt::format("{}:{}:{}", location.file_name(), location.line(), location.column());
}

}  // namespace

TaskCore* current_task() noexcept { return current; }

Waker suspend_current(std::coroutine_handle<> h)
{
    if (current == nullptr) {
        util::fatal("a task was awaited outside an executor: spawn it, or block on it");
    }
    current->set_resume_point(h);
    return Waker(current->shared());
}

void log_task_error(std::source_location const& location, std::string const& message)
{
    util::log::error("runtime::task", "{}:{}: {}", location.file_name(), location.line(), message);
}

void PromiseBase::unhandled_exception() noexcept
{
    std::string what = "unknown exception";
    try {
        throw;
    } catch (std::exception const& e) {
        what = e.what();
    } catch (...) {
    }
    auto* task = current_task();
    util::fatal(fmt::format("an exception left a task spawned at {}: {}",
                            task ? describe(task->location()) : std::string("(not spawned)"), what));
}

TaskCore::TaskCore(Schedule schedule, std::source_location location, Instant spawned_at, bool local)
    : Schedulable(location, spawned_at), schedule_(std::move(schedule)), owner_(std::this_thread::get_id()), local_(local)
{
}

TaskCore::~TaskCore()
{
    // Nothing can wake the task any more (every waker and the handle are gone): release its frame.
    destroy_frame();
}

void TaskCore::start(std::coroutine_handle<> root)
{
    root_ = root;
    resume_point_ = root;
    wake();
}

void TaskCore::check_thread(std::string_view what) const
{
    if (local_ && std::this_thread::get_id() != owner_) {
        util::fatal(fmt::format("local task {} by a thread that didn't spawn it. Task spawned at {}", what,
                                describe(location())));
    }
}

void TaskCore::schedule_self() { (*schedule_)(Runnable(shared_from_this())); }

void TaskCore::destroy_frame()
{
    if (auto root = std::exchange(root_, nullptr)) {
        root.destroy();
    }
}

void TaskCore::wake()
{
    {
        std::lock_guard lock(mutex_);
        if (completed_ || closed_ || scheduled_) {
            return;
        }
        if (running_) {
            woken_while_running_ = true;
            return;
        }
        scheduled_ = true;
    }
    schedule_self();
}

void TaskCore::stop_from_outside()
{
    {
        std::lock_guard lock(mutex_);
        if (completed_ || closed_) {
            return;
        }
        closed_ = true;
        if (running_ || scheduled_) {
            return;  // the runner destroys the frame
        }
        scheduled_ = true;
    }
    // The frame is destroyed by the runner, on the thread the task belongs to.
    schedule_self();
}

void TaskCore::cancel()
{
    bool elsewhere = false;
    {
        std::lock_guard lock(mutex_);
        if (completed_ || closed_) {
            return;
        }
        closed_ = true;
        if (running_ || scheduled_) {
            return;  // the runner destroys the frame
        }
        // A main-thread coroutine is destroyed on the main thread, by its runner.
        elsewhere = local_ && std::this_thread::get_id() != owner_;
        scheduled_ = elsewhere;
    }
    if (elsewhere) {
        schedule_self();
        return;
    }
    destroy_frame();
}

void TaskCore::detach()
{
    // Nothing to record: the core lives on through the wakers that will run it.
}

void TaskCore::stop_running()
{
    std::lock_guard lock(mutex_);
    closed_ = true;
}

TaskCore::State TaskCore::state_or_register(Waker awaiter)
{
    std::lock_guard lock(mutex_);
    if (completed_) {
        return State::Completed;
    }
    if (closed_) {
        return State::Closed;
    }
    awaiter_ = std::move(awaiter);
    return State::Pending;
}

bool TaskCore::has_completed() const
{
    std::lock_guard lock(mutex_);
    return completed_;
}

bool TaskCore::finished() const
{
    std::lock_guard lock(mutex_);
    return completed_ || closed_;
}

void TaskCore::run()
{
    check_thread("polled");
    bool destroy_only = false;
    {
        std::lock_guard lock(mutex_);
        scheduled_ = false;
        if (closed_ || completed_) {
            destroy_only = true;
        } else {
            running_ = true;
        }
    }
    if (destroy_only) {
        Waker awaiter;
        {
            std::lock_guard lock(mutex_);
            awaiter = std::move(awaiter_);
        }
        destroy_frame();
        awaiter.stop();
        return;
    }

    TaskCore* outer = std::exchange(current, this);
    resume_point_.resume();
    current = outer;

    bool const done = root_.done();
    bool destroy = false;
    bool reschedule = false;
    bool closed = false;
    Waker awaiter;
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        if (done) {
            completed_ = true;
            take_output(root_);
            destroy = true;
            awaiter = std::move(awaiter_);
        } else if (closed_) {
            closed = true;
            destroy = true;
            awaiter = std::move(awaiter_);
        } else if (woken_while_running_) {
            woken_while_running_ = false;
            scheduled_ = true;
            reschedule = true;
        }
    }
    if (destroy) {
        destroy_frame();
    }
    if (done) {
        completed();
        awaiter.wake();
    } else if (closed) {
        awaiter.stop();
    } else if (reschedule) {
        schedule_self();
    }
}

bool TaskCore::close_unrun(Waker& awaiter)
{
    std::lock_guard lock(mutex_);
    scheduled_ = false;
    if (completed_ || !root_) {
        return false;
    }
    closed_ = true;
    awaiter = std::move(awaiter_);
    return true;
}

void TaskCore::runnable_dropped()
{
    Waker awaiter;
    if (!close_unrun(awaiter)) {
        return;
    }
    check_thread("dropped");
    destroy_frame();
    awaiter.stop();
}

void TaskCore::runnable_abandoned()
{
    if (!local_ || std::this_thread::get_id() == owner_) {
        runnable_dropped();
        return;
    }
    // A main-thread task woken from a worker just as its executor went away (the application
    // ending while a reply came in). Its frame holds what only its own thread may touch, and that
    // thread will never run it again: it is closed and kept, never destroyed, until the process ends.
    Waker awaiter;
    if (!close_unrun(awaiter)) {
        return;
    }
    {
        static auto* const kept = new std::pair<std::mutex, std::vector<std::shared_ptr<Schedulable>>>();
        std::lock_guard lock(kept->first);
        kept->second.push_back(shared_from_this());
    }
    awaiter.stop();
}

}  // namespace detail

void Waker::wake() const
{
    if (core_) {
        core_->wake();
    }
}

void Waker::stop() const
{
    if (core_) {
        core_->stop_from_outside();
    }
}

}  // namespace runtime
