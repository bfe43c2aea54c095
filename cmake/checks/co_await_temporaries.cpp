// Exits 0 when every temporary of a co_await's operand is destroyed once, 1 when one is destroyed
// twice. GCC 12 destroys a closure or an aggregate passed by value to a coroutine call twice when
// the call is the operand of co_await, `co_await run([copy] { ... })`: the copy's members are freed
// twice and the heap is corrupted, far from the cause. The tree writes that form everywhere a job
// is handed to a background executor.
#include <coroutine>
#include <exception>
#include <utility>

namespace {

int constructed = 0;
int destroyed = 0;

struct Counted {
    Counted() { ++constructed; }
    Counted(Counted const&) { ++constructed; }
    Counted(Counted&&) noexcept { ++constructed; }
    ~Counted() { ++destroyed; }
};

struct Task {
    struct promise_type {
        int value = 0;
        std::coroutine_handle<> continuation;
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept
            {
                auto next = self.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_value(int v) { value = v; }
        void unhandled_exception() { std::terminate(); }
    };

    explicit Task(std::coroutine_handle<promise_type> handle) : handle(handle) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    ~Task()
    {
        if (handle) {
            handle.destroy();
        }
    }
    bool await_ready() { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting)
    {
        handle.promise().continuation = awaiting;
        return handle;
    }
    int await_resume() { return handle.promise().value; }

    std::coroutine_handle<promise_type> handle;
};

struct Job {
    Counted kept;
    int operator()() const { return 1; }
};

template <typename F>
Task run(F job)
{
    co_return job();
}

Task outer()
{
    int const a = co_await run(Job{});
    Counted copy;
    int const b = co_await run([copy] { return 2; });
    co_return a + b;
}

}  // namespace

int main()
{
    {
        Task task = outer();
        task.handle.resume();
        if (task.handle.promise().value != 3) {
            return 2;
        }
    }
    return constructed == destroyed ? 0 : 1;
}
