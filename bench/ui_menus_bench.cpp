// Menus on the CPU, each a whole frame laid out, prepainted and painted into the scene: a menu of
// 40 rows with its submenu open, a list of 1,000 menu rows scrolled a little each frame, and the
// gallery with its page menu open. The 1,000 rows stand in a uniform list, which lays out and
// paints only the rows in view.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

#include "bench/kit_screen.h"
#include "bench/paths.h"
#include "examples/ui_gallery/gallery.h"
#include "ui/context_menu.h"
#include "ui/menu_row.h"
#include "ui/popup_opening.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/elements/scroll_handle.h"
#include "vorn/elements/uniform_list.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/fontconfig_fonts.h"
#include "vorn_linux/text/linux_text_system.h"

namespace {

using namespace std::chrono_literals;
using ui::context_menu::ContextMenu;

// The action given to the rows of the menus here. The benchmarks only draw those rows and never
// choose one, so it carries no data.
struct Noop : vorn::TypedAction<Noop> {
    static constexpr std::string_view action_name = "bench::Noop";
};

using bench::Screen;

// Fills the menu handed in by ContextMenu::make and gives it back. Each builder call consumes the
// menu and returns it, so the result must be assigned again at every step.
ContextMenu forty_rows(ContextMenu menu, vorn::Window&, vorn::App&)
{
    // The submenu is added first, which makes it row 0, the index that open_submenu is given
    // below. A row added before it would break that.
    menu = std::move(menu).submenu("Font", [](ContextMenu sub, vorn::Window&, vorn::App&) {
        return std::move(sub).option("Serif", true, Noop{}).option("Sans", false, Noop{}).option("Mono", false, Noop{});
    });
    // Starts at 1 because the submenu is already the first of the forty rows. Multiples of 7 get
    // an icon, so 7, 14, 21, 28 and 35 are icon rows and the other 34 are plain.
    for (int i = 1; i < 40; ++i) {
        menu = i % 7 == 0 ? std::move(menu).icon_item(util::SharedString(fmt::format("Chapter {}", i)), ui::icon::IconName::Enter, Noop{})
                          : std::move(menu).item(util::SharedString(fmt::format("Chapter {}", i)), Noop{});
    }
    return menu;
}

void BM_MenuOfFortyRowsWithItsSubmenuOpen(benchmark::State& state)
{
    std::optional<vorn::Entity<ContextMenu>> menu;
    Screen s([&](vorn::Window& window, vorn::App& app) {
        // The menu is made on the first render only and kept outside the lambda; making it anew
        // for each frame would lose the open submenu.
        if (!menu) {
            menu = ContextMenu::make(app.focus_handle(), window, app, forty_rows);
        }
        return vorn::into_any_element(vorn::div().size_full().child(vorn::div().w(vorn::px(240)).child(vorn::AnyView(*menu))));
    });
    s.with_window([&](vorn::Window& window, vorn::App& app) {
        // Dereferencing the menu needs the render function above to have run already, since that
        // is where it is made.
        app.update_entity(*menu, [&](ContextMenu& m, vorn::Context<ContextMenu>& cx) { m.open_submenu(0, true, window, cx); });
    });
    // The submenu's first frames are drawn before the timing starts.
    s.draw();
    s.draw();
    for (auto _ : state) {
        s.draw();
    }
}
BENCHMARK(BM_MenuOfFortyRowsWithItsSubmenuOpen)->Unit(benchmark::kMicrosecond);

void BM_ThousandMenuRowsScrolled(benchmark::State& state)
{
    // Lives outside the render function, so the position set in the loop carries over to the list
    // built for the next frame.
    vorn::ScrollHandle scroll;
    Screen s([&](vorn::Window& window, vorn::App&) {
        // Builds one row from its index, which also serves as its element id, so a row keeps its
        // identity from frame to frame while the list scrolls. Row 3 alone is drawn selected.
        auto row = [](std::size_t i) {
            return vorn::into_any_element(ui::menu_row::MenuRow(vorn::ElementId(std::uint64_t(i)), util::SharedString(fmt::format("Scene {}", i)))
                                              .blank_icon()
                                              .trailing_label("12 min")
                                              .selected(i == 3)
                                              .on_click([](vorn::ClickEvent const&, vorn::Window&, vorn::App&) {}));
        };
        return vorn::into_any_element(vorn::div().size_full().child(
            vorn::uniform_list("list", 1000, vorn::px(32), scroll, window, row).w(vorn::px(320)).h(vorn::px(700))));
    });
    float offset = 0.0f;
    for (auto _ : state) {
        // Moves 30 px a frame, a little less than one 32 px row. After 667 steps the offset is
        // -20010 and the next frame starts again at 0. The rows are 32,000 px tall in all, so the
        // 700 px view never reaches their end.
        offset = offset > -20000.0f ? offset - 30.0f : 0.0f;
        scroll.set_offset({vorn::px(0), vorn::px(offset)});
        s.draw();
    }
}
BENCHMARK(BM_ThousandMenuRowsScrolled)->Unit(benchmark::kMicrosecond);

void BM_GalleryWithItsPageMenuOpen(benchmark::State& state)
{
    vorn::TestAppContext cx(std::make_shared<vorn_linux::LinuxTextSystem>(*vorn_linux::FontconfigFonts::from_file(bench::test_fonts_conf())));
    auto platform = std::make_shared<vorn::TestPlatformWindow>();
    platform->size = {vorn::px(1000), vorn::px(760)};
    vorn::AnyWindowHandle handle = cx.update([&](vorn::App& app) {
        return vorn::add_test_window(app, platform);
    });
    // Set before the gallery is shown, so that its frames are built with reduced motion from the
    // start.
    cx.update([&](vorn::App& app) { app.reduced_motion = true; });
    gallery::Opened opened = cx.update([&](vorn::App& app) { return gallery::show_in(handle, app); });
    // Marks the menus section as changed and draws, so each call measures a fresh render of the
    // section and not a repeat of the last frame.
    auto draw = [&] {
        cx.update_entity(opened.menus, [](gallery::MenusSection&, vorn::Context<gallery::MenusSection>& c) { c.notify(); });
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(handle.window_id(), [](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        });
    };
    // The section is drawn once before the menu opens, as the menu is placed by the anchor of its
    // trigger.
    draw();
    cx.update([&](vorn::App& app) {
        (void)app.update_window_id<vorn::Window>(handle.window_id(), [&](vorn::Window& window, vorn::App& app) {
            app.update_entity(opened.menus, [&](gallery::MenusSection& section, vorn::Context<gallery::MenusSection>& mcx) {
                // The anchor is dereferenced unchecked, so the name must be that of an element the
                // section has registered.
                section.open_menu(gallery::MenuKind::Page, ui::menu_slot::Placement::below(*section.anchors().get("menu-trigger")),
                                  [](ContextMenu m, vorn::Window&, vorn::App&) { return std::move(m).item("Rename", Noop{}).item("Delete", Noop{}); },
                                  window, mcx);
            });
        });
    });
    // Shows the menu once, untimed, so that the loop starts with it already open.
    draw();
    for (auto _ : state) {
        draw();
    }
    // This reference to the window is let go first, then the app is released, and the work still
    // queued runs while the context is alive.
    platform.reset();
    cx.release_app();
    cx.run_until_parked();
}
BENCHMARK(BM_GalleryWithItsPageMenuOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
