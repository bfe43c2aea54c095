// The companion's live draft and its undoable changes over the page.

#include "editor/companion_surface.h"

#include <string>
#include <utility>

namespace editor {

// Keeps at most one live draft and a bounded queue of changes. Asking for a draft under another id
// replaces the one held, so a reference returned earlier then shows the new draft. Changes join at
// the back and leave at the front, and only the one at the back is offered for undo.
agent::draft::LiveDraft& CompanionSurface::draft_for(std::string_view id)
{
    if (!draft_ || draft_->id != id) {
        draft_ = agent::draft::LiveDraft{std::nullopt, std::string(id), {}, true};
    }
    return *draft_;
}

bool CompanionSurface::end_draft()
{
    bool const had = draft_.has_value();
    draft_.reset();
    return had;
}

void CompanionSurface::stop_following()
{
    if (draft_) {
        draft_->reveal = false;
    }
}

void CompanionSurface::keep_change(std::string_view key, document::Node before, document::Node after)
{
    // Makes room before the push, so the queue never exceeds the limit, which must be at least 1
    // for there to be something to pop.
    if (changes_.size() >= agent::kept_changes) {
        changes_.pop_front();
    }
    changes_.push_back({std::string(key), std::move(before), std::move(after)});
}

agent::AgentChange const* CompanionSurface::undoable(std::string_view key, document::Node const& page) const
{
    if (changes_.empty() || changes_.back().key != key) {
        return nullptr;
    }
    agent::AgentChange const& newest = changes_.back();
    // Either comparison is enough. The pointer leads into the queue and holds only until that
    // change is dropped.
    return page.same(newest.after) || page == newest.after ? &newest : nullptr;
}

}  // namespace editor
