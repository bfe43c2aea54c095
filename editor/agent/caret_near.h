#pragma once

#include <optional>

#include "document/node.h"
#include "document/position.h"

// The nearest place a caret can stand, for putting the selection back after a companion change.
namespace editor::agent::caret_near {

// The places found so far around the target: the last textblock end before it, and the first
// textblock start after it.
struct Places {
    std::optional<document::Position> before;
    std::optional<document::Position> after;
};

// Walks the children of `node` (its content starting at `content_start`); true, ending the walk,
// when the target lies inside a textblock's content.
bool visit(document::Node const& node, document::Position content_start, document::Position target, Places& places);

// The target when it is a caret place, else the end of the nearest textblock before it, else the
// start of the nearest one after it; the target itself on a page without textblocks.
document::Position place(document::Node const& root, document::Position target);

}  // namespace editor::agent::caret_near
