#pragma once

// The find in page while it is active: its query, its matches and the current one, kept through
// the page's edits. Only these operations move the current match, so that it always names one of
// the matches when there are any.

#include <optional>
#include <utility>

#include "document/position.h"
#include "editor/blocks.h"
#include "editor/find.h"

namespace editor {

class FindState {
public:
    std::optional<find::Matches> const& matches() const { return matches_; }
    // A new find in place of any other; none ends it.
    void show(std::optional<find::Matches> matches) { matches_ = std::move(matches); }
    // The next match (or the previous one) becomes current; where it starts, none when nothing
    // moved.
    std::optional<document::Position> step(bool forward)
    {
        if (!matches_ || !matches_->step(forward)) {
            return std::nullopt;
        }
        return matches_->matches[matches_->current].from;
    }
    // The find that ended, none when none was active.
    std::optional<find::Matches> end() { return std::exchange(matches_, std::nullopt); }
    // The page's blocks changed: the matches are found again.
    void refind(blocks::Blocks const& blocks)
    {
        if (matches_) {
            matches_->refind(blocks);
        }
    }

private:
    std::optional<find::Matches> matches_;
};

}  // namespace editor
