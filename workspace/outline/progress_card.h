#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/instant.h"

namespace vorn {
class AnyElement;
class App;
}  // namespace vorn

// The card of five steps that shows a long service run (scene planning, drafting pages). The
// service reports at its own pace and in its own terms; the card turns that into an orderly walk:
// one step at a time, each on screen for at least its minimum, never backward, catching up when
// the run is ahead or done, then fading away. It is plain state: its owner asks `follow` after
// every change and at each tick, and schedules the one tick it answers.
namespace workspace::outline::progress_card {

// Steps are numbered 1 to 5.
using Step = std::uint8_t;
inline constexpr Step last_step = 5;

struct StepSet {
    std::string_view title;
    std::array<std::string_view, 5> labels;
    std::span<std::pair<std::string_view, Step> const> names;
    std::array<std::uint64_t, 5> minimum;  // milliseconds
};

// The run as its owner reports it; strings are empty when the service sent none.
struct RunState {
    std::string step;
    std::string workflow_stage;
    std::string stage_status;
    std::string task_type;
    float progress = 0.0f;
    bool running = false;
    bool operator==(RunState const&) const = default;
};

enum class Row { Waiting, Active, Done };

// How long the card stays, transparent, once every step is done.
inline constexpr runtime::Duration finishing_hold = std::chrono::milliseconds(900);

class ProgressCard {
public:
    explicit ProgressCard(StepSet const& steps) : steps_(&steps) {}

    // Brings the card up to `run` at `now`; the delay until it next changes, or none.
    static std::optional<runtime::Duration> follow(ProgressCard& card, RunState const& run, runtime::Instant now);

    // The card under the element id `key`; none while it is hidden.
    std::optional<vorn::AnyElement> render(std::string_view key, vorn::App& app) const;

    // The state of each drawn row; all waiting while hidden.
    std::array<Row, 5> rows() const;

    StepSet const& steps() const { return *steps_; }
    std::optional<Step> current() const { return current_; }
    std::optional<Step> target() const { return target_; }
    bool finishing() const { return finishing_.has_value(); }

private:
    void reset();
    std::optional<runtime::Duration> finish(runtime::Instant now);
    runtime::Duration waiting(Step step, runtime::Instant now) const;

    std::optional<runtime::Instant> started_;
    std::optional<runtime::Instant> finishing_;
    StepSet const* steps_;
    bool was_running_ = false;
    bool completed_ = false;
    bool finished_ = false;
    std::optional<Step> current_;
    std::optional<Step> target_;
};

// A run's outcome line: `message` followed by each warning, one space apart.
std::string with_warnings(std::string message, std::span<std::string const> warnings);

vorn::AnyElement render_row(std::size_t index, Row row, std::string_view label, vorn::App& app);
// The fixed box of the icon that starts the heading and each row.
vorn::AnyElement leading(vorn::AnyElement element);

}  // namespace workspace::outline::progress_card
