// The recorder of a code-order build: each function's first entry, in the order they run, for
// scripts/code-order to name. Compiled into util only by a build configured with
// ORLITH_CODE_ORDER_TRACE, whose other units call it at the entry of every function.

#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

// The start of the program's image: a function's offset from it is its address in the file,
// whichever address the loader chose.
extern "C" char const __ehdr_start[];

namespace {

int log_file = -1;

}  // namespace

// Every unit's constructor hands over the whole table of guards, one a function; a guard left
// non-zero is a function not yet entered.
extern "C" void __sanitizer_cov_trace_pc_guard_init(std::uint32_t* start, std::uint32_t* stop)
{
    if (start == stop || *start != 0) {
        return;
    }
    for (auto* guard = start; guard < stop; ++guard) {
        *guard = 1;
    }
    if (char const* path = std::getenv("CODE_ORDER_LOG")) {
        log_file = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        // The programs it starts (the computer-use driver) are another image: their offsets
        // would name the wrong functions.
        ::unsetenv("CODE_ORDER_LOG");
    }
}

// Written at once rather than buffered: the session's end kills the program.
extern "C" void __sanitizer_cov_trace_pc_guard(std::uint32_t* guard)
{
    if (__atomic_load_n(guard, __ATOMIC_RELAXED) == 0 || __atomic_exchange_n(guard, 0, __ATOMIC_RELAXED) == 0 ||
        log_file < 0) {
        return;
    }
    auto offset = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)) -
                                             reinterpret_cast<std::uintptr_t>(__ehdr_start));
    [[maybe_unused]] auto written = ::write(log_file, &offset, sizeof offset);
}
