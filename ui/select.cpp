// The choice list's trigger.

#include "ui/select.h"

#include <string>

#include "theme/theme.h"
#include "ui/control_size.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/roles.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace ui::select {

// Builds the box that shows a current choice, and the text read out for it. render uses up the
// object: it picks the colours, builds what both states share, and only then adds focus, hover and
// click if the box is enabled. It opens no menu itself; `open` merely changes the fill and the
// expanded state that is read out.
util::SharedString Select::accessible_label() const
{
    return util::SharedString(std::string(std::string_view(label)) + ": " + std::string(std::string_view(value)));
}

vorn::AnyElement Select::render(vorn::Window& window, vorn::App& app) &&
{
    vorn::FocusHandle handle = tab_stop(id, window, app);
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& p = theme.palette();
    bool const light = !theme.is_dark;
    // In the light theme the resting fill is also the disabled one, so border, text and cursor
    // tell the two apart. In the dark theme hover and pressed share one fill.
    vorn::Hsla const rest = light ? p.*roles::fill_disabled : p.*roles::fill_hover_alt;
    vorn::Hsla const hover = light ? p.*roles::fill_hover_alt : p.*roles::fill_pressed;
    vorn::Hsla const pressed = p.*roles::fill_pressed;
    vorn::Hsla const value_colour = disabled ? p.*roles::text_disabled : muted ? p.*roles::text_secondary : p.*roles::text;
    vorn::Hsla const chevron = disabled ? p.*roles::text_disabled : p.*roles::text_muted;
    float const radius = pill ? pill_radius : 0.5f;

    vorn::Div trigger = vorn::div()
                            .id(id)
                            .role(vorn::A11yRole::Button)
                            .aria_label(accessible_label())
                            // It opens a menu: a reader says whether that menu is open.
                            .aria([&](vorn::AriaProperties& aria) { aria.expanded = open; })
                            .relative()
                            .flex()
                            .flex_row()
                            .items_center()
                            .justify_between()
                            .gap(vorn::rems(0.5f))
                            .w_full()
                            .h(vorn::rems(1.75f))
                            .pl(vorn::rems(0.75f))
                            .pr(vorn::rems(0.75f))
                            .rounded(vorn::rems(radius))
                            .border_1()
                            .border_color(disabled ? p.*roles::border_disabled : p.*roles::border)
                            .bg(disabled ? p.*roles::fill_disabled : open ? pressed : rest)
                            .text_color(p.*roles::text);
    // The zero minimum width lets a long value shrink and be truncated instead of pushing the
    // chevron out of the row.
    trigger = type_style(std::move(trigger), theme::type_scale::label, theme)
                  .child(vorn::div().min_w(vorn::px(0)).truncate().text_color(value_colour).child(value))
                  .child(icon::Icon{icon::IconName::ChevronDown, 0.75f, chevron});
    if (accessory) {
        trigger = std::move(trigger).child(std::move(*accessory));
    }
    if (shows_focus_ring(handle, window)) {
        // The ring lies 4 px outside the box, so its radius grows by the same 4 to stay
        // concentric: 0.5 rem at 16 px per rem gives 8 + 4 = 12 px.
        trigger = std::move(trigger).child(vorn::div()
                                               .absolute()
                                               .inset(vorn::px(-4))
                                               .border_2()
                                               .border_color(p.*roles::focus_ring)
                                               .rounded(vorn::px(radius * window.rem_size().value + 4.0f)));
    }
    // Leaves before focus tracking, hover and click are added, so a handler that was given is
    // dropped.
    if (disabled) {
        // Out of the tab order while it cannot be used.
        return vorn::into_any_element(std::move(trigger).cursor(vorn::CursorStyle::OperationNotAllowed));
    }
    trigger = std::move(trigger)
                  .track_focus(handle)
                  .cursor_pointer()
                  .hover([&](vorn::StyleRefinement s) {
                      // An open box keeps the pressed fill under the pointer.
                      s.background = vorn::solid_background(open ? pressed : hover);
                      return s;
                  })
                  .active([&](vorn::StyleRefinement s) {
                      s.background = vorn::solid_background(pressed);
                      return s;
                  });
    if (on_click) {
        // Passed on without clicks_alone: stopping the click from reaching containers is left to
        // the handler.
        trigger = std::move(trigger).on_click(std::move(*on_click));
    }
    return vorn::into_any_element(std::move(trigger));
}

}  // namespace ui::select
