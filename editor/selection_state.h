#pragma once

// The selection and what belongs to it: the marks the next typed text carries, the input method's
// composition, the column vertical moves keep and whether the last edit was a Markdown shortcut.
// A move of the selection ends all of them at once; a change made elsewhere only carries them
// along, so that nobody clears one and forgets the others.

#include <optional>
#include <utility>

#include "document/mark.h"
#include "document/position.h"
#include "editor/selection.h"

namespace editor {

class SelectionState {
public:
    Selection const& selection() const { return selection_; }
    std::optional<document::MarkSet> const& stored_marks() const { return stored_marks_; }
    std::optional<document::Range> const& marked_range() const { return marked_range_; }
    std::optional<float> goal_x() const { return goal_x_; }
    bool input_rule_applied() const { return input_rule_applied_; }

    // A move: anchor and head set, and what belonged to the old selection ended.
    void move(document::Position anchor, document::Position head);
    // The page changed under the selection without the writer moving it (a live page's remote
    // edit): the selection and composition land where the change put them; the rest stays.
    void carry(Selection selection, std::optional<document::Range> marked_range);

    void store_marks(std::optional<document::MarkSet> marks) { stored_marks_ = std::move(marks); }
    void mark(std::optional<document::Range> composition) { marked_range_ = composition; }
    // Kept after a vertical move, which sets it once the selection has moved.
    void keep_goal_x(std::optional<float> x) { goal_x_ = x; }
    // The edit just applied was a Markdown shortcut, which the next backward delete undoes.
    void note_input_rule() { input_rule_applied_ = true; }

private:
    Selection selection_;
    std::optional<document::MarkSet> stored_marks_;
    std::optional<document::Range> marked_range_;
    std::optional<float> goal_x_;
    bool input_rule_applied_ = false;
};

}  // namespace editor
