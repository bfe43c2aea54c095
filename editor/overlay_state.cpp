// The annotations and margin markers over the page and what hangs on them.

#include "editor/overlay_state.h"

#include <algorithm>

#include "editor/overlay_mapping.h"

namespace editor {

bool OverlayState::set_annotations(std::vector<annotation::Annotation> next)
{
    if (next == annotations_) {
        return false;
    }
    annotations_ = std::move(next);
    // Goes by id, so a card stays open when the new list holds the same annotation with other
    // contents.
    close_if_gone();
    return true;
}

bool OverlayState::show_annotations(bool shown)
{
    // Worked out before the assignments below, since it compares against the old state.
    bool const changed = annotations_shown_ != shown || (!shown && open_annotation_);
    annotations_shown_ = shown;
    if (!shown) {
        open_annotation_.reset();
    }
    return changed;
}

bool OverlayState::open_annotation(std::optional<std::uint64_t> id)
{
    // Closing passes no id and skips this check, so it works whatever the list holds. With card 3
    // open, asking for an id that is not listed leaves 3 open.
    if (id && (!annotations_shown_ ||
               std::ranges::none_of(annotations_, [&](annotation::Annotation const& a) { return a.id == *id; }))) {
        return false;
    }
    if (open_annotation_ == id) {
        return false;
    }
    open_annotation_ = id;
    return true;
}

// Const because it resets values the card points to and leaves the card itself alone.
void OverlayState::frame_started() const
{
    if (!annotation_card_) {
        return;
    }
    if (annotation_card_->placed) {
        annotation_card_->placed->reset();
    }
    // Moving straight from one open annotation to another keeps the entry, as there is no frame
    // without an open one in between.
    if (!open_annotation_ && annotation_card_->entered) {
        annotation_card_->entered->reset();
    }
}

void OverlayState::replace_markers(std::vector<margin_markers::KeptMarker> markers)
{
    margin_markers_ = std::move(markers);
    hovered_marker_.reset();
}

bool OverlayState::hover_marker(std::size_t index, bool hovered)
{
    if (hovered && hovered_marker_ != index) {
        hovered_marker_ = index;
        return true;
    }
    // When the pointer enters marker 2 before the leave of marker 1 arrives, the index no longer
    // matches and the hover stays on 2.
    if (!hovered && hovered_marker_ == index) {
        hovered_marker_.reset();
        return true;
    }
    return false;
}

void OverlayState::map(std::span<document::Step const> steps, document::Document const& next)
{
    std::erase_if(annotations_, [&](annotation::Annotation& a) {
        auto const main = annotation::map_range(steps, {a.start, a.end}, next, a.text);
        if (!main) {
            return true;
        }
        // An annotation with a linked passage needs both parts intact. Nothing is written back
        // until both have mapped, and both are mapped from their old positions.
        if (a.linked) {
            auto const linked = annotation::map_range(steps, {a.linked->start, a.linked->end}, next, a.linked->text);
            if (!linked) {
                return true;
            }
            a.linked->start = linked->from;
            a.linked->end = linked->to;
        }
        a.start = main->from;
        a.end = main->to;
        return false;
    });
    // Must follow the erasure, as it looks the open id up in what is left.
    close_if_gone();

    std::size_t const markers = margin_markers_.size();
    std::erase_if(margin_markers_, [&](margin_markers::KeptMarker& m) {
        auto const range = annotation::map_range(steps, {m.start, m.end}, next, m.text);
        if (!range) {
            return true;
        }
        m.start = range->from;
        m.end = range->to;
        return false;
    });
    // The hover is an index, so dropping any marker may shift it onto another one. It is cleared
    // even if the hovered marker itself survived; with an unchanged count every index still fits.
    if (margin_markers_.size() != markers) {
        hovered_marker_.reset();
    }
}

void OverlayState::close_if_gone()
{
    if (open_annotation_ &&
        std::ranges::none_of(annotations_, [&](annotation::Annotation const& a) { return a.id == *open_annotation_; })) {
        open_annotation_.reset();
    }
}

}  // namespace editor
