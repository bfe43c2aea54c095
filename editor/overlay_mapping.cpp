// Carrying the overlays on the text through an edit.

#include "editor/overlay_mapping.h"

#include <algorithm>

#include "document/text.h"
#include "editor/editor.h"
#include "editor/companion_surface.h"
#include "editor/overlay_state.h"
#include "editor/proposal_state.h"
#include "editor/tint_state.h"

namespace editor::mapping {

namespace {

// Only a Replace step shifts positions, and a position before the replaced part stays put. With
// 5..8 replaced by a slice of size 2, Start takes 5 to 5 and 6, 7 or 8 to 7, while End takes 8 to
// 7 and 5, 6 or 7 to 5. A range lying strictly inside the replaced part therefore comes out with
// its start after its end, which map_range() drops.
document::Position map_one(document::Step const& step, document::Position p, Rule rule)
{
    if (step.kind != document::Step::Kind::Replace || p < step.from) {
        return p;
    }
    std::size_t const n = step.slice.size();
    if (p > step.to) {
        // Adding before subtracting keeps the intermediate value from going below zero when the
        // slice is shorter than what it replaces: 10 gives 10 + 5 + 2 - 8 = 9.
        return p + step.from + n - step.to;
    }
    // A pure insertion has from equal to to, so both ends of a range could match it; this flag
    // lets the rule alone decide the side.
    bool const replaces = step.from < step.to;
    if (rule == Rule::Start) {
        return p == step.from && replaces ? step.from : step.from + n;
    }
    return p == step.to && replaces ? step.from + n : step.from;
}

}  // namespace

document::Position map(std::span<document::Step const> steps, document::Position position, Rule rule)
{
    // Each step is expressed in the document the step before it left, so the steps must be applied
    // in order.
    for (document::Step const& step : steps) {
        position = map_one(step, position, rule);
    }
    return position;
}

}  // namespace editor::mapping

namespace editor::annotation {

std::optional<document::Range> map_range(std::span<document::Step const> steps, document::Range range,
                                         document::Document const& next, std::string_view text)
{
    document::Position const from = mapping::map(steps, range.from, mapping::Rule::Start);
    document::Position const to = mapping::map(steps, range.to, mapping::Rule::End);
    // Checked before reading the text, because a range that was swallowed by a replacement can
    // come back reversed.
    if (!(from < to)) {
        return std::nullopt;
    }
    auto const now = document::text::text_between(next, from, to, "", "");
    if (!now || *now != text) {
        return std::nullopt;
    }
    return document::Range{from, to};
}

}  // namespace editor::annotation

namespace editor {

void Editor::map_overlays(std::span<document::Step const> steps, document::Document const& next,
                          vorn::Context<Editor>& cx)
{
    if (proposals_->map(steps, document_, next)) {
        cx.emit(EditorEvent::ProposalWithdrawn);
    }
    overlays_->map(steps, next);
    tints_->map(steps);
    // Both callables capture `steps` by reference, so they hold for the duration of this call.
    companion_->map_draft([&](document::Position p) { return mapping::map(steps, p, mapping::Rule::Start); },
                          [&](document::Position p) { return mapping::map(steps, p, mapping::Rule::End); });
}

// Takes back one layer per call, in a fixed order: a proposal first, then the open annotation,
// then a held passage. False means there was nothing left to dismiss.
bool Editor::dismiss_passage(vorn::Context<Editor>& cx)
{
    if (proposals_->withdraw()) {
        cx.emit(EditorEvent::ProposalDismissed);
        cx.notify();
        return true;
    }
    if (annotations_shown() && open_annotation()) {
        set_open_annotation(std::nullopt, cx);
        return true;
    }
    if (proposals_->release()) {
        cx.notify();
        return true;
    }
    return false;
}

bool Editor::review_annotation(vorn::Context<Editor>& cx)
{
    if (!selection().empty() || !annotations_shown()) {
        return false;
    }
    document::Position const caret = selection().head;
    // Both ends count as inside, so a caret at 9 touches 4..9 as well as 9..12, and the one
    // earlier in the list wins.
    auto const found = std::ranges::find_if(annotations(), [&](auto const& a) { return a.start <= caret && caret <= a.end; });
    if (found == annotations().end()) {
        return false;
    }
    set_open_annotation(found->id, cx);
    cx.emit(EditorEvent::AnnotationReview);
    return true;
}

}  // namespace editor
