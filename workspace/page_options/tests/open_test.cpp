// The workspace opening the page options from the open page's options button: what the menu is
// told of the page, the button that closes its own menu, and a choice carried out by the workspace.

#include <gtest/gtest.h>

#include "vorn/window_input/window_input.h"
#include "workspace/page_options/page_options.h"
#include "workspace/sidebars/tests/pane_fixture.h"

namespace workspace {
namespace {

using namespace std::chrono_literals;
using page_options::PageOptions;

// The helpers ask the workspace anew at each call, so a result describes the moment of the call
// and has to be fetched again after a press.
class OpenOptionsTest : public testing::PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { return w.render(window, c); }, true);
        navigate_to_page("project-salt-road", "page-salt-road-2");
        frame();
    }

    std::optional<vorn::Entity<PageOptions>> options()
    {
        // Gives nullopt both when no menu is open and when the slot holds some other owner's menu.
        // The owner is checked before the view's entity is wrapped as PageOptions, since the
        // slot's type alone does not say which menu it holds.
        return read([](Workspace const& w, vorn::App&) -> std::optional<vorn::Entity<PageOptions>> {
            auto const& open = w.menu_slot().open;
            if (!open || !open->owner.is<menus::MenuOwner::PageOptions>()) {
                return std::nullopt;
            }
            return vorn::Entity<PageOptions>(open->view.entity());
        });
    }
    bool button_pressed()
    {
        // Dereferences the open view unchecked, so a page has to be open; SetUp sees to that by
        // navigating to one.
        return read([](Workspace const& w, vorn::App& app) { return app.read_entity(*w.open_view()).options_open(); });
    }
    void press_button()
    {
        // Looked up again at each press, so the click goes where the button is now. A failed
        // assertion leaves only this helper, which is why the tests check options() themselves
        // afterwards.
        auto const button = target("editor.options");
        ASSERT_TRUE(button);
        click(*button);
        // Work the click has queued runs to its end first, and the frame then draws the result.
        cx->run_until_parked();
        frame();
    }
};

TEST_F(OpenOptionsTest, TheButtonOpensTheMenuWithThePagesFacts)
{
    press_button();
    auto const menu = options();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(button_pressed());
    // Copies the page out of the listing, so it can be compared after the read has ended. Both the
    // known pages and the search result are dereferenced unchecked: the listing must be loaded and
    // must contain this page.
    auto const listed = read([](Workspace const& w, vorn::App& app) {
        auto const& pages = *app.read_entity(w.library()).open()->pages.known();
        return *std::ranges::find(pages, std::string("page-salt-road-2"), &library::Page::id);
    });
    auto const name = read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.account()).name(); });
    // Adds up the words of the draft's blocks independently of the menu, so the comparison below
    // does not check the menu's count against itself.
    auto const words = read([](Workspace const& w, vorn::App& app) {
        auto const& blocks = app.read_entity(app.read_entity(*w.open_view()).draft()->editor).blocks();
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            sum += blocks[i].words;
        }
        return sum;
    });
    cx->read_entity(*menu, [&](PageOptions const& m, vorn::App&) {
        EXPECT_EQ(m.project, "project-salt-road");
        EXPECT_EQ(m.page, "page-salt-road-2");
        EXPECT_EQ(m.edited_at, listed.updated_at) << "the page's own time in the listing";
        EXPECT_EQ(m.edited_by, name.value_or("Account"));
        // Without this, a page with no words would let the next comparison pass as 0 == 0.
        EXPECT_GT(m.word_count, 0U);
        EXPECT_EQ(m.word_count, words);
        EXPECT_FALSE(m.minimal);
        EXPECT_EQ(m.placement.kind, ui::menu_slot::Placement::Kind::BelowEnd);
        EXPECT_FALSE(m.selected);
    });
    EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.menu_slot().open->motion; }),
              (ui::motion::Pose{0.0f, 0.95f, 2.0f, ui::motion::Origin::TopRight}));
    // The window's focus is the menu's own handle right after opening, so keys reach the menu
    // without a click into it.
    EXPECT_EQ(in_window([&](vorn::Window& window, vorn::App&) { return window.input()->focus(); }),
              cx->read_entity(*menu, [](PageOptions const& m, vorn::App&) { return m.focus_handle().id(); }));
    EXPECT_EQ(read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.sharing()).project(); }),
              std::optional<std::string>("project-salt-road"))
        << "the share link followed is the page's project's";
}

TEST_F(OpenOptionsTest, ThePressedButtonClosesItsOwnMenu)
{
    press_button();
    ASSERT_TRUE(options());
    // The press lands outside the menu and closes it; the click's request that follows is refused.
    press_button();
    EXPECT_FALSE(options());
    EXPECT_FALSE(button_pressed());

    // The refusal wears off with time: 500 ms on the test's clock is enough for the next press to
    // count as a new request.
    cx->advance_clock(500ms);
    press_button();
    EXPECT_TRUE(options()) << "later the button opens it again";
}

TEST_F(OpenOptionsTest, MinimalModeFromTheMenuShowsInTheNextMenu)
{
    press_button();
    auto menu = options();
    ASSERT_TRUE(menu);
    in_window([&](vorn::Window& window, vorn::App& app) {
        // Chooses the row directly on the entity, without keys or pointer. The workspace's answer
        // is only looked at after the queued work has run and a frame was drawn.
        app.update_entity(*menu, [&](PageOptions& m, vorn::Context<PageOptions>& c) { m.choose(page_options::minimal_row, window, c); });
    });
    cx->run_until_parked();
    frame();
    EXPECT_TRUE(read([](Workspace const& w, vorn::App&) { return w.minimal_mode; })) << "the workspace carried it out";
    EXPECT_FALSE(options());

    // The choice closed the menu, so the new state has to be read from a second one. It is opened
    // by a direct call with made-up button bounds, a 28 px square from (700, 10) to (728, 38), so
    // the real button plays no part.
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.open_page_options({vorn::point(vorn::px(700), vorn::px(10)), {vorn::px(28), vorn::px(28)}}, window, c);
    });
    ASSERT_TRUE(options());
    EXPECT_TRUE(cx->read_entity(*options(), [](PageOptions const& m, vorn::App&) { return m.minimal; }));
}

TEST_F(OpenOptionsTest, APageTheListingLacksIsDatedNow)
{
    auto const library = read([](Workspace const& w, vorn::App&) { return w.library(); });
    cx->update_entity(library, [](library::Library& l, vorn::Context<library::Library>& c) {
        // Empties the project's listing while its page stays open in the view, so a search for the
        // page's time finds nothing.
        l.edit_pages("project-salt-road", [](std::vector<library::Page>& pages) { pages.clear(); }, c);
    });
    // Rounded down to whole seconds like the time it is compared with. If the menu opened at 5.7
    // s, its time would read 5 s and fall below an unrounded 5.6 s. Together with the clock read
    // at the end this brackets the moment of opening.
    auto const before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.open_page_options({vorn::point(vorn::px(700), vorn::px(10)), {vorn::px(28), vorn::px(28)}}, window, c);
    });
    ASSERT_TRUE(options());
    auto const edited = cx->read_entity(*options(), [](PageOptions const& m, vorn::App&) { return m.edited_at.seconds; });
    EXPECT_GE(edited, before);
    EXPECT_LE(edited, std::chrono::system_clock::now());
}

}  // namespace
}  // namespace workspace
