// The strip that moves and maximises a window drawing its own title bar.

#include "ui/title_bar.h"
#include "vorn/platform/platform_window.h"
#include "vorn/window/window.h"

namespace ui::title_bar {

namespace {

vorn::Div strip(vorn::Div box) { return std::move(box).absolute().top(vorn::px(0)).left(vorn::px(0)).w_full().h(vorn::px(32)); }

}  // namespace

vorn::StyleRefinement strip_size() { return strip(vorn::div()).style(); }

vorn::Div TitleBarStrip::render(vorn::Window&, vorn::Context<TitleBarStrip>&)
{
    // The state never changes what is drawn, so no listener asks for a frame. The strip is the
    // window's own move control, but not a drag area the platform moves the window from: the
    // window would then move a second time.
    std::shared_ptr<bool> const pressed = pressed_;
    return strip(vorn::div())
        .id("title-bar")
        .window_control_area(vorn::WindowControlArea::Move)
        .on_mouse_down(vorn::MouseButton::left(), [pressed](vorn::MouseDownEvent const&, vorn::Window&, vorn::App&) { *pressed = true; })
        .on_mouse_up(vorn::MouseButton::left(), [pressed](vorn::MouseUpEvent const&, vorn::Window&, vorn::App&) { *pressed = false; })
        .on_mouse_down_out([pressed](vorn::MouseDownEvent const&, vorn::Window&, vorn::App&) { *pressed = false; })
        .on_mouse_move([pressed](vorn::MouseMoveEvent const& event, vorn::Window& window, vorn::App&) {
            bool const was_pressed = std::exchange(*pressed, false);
            if (was_pressed && event.pressed_button == vorn::MouseButton::left()) {
                window.start_window_move();
            }
        })
        .on_click([](vorn::ClickEvent const& event, vorn::Window& window, vorn::App&) {
            if (!event.is_keyboard() && event.click_count() == 2) {
                window.titlebar_double_click();
            }
        });
}

}  // namespace ui::title_bar
