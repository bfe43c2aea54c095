#pragma once

// The strip over the top 32 pixels of a window that draws its own title bar: a press and drag on
// it moves the window, a double click maximises or restores it. It draws nothing.

#include <memory>

#include "vorn/element/view.h"
#include "vorn/elements/div.h"

namespace ui::title_bar {

// The strip's place and size, which it takes as a cached view.
vorn::StyleRefinement strip_size();

class TitleBarStrip {
public:
    vorn::Div render(vorn::Window& window, vorn::Context<TitleBarStrip>& cx);

private:
    // The left button went down on the strip and has not since been released, pressed elsewhere
    // or spent on a move: one press moves the window once.
    // Shared with the frame's listeners, which live only as long as the strip is drawn.
    std::shared_ptr<bool> pressed_ = std::make_shared<bool>(false);
};

}  // namespace ui::title_bar
