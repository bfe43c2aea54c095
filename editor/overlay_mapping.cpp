// Carrying the overlays on the text through an edit.

#include "editor/overlay_mapping.h"

#include <algorithm>

#include "document/text.h"
#include "editor/editor.h"
#include "editor/state.h"

namespace editor::mapping {

namespace {

document::Position map_one(document::Step const& step, document::Position p, Rule rule)
{
    if (step.kind != document::Step::Kind::Replace || p < step.from) {
        return p;
    }
    std::size_t const n = step.slice.size();
    if (p > step.to) {
        return p + step.from + n - step.to;
    }
    bool const replaces = step.from < step.to;
    if (rule == Rule::Start) {
        return p == step.from && replaces ? step.from : step.from + n;
    }
    return p == step.to && replaces ? step.from + n : step.from;
}

}  // namespace

document::Position map(std::span<document::Step const> steps, document::Position position, Rule rule)
{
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
    for (document::Step const& step : steps) {
        if (step.kind != document::Step::Kind::Replace) {
            continue;
        }
        auto strictly_inside = [&](document::Position p) { return step.from < p && p < step.to; };
        if (strictly_inside(s) || strictly_inside(e)) {
            return std::nullopt;
        }
        bool const at_point = s == e && step.from == step.to && step.from == e;
        document::Position const next_s = mapping::map(std::span(&step, 1), s, Rule::Start);
        e = at_point ? e + step.slice.size() : mapping::map(std::span(&step, 1), e, Rule::End);
        s = next_s;
    }
    if (e < s) {
        return std::nullopt;
    }
    if (range.from < range.to) {
        if (s == e) {
            return std::nullopt;
        }
        auto const old_text = document::text::text_between(before, range.from, range.to, "\n\n", "\n");
        auto const new_text = document::text::text_between(after, s, e, "\n\n", "\n");
        if (!old_text || !new_text || *old_text != *new_text) {
            return std::nullopt;
        }
    }
    return document::Range{s, e};
}

}  // namespace

void Editor::map_overlays(std::span<document::Step const> steps, document::Document const& next,
                          vorn::Context<Editor>& cx)
{
    auto start = [&](document::Position p) { return mapping::map(steps, p, Rule::Start); };
    auto end = [&](document::Position p) { return mapping::map(steps, p, Rule::End); };

    if (state_->passage) {
        document::Position const from = start(state_->passage->from);
        document::Position const to = std::max(end(state_->passage->to), from);
        if (from >= to) {
            state_->passage.reset();
        } else {
            state_->passage->from = from;
            state_->passage->to = to;
        }
    }

    if (state_->proposal) {
        if (auto range = map_proposal(steps, {state_->proposal->from, state_->proposal->to}, state_->document, next)) {
            state_->proposal->from = range->from;
            state_->proposal->to = range->to;
        } else {
            state_->proposal.reset();
            cx.emit(EditorEvent::ProposalWithdrawn);
        }
    }

    state_->overlays.map(steps, next);

    if (state_->preview_target) {
        if (auto range = annotation::map_range(steps, {state_->preview_target->from, state_->preview_target->to}, next, state_->preview_target->text)) {
            state_->preview_target->from = range->from;
            state_->preview_target->to = range->to;
        } else {
            state_->preview_target.reset();
        }
    }

    auto map_ranges = [&](std::vector<document::Range>& ranges) {
        for (document::Range& r : ranges) {
            r = {start(r.from), end(r.to)};
        }
        std::erase_if(ranges, [](document::Range const& r) { return !(r.from < r.to); });
    };
    if (state_->scan) {
        map_ranges(state_->scan->ranges);
    }
    for (fresh_ink::Batch& batch : state_->fresh_ink.batches) {
        map_ranges(batch.ranges);
    }
    std::erase_if(state_->fresh_ink.batches, [](fresh_ink::Batch const& b) { return b.ranges.empty(); });

    state_->companion.map_draft(start, end);
}

bool Editor::dismiss_passage(vorn::Context<Editor>& cx)
{
    if (state_->proposal) {
        state_->proposal.reset();
        cx.emit(EditorEvent::ProposalDismissed);
        cx.notify();
        return true;
    }
    if (annotations_shown() && open_annotation()) {
        set_open_annotation(std::nullopt, cx);
        return true;
    }
    if (state_->passage) {
        state_->passage.reset();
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
    auto const found = std::ranges::find_if(annotations(), [&](auto const& a) { return a.start <= caret && caret <= a.end; });
    if (found == annotations().end()) {
        return false;
    }
    set_open_annotation(found->id, cx);
    cx.emit(EditorEvent::AnnotationReview);
    return true;
}

}  // namespace editor
