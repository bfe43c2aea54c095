// The writing quality score.

#include "assist/checks/score.h"

#include <algorithm>

namespace assist::checks::score {

namespace {

// Adds up a weight for each open issue and takes the sum from 100, once the outcomes and the
// page's state allow a score at all.
unsigned weight(realtime::checks::Severity severity)
{
    switch (severity) {
    case realtime::checks::Severity::Error:
        return 10;
    case realtime::checks::Severity::Warning:
        return 6;
    case realtime::checks::Severity::Suggestion:
        return 3;
    case realtime::checks::Severity::Info:
        return 0;
    }
    return 0;
}

}  // namespace

std::optional<unsigned> score(std::span<outcomes::Outcome const> outcomes, bool notice, bool running, bool current,
                              issues::Issues const& issues)
{
    // Walks the whole catalog, not just the outcomes given, so a category with no outcome blocks
    // the score.
    bool const complete = std::ranges::all_of(catalog::all, [&](catalog::Check check) {
        return std::ranges::any_of(outcomes, [&](outcomes::Outcome const& o) {
            return o.check == check && o.status == outcomes::Status::Completed;
        });
    });
    if (!complete || notice || running || !current) {
        return std::nullopt;
    }
    unsigned sum = 0;
    for (auto const& issue : issues.list()) {
        if (!issue.closed) {
            // Capping at each step keeps the result between 30 and 100, so the unsigned
            // subtraction cannot wrap. Two errors and a warning cost 26 and give 74; eight errors
            // reach 80, are held at 70 and give 30.
            sum = std::min(70u, sum + weight(issue.issue.severity));
        }
    }
    return 100 - sum;
}

}  // namespace assist::checks::score
