#pragma once

#include <atomic>
#include <cstddef>

// The sanitizer runtime's hooks, seen on every allocation of the process. Weak, so that a build
// without AddressSanitizer still links and the counter can say what it lacks.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(void const volatile*, std::size_t),
                                                         void (*on_free)(void const volatile*)) __attribute__((weak));

namespace vorn::testing {

// Adds up the bytes allocated while it lives, a decoder's and its libraries' alike. The hooks
// cannot be taken off again, so they go on once and count only while a counter is open.
class AllocationCount {
public:
    AllocationCount()
    {
        static bool const installed = __sanitizer_install_malloc_and_free_hooks &&
                                      __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
        available_ = installed;
        bytes().store(0);
        counting().store(true);
    }
    ~AllocationCount() { counting().store(false); }
    AllocationCount(AllocationCount const&) = delete;
    AllocationCount& operator=(AllocationCount const&) = delete;

    // False when the program runs without the sanitizer runtime (the dev preset has it).
    bool available() const { return available_; }
    std::size_t total() const { return bytes().load(); }

private:
    static std::atomic<std::size_t>& bytes()
    {
        static std::atomic<std::size_t> value{0};
        return value;
    }
    static std::atomic<bool>& counting()
    {
        static std::atomic<bool> value{false};
        return value;
    }
    static void on_malloc(void const volatile*, std::size_t size)
    {
        if (counting().load(std::memory_order_relaxed)) {
            bytes().fetch_add(size, std::memory_order_relaxed);
        }
    }
    static void on_free(void const volatile*) {}

    bool available_ = false;
};

}  // namespace vorn::testing
