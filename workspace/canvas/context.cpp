// The canvas context a composer's request carries.

#include <algorithm>

#include "workspace/canvas/canvas.h"
#include "workspace/canvas/loaded.h"
#include "workspace/canvas/writing.h"

namespace workspace::canvas {

// Fills the context in order of importance: the focus as target, then the selected cards in the
// order given, then the rest in list order until the references are full. `used` spans all three
// steps, so a card that is both focus and selected appears once, as target.
std::optional<realtime::chat::CanvasContext> Canvas::execution_context(std::optional<api::canvas::CardId> const& focus,
                                                                       std::vector<api::canvas::CardId> const& selected) const
{
    auto const* shown = loaded();
    if (!shown) {
        return std::nullopt;
    }
    realtime::chat::CanvasContext context;
    std::vector<api::canvas::CardId> used;
    if (focus) {
        if (auto const* found = card(*focus)) {
            context.target = writing::context_card(*found, writing::focus_body_limit);
            used.push_back(found->id);
        }
    }
    // Returns false once the references are full, which ends the whole walk.
    auto const consider = [&](api::canvas::Card const& candidate, bool selected_card) {
        if (context.references.size() >= writing::most_references) {
            return false;
        }
        auto cut = writing::context_card(candidate, writing::reference_body_limit);
        // An unselected card with nothing in its cut body is passed over, but a selected one goes
        // in regardless, since the writer chose it. Returning true skips just this card and lets
        // the walk go on.
        if ((!selected_card && cut.body.empty()) || std::ranges::find(used, candidate.id) != used.end()) {
            return true;
        }
        used.push_back(candidate.id);
        context.references.push_back(std::move(cut));
        return true;
    };
    for (auto const& id : selected) {
        // An id that no longer finds a card is skipped without ending the walk.
        if (auto const* found = card(id); found && !consider(*found, true)) {
            return context;
        }
    }
    for (auto const& each : shown->cards) {
        if (!consider(each, false)) {
            break;
        }
    }
    if (!context.target && context.references.empty()) {
        return std::nullopt;
    }
    return context;
}

}  // namespace workspace::canvas
