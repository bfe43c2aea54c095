#include "orlith/main_window/window_controls.h"

#include <algorithm>

#include "orlith/commands/commands.h"
#include "ui/chrome_button.h"
#include "vorn/elements/div.h"
#include "vorn/platform/platform_window.h"
#include "vorn/window/window.h"

namespace orlith::main_window {

namespace {

constexpr float gap = 0.375f;
// A small chrome button's side, in rems.
constexpr float button_side = 1.75f;

template <typename F>
ui::press::ClickHandler on_platform_window(F f)
{
    return [f](vorn::ClickEvent const&, vorn::Window& window, vorn::App&) {
        if (auto* platform_window = window.platform_window()) {
            f(*platform_window);
        }
    };
}

vorn::AnyElement window_button(vorn::WindowButton button, bool maximized, vorn::Window& window, vorn::App& app)
{
    // Each button marks its window-control area, by which input held back from the rest of the
    // window (a companion's demonstration) still lets the writer minimise, maximise or close it.
    auto make = [&](char const* id, char const* label, ui::icon::IconName icon, vorn::WindowControlArea area,
                    ui::press::ClickHandler click) {
        ui::chrome_button::ChromeButton b(util::SharedString::from_static(id), util::SharedString::from_static(label), icon);
        b.size = ui::ControlSize::Small;
        b.on_content = true;
        b.on_click = std::move(click);
        return vorn::into_any_element(vorn::div().flex_none().window_control_area(area).child(std::move(b).render(window, app)));
    };
    switch (button) {
    case vorn::WindowButton::Minimize:
        return make("window-minimize", "Minimize", ui::icon::IconName::Minus, vorn::WindowControlArea::Min,
                    on_platform_window([](vorn::PlatformWindow& w) { w.minimize(); }));
    case vorn::WindowButton::Maximize:
        return make("window-maximize", maximized ? "Restore" : "Maximize", ui::icon::IconName::AppWindow, vorn::WindowControlArea::Max,
                    on_platform_window([](vorn::PlatformWindow& w) { w.zoom(); }));
    case vorn::WindowButton::Close:
    case vorn::WindowButton::Menu:
        break;
    }
    // Closing is the window's close command, so the open page saves first.
    return make("window-close", "Close", ui::icon::IconName::Close, vorn::WindowControlArea::Close,
                [](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
                    window.dispatch_action(std::make_unique<CloseWindow>(), app);
                });
}

vorn::Div row(char const* id, char const* label)
{
    return vorn::div()
        .id(util::SharedString::from_static(id))
        .role(vorn::A11yRole::Group)
        .aria_label(util::SharedString::from_static(label))
        .flex()
        .flex_row()
        .items_center()
        .gap(vorn::rems(gap))
        .occlude();
}

}  // namespace

float controls_top(float rem) { return (2.5f * rem - 1.75f * rem) / 2.0f + 4.0f; }

float end_reach(vorn::WindowButtonLayout const& layout)
{
    auto const shown = std::ranges::count_if(layout.right, [](vorn::WindowButton b) { return b != vorn::WindowButton::Menu; });
    if (shown == 0) {
        return 0;
    }
    return end_inset + float(shown) * button_side + float(shown - 1) * gap;
}

float start_reach(vorn::WindowButtonLayout const& layout)
{
    // The menu button always leads the row.
    auto const shown = 1 + std::ranges::count_if(layout.left, [](vorn::WindowButton b) { return b != vorn::WindowButton::Menu; });
    return start_inset + float(shown) * button_side + float(shown - 1) * gap;
}

vorn::AnyElement WindowControls::render(vorn::Window& window, vorn::App& app) &&
{
    float const top = controls_top(window.rem_size().value);
    ui::chrome_button::ChromeButton menu("application-menu", util::SharedString::from_static("Menu"), ui::icon::IconName::Dots);
    menu.size = ui::ControlSize::Small;
    menu.on_content = true;
    menu.selected = menu_open;
    menu.on_click = std::move(on_menu);

    vorn::Div start = row("window-controls-start", "Window controls").child(std::move(menu).render(window, app));
    for (vorn::WindowButton button : layout.left) {
        if (button != vorn::WindowButton::Menu) {
            start = std::move(start).child(window_button(button, maximized, window, app));
        }
    }
    // Over the whole window, so the rows are placed against its corners whatever the screen's
    // layout; it takes no pointer itself.
    vorn::Div controls = vorn::div().absolute().top(vorn::px(0)).left(vorn::px(0)).size_full().child(
        std::move(start).absolute().left(vorn::rems(start_inset)).top(vorn::px(top)));
    bool any_right = false;
    vorn::Div end = row("window-controls-end", "Window buttons");
    for (vorn::WindowButton button : layout.right) {
        if (button != vorn::WindowButton::Menu) {
            end = std::move(end).child(window_button(button, maximized, window, app));
            any_right = true;
        }
    }
    if (any_right) {
        controls = std::move(controls).child(std::move(end).absolute().right(vorn::rems(end_inset)).top(vorn::px(top)));
    }
    return vorn::into_any_element(std::move(controls));
}

}  // namespace orlith::main_window
