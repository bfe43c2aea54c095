#pragma once

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

// An operation under way on the I/O runtime and the one value it will finish with.
//
// `Call<T>` is the waiting side: it owns the operation. Dropping it before the value arrives aborts
// the operation (an HTTP request in flight is abandoned and its completion never runs); `detach()`
// lets it finish unobserved. The completion registered with `on_done` runs once, on the thread that
// finishes the operation (a runtime worker), or at once when the value is already there. When the
// performing side goes without a value (the runtime stopped, a job failed), the completion is
// released uncalled, so that whatever it holds learns that no value will come.
namespace api {

template <typename T>
class Call;

namespace detail {

template <typename T>
class CallState {
public:
    using Completion = std::move_only_function<void(T)>;
    using Abort = std::move_only_function<void()>;

    // Delivers the value unless the operation was aborted; a value that arrives before anyone
    // waits is kept until `on_done`.
    void complete(T value)
    {
        std::unique_lock lock(mutex_);
        if (aborted_ || finished_) {
            return;
        }
        finished_ = true;
        auto abort = std::move(abort_);
        auto upstream = std::move(upstream_);
        if (completion_) {
            auto completion = std::move(completion_);
            lock.unlock();
            completion(std::move(value));
            return;
        }
        value_.emplace(std::move(value));
    }

    void on_done(Completion completion)
    {
        std::unique_lock lock(mutex_);
        if (aborted_ || abandoned_) {
            lock.unlock();
            return;  // `completion` is released here, uncalled
        }
        if (value_) {
            T value = std::move(*value_);
            value_.reset();
            lock.unlock();
            completion(std::move(value));
            return;
        }
        completion_ = std::move(completion);
    }

    // What aborting must undo (removing a transfer, closing a socket). Runs at once when the
    // operation was aborted already.
    void set_abort(Abort abort)
    {
        std::unique_lock lock(mutex_);
        if (aborted_) {
            lock.unlock();
            abort();
            return;
        }
        if (!finished_) {
            abort_ = std::move(abort);
        }
    }

    // Keeps an earlier step of a chained operation alive; dropping it aborts that step.
    void set_upstream(std::shared_ptr<void> upstream)
    {
        std::unique_lock lock(mutex_);
        if (aborted_ || finished_) {
            return;  // released outside the lock when `upstream` goes out of scope
        }
        upstream_ = std::move(upstream);
    }

    void abort()
    {
        Abort abort;
        std::shared_ptr<void> upstream;
        Completion completion;
        {
            std::lock_guard lock(mutex_);
            if (aborted_ || finished_) {
                return;
            }
            aborted_ = true;
            abort = std::move(abort_);
            upstream = std::move(upstream_);
            completion = std::move(completion_);
        }
        if (abort) {
            abort();
        }
    }

    bool aborted() const
    {
        std::lock_guard lock(mutex_);
        return aborted_;
    }

    // The last completer went without completing: no value will ever come.
    void abandon()
    {
        Completion completion;
        Abort abort;
        {
            std::lock_guard lock(mutex_);
            if (aborted_ || finished_) {
                return;
            }
            abandoned_ = true;
            completion = std::move(completion_);
            abort = std::move(abort_);
        }
        // Both are released here, outside the lock: the completion may hold the completer of a
        // later step, whose own abandonment runs as it goes.
    }

private:
    mutable std::mutex mutex_;
    bool aborted_ = false;
    bool finished_ = false;
    bool abandoned_ = false;
    std::optional<T> value_;
    Completion completion_;
    Abort abort_;
    std::shared_ptr<void> upstream_;
};

// Shared by the copies of one Completer; the last copy to go abandons an unfinished operation.
template <typename T>
struct CompleterLink {
    CompleterLink() : state(std::make_shared<CallState<T>>()) {}
    CompleterLink(CompleterLink const&) = delete;
    CompleterLink& operator=(CompleterLink const&) = delete;
    ~CompleterLink() { state->abandon(); }
    std::shared_ptr<CallState<T>> state;
};

// Holds a Call so that dropping the holder aborts it; used for the steps of a chain.
template <typename T>
struct CallHolder {
    explicit CallHolder(Call<T> call) : call(std::move(call)) {}
    Call<T> call;
};

}  // namespace detail

// The completing side of a Call: the code that performs the operation keeps it and calls
// `complete` once. Copies share the operation; when the last copy goes uncompleted, the waiting side
// is told that no value will come (see `Call`).
template <typename T>
class Completer {
public:
    Completer() : link_(std::make_shared<detail::CompleterLink<T>>()) {}

    void complete(T value) const { link_->state->complete(std::move(value)); }
    void set_abort(std::move_only_function<void()> abort) const { link_->state->set_abort(std::move(abort)); }
    bool aborted() const { return link_->state->aborted(); }
    // Keeps an earlier step alive for as long as this operation is under way.
    void keep(std::shared_ptr<void> upstream) const { link_->state->set_upstream(std::move(upstream)); }

    Call<T> call() const { return Call<T>(link_->state); }

private:
    std::shared_ptr<detail::CompleterLink<T>> link_;
};

template <typename T>
class [[nodiscard]] Call {
public:
    using value_type = T;

    Call() = default;
    explicit Call(std::shared_ptr<detail::CallState<T>> state) : state_(std::move(state)) {}
    Call(Call&&) noexcept = default;
    Call& operator=(Call&& other) noexcept
    {
        if (this != &other) {
            abort();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    Call(Call const&) = delete;
    Call& operator=(Call const&) = delete;
    ~Call() { abort(); }

    // A call that is finished already.
    static Call ready(T value)
    {
        Completer<T> completer;
        completer.complete(std::move(value));
        return completer.call();
    }

    bool valid() const { return state_ != nullptr; }

    // Registers what runs with the value. The Call must be kept (or detached) until then.
    void on_done(std::move_only_function<void(T)> completion)
    {
        if (state_) {
            state_->on_done(std::move(completion));
        }
    }

    // Lets the operation run to its end with nobody waiting.
    void detach() { state_.reset(); }

    // Abandons the operation; its completion never runs.
    void abort()
    {
        if (auto state = std::move(state_)) {
            state->abort();
        }
    }

    // A call whose value is `f(value)`; aborting it aborts this one.
    template <typename F>
    auto map(F f) && -> Call<std::invoke_result_t<F, T>>
    {
        using U = std::invoke_result_t<F, T>;
        Completer<U> next;
        auto holder = std::make_shared<detail::CallHolder<T>>(std::move(*this));
        next.keep(holder);
        holder->call.on_done([next, f = std::move(f)](T value) mutable { next.complete(f(std::move(value))); });
        return next.call();
    }

    // A call that continues with the call `f(value)` returns; aborting it aborts whichever step
    // is under way.
    template <typename F>
    auto then(F f) && -> std::invoke_result_t<F, T>
    {
        using Next = std::invoke_result_t<F, T>;
        using U = typename Next::value_type;
        Completer<U> next;
        auto first = std::make_shared<detail::CallHolder<T>>(std::move(*this));
        next.keep(first);
        first->call.on_done([next, f = std::move(f)](T value) mutable {
            if (next.aborted()) {
                return;
            }
            auto second = std::make_shared<detail::CallHolder<U>>(f(std::move(value)));
            next.keep(second);
            second->call.on_done([next](U result) { next.complete(std::move(result)); });
        });
        return next.call();
    }

private:
    std::shared_ptr<detail::CallState<T>> state_;
};

// Blocks the calling thread until the call's value arrives: for plain threads (a test, a helper
// thread), never for a runtime worker, whose own work the value may be waiting for.
template <typename T>
T wait(Call<T> call)
{
    auto promise = std::make_shared<std::promise<T>>();
    auto future = promise->get_future();
    call.on_done([promise](T value) { promise->set_value(std::move(value)); });
    return future.get();
}

}  // namespace api
