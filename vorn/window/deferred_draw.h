#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "vorn/app/entity_map.h"
#include "vorn/element/element.h"
#include "vorn/input/dispatch_tree.h"
#include "vorn/style/text_style.h"

namespace vorn {

// An element drawn after the rest of the frame, with what it saw where it was laid out: it is
// prepainted and painted later under the same view, dispatch node, ids, text styles, rem size and
// offset.
struct DeferredDraw {
    AnyElement element;
    std::size_t priority = 0;
    std::optional<EntityId> view;
    std::optional<DispatchNodeId> dispatch_node;
    ElementIdStack element_ids;
    std::vector<TextStyleRefinement> text_styles;
    Pixels rem_size{};
    Point<Pixels> offset{};
};

}  // namespace vorn
