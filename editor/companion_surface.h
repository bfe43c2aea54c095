#pragma once

// What the companion keeps over the page: its live draft, shown as typed but never part of the
// document, and the changes it made that it may still undo. Only these operations change them, so
// that the undo queue holds at most `agent::kept_changes` (the oldest goes first) and an undo takes
// only the newest change, named by its key, while the page is still as that change left it.

#include <algorithm>
#include <deque>
#include <optional>
#include <string_view>

#include "document/document.h"
#include "editor/agent/change.h"
#include "editor/agent/draft.h"

namespace editor {

class CompanionSurface {
public:
    std::optional<agent::draft::LiveDraft> const& draft() const { return draft_; }
    std::deque<agent::AgentChange> const& changes() const { return changes_; }

    // The live draft with this id, a new empty one when there is none or it has another id.
    agent::draft::LiveDraft& draft_for(std::string_view id);
    // Ends the draft; whether there was one.
    bool end_draft();
    // The writer took over the scrolling: the view stops following the draft.
    void stop_following();
    // Carries the draft's parts and cursor through an edit: `start` maps a place where text begins,
    // `end` one where it ends.
    template <typename Start, typename End>
    void map_draft(Start const& start, End const& end)
    {
        if (!draft_) {
            return;
        }
        for (auto& part : draft_->parts) {
            part.from = start(part.from);
            part.to = std::max(end(part.to), part.from);
        }
        if (draft_->cursor) {
            draft_->cursor = start(*draft_->cursor);
        }
    }

    // Keeps the change from `before` to `after` under `key` for undo.
    void keep_change(std::string_view key, document::Node before, document::Node after);
    // The newest change when it has this key and `page` is as it left it; none otherwise.
    agent::AgentChange const* undoable(std::string_view key, document::Node const& page) const;
    // The newest change is undone (or had nothing left to undo).
    void drop_newest() { changes_.pop_back(); }

private:
    std::optional<agent::draft::LiveDraft> draft_;
    std::deque<agent::AgentChange> changes_;
};

}  // namespace editor
