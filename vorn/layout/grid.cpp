#include "vorn/layout/compute.h"

namespace vorn::layout::detail {

// Grid track sizing and placement are not built yet: a grid container lays its items out as a
// block container does, one under the other, so that screens using grid still show every item.
Size<float> grid_layout(Computer& cx, NodeIndex node, LayoutInput const& input)
{
    return block_layout(cx, node, input);
}

}  // namespace vorn::layout::detail
