// The sidebars and the workspace's menus as they draw in the workspace frame through the real text
// system, icons and renderer, over the stand-in's library, in the light and the dark palette: the
// project sidebar with a page menu open and with its rename field, the library sidebar with a
// rename field, the settings sidebar, the project menu, and the preview over the library home.

#include <gtest/gtest.h>

#include "vorn/elements/text.h"
#include "workspace/shell/account_control.h"
#include "workspace/shell/frame.h"
#include "workspace/shell/root.h"
#include "workspace/sidebars/tests/golden_pane.h"

namespace workspace {
namespace {

using namespace std::chrono_literals;
using navigation::Place;
using vorn::point;
using vorn::px;

// In pixels. The tests' fixed points depend on this size: x = 800 has to be inside the window and
// well to the right of the sidebar.
constexpr int width = 900;
constexpr int height = 560;

// Each test draws the light palette and then the dark one in the same window and workspace. A pass
// therefore has to undo what it opened, or the dark image would start from the light pass's
// leftovers.
class SidebarsGolden : public testing::GoldenPaneTest {
protected:
    SidebarsGolden() : GoldenPaneTest("sidebars/tests/gl/golden", width, height) {}

    // The workspace's frame at the current place, its sidebar drawn by the workspace.
    void show_frame()
    {
        // The pane keeps this function and runs it for each frame, so the place and the sidebar's
        // state are read from the workspace anew and a later navigation needs no second
        // show_frame.
        show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            Place const& place = w.history().current;
            shell::FrameState state;
            // A place that is neither the settings nor the library counts as a page, a project's
            // own place included.
            state.where = place.is<Place::Settings>() ? shell::Where::Settings
                          : place.is<Place::Library>() ? shell::Where::Library
                                                       : shell::Where::Page;
            state.sidebar_open = w.sidebar_open;
            state.search_enabled = true;
            state.can_go_back = !w.history().back.empty();
            shell::FrameParts parts;
            // The frame's own buttons do nothing here; the tests move about through navigate and
            // the sidebars' rows.
            auto none = [](vorn::ClickEvent const&, vorn::Window&, vorn::App&) {};
            parts.on_back = parts.on_forward = parts.on_toggle_sidebar = parts.on_exit_minimal = parts.on_go_to_library = none;
            // `place` is copied into the callback, so the project pointer taken below points into
            // the callback's own copy.
            parts.navigation = [&w, &window, &c, place] {
                // Null for a place without a project, such as the library home, which then gets
                // the library sidebar.
                auto const* project = place.project();
                return vorn::into_any_element(shell::sidebar_frame().child(
                    project ? w.render_project_nav(*project, window, c) : w.render_library_sidebar(window, c)));
            };
            parts.settings_navigation = [&w, &window, &c] {
                return vorn::into_any_element(shell::sidebar_frame().child(w.render_settings_sidebar(window, c)));
            };
            parts.account_control = [] {
                return shell::account_control::as_target(vorn::into_any_element(shell::account_control::AccountControl{
                    account::avatar::ProfileAvatar("A", nullptr), "Ada", false, ui::anchors::Anchors(), std::nullopt}));
            };
            parts.preview_strip = [&w, &window, &c] { return w.render_sidebar_preview(window, c); };
            // The preview panel is handed the same account control as the docked sidebar, so both
            // show it at the foot.
            parts.preview_panel = [&w, &window, &c, account = parts.account_control] {
                return w.render_previewed_sidebar(account, window, c);
            };
            parts.content = vorn::into_any_element(
                vorn::div().p(vorn::rems(3.0f)).text_color(theme::ActiveTheme::theme(c).palette().text).child(util::SharedString::from_static("The Salt Road")));
            vorn::Div root = shell::render_frame(shell::root_element(w.focus_handle(), window, c), state, std::move(parts), window, c);
            shell::Overlays overlays;
            // The pane adds no popups when the drawing function makes the whole window, so the
            // menus have to be added here to appear in the images.
            overlays.menus = w.menu_slot().render(ui::menu_slot::host_priority, window, c);
            return vorn::into_any_element(shell::add_overlays(std::move(root), std::move(overlays)));
        }, true);
    }

    // Waits until the project list has been fetched and then draws it. Before that, the recent
    // rows a test wants to press may not be on screen.
    void settle_library()
    {
        ASSERT_TRUE(run_until([&] {
            return read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.library()).projects().state == library::remote::State::Fresh; });
        }));
        frame();
    }
};

TEST_F(SidebarsGolden, TheProjectSidebarWithAPageMenuAndWithItsRenameField)
{
    for (bool dark : {false, true}) {
        set_dark(dark);
        show_frame();
        navigate_to_page("project-salt-road", "page-salt-road-1");
        click(*target("project.page", "page-salt-road-2"), vorn::MouseButton::right());
        expect("project_sidebar_page_menu", dark);
        // The point lies in the content, outside the menu, so the press closes it before the
        // rename starts.
        click(point(px(800), px(500)));
        cx->advance_clock(1s);
        click(*target("project.rename"));
        expect("project_sidebar_rename", dark);
        // Ends the rename, which would otherwise still show its field in the dark pass.
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.library().update(c, [&](library::Library& l, vorn::Context<library::Library>& lc) { l.stop_renaming_project(window, lc); });
        });
        // Going back to the library makes the next pass open the page by a fresh navigation.
        go(Place::Library{});
    }
}

TEST_F(SidebarsGolden, TheLibrarySidebarWithARenameFieldAndTheProjectMenu)
{
    for (bool dark : {false, true}) {
        set_dark(dark);
        show_frame();
        settle_library();
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.library().update(c, [&](library::Library& l, vorn::Context<library::Library>& lc) {
                (void)l.start_rename_project("project-letters", window, lc);
            });
        });
        expect("library_sidebar_rename", dark);
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.library().update(c, [&](library::Library& l, vorn::Context<library::Library>& lc) { l.stop_renaming_project(window, lc); });
        });
        // The update alone draws nothing. This frame puts the ordinary row back in place of the
        // field before the next press looks for its target.
        frame();
        // Another project than the renamed one; the second argument picks its row out of those
        // sharing the target name.
        click(*target("library.recent", "project-long-winter"), vorn::MouseButton::right());
        expect("project_menu", dark);
        click(point(px(800), px(500)));
        cx->advance_clock(1s);
        // The menu's first opening asked the service whether transfers are open, and the dark
        // menu shows its answer: on a loaded machine it can still be on its way here.
        ASSERT_TRUE(run_until([&] {
            // The value is optional, so the wait ends with either answer, yes or no, and goes on
            // just while there is none.
            return read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.transfers()).availability().available.has_value(); });
        }));
    }
}

TEST_F(SidebarsGolden, TheSettingsSidebar)
{
    for (bool dark : {false, true}) {
        set_dark(dark);
        show_frame();
        go(Place::Settings{2});
        expect("settings_sidebar", dark);
        // Without leaving, the dark pass would call navigate while already on this settings place.
        go(Place::Library{});
    }
}

TEST_F(SidebarsGolden, ThePreviewOverTheLibraryHome)
{
    for (bool dark : {false, true}) {
        set_dark(dark);
        show_frame();
        // The preview belongs to a closed sidebar, and settle_library's frame then draws the
        // window with it closed.
        update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>&) { w.sidebar_open = false; });
        settle_library();
        // 4 px from the left edge is inside the resting strip. Motion is reduced in this fixture,
        // so the panel is fully in without advancing the clock.
        move_to(point(px(4), px(300)));
        expect("preview", dark);
        // Beyond the panel's width, so the pointer leaves the strip and the dark pass starts with
        // the panel hidden.
        move_to(point(px(800), px(300)));
    }
}

}  // namespace
}  // namespace workspace
