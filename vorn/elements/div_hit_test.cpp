// The hit tests of interactive elements over the window's latest hit test.

#include "vorn/elements/div_hit_test.h"

#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

// Answers questions about the pointer by asking the window's input half anew on each call, so that
// listeners calling these during an event see the current state. A window without input gives
// false, a zero position or mouse modality.
bool is_hovered(HitboxId id, Window& window)
{
    WindowInput* input = window.input();
    return input && input->is_hovered(id);
}

bool is_under_pointer(HitboxId id, Window& window)
{
    WindowInput* input = window.input();
    return input && input->pointer_hit_test().hovers(id);
}

bool is_hit_anywhere(HitboxId id, Window& window)
{
    WindowInput* input = window.input();
    return input && input->pointer_hit_test().hits(id);
}

bool is_captured(HitboxId id, Window& window)
{
    WindowInput* input = window.input();
    return input && input->pointer_capture() == id;
}

bool is_pressed_outside(Hitbox const& hitbox, Window& window)
{
    // A shown prompt makes this false wherever the pointer is. The test uses the bounds alone, so
    // hitboxes lying above play no part.
    return !window.prompt_shown() && !hitbox.bounds.contains(mouse_position(window));
}

Point<Pixels> mouse_position(Window& window)
{
    WindowInput* input = window.input();
    return input ? input->mouse_position() : Point<Pixels>{};
}

InputModality input_modality(Window& window)
{
    WindowInput* input = window.input();
    return input ? input->input_modality() : InputModality::Mouse;
}

}  // namespace vorn
