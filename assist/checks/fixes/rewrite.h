#pragma once

#include <optional>
#include <string>

#include "util/shared_string.h"
#include "vorn/base/runtime.h"

namespace assist::checks::fixes {

// The rewrite of one issue's sentence the writer asked for, kept under the issue's number.
struct IssueRewrite {
    // The last suggested sentence; kept while a new request runs, until its answer replaces it.
    std::optional<std::string> suggestion;
    // The key under which the writer rates `suggestion`.
    std::optional<std::string> result_id;
    // Present while a request is under way; dropping it abandons the request.
    std::optional<vorn::Task<void>> task;
    // The message of the last failed request.
    std::optional<util::SharedString> error;
};

inline constexpr std::string_view stopped_on_leaving = "Rewrite stopped when you left this page. Try again.";

}  // namespace assist::checks::fixes
