// The checks' annotations on the editor: replaced only when the list really changed, since the
// checks send it again on every refresh, shown or hidden with their panel, and opened one at a time
// for review.

#include <algorithm>

#include "editor/editor.h"

#include "editor/overlay_state.h"

namespace editor {

void Editor::set_annotations(std::vector<annotation::Annotation> next, vorn::Context<Editor>& cx)
{
    if (overlays_->set_annotations(std::move(next))) {
        cx.notify();
    }
}

void Editor::set_annotations_shown(bool shown, vorn::Context<Editor>& cx)
{
    if (overlays_->show_annotations(shown)) {
        cx.notify();
    }
}

void Editor::set_open_annotation(std::optional<std::uint64_t> id, vorn::Context<Editor>& cx)
{
    if (overlays_->open_annotation(id)) {
        cx.notify();
    }
}

void Editor::open_annotation_at(document::Position position, vorn::Context<Editor>& cx)
{
    if (!annotations_shown() || annotations().empty()) {
        return;
    }
    auto const hit = std::ranges::find_if(annotations(), [&](auto const& a) { return a.start <= position && position < a.end; });
    set_open_annotation(hit == annotations().end() ? std::nullopt : std::optional(hit->id), cx);
}

void Editor::set_annotation_card(std::optional<annotation::AnnotationCard> card, vorn::Context<Editor>& cx)
{
    overlays_->set_annotation_card(std::move(card));
    cx.notify();
}

}  // namespace editor
