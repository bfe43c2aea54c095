#pragma once

#include <vector>

#include "assist/checks/extraction/extraction.h"
#include "document/position.h"
#include "realtime/checks/issue.h"

// The part of the page a running analysis has not yet settled, so that the editor's scan tint
// withdraws from the passages the issues already cover.
namespace assist::checks::sweep {

struct Sweep {
    // In arrival order.
    std::vector<document::Range> ranges;
    document::Position start = 1;
    document::Position end = 0;

    // Settles the range of an issue that can be fixed as reported, or is advice; true when it did.
    bool settle(realtime::checks::CheckIssue const& issue, extraction::Extraction const& extraction);
    // The gaps between the settled ranges from `start` to `end`, in position order.
    std::vector<document::Range> unsettled() const;
};

}  // namespace assist::checks::sweep
