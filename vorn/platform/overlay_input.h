#pragma once

#include <optional>
#include <vector>

#include "vorn/geometry/geometry.h"

namespace vorn {

// Where an overlay window (one that floats above other applications) takes the pointer: the
// framework names rectangles of it, and everywhere else clicks pass through to what lies below.
// The window starts taking nothing, until a region is given.
class OverlayInput {
public:
    using Region = std::optional<std::vector<Bounds<Pixels>>>;

    // Absent: the whole window takes input. Empty: none of it does.
    void set_region(Region region) { region_ = std::move(region); }
    Region const& region() const { return region_; }
    bool accepting() const { return accepting_; }

    // Whether `position` (window coordinates, top-left origin) lies in the region; a rectangle's
    // left and top edges are inside it, its right and bottom edges outside.
    bool inside(Point<Pixels> position) const;

    // The pointer is at `position` with `buttons_down` or none pressed: the window's new accepting
    // state when it changes, else none. A press that began inside keeps the window taking input,
    // wherever the pointer goes, until every button is released.
    std::optional<bool> follow_pointer(Point<Pixels> position, bool buttons_down);

private:
    Region region_ = std::vector<Bounds<Pixels>>{};
    bool accepting_ = false;
};

}  // namespace vorn
