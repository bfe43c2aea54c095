// The main window's own title bar controls.

#include "orlith/main_window/window_controls.h"

#include <algorithm>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "orlith/commands/commands.h"
#include "ui/chrome_button.h"
#include "vorn/element/kept_element.h"
#include "vorn/elements/div.h"
#include "vorn/platform/platform_window.h"
#include "vorn/window/window.h"

namespace orlith::main_window {

namespace {

constexpr float gap = 0.375f;
// A small chrome button's side, in rems.
constexpr float button_side = 1.75f;

vorn::Div whole_window(vorn::Div box) { return std::move(box).absolute().top(vorn::px(0)).left(vorn::px(0)).size_full(); }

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

// The size of a row of `buttons` small chrome buttons and the gaps between them.
vorn::Div sized(vorn::Div row, std::size_t buttons)
{
    float const n = static_cast<float>(buttons);
    return std::move(row).w(vorn::rems(n * button_side + (n - 1.0f) * gap)).h(vorn::rems(button_side));
}

// Every key rebuilds the screen under the controls; the rows stay as they were drawn until what
// they show changes, so they are kept under a key of it. `place` gives the row its place and its
// size, which a kept row is laid out with alone.
template <typename Build>
vorn::AnyElement kept_row(char const* id, std::string key, vorn::Div (*place)(vorn::Div, float), float top, std::size_t buttons,
                          Build build)
{
    auto style = std::make_shared<vorn::StyleRefinement const>(sized(place(vorn::div(), top), buttons).style());
    return vorn::kept_element(vorn::ElementId(util::SharedString::from_static(id)), std::move(key), std::move(style),
                              [place, top, buttons, build = std::move(build)](vorn::Window& window, vorn::App& app) {
                                  return vorn::into_any_element(sized(place(build(window, app), top), buttons));
                              });
}

vorn::Div at_start(vorn::Div row, float top) { return std::move(row).absolute().left(vorn::rems(start_inset)).top(vorn::px(top)); }
vorn::Div at_end(vorn::Div row, float top) { return std::move(row).absolute().right(vorn::rems(end_inset)).top(vorn::px(top)); }

std::string buttons_key(std::vector<vorn::WindowButton> const& buttons)
{
    std::string key;
    for (vorn::WindowButton button : buttons) {
        key += fmt::format("{},", static_cast<int>(button));
    }
    return key;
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

vorn::StyleRefinement controls_size() { return whole_window(vorn::div()).style(); }

vorn::AnyElement WindowControls::render(vorn::Window& window, vorn::App&) &&
{
    float const top = controls_top(window.rem_size().value);
    auto shown = [](std::vector<vorn::WindowButton> const& side) {
        std::vector<vorn::WindowButton> buttons;
        std::ranges::copy_if(side, std::back_inserter(buttons), [](vorn::WindowButton b) { return b != vorn::WindowButton::Menu; });
        return buttons;
    };
    std::vector<vorn::WindowButton> const left = shown(layout.left);
    std::vector<vorn::WindowButton> const right = shown(layout.right);
    std::string const state = fmt::format("{}{}", menu_open ? "menu open," : "", maximized ? "maximized," : "");

    vorn::AnyElement start = kept_row(
        "window-controls-start-kept", state + buttons_key(left), at_start, top, left.size() + 1,
        [left, maximized = maximized, menu_open = menu_open, on_menu = std::move(on_menu)](vorn::Window& window, vorn::App& app) {
            ui::chrome_button::ChromeButton menu("application-menu", util::SharedString::from_static("Menu"), ui::icon::IconName::Dots);
            menu.size = ui::ControlSize::Small;
            menu.on_content = true;
            menu.selected = menu_open;
            menu.on_click = on_menu;
            vorn::Div start = row("window-controls-start", "Window controls").child(std::move(menu).render(window, app));
            for (vorn::WindowButton button : left) {
                start = std::move(start).child(window_button(button, maximized, window, app));
            }
            return start;
        });
    // Over the whole window, so the rows are placed against its corners whatever the screen's
    // layout; it takes no pointer itself.
    vorn::Div controls = whole_window(vorn::div()).child(std::move(start));
    if (!right.empty()) {
        controls = std::move(controls).child(kept_row("window-controls-end-kept", state + buttons_key(right), at_end, top, right.size(),
                                                      [right, maximized = maximized](vorn::Window& window, vorn::App& app) {
                                                          vorn::Div end = row("window-controls-end", "Window buttons");
                                                          for (vorn::WindowButton button : right) {
                                                              end = std::move(end).child(window_button(button, maximized, window, app));
                                                          }
                                                          return end;
                                                      }));
    }
    return vorn::into_any_element(std::move(controls));
}

}  // namespace orlith::main_window
