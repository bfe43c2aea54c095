#pragma once

#include <memory>

#include "vorn/window_input/input_handler.h"

namespace vorn {
template <typename T>
class WeakEntity;
}

namespace editor {

class Editor;

// The editor as the platform's text input sees it: offsets are document positions, so a node
// boundary is one offset and the text handed out writes it as a line feed. Typed text goes in
// through `Editor::insert` and may fire a Markdown shortcut; composed text is real text of the
// page, marked as provisional.
std::unique_ptr<vorn::InputHandler> input_handler(vorn::WeakEntity<Editor> editor);

}  // namespace editor
