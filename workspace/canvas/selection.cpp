// The selected cards in selection order.

#include "workspace/canvas/selection.h"

namespace workspace::canvas::selection {

// With A and B selected, toggling A leaves B, a plain press on B keeps both, and a plain press on
// C leaves C alone.
void Selection::press(api::canvas::CardId const& id, bool toggle)
{
    if (toggle) {
        if (contains(id)) {
            std::erase(ids_, id);
        } else {
            ids_.push_back(id);
        }
    } else if (!contains(id)) {
        select(id);
    }
}

void Selection::add(std::vector<api::canvas::CardId> const& more)
{
    for (auto const& id : more) {
        // Checked against the growing list, so a repeat within `more` is dropped as well.
        if (!contains(id)) {
            ids_.push_back(id);
        }
    }
}

// The ids that stay keep their order; one in `gone` that is not selected has no effect.
void Selection::remove(std::vector<api::canvas::CardId> const& gone)
{
    std::erase_if(ids_, [&](api::canvas::CardId const& id) { return std::ranges::find(gone, id) != gone.end(); });
}

}  // namespace workspace::canvas::selection
