#pragma once

// The gallery's section of the kit's motion and effects: an arriving card, a toggled row, a card
// of eased height, faded titles, a scroll fade over a long list, a shimmering status line,
// skeletons, spinners and the thinking personas, with a switch for reduced motion.

#include <memory>
#include <string>
#include <vector>

#include "vorn/app/context.h"
#include "vorn/elements/div.h"
#include "vorn/elements/scroll_handle.h"

namespace gallery {

class MotionSection {
public:
    MotionSection();

    vorn::Div render(vorn::Window& window, vorn::Context<MotionSection>& cx);

    // The card arrives again.
    void replay() { ++entrance_; }
    // One more line in the card of eased height.
    void append_line();

    vorn::ScrollHandle const& list() const { return list_; }
    // Where the reduced-motion switch was last drawn.
    std::shared_ptr<vorn::Bounds<vorn::Pixels>> const& reduced_motion_switch() const { return reduced_switch_; }

private:
    int entrance_ = 0;
    bool row_open_ = false;
    std::vector<std::string> lines_;
    vorn::ScrollHandle list_;
    std::shared_ptr<vorn::Bounds<vorn::Pixels>> reduced_switch_ = std::make_shared<vorn::Bounds<vorn::Pixels>>();
};

}  // namespace gallery
