#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "runtime/instant.h"
#include "vorn/base/runtime.h"
#include "workspace/outline/progress_card.h"

namespace workspace::outline {
struct OutlineTestView;
}  // namespace workspace::outline

// A long service run as the outline follows it, what the planning and the drafting runs share:
// what the service last said of it and the line for the writer, the card that shows it and the
// card's next tick, and the task that follows its operation. Each task is numbered, so that items
// of an ended or replaced run that were already waiting when its task was dropped never reach the
// next one.
namespace workspace::outline::progress_card {

class FollowedRun {
public:
    explicit FollowedRun(StepSet const& steps) : card_(steps) {}

    [[nodiscard]] bool running() const { return run_.running; }
    // The run's percent, as the service last reported it.
    [[nodiscard]] float progress() const { return run_.progress; }
    [[nodiscard]] std::string const& message() const { return message_; }
    [[nodiscard]] ProgressCard const& card() const { return card_; }

    // ---- the task that follows the run ----
    // The number of the next task.
    [[nodiscard]] std::uint64_t next_number() { return ++number_; }
    void follow_with(vorn::Task<void> task) { task_ = std::move(task); }
    // Whether the task numbered `number` is still the run's.
    [[nodiscard]] bool current(std::uint64_t number) const { return task_ && number_ == number; }
    [[nodiscard]] bool following() const { return task_.has_value(); }
    void stop_following() { task_.reset(); }

    // ---- the card ----
    // Brings the card up to the run at `now`: the delay to its next change, or none.
    [[nodiscard]] std::optional<runtime::Duration> next_tick(runtime::Instant now) { return ProgressCard::follow(card_, run_, now); }
    // The task that brings the card to its next change; none when it has none.
    void ticking(std::optional<vorn::Task<void>> tick) { follow_ = std::move(tick); }

protected:
    // The run is as `run` says, with `message`.
    void show(RunState run, std::string message)
    {
        run_ = std::move(run);
        message_ = std::move(message);
    }
    // A line for the writer, the run as it was.
    void say(std::string message) { message_ = std::move(message); }
    // The run ended as `run` says, with `message`: its task is dropped.
    void end(RunState run, std::string message)
    {
        task_.reset();
        show(std::move(run), std::move(message));
    }
    // What the service reported; each field it left out keeps its value.
    void report(std::optional<float> progress, std::optional<std::string> const& step, std::optional<std::string> const& message);
    // The stages a drafting run reports besides.
    void report_stages(std::optional<std::string> const& workflow_stage, std::optional<std::string> const& stage_status,
                       std::optional<std::string> const& task_type);
    // A fresh card and no task or tick, the numbering going on.
    void restart();

private:
    friend struct ::workspace::outline::OutlineTestView;

    RunState run_;
    std::string message_;
    ProgressCard card_;
    std::optional<vorn::Task<void>> task_;
    std::optional<vorn::Task<void>> follow_;
    std::uint64_t number_ = 0;
};

}  // namespace workspace::outline::progress_card
