#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "realtime/checks/issue.h"
#include "realtime/error.h"

// The frames of a checks run and of the fix of one issue.
namespace realtime::checks {

enum class OutcomeStatus : std::uint8_t { Completed, Partial, Failed, Skipped };

// How one check ended.
struct CheckOutcome {
    std::string check_type;
    OutcomeStatus status = OutcomeStatus::Completed;
    std::vector<std::string> completed_steps;
    std::vector<std::string> failed_steps;
    std::vector<std::string> skipped_steps;
    bool operator==(CheckOutcome const&) const = default;
};

// The end of a checks run.
struct ChecksComplete {
    std::vector<std::string> checks_run;
    std::optional<std::vector<CheckIssue>> issues;
    std::optional<std::vector<CheckOutcome>> check_outcomes;
    bool operator==(ChecksComplete const&) const = default;
};

// A frame that means nothing to a checks run.
struct OtherEvent {
    bool operator==(OtherEvent const&) const = default;
};

using ChecksEvent = std::variant<CheckIssue, ChecksComplete, OtherEvent>;

// A frame of a checks run: an issue, the completion, another event; or the service's error (a
// "checks_error" frame, or a plain "error" frame) or, logged, the unreadable-frame error.
[[nodiscard]] std::expected<ChecksEvent, RealtimeError> decode(std::string_view text);

// A frame of a fix that is no answer: the caller reads on.
struct Skip {
    bool operator==(Skip const&) const = default;
};

// A frame of a fix: the suggested text, a skip, or the errors as `decode` gives them.
[[nodiscard]] std::expected<std::variant<std::string, Skip>, RealtimeError> decode_fix(std::string_view text);

}  // namespace realtime::checks
