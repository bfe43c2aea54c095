// Menus, menu rows and dialogs as they draw, through the real text system, icons and renderer, in
// the light and the dark palette: a menu with a hovered, a keyboard-selected, a disabled, a danger
// and a checked row, an expanded group and an open submenu beside the rows in every tone and
// state; then each kind of dialog over its scrim.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "ui/context_menu.h"
#include "ui/dialog.h"
#include "ui/icon/assets.h"
#include "ui/menu_row.h"
#include "ui/type_styled.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/sheet_fixture.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace ui::menus_golden {
namespace {

using context_menu::ContextMenu;
using menu_row::MenuRow;
using menu_row::Tone;
using vorn::px;
using vorn::rems;

// An action with no data, there only because the rows that can be chosen take an action to carry.
// Nothing in this test handles it, as no row is ever clicked.
struct Noop : vorn::TypedAction<Noop> {
    static constexpr std::string_view action_name = "golden::Noop";
};

// The root view of the window. It keeps no state of its own and runs `build` again at each render,
// so whatever has to survive from frame to frame, such as the menu entity in menus(), must be held
// outside the elements that `build` returns.
struct Sheet {
    std::function<vorn::AnyElement(vorn::Window&, vorn::App&)> build;
    vorn::AnyElement render(vorn::Window& window, vorn::Context<Sheet>& cx) { return build(window, cx); }
};

// Fills a menu that ContextMenu::make hands over and passes it back by value, each call in the
// chain consuming the result of the one before. The order matters to menus(): leaving out the
// "Page" label, Rename is 0, Duplicate 1, Move to project 2, Pinned 3 and Font 4, and that 4 is
// what open_submenu is given. The 2 passed to disclosure matches the two nested rows after it.
ContextMenu sample_menu(ContextMenu m, vorn::Window&, vorn::App&)
{
    return std::move(m)
        .label("Page")
        .icon_item("Rename", icon::IconName::Enter, Noop{})
        .item("Duplicate", Noop{})
        .disabled_item("Move to project")
        .icon_option("Pinned", icon::IconName::ChevronRight, true, Noop{})
        .submenu("Font",
                 [](ContextMenu sub, vorn::Window&, vorn::App&) {
                     // One option is checked and two are not, so the open submenu shows both
                     // states of the mark.
                     return std::move(sub).option("Serif", true, Noop{}).option("Sans", false, Noop{}).option("Mono", false, Noop{});
                 })
        .disclosure("Export", std::nullopt, 2, true)
        .item("Word (.docx)", Noop{})
        .nested()
        .item("Markdown", Noop{})
        .nested()
        .separator()
        .item("Delete", Noop{})
        .tone(Tone::Danger)
        .metadata("Edited 2 minutes ago")
        .notes({"Deleted pages stay in the trash", "for thirty days."}, std::nullopt);
}

// Draws the rows on their own, without a ContextMenu around them, so states such as selected and
// disabled are set directly on each row and need no events to bring them about.
vorn::AnyElement rows_table(vorn::App& app)
{
    vorn::Div column = context_menu::menu_surface(app).w(px(250));
    for (Tone tone : {Tone::Primary, Tone::Secondary, Tone::Danger, Tone::Muted}) {
        // Muted is the fallback of this chain, so a tone added to the list above would be labelled
        // "Muted" until it gets a case here.
        char const* name = tone == Tone::Primary ? "Primary" : tone == Tone::Secondary ? "Secondary" : tone == Tone::Danger ? "Danger" : "Muted";
        // Each tone gets a block of ten ids and uses the first three: a tone of value 2 takes 20,
        // 21 and 22. Ids have to differ between the rows, so a block may not grow past ten rows or
        // reach 90 and 91, which the last two rows use.
        std::uint64_t const base = static_cast<std::uint64_t>(tone) * 10;
        // from_static is fit for these names because they are string literals, which live as long
        // as the program.
        column = std::move(column)
                     .child(MenuRow(vorn::ElementId(base), util::SharedString::from_static(name)).tone(tone).blank_icon())
                     .child(MenuRow(vorn::ElementId(base + 1), util::SharedString::from_static(name)).tone(tone).selected(true).icon(icon::IconName::Close).trailing_label("Selected"))
                     .child(MenuRow(vorn::ElementId(base + 2), util::SharedString::from_static(name)).tone(tone).disabled(true).blank_icon().locked());
    }
    // Two variants shown once rather than in every tone: a selected row with the stronger
    // highlight and an inset, and a row with a second line of text.
    return vorn::into_any_element(std::move(column)
                                      .child(MenuRow(vorn::ElementId(std::uint64_t(90)), "Strong highlight").selected(true).strong_highlight(true).inset(true))
                                      .child(MenuRow(vorn::ElementId(std::uint64_t(91)), "With a description").description("Shown under the label")));
}

class MenusGolden : public vorn_linux::testing::GlTest {
protected:
    // Set in the constructor so that it is in place before a test body calls expect_golden.
    MenusGolden() { golden_dir_ = "tests/gl/golden"; }

    // Draws `build` in a window of the size given, lets `act` change things between frames, and
    // renders the last frame.
    vorn_linux::testing::Rendered sheet(bool dark, float width, float height,
                                        std::function<vorn::AnyElement(vorn::Window&, vorn::App&)> build,
                                        std::function<void(vorn::AnyWindowHandle, vorn::TestAppContext&)> act = {})
    {
        // This is the fixture's window, not the view named Sheet above, hence the full
        // qualification. The callback prepares the app before any view exists: the builders read
        // the active theme as they run, so the theme has to be a global by the first draw.
        vorn_linux::testing::Sheet window(*renderer_, {px(width), px(height)}, "../vorn_linux/text/tests/fonts/fonts.conf",
                                          [&](vorn::App& app) {
                                              app.set_asset_source(std::make_shared<icon::Assets>());
                                              app.reduced_motion = true;
                                              theme::Theme theme{theme::Palette::light(), theme::Palette::dark(),
                                                                 theme::Faces::resolve(app.text_system()->all_font_names())};
                                              // The theme carries both palettes and this flag
                                              // picks one. It must be set before the theme is
                                              // moved into the global on the next line.
                                              theme.is_dark = dark;
                                              app.set_global(std::move(theme));
                                          });
        vorn::TestAppContext& cx = window.cx;
        // `build` is moved into the view here and must not be used again further down in this
        // function.
        auto view = cx.new_entity<Sheet>([&](vorn::Context<Sheet>&) { return Sheet{std::move(build)}; });
        // notify marks the view as changed, so that present has a new frame to draw even when
        // nothing else has touched the view.
        auto draw = [&] {
            cx.update_entity(view, [](Sheet&, vorn::Context<Sheet>& c) { c.notify(); });
            window.present();
        };
        window.show(vorn::AnyView(view));
        draw();
        // `act` runs only after a first draw because menus() creates its menu while building that
        // frame; earlier, the optional it dereferences would still be empty. The test for an empty
        // function is needed too, as dialog() passes none and calling an empty std::function
        // throws.
        if (act) {
            act(window.handle, cx);
        }
        // Pictures load and submenus find their rows over a few frames.
        for (int i = 0; i < 4; ++i) {
            // Work that is waiting gets to finish before each draw, so what one frame sets going
            // can show in the next.
            cx.run_until_parked();
            draw();
        }
        return window.render(*this);
    }

    vorn_linux::testing::Rendered menus(bool dark)
    {
        // Shared by the two lambdas below: the first fills the optional, the second reads it. Each
        // call of menus() makes its own, so the light and the dark sheet never share a menu.
        auto menu = std::make_shared<std::optional<vorn::Entity<ContextMenu>>>();
        auto build = [menu](vorn::Window& window, vorn::App& app) {
            theme::Theme const& theme = theme::ActiveTheme::theme(app);
            // The builder runs for every frame, at least five times per sheet, but the menu is
            // made only once. Making it anew each time would throw away the selection and the open
            // submenu that are set after the first draw.
            if (!*menu) {
                *menu = ContextMenu::make(app.focus_handle(), window, app, sample_menu);
            }
            // The wide gap leaves room for the submenu between the columns. At 16 px to the rem
            // the row needs 16 + 240 + 192 + 250 + 16 = 714 px, which fits the 820 px window.
            return vorn::into_any_element(type_style(vorn::div(), theme::type_scale::body, theme)
                                              .size_full()
                                              .flex()
                                              .flex_row()
                                              .items_start()
                                              .gap(rems(12.0f))
                                              .p(rems(1.0f))
                                              .bg(theme.palette().app_background)
                                              .text_color(theme.palette().text)
                                              .child(vorn::div().w(px(240)).child(vorn::AnyView(**menu)))
                                              .child(rows_table(app)));
        };
        // Brings about the states that need a live menu. The pointer position is a fixed point in
        // the window, so adding, removing or resizing a row above Delete means finding a new y for
        // it.
        return sheet(dark, 820, 560, build, [menu](vorn::AnyWindowHandle handle, vorn::TestAppContext& cx) {
            cx.update([&](vorn::App& app) {
                (void)app.update_window_id<vorn::Window>(handle.window_id(), [&](vorn::Window& window, vorn::App& app) {
                    // The menu is updated in a scope of its own, which ends before the mouse event
                    // is dispatched, so handlers of that event are free to update the same menu.
                    app.update_entity(**menu, [&](ContextMenu& m, vorn::Context<ContextMenu>& mcx) {
                        m.open_submenu(4, false, window, mcx);
                        // Down from nothing: Rename; down again: Duplicate, the keyboard's row.
                        m.select_from(true, mcx);
                        m.select_from(true, mcx);
                    });
                    // The pointer over Delete.
                    window.dispatch_event(vorn::MouseMoveEvent{{px(60), px(285)}, std::nullopt, {}}, app);
                });
            });
        });
    }

    // `kind` turns the common dialog into the variant to be drawn. The method shares its name with
    // the namespace, yet `dialog::Dialog` still resolves, since lookup of a name before `::`
    // ignores functions.
    vorn_linux::testing::Rendered dialog(bool dark, std::function<dialog::Dialog(dialog::Dialog)> kind)
    {
        // `kind` is captured by copy because the builder outlives this call's arguments in the
        // view and is run for every frame, with a fresh dialog each time.
        return sheet(dark, 640, 420, [kind](vorn::Window&, vorn::App& app) {
            theme::Theme const& theme = theme::ActiveTheme::theme(app);
            dialog::Dialog d = dialog::Dialog("rename", "Rename the page")
                                   .description("The new title shows in the library and the sidebar.")
                                   .close_label("Close")
                                   .on_dismiss([](vorn::Window&, vorn::App&) {})
                                   .child(vorn::div()
                                              .h(rems(2.0f))
                                              .rounded(rems(0.5f))
                                              .border_1()
                                              .border_color(theme.palette().border)
                                              .p_x(rems(0.75f))
                                              .flex()
                                              .items_center()
                                              .child("A letter that arrives too late"))
                                   .action(vorn::into_any_element(vorn::div().p_x(rems(0.75f)).h(rems(2.0f)).flex().items_center().rounded(rems(0.5f)).bg(theme.palette().primary).text_color(theme.palette().on_primary).child("Rename")));
            // The page has text and a background of its own so that the scrim has something to
            // cover.
            return vorn::into_any_element(type_style(vorn::div(), theme::type_scale::body, theme)
                                              .size_full()
                                              .p(rems(1.0f))
                                              .bg(theme.palette().app_background)
                                              .text_color(theme.palette().text)
                                              .child("The page behind the dialog.")
                                              .child(kind(std::move(d))));
        });
    }
};

TEST_F(MenusGolden, AMenuWithItsRowStatesAndTheRowsInEveryTone)
{
    expect_golden("menus_light", menus(false), 6);
    expect_golden("menus_dark", menus(true), 6);
}

TEST_F(MenusGolden, EachDialogKindOverItsScrim)
{
    // `make` has the type that dialog() takes. "plain" returns its argument unchanged and is the
    // baseline for the other three.
    struct Kind {
        char const* name;
        std::function<dialog::Dialog(dialog::Dialog)> make;
    } const kinds[] = {
        {"plain", [](dialog::Dialog d) { return d; }},
        {"wide", [](dialog::Dialog d) { return std::move(d).wide(); }},
        {"top_anchored", [](dialog::Dialog d) { return std::move(d).top_anchored(); }},
        {"alert", [](dialog::Dialog d) { return std::move(d).alert(); }},
    };
    for (Kind const& kind : kinds) {
        for (bool dark : {false, true}) {
            // Four kinds in two palettes give eight pictures, with names such as
            // "dialog_wide_dark"; a new kind needs two more. The leading std::string is required,
            // as two C strings cannot be joined with `+`.
            expect_golden(std::string("dialog_") + kind.name + (dark ? "_dark" : "_light"), dialog(dark, kind.make), 6);
        }
    }
}

}  // namespace
}  // namespace ui::menus_golden
