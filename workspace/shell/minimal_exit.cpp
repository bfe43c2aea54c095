// The way back from minimal mode.

#include "workspace/shell/minimal_exit.h"

#include "theme/theme.h"
#include "ui/control_size.h"
#include "ui/tooltip.h"
#include "ui/vael_target.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "workspace/writing_view/header.h"

namespace workspace::shell {

namespace {

// Draws the dot that leaves minimal mode and works out its colours and its distance from the right
// edge. The dot sits centred in a larger button, which takes the clicks; both use the same group
// name, so the pointer anywhere over the button makes the dot grow. Rendering consumes the
// MinimalExit, as its click handler is moved into the control.
constexpr std::string_view name = "exit-minimal-mode";
constexpr std::string_view label = "Exit minimal mode";

}  // namespace

ExitDotColours exit_dot_colours(theme::Palette const& palette)
{
    vorn::Hsla rest = palette.text_muted;
    // Scales the muted colour's own alpha instead of replacing it: 1.0 becomes 0.62, and 0.5
    // becomes 0.31.
    rest.a *= 0.62f;
    return {rest, palette.text};
}

float exit_right(float rem, writing_view::header::WindowButtonsReach const* reach)
{
    constexpr float own = 12.0f;
    // The 12 pixels stay fixed while the buttons' reach scales with the rem: a reach of 3 rems at
    // 16 pixels gives 12 + 48 = 60, and no reach gives 12.
    return own + (reach != nullptr ? reach->rems * rem : 0.0f);
}

vorn::AnyElement MinimalExit::render(vorn::Window& window, vorn::App& app) &&
{
    ExitDotColours const colours = exit_dot_colours(theme::ActiveTheme::theme(app).palette());
    util::SharedString const group = util::SharedString::from_static(name);
    vorn::Div dot = vorn::div()
                        .size(vorn::rems(0.375f))
                        .rounded(vorn::rems(ui::pill_radius))
                        .bg(colours.rest)
                        .group_hover(group, [&](vorn::StyleRefinement s) {
                            // Grows the dot from 0.375 to 0.625 rems, 6 to 10 pixels at 16 to the
                            // rem. The button around it stays at 1.5 rems, so nothing else moves.
                            s.size.width = vorn::Length(vorn::rems(0.625f));
                            s.size.height = vorn::Length(vorn::rems(0.625f));
                            s.background = vorn::solid_background(colours.hover);
                            return s;
                        });
    vorn::Div control = vorn::div()
                            .id(group)
                            .role(vorn::A11yRole::Button)
                            .aria_label(util::SharedString::from_static(label))
                            .tooltip(ui::tooltip::tooltip(util::SharedString::from_static(label)))
                            .group(group)
                            .absolute()
                            .top(vorn::px(12))
                            .right(vorn::px(exit_right(window.rem_size().value,
                                                       app.try_global<writing_view::header::WindowButtonsReach>())))
                            .size(vorn::rems(1.5f))
                            .flex()
                            .items_center()
                            .justify_center()
                            .cursor_pointer()
                            .child(std::move(dot))
                            .on_click([on_click = std::move(on_click)](vorn::ClickEvent const& event, vorn::Window& window,
                                                                       vorn::App& app) { on_click(event, window, app); });
    return vorn::into_any_element(
        ui::vael_target::VaelTarget("editor.minimal.exit", std::move(control)).label(util::SharedString::from_static(label)));
}

}  // namespace workspace::shell
