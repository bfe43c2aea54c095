#pragma once

#include "workspace/outline/outline.h"
#include "workspace/outline/state.h"

namespace workspace::outline {

// What the outline keeps, for the tests and benchmarks that set up or check a state no operation
// reaches or shows (the scenes as read, an edit or a run under way, the saves still waiting).
struct OutlineTestView {
    static Outline::State& of(Outline& outline) { return *outline.state_; }
    static Outline::State const& of(Outline const& outline) { return *outline.state_; }
};

}  // namespace workspace::outline
