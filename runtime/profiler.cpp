// The per-thread timing records of dispatched work and their process-wide registry.

#include "runtime/profiler.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include <pthread.h>
#include <unistd.h>

namespace runtime::profiler {

namespace {

// Keeps one timing record per thread, owned by a thread_local Registration and listed in a
// process-wide vector guarded by a spin lock. The first thread_timings() call on a thread builds
// and registers the record; later calls find it already set. The list holds weak pointers, so it
// doesn't keep a record alive, and the Registration destructor removes the entry at thread exit.
struct GlobalEntry {
    std::thread::id thread_id;
    std::weak_ptr<ThreadTimings> timings;
};

SpinLock global_lock;
std::vector<GlobalEntry>& global_thread_timings()
{
    // Never freed, so a thread that ends during process exit can still reach the list.
    static auto* entries = new std::vector<GlobalEntry>();
    return *entries;
}

std::optional<std::string> current_thread_name()
{
    // On Linux the main thread's id equals the process id.
    if (getpid() == gettid()) {
        return "main";
    }
    // Linux thread names fit in 16 bytes, including the terminating null.
    char name[16] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) == 0 && name[0] != '\0') {
        return std::string(name);
    }
    return std::nullopt;
}

// Removes the thread's entry from the global list when the thread ends.
struct Registration {
    std::shared_ptr<ThreadTimings> timings;

    ~Registration()
    {
        auto const id = timings->thread_id;
        // The id is copied first because this may free the record, which happens before the spin
        // lock is taken.
        timings.reset();
        std::lock_guard lock(global_lock);
        auto& entries = global_thread_timings();
        auto it = std::find_if(entries.begin(), entries.end(), [&](auto const& e) { return e.thread_id == id; });
        // Order is not kept: removing A from A, B, C leaves C, B.
        if (it != entries.end()) {
            *it = std::move(entries.back());
            entries.pop_back();
        }
    }
};

Instant monotonic_now() { return Instant(std::chrono::steady_clock::now().time_since_epoch()); }

}  // namespace

std::shared_ptr<ThreadTimings> thread_timings()
{
    thread_local Registration registration;
    if (!registration.timings) {
        auto timings = std::make_shared<ThreadTimings>();
        timings->thread_name = current_thread_name();
        timings->thread_id = std::this_thread::get_id();
        Instant const created = monotonic_now();
        timings->recent.fill(TaskTiming{std::source_location::current(), created, created, monotonic_now()});
        {
            std::lock_guard lock(global_lock);
            global_thread_timings().push_back({timings->thread_id, timings});
        }
        registration.timings = std::move(timings);
    }
    std::lock_guard lock(registration.timings->lock);
    return registration.timings;
}

void save_task_timing()
{
    (void)monotonic_now();
    auto timings = thread_timings();
    std::lock_guard lock(timings->lock);
}

std::size_t registered_threads()
{
    std::lock_guard lock(global_lock);
    return global_thread_timings().size();
}

}  // namespace runtime::profiler
