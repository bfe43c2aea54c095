#pragma once

// While the companion plays a demonstration it moves the pointer, presses and selects in the
// writer's own window; the writer's key and mouse presses there are held back meanwhile, except
// on the companion's dock and caption (presses) and in its message field (keys), so that the
// writer can always reach the companion and so pause the demonstration.

#include "vorn/app/app.h"
#include "vorn/elements/div.h"

namespace workspace::vael {
class Vael;
}  // namespace workspace::vael

namespace workspace::vael::guidance::protection {

// Installed once, when the companion is made: holds keystrokes of the companion's window before
// any binding or text input sees them.
vorn::Subscription hold_keys(vorn::Window& window, vorn::WeakEntity<Vael> vael, vorn::App& app);

// Applied to the workspace's root element on every frame, before its children: a key-down
// listener of the capture phase and, for the frame, a window mouse-down listener. Both hold
// nothing back when the workspace has no companion (an empty `vael`).
vorn::Div protect(vorn::Div root, vorn::WeakEntity<Vael> const& vael);
// Applied after the root's children. A press on the window's own title bar passes the capture
// phase, since the bar moves the window from it; the bar lies over the workspace's top band, so
// the press then stops before any control of the workspace beneath it takes it.
vorn::Div hold_beneath_title_bar(vorn::Div root, vorn::WeakEntity<Vael> const& vael);

}  // namespace workspace::vael::guidance::protection
