/*
 * Builds two clickable controls out of nested divs, a sliding switch with its label and a bordered
 * push button, both coloured from the active theme. Neither changes any state of its own on a
 * click: it calls the callback it was given with the application, and the caller's code does the
 * rest. The switch also writes the bounds of its track to a shared place when it is laid out,
 * where the holder of that pointer can read them.
 */
#include "examples/ui_gallery/controls.h"

#include "theme/theme.h"
#include "ui/motion/transition.h"
#include "vorn/elements/canvas.h"
#include "vorn/elements/text.h"

namespace gallery {

namespace {

constexpr ui::motion::Timing slide{{0.2f, 0.0f, 0.0f, 1.0f}, std::chrono::milliseconds(180)};

}  // namespace

vorn::Div Toggle::render(vorn::Window& window, vorn::App& app) &&
{
    theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
    // `at` follows `on` over the time set in `slide`, from 0 for off to 1 for on, and moves only
    // the knob; the track takes its new colour at once. With a rem of 16 pixels the track is 32 by
    // 18, and the 14 pixel knob goes from 2 to 16 from the left, 9 at the halfway point, which
    // leaves the same 2 pixel margin at either end.
    float const at = ui::motion::transition::toggled(id, on, slide, window, app);
    vorn::Hsla const track = on ? palette.switch_on : palette.switch_off;
    // The canvas callback runs after this method has returned and the toggle has been used up, so
    // it keeps its own copy of the pointer.
    auto recorded = drawn_at;
    return vorn::div()
        .id(id)
        .role(vorn::A11yRole::CheckBox)
        .aria_label(label)
        .aria([on = on](vorn::AriaProperties& aria) { aria.toggled = on ? vorn::A11yToggled::True : vorn::A11yToggled::False; })
        .cursor_pointer()
        .flex()
        .items_center()
        .gap(vorn::rems(0.5f))
        .on_click([flip = flip](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) { flip(app); })
        .child(vorn::div()
                   .relative()
                   .w(vorn::rems(2.0f))
                   .h(vorn::rems(1.125f))
                   .rounded_full()
                   .bg(track)
                   .child(vorn::div()
                              .absolute()
                              .top(vorn::px(2))
                              .left(vorn::px(2 + 14 * at))
                              .size(vorn::px(14))
                              .rounded_full()
                              .bg(palette.switch_knob))
                   .child(vorn::canvas(
                              [recorded](vorn::Bounds<vorn::Pixels> bounds, vorn::Window&, vorn::App&) {
                                  *recorded = bounds;
                                  // The canvas is there only to learn the bounds. This value is
                                  // handed on as the `int` of the second callback, which paints
                                  // nothing.
                                  return 0;
                              },
                              [](vorn::Bounds<vorn::Pixels>, int, vorn::Window&, vorn::App&) {})
                              .absolute()
                              .inset(vorn::px(0))))
        .child(vorn::div().text_color(palette.text_secondary).child(label));
}

// The one label serves as both the accessible name and the visible text, so the two cannot differ.
// `press` is moved into the click handler, which keeps it for as long as the element needs it.
vorn::Div button(vorn::ElementId id, util::SharedString label, std::function<void(vorn::App&)> press, vorn::App& app)
{
    theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
    return vorn::div()
        .id(std::move(id))
        .role(vorn::A11yRole::Button)
        .aria_label(label)
        .cursor_pointer()
        .p_x(vorn::rems(0.625f))
        .p_y(vorn::rems(0.25f))
        .rounded(vorn::rems(0.375f))
        .border_1()
        .border_color(palette.border)
        .bg(palette.surface_raised)
        .text_color(palette.text)
        .hover([&](vorn::StyleRefinement s) {
            s.background = vorn::solid_background(palette.control_hover);
            return s;
        })
        .on_click([press = std::move(press)](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) { press(app); })
        .child(label);
}

}  // namespace gallery
