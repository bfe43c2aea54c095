#pragma once

#include <optional>
#include <string>

#include "api/vael/context.h"

namespace workspace::vael::guidance::demonstration {

// The place a demonstration expects to act on: the route and the open page at its revision. A
// demonstration that finds another place stops rather than press controls of a screen it did not
// choose; the selection, the scroll and unsaved edits do not count as another place.
struct Fence {
    std::string route;
    std::optional<std::string> page;
    std::optional<std::string> revision;

    static Fence of(api::vael::context::Context const& context);

    friend bool operator==(Fence const&, Fence const&) = default;
};

}  // namespace workspace::vael::guidance::demonstration
