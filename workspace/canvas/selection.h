#pragma once

#include <algorithm>
#include <vector>

#include "api/ids.h"

// The selected cards, in the order they were selected and without repeats: the rail and the
// undo of a deletion read them in that order.
namespace workspace::canvas::selection {

struct Selection {
    std::vector<api::canvas::CardId> ids;

    bool contains(api::canvas::CardId const& id) const { return std::ranges::find(ids, id) != ids.end(); }
    // `toggle`: the card leaves when selected, else joins at the end. Otherwise a selected card
    // keeps the selection as it is, so that a multi-selection can be dragged, and another card
    // becomes the selection alone.
    void press(api::canvas::CardId const& id, bool toggle);
    void select(api::canvas::CardId const& id) { ids = {id}; }
    // Adds the ids not yet selected, in their order.
    void add(std::vector<api::canvas::CardId> const& more);
    void remove(std::vector<api::canvas::CardId> const& gone);
    void clear() { ids.clear(); }
    bool empty() const { return ids.empty(); }
};

}  // namespace workspace::canvas::selection
