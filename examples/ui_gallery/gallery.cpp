// The kit's gallery window.

#include "examples/ui_gallery/gallery.h"

#include "examples/ui_gallery/assets.h"
#include "examples/ui_gallery/parts.h"
#include "theme/theme.h"
#include "ui/focus.h"
#include "ui/init.h"
#include "ui/type_styled.h"
#include "vorn/platform/window_options.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace gallery {

using vorn::rems;

// Draws a bar of fixed height and, below it, the column of sections that takes the remaining room.
vorn::Div Gallery::render(vorn::Window&, vorn::Context<Gallery>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    bool const dark = theme.is_dark;
    // The handler captures the appearance being drawn and asks for the opposite: pressed while
    // dark, it sets Light. From then on an explicit preference replaces the System one that
    // `prepare` starts with.
    vorn::Div appearance = switch_row(
        "appearance", util::SharedString("Dark"), dark,
        [dark](vorn::App& app) { theme::set_preference(dark ? theme::ThemePreference::Light : theme::ThemePreference::Dark, app); },
        appearance_switch_, cx);
    // scroll_ is attached to the very element whose children are the sections, so that an index
    // given to show_section counts sections. A wrapper or a heading among them would shift the
    // count.
    vorn::Div column = vorn::div().id("gallery-scroll").flex_1().overflow_y_scroll().track_scroll(scroll_).flex().flex_col().gap(rems(2.0f)).p(rems(1.5f));
    for (vorn::AnyView const& section : sections_) {
        column = std::move(column).child(section);
    }
    vorn::Div root = ui::type_style(vorn::div(), theme::type_scale::body, theme)
        .track_focus(root_)
        .size_full()
        .flex()
        .flex_col()
        .bg(palette.app_background)
        .text_color(palette.text)
        .child(vorn::div()
                   .flex()
                   .flex_none()
                   .items_center()
                   .justify_between()
                   .h(rems(3.0f))
                   .p_x(rems(1.5f))
                   .border_b(vorn::px(1))
                   .border_color(palette.border)
                   .bg(palette.surface)
                   .child(ui::type_style(vorn::div(), theme::type_scale::title, theme).child("Orlith UI kit"))
                   .child(std::move(appearance)))
        .child(std::move(column));
    return ui::focus_navigation(std::move(root));
}

void register_actions() { ui::register_actions(); }

void prepare(vorn::App& app)
{
    // The theme's global marks an application that is already prepared. `open` prepares before it
    // makes the window and show_in does so again, and the second call returns here.
    if (app.has_global<theme::Theme>()) {
        return;
    }
    app.set_asset_source(std::make_shared<Assets>());
    theme::init(theme::ThemePreference::System, app);
    ui::init(app);
}

Opened show_in(vorn::AnyWindowHandle window, vorn::App& app)
{
    prepare(app);
    vorn::Entity<ControlsSection> controls = app.new_entity<ControlsSection>();
    vorn::Entity<MotionSection> motion = app.new_entity<MotionSection>();
    vorn::Entity<MenusSection> menus = app.new_entity<MenusSection>([](vorn::Context<MenusSection>& cx) { return MenusSection(cx); });
    vorn::Entity<TextInputsSection> text_inputs =
        app.new_entity<TextInputsSection>([](vorn::Context<TextInputsSection>& cx) { return TextInputsSection(cx); });
    // The order of this list is the order on the page and the index for show_section: 0 controls,
    // 1 menus, 2 text inputs, 3 motion.
    vorn::Entity<Gallery> gallery = app.new_entity<Gallery>([&](vorn::Context<Gallery>&) {
        return Gallery(std::vector<vorn::AnyView>{vorn::AnyView(controls), vorn::AnyView(menus), vorn::AnyView(text_inputs),
                                                  vorn::AnyView(motion)},
                       app.focus_handle());
    });
    (void)app.update_window_id<vorn::Window>(window.window_id(), [&](vorn::Window& w, vorn::App& app) {
        w.set_title("Orlith UI kit");
        w.set_root(vorn::AnyView(gallery));
        // A window may have no input, in which case the root is set but nothing is focused.
        if (vorn::WindowInput* input = w.input()) {
            input->focus(app.read_entity(gallery).root_focus(), app);
        }
    });
    return {window, gallery, controls, motion, menus, text_inputs};
}

util::Result<vorn::AnyWindowHandle> open_window(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds)
{
    vorn::WindowOptions options;
    options.window_bounds = vorn::WindowBounds::windowed(bounds);
    options.app_id = "orlith";
    // `options` is captured by reference, so the callback has to run before this function returns.
    return app.try_add_window(
        vorn::TypeId::of<vorn::Window>(),
        [&](vorn::AnyWindowHandle h, vorn::App& app) -> util::Result<std::unique_ptr<vorn::WindowBase>> {
            return vorn::Window::open(h, options, app);
        });
}

util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds)
{
    prepare(app);
    util::Result<vorn::AnyWindowHandle> opened = open_window(app, bounds);
    // On failure the error goes to the caller before any section is made; the application stays
    // prepared, so a later attempt skips that step.
    if (!opened) {
        return std::unexpected(std::move(opened.error()));
    }
    return show_in(*opened, app);
}

}  // namespace gallery
