// The part of the page a running analysis has not settled.

#include "assist/checks/sweep.h"

#include <algorithm>

namespace assist::checks::sweep {

using realtime::checks::IssueAction;

// Collects one range for each issue that can be acted on, then sorts a copy of them to find what
// lies between. Both steps treat a range as running from `from` up to `to`.
bool Sweep::settle(realtime::checks::CheckIssue const& issue, extraction::Extraction const& extraction)
{
    bool fixable = false;
    switch (issue.action_type) {
    case IssueAction::InlineReplace:
        // An empty replacement still counts, since it deletes the text.
        fixable = issue.replacement_text.has_value();
        break;
    case IssueAction::SentenceReplace:
        fixable = issue.rewrite_text && !issue.rewrite_text->empty() && issue.source_sentence &&
                  issue.sentence_start_offset && issue.sentence_end_offset;
        break;
    case IssueAction::Advisory:
        fixable = true;
        break;
    }
    if (!fixable) {
        return false;
    }
    auto const placed = extraction.issue_ranges(issue);
    auto range = placed.range;
    // A rewrite covers its whole sentence, so that range is preferred when it is not empty;
    // otherwise the issue's own range stands.
    if (issue.action_type == IssueAction::SentenceReplace && placed.sentence && placed.sentence->from < placed.sentence->to) {
        range = *placed.sentence;
    }
    if (range.from >= range.to) {
        return false;
    }
    ranges.push_back(range);
    return true;
}

std::vector<document::Range> Sweep::unsettled() const
{
    // Sorting a copy leaves `ranges` in arrival order.
    auto sorted = ranges;
    std::ranges::stable_sort(sorted, {}, &document::Range::from);
    std::vector<document::Range> gaps;
    auto cursor = start;
    for (auto const& range : sorted) {
        if (range.from > cursor) {
            gaps.push_back({cursor, std::min(range.from, end)});
        }
        // The maximum keeps a nested range from moving the cursor back: from 1 to 100, with 10–40
        // and 20–30 settled, the gaps are 1–10 and 40–100.
        cursor = std::max(cursor, range.to);
    }
    if (cursor < end) {
        gaps.push_back({cursor, end});
    }
    return gaps;
}

}  // namespace assist::checks::sweep
