#pragma once

// The checks' annotations and the margin markers over the page, with what hangs on them: whether
// annotations are shown, the one whose card is open, that card, and the marker under the pointer.
// The card and the hover point into the lists, so only these operations change them: a card never
// stays open over an annotation that went or was hidden, and a hover never names a marker of an
// older list.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "document/document.h"
#include "document/step.h"
#include "editor/annotation.h"
#include "editor/margin_markers.h"

namespace editor {

class OverlayState {
public:
    std::vector<annotation::Annotation> const& annotations() const { return annotations_; }
    bool annotations_shown() const { return annotations_shown_; }
    std::optional<std::uint64_t> const& open_annotation() const { return open_annotation_; }
    std::optional<annotation::AnnotationCard> const& annotation_card() const { return annotation_card_; }
    std::vector<margin_markers::KeptMarker> const& margin_markers() const { return margin_markers_; }
    std::optional<std::size_t> const& hovered_marker() const { return hovered_marker_; }

    // Each operation answers whether anything changed, for the editor to redraw.

    // A new list; the open card closes when its annotation is no longer in it.
    bool set_annotations(std::vector<annotation::Annotation> next);
    // Hiding the annotations closes the open card, so that showing them again starts no review.
    bool show_annotations(bool shown);
    // Opens the card of the annotation `id`, or closes it with none. Only a shown annotation that
    // is in the list opens; an id that is not closes nothing.
    bool open_annotation(std::optional<std::uint64_t> id);
    void set_annotation_card(std::optional<annotation::AnnotationCard> card) { annotation_card_ = std::move(card); }
    // A frame starts: the card forgets where it was last drawn, and its entry once no annotation
    // is open, so that the next card enters afresh.
    void frame_started() const;

    // The markers replaced; the hover ends with the list it pointed into.
    void replace_markers(std::vector<margin_markers::KeptMarker> markers);
    // The pointer entered (or left) the marker at `index`: only the marker under the pointer is
    // hovered, and leaving one does not end the hover another has taken since.
    bool hover_marker(std::size_t index, bool hovered);

    // Carries the annotations and markers through an edit's steps onto `next`, dropping those whose
    // text changed; the card and the hover go with what they pointed at.
    void map(std::span<document::Step const> steps, document::Document const& next);

private:
    std::vector<annotation::Annotation> annotations_;
    bool annotations_shown_ = false;
    std::optional<std::uint64_t> open_annotation_;
    std::optional<annotation::AnnotationCard> annotation_card_;
    std::vector<margin_markers::KeptMarker> margin_markers_;
    std::optional<std::size_t> hovered_marker_;

    void close_if_gone();
};

}  // namespace editor
