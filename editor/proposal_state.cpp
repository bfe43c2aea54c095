// The held passage, the inline proposal and the preview target, and how an edit carries them.

#include "editor/proposal_state.h"

#include <algorithm>
#include <utility>

#include "document/text.h"
#include "editor/overlay_mapping.h"

namespace editor {

namespace {

using mapping::Rule;

// The proposal's range after the edit, or none when the edit withdrew it: an end strictly inside a
// replaced range, or, for a proposal over text, that text changed or emptied. An insertion-point
// proposal moves with text typed at it, so a continuation follows the writer's typing.
std::optional<document::Range> map_proposal(std::span<document::Step const> steps, document::Range range,
                                            document::Document const& before, document::Document const& after)
{
    document::Position s = range.from;
    document::Position e = range.to;
    // The ends are carried one step at a time, so at each step `s` and `e` are positions in the
    // document as the earlier steps left it, which is what `step.from` and `step.to` refer to.
    for (document::Step const& step : steps) {
        if (step.kind != document::Step::Kind::Replace) {
            continue;
        }
        // An edit that only touches an end passes here: for a proposal over 10–20, replacing 5–10
        // goes on, while replacing 5–12 withdraws it because 10 lies strictly inside.
        auto strictly_inside = [&](document::Position p) { return step.from < p && p < step.to; };
        if (strictly_inside(s) || strictly_inside(e)) {
            return std::nullopt;
        }
        // True for a pure insertion exactly at an insertion-point proposal. The end then moves by
        // the whole size of the slice: from 10 to 13 for a slice of size 3.
        bool const at_point = s == e && step.from == step.to && step.from == e;
        document::Position const next_s = mapping::map(std::span(&step, 1), s, Rule::Start);
        e = at_point ? e + step.slice.size() : mapping::map(std::span(&step, 1), e, Rule::End);
        s = next_s;
    }
    // Each end is mapped by its own rule, so they can cross; a reversed range is never handed
    // back.
    if (e < s) {
        return std::nullopt;
    }
    // An edit wholly within the proposal's range gets past the strict test above, and comparing
    // the text catches it. Replacing a word with the same word keeps the proposal. An insertion
    // point has no text to compare and skips this.
    if (range.from < range.to) {
        if (s == e) {
            return std::nullopt;
        }
        auto const old_text = document::text::text_between(before, range.from, range.to, "\n\n", "\n");
        auto const new_text = document::text::text_between(after, s, e, "\n\n", "\n");
        // Text that cannot be read on either side counts as changed.
        if (!old_text || !new_text || *old_text != *new_text) {
            return std::nullopt;
        }
    }
    return document::Range{s, e};
}

}  // namespace

bool ProposalState::release() { return std::exchange(passage_, std::nullopt).has_value(); }

// The exchange leaves the member empty. Moving out of the optional alone would leave it holding a
// moved-from proposal that still counts as shown.
std::optional<proposal::Proposal> ProposalState::take_proposal() { return std::exchange(proposal_, std::nullopt); }

bool ProposalState::withdraw() { return std::exchange(proposal_, std::nullopt).has_value(); }

bool ProposalState::emphasize(bool on, vorn::Instant now)
{
    // Setting the same emphasis again leaves `emphasized_since` alone, so repeated calls do not
    // restart its timing.
    if (!proposal_ || proposal_->emphasized == on) {
        return false;
    }
    proposal_->emphasized = on;
    proposal_->emphasized_since = now;
    return true;
}

bool ProposalState::set_preview_target(std::optional<proposal::PreviewTarget> target)
{
    if (target == preview_target_) {
        return false;
    }
    preview_target_ = std::move(target);
    return true;
}

// The three are carried independently, and only the loss of the proposal is reported; a passage or
// preview target that goes has to be noticed through its accessor. `before` must be the document
// the steps started from, since the proposal's old text is read out of it at its old positions.
bool ProposalState::map(std::span<document::Step const> steps, document::Document const& before,
                        document::Document const& after)
{
    if (passage_) {
        document::Position const from = mapping::map(steps, passage_->from, Rule::Start);
        // Ends that crossed are pulled together here, so the passage counts as empty and is let go
        // below.
        document::Position const to = std::max(mapping::map(steps, passage_->to, Rule::End), from);
        if (from >= to) {
            passage_.reset();
        } else {
            passage_->from = from;
            passage_->to = to;
        }
    }

    bool withdrawn = false;
    if (proposal_) {
        if (auto range = map_proposal(steps, {proposal_->from, proposal_->to}, before, after)) {
            proposal_->from = range->from;
            proposal_->to = range->to;
        } else {
            proposal_.reset();
            withdrawn = true;
        }
    }

    if (preview_target_) {
        if (auto range = annotation::map_range(steps, {preview_target_->from, preview_target_->to}, after, preview_target_->text)) {
            preview_target_->from = range->from;
            preview_target_->to = range->to;
        } else {
            preview_target_.reset();
        }
    }
    return withdrawn;
}

}  // namespace editor
