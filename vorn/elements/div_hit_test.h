#pragma once

#include "vorn/geometry/geometry.h"
#include "vorn/input/events.h"
#include "vorn/input/hitbox.h"

namespace vorn {

class Window;

// The hit tests of interactive elements, over the window's latest hit test. A window without
// input hovers nothing. Out of line, so that the elements' header does not hand the window and
// its input half to every screen.

// The pointer's capture, or among the hovered hitboxes unless the last input was a key.
bool is_hovered(HitboxId id, Window& window);
// Among the hovered hitboxes, whatever the last input was.
bool is_under_pointer(HitboxId id, Window& window);
// Anywhere in the hit test, also behind a hitbox that blocks hover.
bool is_hit_anywhere(HitboxId id, Window& window);
bool is_captured(HitboxId id, Window& window);
// The pointer outside the hitbox while the window shows no prompt: a press there is a press out.
bool is_pressed_outside(Hitbox const& hitbox, Window& window);
Point<Pixels> mouse_position(Window& window);
InputModality input_modality(Window& window);

}  // namespace vorn
