#pragma once

#include <optional>
#include <string>

#include "assist/checks/issues.h"

namespace assist::checks::fixes {

// What accepting an issue changes in the page: the range, the text expected there, and its
// replacement.
struct Fix {
    document::Range range;
    std::string expected;
    std::string replacement;

    bool operator==(Fix const&) const = default;
};

// The fix Accept applies, the first that holds: a rewrite the writer asked for, the service's
// sentence rewrite, the inline correction. The card offers Accept exactly when there is one.
std::optional<Fix> chosen_fix(issues::Issue const& issue, std::optional<std::string> const& suggestion);

// Whether the issue's sentence can be rewritten on request.
bool rewritable(issues::Issue const& issue);

}  // namespace assist::checks::fixes
