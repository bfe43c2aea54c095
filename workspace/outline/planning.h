#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vorn/app/app.h"
#include "workspace/outline/progress_card.h"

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

struct Planning {
    progress_card::RunState run;
    std::string message;
    progress_card::ProgressCard card{steps};
    // Follows the current run's operation, or reads and re-attaches a kept run.
    std::optional<vorn::Task<void>> task;
    // The card's next tick.
    std::optional<vorn::Task<void>> follow;
    // The latest background write or removal of the kept run.
    std::optional<vorn::Task<void>> keep;
    bool failed = false;
    // The current run has put its scenes into the outline; it does so at most once.
    bool delivered = false;
    // Which run `task` follows: items of an ended or replaced run that were already waiting when
    // its task was dropped must not reach the next one.
    std::uint64_t number = 0;

    // Ends the run with `text` as its failure.
    void fail(std::string text);
};

}  // namespace workspace::outline::planning
