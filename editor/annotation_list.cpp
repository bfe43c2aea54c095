// The checks' annotations on the editor: replaced only when the list really changed, since the
// checks send it again on every refresh, and shown or hidden with their panel.

#include <algorithm>

#include "editor/editor.h"

namespace editor {

void Editor::set_annotations(std::vector<annotation::Annotation> next, vorn::Context<Editor>& cx)
{
    if (next == annotations) {
        return;
    }
    annotations = std::move(next);
    if (open_annotation &&
        std::ranges::none_of(annotations, [&](annotation::Annotation const& a) { return a.id == *open_annotation; })) {
        open_annotation.reset();
    }
    cx.notify();
}

void Editor::set_annotations_shown(bool shown, vorn::Context<Editor>& cx)
{
    if (annotations_shown != shown) {
        annotations_shown = shown;
        cx.notify();
    }
    if (!shown && open_annotation) {
        open_annotation.reset();
        cx.notify();
    }
}

}  // namespace editor
