#pragma once

#include <cstdint>
#include <optional>

#include "api/ids.h"
#include "api/vael/context.h"
#include "companion/guidance/demonstration/fence.h"

namespace workspace::vael::guidance::demonstration {

// What a walkthrough played by the companion itself keeps from its start: where it may act, the
// project every navigation goes back to, and how far it got, so that a resumed one goes on.
struct Demonstration {
    Fence fence;
    std::optional<api::projects::ProjectId> project;
    api::vael::context::Guidance guidance;
    std::uint64_t steps_completed = 0;
};

}  // namespace workspace::vael::guidance::demonstration
