// A window that stands a plain view beside a page.

#include "examples/side_panel/host.h"

#include "examples/ui_gallery/assets.h"
#include "examples/ui_gallery/gallery.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace side_panel {

using workspace::side_panel::beside::Beside;
using workspace::side_panel::beside::ShownPanel;

// Two small views and the function that puts them in a window. open() creates the panel entity,
// hands it the chat view to show, and then builds the host around both before making it the
// window's root. The host only lays out a row; the panel's width is kept by the Beside entity, and
// the page takes whatever that leaves.
vorn::AnyElement PlainChat::render(vorn::Window&, vorn::Context<PlainChat>& cx)
{
    theme::Palette const& colours = theme::ActiveTheme::theme(cx).palette();
    return vorn::into_any_element(vorn::div()
                                      .size_full()
                                      .p(vorn::px(16))
                                      .border_l(vorn::px(1))
                                      .border_color(colours.divider)
                                      .bg(colours.surface_raised)
                                      .child(util::SharedString::from_static("Chat")));
}

// The page is the only child given flex_1 here, so it gives up or regains room as the panel's
// width changes. In a window 1440 px wide, a panel of 504 leaves 936 for the page.
vorn::AnyElement Host::render(vorn::Window&, vorn::Context<Host>& cx)
{
    theme::Palette const& colours = theme::ActiveTheme::theme(cx).palette();
    return vorn::into_any_element(vorn::div()
                                      .id("side-panel-host")
                                      .size_full()
                                      .flex()
                                      .flex_row()
                                      .bg(colours.surface)
                                      .text_color(colours.text)
                                      .child(vorn::div().flex_1().h_full().p(vorn::px(16)).child(
                                          util::SharedString::from_static("The page. Drag the chat's left edge, or focus it and press Left, Right, Home or End.")))
                                      .child(vorn::AnyView(beside)));
}

util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds)
{
    // The theme global stands for the whole setup, so opening another window in the same app does
    // not repeat it.
    if (!app.has_global<theme::Theme>()) {
        app.set_asset_source(std::make_shared<gallery::Assets>());
        theme::init(theme::ThemePreference::System, app);
        ui::register_actions();
        ui::init(app);
    }
    util::Result<vorn::AnyWindowHandle> made = gallery::open_window(app, bounds);
    if (!made) {
        return std::unexpected(std::move(made.error()));
    }
    // The host handle is empty at first and is assigned inside the update, once the window exists.
    Opened result{*made, {}};
    (void)app.update_window_id<vorn::Window>(made->window_id(), [&](vorn::Window& window, vorn::App& app) {
        auto beside = app.new_entity<Beside>([](vorn::Context<Beside>& cx) { return Beside(cx.focus_handle()); });
        auto chat = app.new_entity<PlainChat>([](vorn::Context<PlainChat>&) { return PlainChat{}; });
        // Done after both entities exist, because the panel is given a view made from the chat's
        // handle, and before the host becomes the root, so the panel already has its content when
        // the window gets its view.
        app.update_entity(beside, [&](Beside& b, vorn::Context<Beside>& cx) { b.show(ShownPanel{vorn::AnyView(chat), true}, cx); });
        result.host = app.new_entity<Host>([&](vorn::Context<Host>&) { return Host{beside, chat}; });
        window.set_title("Orlith side panel");
        window.set_root(vorn::AnyView(result.host));
    });
    return result;
}

}  // namespace side_panel
