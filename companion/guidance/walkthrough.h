#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "api/vael/context.h"
#include "util/shared_string.h"
#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"
#include "companion/guidance/demonstration/demonstration.h"
#include "companion/figure/spotlight.h"

// A walkthrough teaches a feature: in guide mode the companion points at the control the writer
// uses next; in a demonstration it plays the feature itself while the writer's input is held back.
namespace workspace::vael::guidance {

using Status = api::vael::context::GuidanceStatus;

// The title, step number and step count of the caption a demonstration presented last.
struct Presented {
    util::SharedString title;
    std::uint64_t step = 0;
    std::uint64_t steps = 0;

    // The group label of the dock's walkthrough card.
    std::string label() const;
};

struct Walkthrough {
    // What the companion says for it: the instruction, the last caption, or why it stopped.
    std::string text;
    std::optional<std::string> target;
    api::vael::context::Guidance guidance;
    // What the companion pointed at when the walkthrough was paused.
    std::optional<Spotlight> kept_spotlight;
    // Absent in guide mode.
    std::optional<demonstration::Demonstration> demonstration;
    // The head of a running selection drag, where the companion's pointer is drawn meanwhile.
    std::optional<vorn::Point<vorn::Pixels>> drag_point;
    // The demonstration made its one request to the service.
    bool requested = false;
    // The demonstration dispatches its own click now: the input protection lets it through.
    bool pressing = false;
    // The player; dropping it stops the demonstration at its next wait.
    std::optional<vorn::Task<void>> task;
    std::optional<Presented> presented;
    Status status = Status::running;

    // The writer's input is held back exactly while a demonstration runs.
    bool holds() const { return status == Status::running && demonstration.has_value(); }
};

// A new walkthrough for the guidance: a demonstration under `fence` for the project open now, or
// guide mode without one.
Walkthrough begin(api::vael::context::Guidance guidance, bool demonstrates, demonstration::Fence fence,
                  std::optional<api::projects::ProjectId> project);

// Whether guidance starts a demonstration rather than guide mode. The page features go to guide
// mode while the page is shown compact, where the controls a demonstration presses are not drawn.
bool demonstrates(api::vael::context::Guidance const& guidance, bool compact_page);

}  // namespace workspace::vael::guidance
