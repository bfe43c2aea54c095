// How each check of a run ended.

#include "assist/checks/outcomes.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace assist::checks::outcomes {

using realtime::checks::OutcomeStatus;

// Turns a completion's per-check records into outcomes, and those into the notice. The realtime
// status is mapped to this namespace's own enum, and one bad record rejects the whole completion,
// so a caller gets either a full account or none. The notice is built from outcomes alone.
std::string_view word(Status status)
{
    switch (status) {
    case Status::Completed:
        return "completed";
    case Status::Partial:
        return "partial";
    case Status::Failed:
        return "failed";
    case Status::Skipped:
        return "skipped";
    }
    return "completed";
}

namespace {

// A value outside the four cases counts as failed, so it can never pass as completed.
Status status_of(OutcomeStatus status)
{
    switch (status) {
    case OutcomeStatus::Completed:
        return Status::Completed;
    case OutcomeStatus::Partial:
        return Status::Partial;
    case OutcomeStatus::Failed:
        return Status::Failed;
    case OutcomeStatus::Skipped:
        return Status::Skipped;
    }
    return Status::Failed;
}

bool named(std::vector<std::string> const& steps)
{
    // An empty list passes; only an empty name inside one fails.
    return std::ranges::none_of(steps, [](std::string const& step) { return step.empty(); });
}

}  // namespace

std::optional<std::vector<Outcome>> reliable(realtime::checks::ChecksComplete const& complete,
                                             std::span<catalog::Check const> requested)
{
    // Equal sizes, with the membership and duplicate tests in the loop, mean each requested
    // category has exactly one record: with two requested, two records for the same one fail at
    // the second.
    if (!complete.check_outcomes || !complete.issues || complete.check_outcomes->size() != requested.size()) {
        return std::nullopt;
    }
    std::vector<Outcome> out;
    std::size_t completed = 0;
    for (auto const& record : *complete.check_outcomes) {
        auto const check = catalog::Check::of(record.check_type);
        if (!check || std::ranges::find(requested, *check) == requested.end() ||
            std::ranges::any_of(out, [&](Outcome const& o) { return o.check == *check; })) {
            return std::nullopt;
        }
        if (!named(record.completed_steps) || !named(record.failed_steps) || !named(record.skipped_steps)) {
            return std::nullopt;
        }
        auto const status = status_of(record.status);
        if (status == Status::Completed) {
            // A completed check must show at least one completed step, none failed or skipped, and
            // its own entry in `checks_run`; the other statuses carry no such demands.
            if (record.completed_steps.empty() || !record.failed_steps.empty() || !record.skipped_steps.empty() ||
                std::ranges::find(complete.checks_run, record.check_type) == complete.checks_run.end()) {
                return std::nullopt;
            }
            ++completed;
        }
        out.push_back({status, *check});
    }
    // Each completed check was found in `checks_run`, so equal counts leave no room there for one
    // that did not complete.
    if (complete.checks_run.size() != completed) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> incomplete_notice(std::span<Outcome const> outcomes)
{
    std::vector<std::string> parts;
    for (auto const& outcome : outcomes) {
        if (outcome.status != Status::Completed) {
            parts.push_back(fmt::format("{}: {}", outcome.check.label(), word(outcome.status)));
        }
    }
    if (parts.empty()) {
        return std::nullopt;
    }
    return fmt::format("{}. Completed advice is retained. Retry starts a new analysis.", fmt::join(parts, "; "));
}

}  // namespace assist::checks::outcomes
