#pragma once

// A window with one page open in the editor, for screenshots and trials on a real desktop and
// for the end-to-end tests that drive it through the X server.

#include "editor/editor.h"
#include "util/error.h"
#include "vorn/base/window_handle.h"
#include "vorn/geometry/geometry.h"

namespace editor_page {

struct Opened {
    vorn::AnyWindowHandle window;
    vorn::Entity<editor::Editor> editor;
};

// A sample page of some length, so that it scrolls.
document::Document sample_page();

// Opens a window at `bounds` showing `page` in the editor, focused.
util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, document::Document page);

}  // namespace editor_page
