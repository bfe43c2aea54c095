// A window that hosts the search palette as the workspace does.

#include "examples/search_palette/host.h"

#include "examples/ui_gallery/assets.h"
#include "examples/ui_gallery/gallery.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace search_palette {

using workspace::search::SearchWriting;
using workspace::search::palette::PaletteEvent;
using workspace::search::palette::SearchPalette;

// Toggling builds a palette entity and subscribes to it; the next render adds that entity as a
// child of the root, and each event it sends ends in close(), which drops the palette and its
// subscription and moves the focus. The palette, the subscription and the saved focus belong to
// one opening: toggle() fills them and close() clears them. open() does the app-wide setup before
// it makes the window, then builds the host inside that window's update, where both the root view
// and the focus can be set.
Host::Host(connection::Connection connection, vorn::Context<Host>& cx)
    : focus_handle(cx.focus_handle()), connection_(std::move(connection))
{
}

void Host::toggle(vorn::Window& window, vorn::Context<Host>& cx)
{
    // Without this global the call does nothing at all, so it would not close a palette that is
    // already open either.
    if (!cx.app().has_global<workspace::search::ShowSearch>()) {
        return;
    }
    if (palette) {
        close(window, cx);
        return;
    }
    // Read before the palette is built, so it names what had the focus before the palette could
    // take it.
    restore_focus_ = window.input()->focused(cx);
    palette = cx.new_entity<SearchPalette>([&](vorn::Context<SearchPalette>& palette_cx) {
        return SearchPalette::create(connection_, std::nullopt, window, palette_cx);
    });
    subscription_ = cx.subscribe_in(*palette, window, [](Host& host, vorn::Entity<SearchPalette> const&, PaletteEvent const& event,
                                                         vorn::Window& window, vorn::Context<Host>& cx) {
        // Each event closes the palette, but only Open carries a hit to keep. Clearing the saved
        // focus first makes close() fall back to the host's own handle, so a chosen hit does not
        // send the focus to the earlier element.
        if (auto const* open = std::get_if<workspace::search::palette::Open>(&event)) {
            host.opened.push_back(open->hit);
            host.restore_focus_.reset();
        }
        host.close(window, cx);
    });
    cx.notify();
}

void Host::close(vorn::Window& window, vorn::Context<Host>& cx)
{
    palette.reset();
    subscription_.reset();
    window.input()->focus(restore_focus_.value_or(focus_handle), cx);
    restore_focus_.reset();
    cx.notify();
}

vorn::AnyElement Host::render(vorn::Window&, vorn::Context<Host>& cx)
{
    theme::Palette const& colours = theme::ActiveTheme::theme(cx).palette();
    auto root = vorn::div()
                    .id("search-host")
                    .track_focus(focus_handle)
                    .size_full()
                    .bg(colours.surface)
                    .text_color(colours.text)
                    .p(vorn::px(16))
                    .on_action<SearchWriting>(cx.listener<SearchWriting>(
                        [](Host& host, SearchWriting const&, vorn::Window& window, vorn::Context<Host>& cx) { host.toggle(window, cx); }))
                    .child(util::SharedString(opened.empty() ? std::string("Press Control and K to search.")
                                                             : "Opened " + opened.back().title));
    // The child is present only while the palette is held, which is why toggle() and close() both
    // notify after changing it.
    if (palette) {
        root = std::move(root).child(vorn::AnyView(*palette));
    }
    return vorn::into_any_element(std::move(root));
}

util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, connection::Connection connection)
{
    // The theme global marks the whole block as done, so a second window in the same app skips it,
    // key bindings included.
    if (!app.has_global<theme::Theme>()) {
        app.set_asset_source(std::make_shared<gallery::Assets>());
        theme::init(theme::ThemePreference::System, app);
        ui::register_actions();
        ui::init(app);
        workspace::search::palette::register_actions();
        app.bind_keys(workspace::search::palette::key_bindings());
        app.set_global(workspace::search::ShowSearch{});
    }
    util::Result<vorn::AnyWindowHandle> made = gallery::open_window(app, bounds);
    if (!made) {
        return std::unexpected(std::move(made.error()));
    }
    // The host handle stays empty until the update below fills it.
    Opened result{*made, {}};
    (void)app.update_window_id<vorn::Window>(made->window_id(), [&](vorn::Window& window, vorn::App& app) {
        result.host = app.new_entity<Host>([&](vorn::Context<Host>& cx) { return Host(std::move(connection), cx); });
        window.set_title("Orlith search");
        window.set_root(vorn::AnyView(result.host));
        window.input()->focus(result.host.read(app).focus_handle, app);
    });
    return result;
}

}  // namespace search_palette
