// What the service reports of a followed run, and a run started afresh.
#include "workspace/outline/followed_run.h"

namespace workspace::outline::progress_card {

namespace {

// Merges the service's partial reports into a run, where an absent value leaves the earlier one
// standing, and resets the run's state before another starts.
void take_reported(std::optional<std::string> const& from, std::string& into)
{
    if (from) {
        into = *from;
    }
}

}  // namespace

void FollowedRun::report(std::optional<float> progress, std::optional<std::string> const& step, std::optional<std::string> const& message)
{
    if (progress) {
        run_.progress = *progress;
    }
    take_reported(step, run_.step);
    take_reported(message, message_);
}

void FollowedRun::report_stages(std::optional<std::string> const& workflow_stage, std::optional<std::string> const& stage_status,
                                std::optional<std::string> const& task_type)
{
    take_reported(workflow_stage, run_.workflow_stage);
    take_reported(stage_status, run_.stage_status);
    take_reported(task_type, run_.task_type);
}

void FollowedRun::restart()
{
    run_ = RunState{};
    message_.clear();
    // The new card reuses the old one's steps. The task number is not reset: if the dropped task
    // was 3, the next is 4, so current(3) stays false.
    card_ = ProgressCard(card_.steps());
    task_.reset();
    follow_.reset();
}

}  // namespace workspace::outline::progress_card
