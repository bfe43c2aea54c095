// The sidebars as the writer meets them: the project's pages and their menus, the library's recent
// projects, the settings' sections and the way back, and the preview that slides the library
// sidebar in from the window's edge.

#include <unordered_set>

#include <gtest/gtest.h>

#include "vorn/window/frame.h"
#include "workspace/sidebars/preview.h"
#include "workspace/settings/section.h"
#include "workspace/sidebars/settings_sidebar.h"
#include "workspace/sidebars/tests/pane_fixture.h"

namespace workspace {
namespace {

using namespace std::chrono_literals;
using menus::MenuOwner;
using navigation::History;
using navigation::Place;
using vorn::point;
using vorn::px;

// One preview goes through the whole table, so each row's expected values depend on the rows
// before it, and a step added in the middle shifts the generations after it. The generation counts
// the shows and hides made by the pointer: in, out and in again give 1, 2, 3. Hiding by the toggle
// leaves it at 3, and the next entry makes it 4.
TEST(SidebarPreview, TheHoverRule)
{
    // Every input carries this same instant, so the outcomes come from the order of the inputs
    // alone and not from time passing.
    runtime::Instant const t0{};
    struct Step {
        char const* what;
        enum { Enter, Leave, Closed, Opened } input;
        bool shown;
        std::uint64_t generation;
    };
    // The two toggles differ in what they leave behind. Closing the sidebar makes the preview
    // ignore the pointer until it has left once; opening it hides the preview, and the very next
    // entry shows it again.
    Step const steps[] = {
        {"the pointer enters the strip", Step::Enter, true, 1},
        {"entering again changes nothing", Step::Enter, true, 1},
        {"it leaves", Step::Leave, false, 2},
        {"leaving again changes nothing", Step::Leave, false, 2},
        {"the toggle closed the sidebar under the pointer", Step::Closed, false, 2},
        {"so the strip does not pop the preview up", Step::Enter, false, 2},
        {"until the pointer has left", Step::Leave, false, 2},
        {"and comes back", Step::Enter, true, 3},
        {"the toggle hides it", Step::Opened, false, 3},
        {"an opened sidebar holds nothing back", Step::Enter, true, 4},
    };
    shell::SidebarPreview preview;
    for (auto const& step : steps) {
        switch (step.input) {
        case Step::Enter: preview.hovered(true, t0); break;
        case Step::Leave: preview.hovered(false, t0); break;
        case Step::Closed: preview.sidebar_toggled(false); break;
        case Step::Opened: preview.sidebar_toggled(true); break;
        }
        EXPECT_EQ(preview.showing, step.shown) << step.what;
        EXPECT_EQ(preview.generation, step.generation) << step.what;
    }
}

// The slide is worked out from the preview's last change and the instant asked about, so the test
// can look at any moment without drawing a frame. The last argument stands for reduced motion.
TEST(SidebarPreview, ThePanelSlidesFor260msFromEachChange)
{
    using sidebars::preview::slide;
    runtime::Instant const t0 = runtime::Instant{} + 1s;
    shell::SidebarPreview preview;
    EXPECT_FALSE(slide(preview, t0, false).drawn) << "nothing before the first hover";

    preview.hovered(true, t0);
    EXPECT_TRUE(slide(preview, t0, false).drawn);
    EXPECT_LT(slide(preview, t0, false).in, 0.01f) << "it starts off-screen";
    EXPECT_TRUE(slide(preview, t0 + 100ms, false).moving);
    // The end of the slide is inclusive: at exactly 260 ms the panel is fully in and no longer
    // moving, so nothing needs to be animated after it.
    EXPECT_FLOAT_EQ(slide(preview, t0 + 260ms, false).in, 1.0f);
    EXPECT_FALSE(slide(preview, t0 + 260ms, false).moving);

    // The slide-out is timed from this moment, not from the first hover. The panel is still drawn
    // at 259 ms, or its way out would be cut short, and is gone at 260 ms.
    preview.hovered(false, t0 + 1s);
    EXPECT_TRUE(slide(preview, t0 + 1s + 259ms, false).drawn) << "it slides out";
    EXPECT_GT(slide(preview, t0 + 1s + 100ms, false).in, 0.0f);
    EXPECT_FALSE(slide(preview, t0 + 1s + 260ms, false).drawn);

    // Back within the slide-out: a fresh slide-in from its beginning.
    preview.hovered(true, t0 + 1s + 100ms);
    EXPECT_LT(slide(preview, t0 + 1s + 100ms, false).in, 0.01f);
    // Three changes were made: in at t0, out a second later, and in again 100 ms after that.
    // Cutting the slide-out short adds no change of its own.
    EXPECT_EQ(preview.generation, 3u);

    // Reduced motion: in place at once, gone at once.
    EXPECT_FLOAT_EQ(slide(preview, t0 + 1s + 100ms, true).in, 1.0f);
    preview.hovered(false, t0 + 2s);
    EXPECT_FALSE(slide(preview, t0 + 2s, true).drawn);
}

// The way back is found by walking the back list from its newest entry, passing over settings
// places, and falls back to the library when none is left. With library, project, settings 0,
// settings 2, the last two are passed over and the project is the target.
TEST(BackToApp, TheNewestPlaceBeforeTheSettings)
{
    Place const page = Place::Page{"p", "g"};
    Place const project = Place::Project{"p"};
    struct Case {
        char const* what;
        std::vector<Place> back;
        Place target;
    };
    // The third case fixes where the walk stops: settings 3 is passed over and the library right
    // before it is taken, though an older page lies further back.
    Case const cases[] = {
        {"opened from a page", {Place::Library{}, page}, page},
        {"after several sections", {Place::Library{}, project, Place::Settings{0}, Place::Settings{2}}, project},
        {"a page before an earlier visit to the settings", {page, Place::Settings{1}, Place::Library{}, Place::Settings{3}}, Place::Library{}},
        {"only settings places", {Place::Settings{0}, Place::Settings{5}}, Place::Library{}},
        {"nothing before", {}, Place::Library{}},
    };
    for (auto const& c : cases) {
        // Section 4 is in none of the back lists, so finding it in the snapshot below shows that
        // the snapshot holds the place being left. The canvas in the forward list is no case's
        // target, so a walk in the wrong direction would fail.
        History history{c.back, Place::Settings{4}, {Place::Canvas{"p"}}};
        // The call moves the history's current place itself and returns the new leaving state,
        // which carries both the target and the history as it was before the move.
        auto const next = sidebars::settings::back_to_app(history, Leaving{});
        ASSERT_TRUE(next) << c.what;
        EXPECT_EQ(history.current, c.target) << c.what;
        EXPECT_EQ(history.back, c.back) << c.what << ": the lists stay";
        ASSERT_TRUE(next->navigate());
        EXPECT_EQ(next->navigate()->target, c.target);
        EXPECT_EQ(next->navigate()->snapshot.current, Place(Place::Settings{4})) << "Keep Editing puts the settings back";
    }
    History history{{page}, Place::Settings{0}, {}};
    // While a question to the writer is pending the call returns nothing and leaves the current
    // place alone, so a second press cannot replace the move being asked about.
    EXPECT_FALSE(sidebars::settings::back_to_app(history, Leaving(Leaving::Asking{vorn::Task<void>()})))
        << "not while the writer is asked";
    EXPECT_EQ(history.current, Place(Place::Settings{0}));
}

// Draws the settings sidebar as the pane under test. The tests find its controls by target id,
// press them, and read the result from the workspace's place and history.
class SettingsSidebarTest : public testing::PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { return w.render_settings_sidebar(window, c); });
    }
    // Returns a copy, so a list taken before a press can be compared with the one after it.
    History history() { return read([](Workspace const& w, vorn::App&) { return w.history(); }); }
};

TEST_F(SettingsSidebarTest, SectionsSwitchInPlaceAndBackToAppReturns)
{
    // Visiting a page first puts a place outside the settings in the back list for the last step
    // to return to.
    navigate_to_page("project-salt-road", "page-salt-road-1");
    go(Place::Settings{0});
    for (auto const& section : settings::sections) {
        EXPECT_EQ(targeted(section.target), section.target != "settings.preferences") << section.title << ": only the current one has no target";
    }
    auto const before = history().back;
    // Because a switch of section replaces the current place without adding to the back list, one
    // press of the way back leaves the settings however many sections were visited.
    click(*target("settings.profile"));
    EXPECT_EQ(current(), Place(Place::Settings{2}));
    EXPECT_EQ(history().back, before) << "switching sections adds no entry";
    EXPECT_FALSE(targeted("settings.profile"));
    EXPECT_TRUE(targeted("settings.preferences"));

    click(*target("settings.back"));
    EXPECT_EQ(current(), Place(Place::Page{"project-salt-road", "page-salt-road-1"}));
}

TEST_F(SettingsSidebarTest, BackToAppWithNothingBeforeGoesToTheLibrary)
{
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.show_settings_section(5, window, c); });
    EXPECT_EQ(current(), Place(Place::Settings{5})) << "from elsewhere a section is navigated to";
    // Targets are looked up in what has been drawn, so the sidebar is drawn at its new place
    // before its way back is pressed.
    frame();
    click(*target("settings.back"));
    EXPECT_EQ(current(), Place(Place::Library{}));
}

class ProjectNavTest : public testing::PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            return w.render_project_nav("project-salt-road", window, c);
        });
        navigate_to_page("project-salt-road", "page-salt-road-1");
    }
    // Counts the content reads of a page that the service has received so far. The total includes
    // reads from opening the page, so compare two counts instead of expecting zero.
    std::size_t reads_of(std::string_view page)
    {
        return service->requests_to("GET", fmt::format("/api/v1/pages/{}/content", page)).size();
    }
};

TEST_F(ProjectNavTest, RowsOpenReadAheadAndGiveTheirMenus)
{
    // The open page has a target id of its own, while the other rows share one id and are told
    // apart by their page.
    ASSERT_TRUE(targeted("project.current-page"));
    ASSERT_TRUE(target("project.page", "page-salt-road-3"));
    EXPECT_FALSE(target("project.page", "page-salt-road-1")) << "the open page is the current page's target";
    EXPECT_TRUE(targeted("project.current-page.actions"));

    // Hovering the current page reads nothing; another page is read ahead once the pointer enters.
    auto const opened = reads_of("page-salt-road-1");
    move_to(*target("project.current-page"));
    move_to(*target("project.page", "page-salt-road-3"));
    ASSERT_TRUE(run_until([&] { return reads_of("page-salt-road-3") == 1; }));
    // Checked after the wait for the other page's read, so that a read started by the earlier
    // hover has had time to show up.
    EXPECT_EQ(reads_of("page-salt-road-1"), opened);

    // A right press opens the page's menu at the pointer and goes nowhere.
    auto const at = *target("project.page", "page-salt-road-2");
    click(at, vorn::MouseButton::right());
    EXPECT_EQ(open_owner(), MenuOwner(MenuOwner::Page{"page-salt-road-2"}));
    EXPECT_EQ(current(), Place(Place::Page{"project-salt-road", "page-salt-road-1"}));
    auto const placement = read([](Workspace const& w, vorn::App&) { return w.menu_slot().open->placement; });
    EXPECT_EQ(placement.kind, ui::menu_slot::Placement::Kind::At);
    EXPECT_EQ(placement.point, at);
    // A second right press on the row, beside the menu's corner, closes it and leaves it closed.
    click(point(at.x - px(6), at.y - px(3)), vorn::MouseButton::right());
    // The same press that dismisses the menu must not also count as a new right press on the row,
    // or the menu would come straight back.
    EXPECT_FALSE(open_owner());

    // A press opens the page.
    cx->advance_clock(1s);
    click(*target("project.page", "page-salt-road-3"));
    EXPECT_EQ(current(), Place(Place::Page{"project-salt-road", "page-salt-road-3"}));
}

TEST_F(ProjectNavTest, AnOpenPageMenuHighlightsItsRowAndButton)
{
    auto const button = *target("project.current-page.actions");
    click(button);
    ASSERT_EQ(open_owner(), MenuOwner(MenuOwner::Page{"page-salt-road-1"}));
    auto const placement = read([](Workspace const& w, vorn::App&) { return w.menu_slot().open->placement; });
    // A menu opened from its button is placed beside that button, whereas a right press places it
    // at the pointer.
    EXPECT_EQ(placement.kind, ui::menu_slot::Placement::Kind::Beside);
    EXPECT_TRUE(targeted("project.current-page.delete"));
    // Another page's menu button, pressed while this menu is open, opens that page's menu.
    move_to(*target("project.page", "page-salt-road-2"));
    click(*target("project.page", "page-salt-road-2"), vorn::MouseButton::right());
    EXPECT_EQ(open_owner(), MenuOwner(MenuOwner::Page{"page-salt-road-2"}));
}

TEST_F(ProjectNavTest, TheTitleTurnsIntoTheRenameField)
{
    ASSERT_TRUE(targeted("project.rename"));
    click(*target("project.rename"));
    frame();
    EXPECT_FALSE(targeted("project.rename")) << "the field stands in the title's place";
    // Whether a rename is under way is kept by the library entity, not by the sidebar that draws
    // the field.
    EXPECT_TRUE(read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.library()).renaming().has_value(); }));
}

// A frame of the workspace around the sidebar draws none of its rows again, yet every target of
// theirs is on screen; a change of what the sidebar shows of the workspace draws it afresh at once.
TEST_F(ProjectNavTest, TheSidebarIsKeptFromFrameToFrameUntilWhatItShowsChanges)
{
    // The anchor that page 2's menu button records under this key serves as the probe: forgetting
    // it and looking again tells whether the row's records have run since.
    constexpr char const* probe = "page-menu-page-salt-road-2";
    auto const probed = [&] { return read([&](Workspace const& w, vorn::App&) { return w.anchors().get(probe).has_value(); }); };
    // A copied output carries the records of the frame it came from, the same ones; a row drawn
    // again makes its records anew.
    auto const records = [&] {
        // Records are told apart by address. The pointers are only compared, never followed.
        std::unordered_set<vorn::PrepaintRecord const*> shown;
        in_window([&](vorn::Window& window, vorn::App&) {
            for (auto const& record : window.rendered_frame().prepaint_records) {
                shown.insert(record.get());
            }
        });
        return shown;
    };
    frame();
    ASSERT_TRUE(probed()) << "each row's menu button records where it is as it is drawn";
    auto const drawn = records();
    read([&](Workspace const& w, vorn::App&) { w.anchors().forget(probe); });
    frame();
    frame();
    EXPECT_TRUE(probed()) << "a copy of the rows records where they lie again";
    read([&](Workspace const& w, vorn::App&) { w.anchors().forget(probe); });
    in_window([&](vorn::Window& window, vorn::App& app) {
        for (auto const& record : window.rendered_frame().prepaint_records) {
            // Runs only the records that were not in the first frame. Had the rows been drawn
            // again, their new records would be among these and would put the forgotten anchor
            // back; that it stays missing shows the rows' records are the old ones.
            if (!drawn.contains(record.get())) {
                (*record)({}, window, app);
            }
        }
    });
    EXPECT_FALSE(probed()) << "the rows were not drawn again";
    EXPECT_TRUE(target("project.page", "page-salt-road-2"));
    EXPECT_TRUE(targeted("project.current-page.actions"));

    click(*target("project.page", "page-salt-road-3"), vorn::MouseButton::right());
    ASSERT_EQ(open_owner(), MenuOwner(MenuOwner::Page{"page-salt-road-3"}));
    EXPECT_TRUE(probed()) << "the open menu drew the sidebar afresh";
}

TEST_F(ProjectNavTest, TheCanvasRowIsSelectedOnlyOnThisProjectsCanvas)
{
    // The row's target names no project: the canvas that opens is that of the project the sidebar
    // was drawn for.
    click(*target("app.canvas"));
    EXPECT_EQ(current(), Place(Place::Canvas{"project-salt-road"}));
}

class LibrarySidebarTest : public testing::PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { return w.render_library_sidebar(window, c); });
        // The recent projects appear only after the library has been read, and a target exists
        // only once drawn, so each look draws a frame first. If the row never comes, this fatal
        // failure in the set-up keeps the test body from running.
        ASSERT_TRUE(run_until([&] {
            frame();
            return target("library.recent", "project-salt-road").has_value();
        }));
    }
};

TEST_F(LibrarySidebarTest, RecentRowsInOrderWithTheirMenusAndReadAhead)
{
    // Most recently updated first.
    auto const newest = target("library.recent", "project-untitled");
    auto const older = target("library.recent", "project-long-winter");
    // Both rows must exist before their positions are compared; a smaller y is higher in the list.
    ASSERT_TRUE(newest && older);
    EXPECT_LT(newest->y, older->y);

    click(*target("library.recent", "project-letters"), vorn::MouseButton::right());
    EXPECT_EQ(open_owner(), MenuOwner(MenuOwner::Project{"project-letters"}));
    EXPECT_EQ(current(), Place(Place::Library{}));
    // A press far from the rows puts the project's menu away before the pointer goes on to the
    // next row.
    click(point(px(780), px(580)));

    // The pointer entering a row starts the library's read of that project's pages.
    move_to(*target("library.recent", "project-long-winter"));
    // Checked without waiting: the library knows the project as soon as the pointer has entered,
    // before any answer needs to have come back.
    EXPECT_TRUE(read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.library()).known().contains("project-long-winter"); }));

    cx->advance_clock(1s);
    click(*target("library.recent", "project-long-winter"));
    EXPECT_EQ(current(), Place(Place::Project{"project-long-winter"}));
}

}  // namespace
}  // namespace workspace
