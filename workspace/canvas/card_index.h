#pragma once

#include <algorithm>
#include <bit>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "api/canvas.h"

namespace workspace::canvas::relations {

// The first card of each id, for looking up the relations' ends: an open-addressed table of
// pointers twice the cards' count, where a node-based map would make and free a node per card.
class CardIndex {
public:
    explicit CardIndex(std::span<api::canvas::Card const> cards) : slots_(std::bit_ceil(std::max<std::size_t>(2 * cards.size(), 2)))
    {
        for (auto const& card : cards) {
            std::size_t at = start(card.id);
            while (slots_[at] && slots_[at]->id != card.id) {
                at = next(at);
            }
            if (!slots_[at]) {
                slots_[at] = &card;
            }
        }
    }

    api::canvas::Card const* find(std::string_view id) const
    {
        for (std::size_t at = start(id); slots_[at]; at = next(at)) {
            if (slots_[at]->id == id) {
                return slots_[at];
            }
        }
        return nullptr;
    }

private:
    std::size_t start(std::string_view id) const { return std::hash<std::string_view>{}(id) & (slots_.size() - 1); }
    std::size_t next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }

    std::vector<api::canvas::Card const*> slots_;
};

}  // namespace workspace::canvas::relations
