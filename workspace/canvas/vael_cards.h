#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "api/canvas.h"
#include "api/ids.h"
#include "vorn/app/app.h"
#include "workspace/canvas/camera.h"

// The cards the companion just made, brought into view and written in one after another: each
// waits until the canvas has loaded it, then shows "Writing..." over a body that grows a few
// characters at a time.
namespace workspace::canvas::vael_cards {

// Card i of one hand-over starts this long after card i - 1.
inline constexpr std::chrono::milliseconds stagger{350};
// One write-in step: this many characters, then this long a wait.
inline constexpr std::size_t step_characters = 3;
inline constexpr std::chrono::milliseconds step_delay{30};

struct VaelCards {
    // Handed over, write-in not started: the id and its place in the list it came with.
    std::vector<std::pair<api::canvas::CardId, std::uint32_t>> pending;
    // Ready cards the camera has still to frame.
    std::vector<api::canvas::CardId> to_show;
    // The running write-in of each card; dropping one ends it.
    std::map<api::canvas::CardId, vorn::Task<void>> write_tasks;
};

// The camera that centres `cards` on the stage as fitting the view does, but never closer than
// zoom 1: a single small card stays at its own size.
std::optional<camera::Camera> framing(std::span<api::canvas::Card const> cards, camera::Extent stage);

// `text` in steps of up to `step_characters` Unicode characters, in order.
std::vector<std::string> steps(std::string_view text);

}  // namespace workspace::canvas::vael_cards
