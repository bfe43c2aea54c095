#pragma once

#include "runtime/clock.h"

namespace workspace::chat::testing {

// The realtime channel's clock for tests that never let its task run: each test hands the panel
// the events of a turn itself.
struct IdleClock final : runtime::Clock {
    runtime::Instant now() const override { return {}; }
    void post(std::move_only_function<void()>) override {}
    void post_at(runtime::Instant, std::move_only_function<void()>) override {}
};

}  // namespace workspace::chat::testing
