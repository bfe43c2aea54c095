#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "computer/desktop/open_app.h"

namespace computer::apps {

// The running application a name from the companion gives: the first whose identifier is the name
// exactly; else the only one whose name holds the name, ignoring case, when its name is the name.
// None rather than a guess between several.
std::optional<App> find(std::vector<App> const& running, std::string_view name);

}  // namespace computer::apps
