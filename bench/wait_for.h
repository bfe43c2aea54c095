#pragma once

// A benchmark's wait for what the stand-in answers on loopback, bounded in real time.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "vorn/application/test_app_context.h"

namespace bench {

// Runs the main thread's queue until `done()` holds. An answer that never comes (a request that
// failed, a screen that chose another way) would otherwise keep the program waiting until the
// smoke run's limit kills it with nothing said; past `bound` the program ends, failing, with a line
// that names what it waited for. The bound is far above a loaded machine's slowest answer.
template <typename P>
void wait_for(vorn::TestAppContext& cx, std::string_view what, P&& done, std::chrono::seconds bound = std::chrono::seconds(60))
{
    auto const deadline = std::chrono::steady_clock::now() + bound;
    while (!cx.run_until(done, 100)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            fmt::print(stderr, "benchmark stopped: waited {} s for {}\n", bound.count(), what);
            std::fflush(nullptr);
            // The stand-in's and the runtime's threads are still running: nothing is torn down.
            std::_Exit(EXIT_FAILURE);
        }
    }
}

}  // namespace bench
