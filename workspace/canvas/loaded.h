#pragma once

#include <vector>

#include "api/canvas.h"

// What one read of the canvas brings, apart from the canvas's header, which only names it, so that
// the cards' part and the files that read the cards include it without the canvas's operations.
namespace workspace::canvas {

// A successful read: the cards that are not archived and the relations, in the service's order.
// The cards' order is the drawing order, the last on top.
struct Loaded {
    std::vector<api::canvas::Card> cards;
    std::vector<api::canvas::Relation> relations;
    friend bool operator==(Loaded const&, Loaded const&) = default;
};

}  // namespace workspace::canvas
