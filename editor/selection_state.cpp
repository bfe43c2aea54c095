// Moving the selection and carrying what belongs to it.

#include "editor/selection_state.h"

namespace editor {

void SelectionState::move(document::Position anchor, document::Position head)
{
    selection_ = {anchor, head};
    stored_marks_.reset();
    marked_range_.reset();
    input_rule_applied_ = false;
    goal_x_.reset();
}

void SelectionState::carry(Selection selection, std::optional<document::Range> marked_range)
{
    selection_ = selection;
    marked_range_ = marked_range;
}

}  // namespace editor
