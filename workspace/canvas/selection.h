#pragma once

#include <algorithm>
#include <vector>

#include "api/ids.h"

// The selected cards, in the order they were selected and without repeats: the rail and the
// undo of a deletion read them in that order.
namespace workspace::canvas::selection {

class Selection {
public:
    Selection() = default;
    // `ids` in their order, each repeat after the first left out.
    explicit Selection(std::vector<api::canvas::CardId> const& ids) { add(ids); }

    [[nodiscard]] std::vector<api::canvas::CardId> const& ids() const { return ids_; }
    [[nodiscard]] bool contains(api::canvas::CardId const& id) const { return std::ranges::find(ids_, id) != ids_.end(); }
    [[nodiscard]] bool empty() const { return ids_.empty(); }
    [[nodiscard]] std::size_t size() const { return ids_.size(); }
    // The one selected card, when exactly one is.
    [[nodiscard]] api::canvas::CardId const* single() const { return ids_.size() == 1 ? &ids_.front() : nullptr; }

    // `toggle`: the card leaves when selected, else joins at the end. Otherwise a selected card
    // keeps the selection as it is, so that a multi-selection can be dragged, and another card
    // becomes the selection alone.
    void press(api::canvas::CardId const& id, bool toggle);
    void select(api::canvas::CardId const& id) { ids_ = {id}; }
    // Adds the ids not yet selected, in their order.
    void add(std::vector<api::canvas::CardId> const& more);
    void remove(std::vector<api::canvas::CardId> const& gone);
    void clear() { ids_.clear(); }

private:
    std::vector<api::canvas::CardId> ids_;
};

}  // namespace workspace::canvas::selection
