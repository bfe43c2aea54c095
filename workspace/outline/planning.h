#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "vorn/base/runtime.h"
#include "workspace/outline/followed_run.h"
#include "workspace/outline/progress_card.h"

namespace realtime::tessaline {
struct Progress;
}  // namespace realtime::tessaline
namespace workspace::outline {
struct OutlineTestView;
}  // namespace workspace::outline

// Scene planning: the AI plans the project's scenes over the realtime channel, the planning card
// follows the run, and the run ends with the scenes in the outline (possibly offered for review
// first) or with a line for the writer. The run is kept on this computer while it lasts, so a
// restarted application follows it again.
namespace workspace::outline::planning {

inline constexpr std::string_view log_target = "workspace::outline::planning";
inline constexpr std::string_view failed_text = "Failed to generate scenes";
inline constexpr std::string_view unsuccessful_text = "Scene generation failed";
inline constexpr std::string_view review_text = "Review scenes before continuing";

extern progress_card::StepSet const steps;

// The planning run, followed on its card, and the background writes of its kept record. A run
// puts its scenes into the outline at most once.
class Planning : public progress_card::FollowedRun {
public:
    Planning() : FollowedRun(steps) {}

    // A run starts, or a kept one is followed again, as `run` says, with `message`; none of its
    // scenes are delivered yet.
    void begin(progress_card::RunState run, std::string message);
    // Ends the run with `text` as its failure.
    void fail(std::string text);
    // The run put its scenes into the outline, as `message` says.
    void succeeded(std::string message);
    // The run's scenes are offered for review, as `message` says.
    void reviewing(std::string message);
    void progressed(realtime::tessaline::Progress const& progress);
    // A line for the writer that is no failure, with no run started.
    void tell(std::string message);
    // Whether the run's scenes are to go into the outline now: the first time only.
    [[nodiscard]] bool deliver() { return !std::exchange(delivered_, true); }
    [[nodiscard]] bool failed() const { return failed_; }

    // The latest background write or removal of the kept record, which the next one waits for.
    [[nodiscard]] std::optional<vorn::Task<void>> take_keeping() { return std::exchange(keep_, std::nullopt); }
    void keeping(vorn::Task<void> task) { keep_ = std::move(task); }

private:
    friend struct ::workspace::outline::OutlineTestView;

    std::optional<vorn::Task<void>> keep_;
    bool failed_ = false;
    bool delivered_ = false;
};

}  // namespace workspace::outline::planning
