#pragma once

#include <string_view>

#include "util/shared_string.h"

namespace workspace {

// A title as the workspace shows it: without white space at either end, "Untitled" when nothing
// is left.
util::SharedString shown_title(std::string_view title);

}  // namespace workspace
