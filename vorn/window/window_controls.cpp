// The hitboxes and moves of a window's own title-bar controls.

#include "vorn/window/frame.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

void Window::insert_window_control_hitbox(WindowControlArea area, Hitbox const& hitbox)
{
    next_frame_->window_control_hitboxes.push_back({area, hitbox});
}

std::optional<WindowControlArea> Window::window_control_area() const
{
    if (!input_) {
        return std::nullopt;
    }
    // Frontmost first: a button drawn over the title bar is the button, not the bar.
    for (HitboxId const id : input_->pointer_hit_test().ids) {
        for (WindowControlHitbox const& control : rendered_frame_->window_control_hitboxes) {
            if (control.hitbox.id == id) {
                return control.area;
            }
        }
    }
    return std::nullopt;
}

void Window::start_window_move()
{
    if (platform_window_) {
        platform_window_->start_window_move();
    }
}

void Window::titlebar_double_click()
{
    if (platform_window_) {
        platform_window_->titlebar_double_click(true, true);
    }
}

}  // namespace vorn
