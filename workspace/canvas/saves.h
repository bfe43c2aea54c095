#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "runtime/task.h"
#include "workspace/canvas/camera.h"

namespace workspace::canvas {
struct CanvasTestView;
}

// The canvas's saves under way, each under a number of its own so that it ends with the canvas,
// the new cards being made with the spot each holds meanwhile, and whether some change could not
// be saved, which shows until the writer dismisses it.
namespace workspace::canvas {

class Saves {
public:
    // A number for a task the canvas keeps, never given twice.
    [[nodiscard]] std::uint64_t number() { return next_++; }
    // Keeps the save numbered `n` until `done(n)`.
    void keep(std::uint64_t n, runtime::Task<void> task) { saves_.insert_or_assign(n, std::move(task)); }
    void done(std::uint64_t n) { saves_.erase(n); }
    // A new card being made at `spot`, which the cards made meanwhile leave free.
    void reserve(std::uint64_t n, camera::Area spot, runtime::Task<void> task) { making_.emplace(n, std::pair{spot, std::move(task)}); }
    void made(std::uint64_t n) { making_.erase(n); }
    // The spots of the cards being made.
    [[nodiscard]] std::vector<camera::Area> reserved() const;
    // Whether no save and no new card is under way.
    [[nodiscard]] bool settled() const { return saves_.empty() && making_.empty(); }

    void failed() { failure_ = true; }
    void dismissed() { failure_ = false; }
    [[nodiscard]] bool failure_shows() const { return failure_; }

private:
    friend struct ::workspace::canvas::CanvasTestView;

    std::map<std::uint64_t, runtime::Task<void>> saves_;
    std::map<std::uint64_t, std::pair<camera::Area, runtime::Task<void>>> making_;
    std::uint64_t next_ = 0;
    bool failure_ = false;
};

}  // namespace workspace::canvas
