#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assist/checks/catalog.h"
#include "assist/checks/fixes/rewrite.h"
#include "assist/checks/issues.h"

namespace assist::checks {

// The analysis that was under way when the page closed, resumed by its operation id when the page
// comes back unchanged.
struct KeptAnalysis {
    std::string operation_id;
    std::vector<catalog::Check> checks;
    std::string text;
};

// What a page's checks leave in the assist memory between two visits. Outcomes, the notice and the
// score are not kept: they describe a run of the page as it was.
struct KeptChecks {
    issues::Issues issues;
    std::optional<KeptAnalysis> analysis;
    // None of them still generating: leaving stopped them.
    std::map<std::uint64_t, fixes::IssueRewrite> rewrites;
};

}  // namespace assist::checks
