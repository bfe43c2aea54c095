#pragma once

// The editor's action listeners on its root element, rebuilt with every frame.

#include "editor/editor.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace editor::actions {

// A listener for actions of type `A` that runs `handler(editor, action, window, cx)` only while
// the editor's own focus handle is the window's focus: with focus elsewhere (an element inside the
// editor holding its own counts as elsewhere) the action goes on to the enclosing elements. It
// holds the editor weakly, so a frame's elements never keep the editor alive.
template <typename A, typename H>
auto focused(vorn::Context<Editor>& cx, H handler)
{
    return [editor = cx.weak_entity(), handler = std::move(handler)](A const& action, vorn::Window& window,
                                                                      vorn::App& app) {
        (void)editor.update(app, [&](Editor& self, vorn::Context<Editor>& cx) {
            if (!window.input() || !window.input()->is_focused(self.focus_handle())) {
                cx->propagate();
                return;
            }
            self.touch();
            handler(self, action, window, cx);
        });
    };
}

// The three groups, each adding one listener per action in a fixed order.
vorn::Div handle_navigation(vorn::Div element, vorn::Context<Editor>& cx);
vorn::Div handle_editing(vorn::Div element, vorn::Context<Editor>& cx);
vorn::Div handle_blocks(vorn::Div element, vorn::Context<Editor>& cx);

}  // namespace editor::actions
