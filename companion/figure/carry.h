#pragma once

// Carrying the companion's figure: where the writer put it down, for what it was busy with then,
// and the wait after which it goes home.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/app/app.h"
#include "vorn/geometry/geometry.h"

namespace workspace::vael::carry {

inline constexpr std::string_view target = "workspace::vael::carry";
// A put-down figure goes home after this long of idle looks.
inline constexpr std::chrono::seconds rest{15};
// The figure counts as moved away from where it was put down this far from it.
inline constexpr float away = 24.0f;

struct PutDown {
    std::string visit;
    vorn::Point<vorn::Pixels> at;
    std::optional<vorn::Point<vorn::Pixels>> home_then;
};

struct Carry {
    std::optional<PutDown> put_down;
    std::optional<vorn::Task<void>> rest_timer;
    // Where the figure last rested, written by the figure element.
    std::shared_ptr<std::optional<vorn::Point<vorn::Pixels>>> resting = std::make_shared<std::optional<vorn::Point<vorn::Pixels>>>();
};

struct Carrying {
    vorn::Point<vorn::Pixels> position;
    // The anchor less the mouse at the press: the figure keeps its offset from the pointer.
    vorn::Point<vorn::Pixels> grab;
    vorn::Point<vorn::Pixels> start;
};

// Whether the put-down holds this frame: the same visit, and the figure not moved away from both
// the put-down point and the home it had then (a put-down without a home holds at any distance).
bool holds(PutDown const& put_down, std::string_view visit, std::optional<vorn::Point<vorn::Pixels>> resting);

// The carried anchor for the mouse at `mouse`: the whole figure box stays inside the viewport.
vorn::Point<vorn::Pixels> carried_to(vorn::Point<vorn::Pixels> mouse, vorn::Point<vorn::Pixels> grab, vorn::Size<vorn::Pixels> viewport);

}  // namespace workspace::vael::carry
