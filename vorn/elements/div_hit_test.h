#pragma once

#include "vorn/input/hitbox.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

// The hit tests of interactive elements, over the window's latest hit test. A window without
// input hovers nothing.

// The pointer's capture, or among the hovered hitboxes unless the last input was a key.
inline bool is_hovered(HitboxId id, Window& window)
{
    WindowInput* input = window.input();
    return input && input->is_hovered(id);
}

// Among the hovered hitboxes, whatever the last input was.
inline bool is_under_pointer(HitboxId id, Window& window)
{
    WindowInput* input = window.input();
    return input && input->pointer_hit_test().hovers(id);
}

// Anywhere in the hit test, also behind a hitbox that blocks hover.
inline bool is_hit_anywhere(HitboxId id, Window& window)
{
    WindowInput* input = window.input();
    return input && input->pointer_hit_test().hits(id);
}

inline bool is_captured(HitboxId id, Window& window)
{
    WindowInput* input = window.input();
    return input && input->pointer_capture() == id;
}

inline Point<Pixels> mouse_position(Window& window)
{
    WindowInput* input = window.input();
    return input ? input->mouse_position() : Point<Pixels>{};
}

inline InputModality input_modality(Window& window)
{
    WindowInput* input = window.input();
    return input ? input->input_modality() : InputModality::Mouse;
}

}  // namespace vorn
