#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "api/vael/context.h"

namespace workspace::vael::guidance::instructions {

// One look at a window: the companion targets of its latest frame, the open page and whether text
// is selected. Walkthroughs decide their next move from it.
struct Glance {
    std::vector<api::vael::context::Target> targets;
    // Whether the open page has no text; absent while no page editor is open.
    std::optional<bool> page_empty;
    bool selected = false;

    // The first target with this id that is ready.
    api::vael::context::Target const* ready(std::string_view id) const;
};

}  // namespace workspace::vael::guidance::instructions
