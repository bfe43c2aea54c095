#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "api/canvas.h"
#include "api/ids.h"
#include "runtime/task.h"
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

class VaelCards {
public:
    // Card `order` of a hand-over, to be written in once the canvas has loaded it.
    void hand_over(api::canvas::CardId id, std::uint32_t order) { pending_.emplace_back(std::move(id), order); }
    // The handed-over cards now loaded (`loaded` says which), in hand-over order, each with its
    // place in the list it came with; they wait no more.
    [[nodiscard]] std::vector<std::pair<api::canvas::CardId, std::uint32_t>> take_loaded(
        std::function<bool(api::canvas::CardId const&)> const& loaded);
    // The card's write-in runs as `task` (a card written in again drops its first), and the camera
    // is to frame it.
    void writing(api::canvas::CardId const& id, runtime::Task<void> task);
    // The card is written in.
    void written(api::canvas::CardId const& id) { write_tasks_.erase(id); }
    // Whether ready cards wait for the camera to frame them.
    [[nodiscard]] bool framing_waits() const { return !to_show_.empty(); }
    // The ready cards the camera is to frame now; they wait no more.
    [[nodiscard]] std::vector<api::canvas::CardId> take_to_frame() { return std::exchange(to_show_, {}); }

    [[nodiscard]] std::vector<std::pair<api::canvas::CardId, std::uint32_t>> const& pending() const { return pending_; }
    [[nodiscard]] bool writes() const { return !write_tasks_.empty(); }

private:
    // Handed over, write-in not started: the id and its place in the list it came with.
    std::vector<std::pair<api::canvas::CardId, std::uint32_t>> pending_;
    // Ready cards the camera has still to frame.
    std::vector<api::canvas::CardId> to_show_;
    // The running write-in of each card; dropping one ends it.
    std::map<api::canvas::CardId, runtime::Task<void>> write_tasks_;
};

// The camera that centres `cards` on the stage as fitting the view does, but never closer than
// zoom 1: a single small card stays at its own size.
std::optional<camera::Camera> framing(std::span<api::canvas::Card const> cards, camera::Extent stage);

// `text` in steps of up to `step_characters` Unicode characters, in order.
std::vector<std::string> steps(std::string_view text);

}  // namespace workspace::canvas::vael_cards
