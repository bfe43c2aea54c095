#pragma once

// What the assist features hold over the page: the passage a card works on, the inline proposal
// drawn in the text before it is written, and the passage a chat proposal would change. Each moves
// only through these operations and follows the page's edits through `map`, which lets go of what
// an edit took away.

#include <optional>
#include <span>

#include "document/document.h"
#include "document/step.h"
#include "editor/passage.h"
#include "editor/proposal.h"
#include "vorn/base/runtime.h"

namespace editor {

class ProposalState {
public:
    std::optional<passage::Passage> const& passage() const { return passage_; }
    std::optional<proposal::Proposal> const& proposal() const { return proposal_; }
    std::optional<proposal::PreviewTarget> const& preview_target() const { return preview_target_; }

    void hold(passage::Passage held) { passage_ = std::move(held); }
    // Whether a passage was held.
    bool release();

    // In place of any other.
    void show(proposal::Proposal shown) { proposal_ = std::move(shown); }
    // The proposal taken down to be written; none when none showed.
    std::optional<proposal::Proposal> take_proposal();
    // Whether a proposal showed.
    bool withdraw();
    // Whether the emphasis changed; it is timed from `now`.
    bool emphasize(bool on, vorn::Instant now);

    // Whether the target changed.
    bool set_preview_target(std::optional<proposal::PreviewTarget> target);

    // Carries all three through an edit's steps from `before` onto `after`, letting go of those
    // that no longer hold; whether the proposal was withdrawn so.
    [[nodiscard]] bool map(std::span<document::Step const> steps, document::Document const& before,
                           document::Document const& after);

private:
    std::optional<passage::Passage> passage_;
    std::optional<proposal::Proposal> proposal_;
    std::optional<proposal::PreviewTarget> preview_target_;
};

}  // namespace editor
