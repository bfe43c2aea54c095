#pragma once

#include <string>

#include "document/position.h"
#include "util/shared_string.h"
#include "vorn/base/focus.h"
#include "vorn/base/entity_map.h"
#include "vorn/element/element.h"

namespace editor::margin_markers {

// A marker the editor keeps beside a passage, drawn in the margin.
struct KeptMarker {
    // The passage's text when the marker was set, to check it after edits.
    std::string text;
    // A tab stop, so that the marker is reachable with the keyboard.
    vorn::FocusHandle focus;
    util::SharedString label;
    document::Position start = 0;
    document::Position end = 0;
};

}  // namespace editor::margin_markers

namespace editor {
class Editor;
}

namespace editor::margin_markers {

// The marker drawn in the margin: its label in the caption style (only a small mark when
// `compact`), a tab stop that lights up its passage while focused, and a hover that does so too.
vorn::AnyElement render_marker(vorn::WeakEntity<Editor> editor, std::size_t index, util::SharedString const& label,
                               vorn::FocusHandle const& focus, bool compact, float widest, vorn::Window& window,
                               vorn::App& app);

// What a caller pins to a passage: a label and the passage's range.
struct MarginMarker {
    util::SharedString label;
    document::Position start = 0;
    document::Position end = 0;
};

}  // namespace editor::margin_markers
