// The window's navigation in the title-bar band.

#include "workspace/shell/title_bar.h"

#include "ui/chrome_button.h"
#include "ui/vael_target.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"

namespace workspace::shell::title_bar {

namespace {

// These sizes are in rems. navigation_group spaces the buttons by gap and geometry sums the same
// numbers, so changing one here moves both.
constexpr float button = 1.75f;
constexpr float gap = 0.375f;
constexpr float sidebar_width = 18.0f;

vorn::Div navigation_group(TitleBarControls const& controls, vorn::Window& window, vorn::App& app)
{
    // from_static is meant for text that lives as long as the program, so only string literals are
    // passed as id and label.
    auto chrome = [](std::string_view id, std::string_view label, ui::icon::IconName icon, bool disabled, ui::press::ClickHandler handler) {
        ui::chrome_button::ChromeButton b(util::SharedString::from_static(id), util::SharedString::from_static(label), icon);
        b.size = ui::ControlSize::Small;
        b.disabled = disabled;
        b.on_click = std::move(handler);
        return b;
    };
    vorn::Div group = vorn::div()
                          .id("window-navigation")
                          .aria_label(util::SharedString::from_static("Window navigation"))
                          .flex()
                          .flex_row()
                          .items_center()
                          .gap(vorn::rems(gap))
                          .occlude()
                          .child(chrome("back", "Back", ui::icon::IconName::ArrowLeft, !controls.can_go_back, controls.on_back))
                          .child(chrome("forward", "Forward", ui::icon::IconName::ArrowRight, !controls.can_go_forward, controls.on_forward));
    // Whether a handler is present also decides with_toggle in geometry, so the third button and
    // the room for it come and go together.
    if (controls.on_toggle_sidebar) {
        auto toggle = chrome("toggle-sidebar", controls.sidebar_open ? "Close sidebar" : "Show sidebar", ui::icon::IconName::Sidebar, false,
                             *controls.on_toggle_sidebar)
                          .render(window, app);
        if (controls.sidebar_open) {
            group = std::move(group).child(std::move(toggle));
        } else {
            // Only the closed state is a companion target, since "app.sidebar.open" is true of the
            // button only while a click would open the sidebar.
            group = std::move(group).child(
                ui::vael_target::VaelTarget("app.sidebar.open", std::move(toggle)).label(util::SharedString(controls.sidebar_description)));
        }
    }
    return group;
}

}  // namespace

Geometry geometry(bool with_toggle, float sidebar_progress, float rem)
{
    float const n = with_toggle ? 3.0f : 2.0f;
    float const width = n * button * rem + (n - 1.0f) * gap * rem;
    // Clear of the window's own buttons: their inset, their row and a little air.
    float const closed = 4.0f * rem + 1.25f * rem + 0.25f * rem;
    // Taking off the width fixes the right edge at 17.375 rem for both groups: 11.375 + 6 with the
    // toggle, 13.5 + 3.875 without.
    float const open = sidebar_width * rem - 0.625f * rem - width;
    // A 1.75 rem button centred in the 2.5 rem band, then 4 px lower to line up with the window
    // buttons.
    float const top = (2.5f * rem - button * rem) / 2.0f + 4.0f;
    // The left edge moves in a straight line from 5.5 rem at progress 0 to the open position at 1;
    // progress is not clamped here.
    return {closed + sidebar_progress * (open - closed), top, width};
}

namespace {

vorn::Div place(vorn::Div box, Geometry const& at, float rem)
{
    return std::move(box).absolute().left(vorn::px(at.left)).top(vorn::px(at.top)).w(vorn::px(at.width)).h(vorn::px(button * rem));
}

}  // namespace

// An empty div goes through the same place call as render, so the cached view's box matches the
// drawn group, provided the caller passes the window's own rem size.
vorn::StyleRefinement TitleBarControls::placed(float rem) const
{
    return place(vorn::div(), geometry(on_toggle_sidebar.has_value(), sidebar_progress, rem), rem).style();
}

vorn::AnyElement TitleBarControls::render(vorn::Window& window, vorn::App& app) &&
{
    float const rem = window.rem_size().value;
    Geometry const at = geometry(on_toggle_sidebar.has_value(), sidebar_progress, rem);
    return vorn::into_any_element(place(navigation_group(*this, window, app), at, rem));
}

}  // namespace workspace::shell::title_bar
