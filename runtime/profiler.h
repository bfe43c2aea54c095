#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <thread>
#include <vector>

#include "runtime/instant.h"

// Per-thread records of dispatched work, for a profiler. Each thread that runs a dispatched
// runnable gets a record on first use, registered in a process-wide list; dispatchers touch it
// before and after every runnable.
namespace runtime::profiler {

class SpinLock {
public:
    void lock() noexcept
    {
        while (locked_.exchange(true, std::memory_order_acquire)) {
            while (locked_.load(std::memory_order_relaxed)) {
                __builtin_ia32_pause();
            }
        }
    }
    void unlock() noexcept { locked_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> locked_{false};
};

struct TaskTiming {
    std::source_location location;
    Instant start;
    Instant end;
    Instant recorded;
};

struct ThreadTimings {
    std::optional<std::string> thread_name;  // "main" for the process's main thread
    std::thread::id thread_id;
    std::vector<TaskTiming> timings;
    std::array<TaskTiming, 10> recent;
    SpinLock lock;
};

// The calling thread's record, made and registered on first use.
std::shared_ptr<ThreadTimings> thread_timings();
// Called after each dispatched runnable on the thread that ran it.
void save_task_timing();
// How many thread records are registered (threads that ran work and are still alive).
std::size_t registered_threads();

}  // namespace runtime::profiler
