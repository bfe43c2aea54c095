#pragma once

#include "runtime/clock.h"

namespace bench {

// A clock that never runs what is posted to it: a realtime channel over it never starts, so the
// operations a benchmark starts wait in its queue, never sent, and the benchmark hands the
// features their events itself.
struct IdleClock final : runtime::Clock {
    runtime::Instant now() const override { return {}; }
    void post(std::move_only_function<void()>) override {}
    void post_at(runtime::Instant, std::move_only_function<void()>) override {}
};

}  // namespace bench
