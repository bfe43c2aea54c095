#pragma once

#include <vector>

#include "workspace/navigation/place.h"

namespace workspace::navigation {

// The places the writer went: `back` oldest first, `forward` in the order going back put them there
// (the next place forward last), and the place the workspace is at or moving to. Both lists are
// unbounded.
struct History {
    std::vector<Place> back;
    Place current = Place::Library{};
    std::vector<Place> forward;

    // A move to `target`: the current place goes onto `back` and `forward` is cleared, unless the
    // target is the current place, which records nothing.
    void go_to(Place target);
    // False, changing nothing, when there is no place that way.
    bool go_back();
    bool go_forward();

    // Drops a deleted project's places. When the current place was one of them, the last place
    // left behind it takes its place (leaving `back`), or the library home.
    void forget(ProjectId const& project);

    bool operator==(History const&) const = default;
};

}  // namespace workspace::navigation
