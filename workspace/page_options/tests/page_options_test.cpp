// The page options as the writer meets them: keys, the three Escape layers, presses outside and
// on a list beyond the menu, the order of a choice, the facts under the rows, and the appearance
// panel's lists and controls.

#include <chrono>

#include <gtest/gtest.h>

#include "workspace/home/local_offset.h"
#include "workspace/page_options/facts.h"
#include "workspace/page_options/tests/options_fixture.h"

namespace workspace::page_options {
namespace {

using namespace std::chrono_literals;
using testing::OptionsFixture;
using vorn::point;
using vorn::px;

// Takes its parts as UTC: at(2025, 3, 6, 23, 30) is half past eleven at night on 6 March 2025,
// UTC.
util::DateTime at(int year, unsigned month, unsigned day, int hour, int minute = 0)
{
    std::chrono::sys_days const date = std::chrono::year_month_day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    return util::DateTime{date + std::chrono::hours(hour) + std::chrono::minutes(minute)};
}

// The table holds each limit together with the second before it, so a limit moved by one second
// shows.
TEST(PageFacts, AgesCountWholeUnitsAndTurnIntoADateAfterAWeek)
{
    util::DateTime const edited = at(2025, 3, 7, 12);
    struct Case {
        std::chrono::seconds elapsed;
        char const* shown;
    };
    // Units are cut, not rounded: 7'199 s is one second short of two hours and still reads "1 hour
    // ago". 604'800 s is 7 times 86'400 s, the first age shown as a date. The negative case has an
    // edit dated after now.
    Case const cases[] = {
        {-30s, "just now"},          {0s, "just now"},          {59s, "just now"},         {60s, "1 minute ago"},
        {119s, "1 minute ago"},      {120s, "2 minutes ago"},   {3'599s, "59 minutes ago"}, {3'600s, "1 hour ago"},
        {7'199s, "1 hour ago"},      {7'200s, "2 hours ago"},   {86'399s, "23 hours ago"},  {86'400s, "1 day ago"},
        {172'799s, "1 day ago"},     {172'800s, "2 days ago"},  {604'799s, "6 days ago"},   {604'800s, "3/7/2025"},
    };
    for (auto const& c : cases) {
        // The extra 400 ms keep now off the whole second, as a real clock would be: an age of 59.4
        // s must still read "just now".
        auto const now = std::chrono::system_clock::time_point(edited.seconds + c.elapsed) + 400ms;
        EXPECT_EQ(facts::age(now, edited, 0s), c.shown) << c.elapsed.count() << " s";
    }
}

TEST(PageFacts, TheDateIsTheEditsDayInTheLocalOffset)
{
    util::DateTime const late = at(2025, 3, 6, 23, 30);
    // Thirty days on is well past the week, so a date is shown; the checks below differ only in
    // the offset.
    auto const later = std::chrono::system_clock::time_point(late.seconds + std::chrono::days(30));
    EXPECT_EQ(facts::age(later, late, 0s), "3/6/2025") << "UTC";
    EXPECT_EQ(facts::age(later, late, 1h), "3/7/2025") << "an hour east is past midnight";
    // Two in the morning on 1 December less three hours is 23:00 on 30 November, so the month
    // changes along with the day.
    util::DateTime const early = at(2025, 12, 1, 2);
    EXPECT_EQ(facts::age(std::chrono::system_clock::time_point(early.seconds + std::chrono::days(8)), early, -3h), "11/30/2025")
        << "a negative offset goes back a day";

    vorn::TestAppContext cx;
    EXPECT_EQ(cx.update([](vorn::App& app) { return facts::local_offset(app); }), 0s) << "no global: UTC";
    // The global's 5 and 30 must come back as one duration, 5 h 30 min or 19'800 s.
    cx.update([](vorn::App& app) { app.set_global(home::LocalOffset{5, 30, 0}); });
    EXPECT_EQ(cx.update([](vorn::App& app) { return facts::local_offset(app); }), 5h + 30min);
}

TEST(PageFacts, TheCountAndTheEditorsName)
{
    // Only a count of 1 takes the singular; 0 reads "words" like the larger numbers.
    EXPECT_EQ(facts::word_count(0), "Word count: 0 words");
    EXPECT_EQ(facts::word_count(1), "Word count: 1 word");
    EXPECT_EQ(facts::word_count(12'345), "Word count: 12345 words") << "no digit grouping";
    EXPECT_EQ(facts::edited_by("Ana"), "Last edited by Ana");
    EXPECT_EQ(facts::edited_by(""), "Last edited by Unknown");
}

// With nothing selected, down takes the first row and up the last, which is minimal_row. From
// there {"up", "down"} wraps forward to 0, and {"down", "up"} wraps back from 0 to minimal_row.
TEST(PageOptions, ArrowsWrapAndEnterChoosesOnlyASelectedRow)
{
    struct Case {
        std::vector<char const*> keys;
        std::optional<std::size_t> selected;
    };
    Case const cases[] = {
        {{}, std::nullopt},
        {{"down"}, 0},
        {{"up"}, minimal_row},
        {{"up", "down"}, 0},
        {{"down", "up"}, minimal_row},
        {{"down", "down", "down"}, 2},
    };
    for (auto const& c : cases) {
        // A new menu for each case, so no selection is left over from the one before.
        OptionsFixture o;
        for (char const* key : c.keys) {
            o.f.key(key);
        }
        EXPECT_EQ(o.menu().selected, c.selected) << c.keys.size() << " keys";
    }

    OptionsFixture o;
    o.f.key("enter");
    EXPECT_TRUE(o.log().empty()) << "nothing selected, nothing chosen";
    // The first up selects minimal_row and the second the row before it, appearance_row.
    o.f.key("up");
    o.f.key("up");
    EXPECT_EQ(o.menu().selected, appearance_row);
    o.f.key("enter");
    EXPECT_TRUE(o.menu().appearance_open);
    EXPECT_TRUE(o.log().empty()) << "Appearance keeps the menu open";
    // Enter on the same row works as a switch: the panel it opened is closed again.
    o.f.key("enter");
    EXPECT_FALSE(o.menu().appearance_open);
}

// With no row selected the focus is reported on the menu itself, under its own label. The arrows
// then move the reported focus to the row's node.
TEST(PageOptions, AssistiveTechnologyHearsTheMenuThenTheRowTheArrowsReach)
{
    struct Case {
        std::vector<char const*> keys;
        std::string_view focused;
    };
    Case const cases[] = {
        {{}, "Editor options"},
        {{"down"}, rows[0].label},
        {{"up"}, rows[minimal_row].label},
        {{"down", "down", "down"}, rows[2].label},
    };
    for (auto const& c : cases) {
        OptionsFixture o;
        for (char const* key : c.keys) {
            o.f.key(key);
        }
        // The first tree is built here, after the keys, so this checks the state they led to and
        // not the announcements on the way.
        EXPECT_EQ(o.focused_label(), c.focused) << c.keys.size() << " keys";
    }
}

TEST(PageOptions, EscapeClosesTheListThenThePanelThenTheMenu)
{
    OptionsFixture o;
    // Opens the panel by choosing its row, the state from which a list can be opened inside it.
    o.update([](PageOptions& m, vorn::Window& w, vorn::Context<PageOptions>& c) { m.choose(appearance_row, w, c); });
    ASSERT_TRUE(o.target("editor.appearance.font"));
    o.f.click(*o.target("editor.appearance.font"));
    ASSERT_EQ(o.menu().open_select, SelectIndex::Font);

    o.f.key("escape");
    EXPECT_EQ(o.menu().open_select, std::nullopt);
    EXPECT_TRUE(o.menu().appearance_open) << "only the list closed";

    o.f.key("escape");
    EXPECT_FALSE(o.menu().appearance_open);
    EXPECT_EQ(o.menu().selected, appearance_row);
    // The next Escape only reaches the menu if closing the panel left the focus there.
    EXPECT_TRUE(o.menu_focused());
    EXPECT_TRUE(o.log().empty());

    o.f.key("escape");
    // Comparing the whole log also shows that Escape is not reported as a press outside and
    // dispatches no action.
    EXPECT_EQ(o.log(), std::vector<std::string>{"dismissed"});
    EXPECT_TRUE(o.workspace_focused());
}

TEST(PageOptions, EachRowClosesTheMenuReturnsTheFocusThenDispatches)
{
    struct Case {
        std::size_t row;
        char const* action;
    };
    // Appearance is left out because its row opens the panel and has no action, as the last check
    // of this test shows.
    Case const cases[] = {
        {0, "workspace::ShareProject"},    {1, "workspace::OpenWritingRecord"}, {2, "workspace::ImportManuscript"},
        {3, "workspace::ExportProject"},   {4, "workspace::DuplicateProject"},  {5, "workspace::TrashProject"},
        {minimal_row, "workspace::ToggleMinimalMode"},
    };
    for (auto const& c : cases) {
        OptionsFixture o;
        o.update([&](PageOptions& m, vorn::Window& w, vorn::Context<PageOptions>& cx) { m.choose(c.row, w, cx); });
        // Dispatched from the returned focus: the workspace sees it as its own.
        EXPECT_EQ(o.log(), (std::vector<std::string>{"dismissed", c.action})) << c.row;
        EXPECT_TRUE(o.workspace_focused()) << c.row;
    }

    OptionsFixture o;
    o.f.key("down");
    o.f.key("enter");
    ASSERT_EQ(o.shared->actions.size(), 1U);
    // The cast gives null for an action of another type, so the assertion below has to stop the
    // test before the pointer is used.
    auto const* share = dynamic_cast<ShareProject const*>(o.shared->actions[0].get());
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(*share, ShareProject("project-salt-road", o.placement)) << "the project, and the menu's placement";
    // These two show that the placement takes part in the comparison; otherwise the check above
    // would pass with any placement. The first differs in kind at the same corner, the second only
    // in its x.
    EXPECT_NE(*share, ShareProject("project-salt-road", ui::menu_slot::Placement::at(point(px(700), px(0)))));
    EXPECT_NE(*share, ShareProject("project-salt-road", ui::menu_slot::Placement::below_end({point(px(1), px(0)), {px(28), px(28)}})));

    // Asks for the row's action without choosing the row. The fixture is a temporary gone after
    // this statement, and the action outlives it.
    auto const record = OptionsFixture().menu().action_of(1);
    EXPECT_EQ(*dynamic_cast<writing_record::OpenWritingRecord const*>(record.get()),
              writing_record::OpenWritingRecord("project-salt-road", "page-salt-road-2"));
    EXPECT_EQ(OptionsFixture().menu().action_of(appearance_row), nullptr);
}

TEST(PageOptions, APressOnAListBeyondTheMenuChoosesAndTheSameSpotOtherwiseCloses)
{
    OptionsFixture o;
    o.update([](PageOptions& m, vorn::Window& w, vorn::Context<PageOptions>& c) { m.choose(appearance_row, w, c); });
    o.f.draw();
    o.f.click(*o.target("editor.appearance.size"));
    o.f.draw();
    // Both bounds come from the names recorded while drawing, so the list has to be open and drawn
    // by now.
    auto const list = o.anchors.get("appearance-choices");
    auto const menu = o.anchors.get("page-options-menu");
    ASSERT_TRUE(list && menu);
    // The last size, "28", in the part of the list below the menu's own area.
    vorn::Point<vorn::Pixels> const last{list->center().x, list->bottom() - px(12)};
    // If the list ended inside the menu, the click would show nothing about presses beyond it.
    ASSERT_GT(last.y, menu->bottom()) << "the list reaches below the menu";

    o.f.click(last);
    // The look stores the position of the choice, not the size itself: the entry reading "28" is
    // number 6.
    EXPECT_EQ(o.look().text_size, 6);
    EXPECT_TRUE(o.log().empty()) << "the menu stays";
    EXPECT_EQ(o.menu().open_select, std::nullopt) << "a choice closes its list";
    EXPECT_TRUE(o.menu().appearance_open);

    // The same point again, but the list has closed, so it now lies outside all of the menu. The
    // press is reported first and the dismissal follows.
    o.f.click(last);
    EXPECT_EQ(o.log(), (std::vector<std::string>{"pressed outside", "dismissed"}));
    EXPECT_TRUE(o.workspace_focused());
}

TEST(AppearancePanel, TriggersOpenOneListAtATime)
{
    OptionsFixture o;
    o.update([](PageOptions& m, vorn::Window& w, vorn::Context<PageOptions>& c) { m.choose(appearance_row, w, c); });
    o.f.click(*o.target("editor.appearance.size"));
    EXPECT_EQ(o.menu().open_select, SelectIndex::Size);
    // The open Size list covers most of the Width trigger; its left end is still in reach.
    auto const width = o.target_bounds("editor.appearance.width");
    ASSERT_TRUE(width);
    // Six pixels in from the left end, because a click on the trigger's middle would land on the
    // open Size list.
    vorn::Point<vorn::Pixels> const width_start{width->left() + px(6), width->center().y};
    o.f.click(width_start);
    EXPECT_EQ(o.menu().open_select, SelectIndex::Width) << "another trigger opens its own instead";
    // The trigger of the list that is already open closes it, where another trigger would have
    // replaced it.
    o.f.click(width_start);
    EXPECT_EQ(o.menu().open_select, std::nullopt);

    // A press on the panel's empty space closes an open list and keeps the panel.
    auto const panel = o.node("Appearance settings");
    ASSERT_TRUE(panel);
    // A point 4 px right of and 3 px below the panel's corner, where no control lies.
    vorn::Point<vorn::Pixels> const empty{panel->left() + px(4), panel->top() + px(3)};
    o.f.click(*o.target("editor.appearance.font"));
    ASSERT_EQ(o.menu().open_select, SelectIndex::Font);
    o.f.click(empty);
    EXPECT_EQ(o.menu().open_select, std::nullopt);
    EXPECT_TRUE(o.menu().appearance_open);
    // The same press with nothing left to close must not go on to close the panel or the menu.
    o.f.click(empty);
    EXPECT_TRUE(o.menu().appearance_open) << "with no list open it does nothing";
    EXPECT_TRUE(o.log().empty());
}

TEST(AppearancePanel, ChoicesAndControlsGoThroughTheEditorsActions)
{
    OptionsFixture o;
    o.update([](PageOptions& m, vorn::Window& w, vorn::Context<PageOptions>& c) { m.choose(appearance_row, w, c); });
    o.f.click(*o.target("editor.appearance.font"));
    // The entry can only be found while its list is open. The trigger's own label begins with
    // "Font: ", so an exact match does not confuse the two.
    auto const baskerville = o.node("Libre Baskerville");
    ASSERT_TRUE(baskerville);
    o.f.click(baskerville->center());
    EXPECT_EQ(o.look().font, 3);
    EXPECT_EQ(o.menu().open_select, std::nullopt);
    EXPECT_TRUE(o.menu().appearance_open);
    EXPECT_TRUE(o.node("Font: Libre Baskerville")) << "the trigger shows the new value";

    auto const justify = o.node("Justify text");
    ASSERT_TRUE(justify);
    o.f.click(justify->center());
    EXPECT_EQ(o.look().text_align, 3);
    // Alignment is set, not switched: a second click on the active button keeps 3.
    o.f.click(justify->center());
    EXPECT_EQ(o.look().text_align, 3) << "again changes nothing";

    // The row's text takes the click as the switch does.
    auto const toggle = o.node("Word count");
    ASSERT_TRUE(toggle);
    // Read from the look instead of assumed, so the test holds whichever way the switch starts.
    bool const shown = o.look().show_word_count;
    // Takes x from the panel's left edge and y from the middle of the switch, which lands on the
    // row's text beside the switch.
    o.f.click(point(o.node("Appearance settings")->left() + px(40), toggle->center().y));
    EXPECT_EQ(o.look().show_word_count, !shown);
    o.f.click(toggle->center());
    EXPECT_EQ(o.look().show_word_count, shown);

    // The current size chosen again closes the list and changes nothing.
    auto const before = o.look();
    o.f.click(*o.target("editor.appearance.size"));
    o.f.click(o.node("20")->center());
    EXPECT_EQ(o.look(), before);
    EXPECT_EQ(o.menu().open_select, std::nullopt);
    EXPECT_TRUE(o.log().empty()) << "the menu stayed open throughout";
}

TEST(AppearancePanel, AListIsDrawnAtRestWhenMotionIsReduced)
{
    // Both settings are run, so a list that never moved, or one that always did, would fail one of
    // the two.
    for (bool reduced : {false, true}) {
        OptionsFixture o;
        // Set before the list opens, since its opening is the movement being tested.
        o.f.set_reduced_motion(reduced);
        o.update([](PageOptions& m, vorn::Window& w, vorn::Context<PageOptions>& c) { m.choose(appearance_row, w, c); });
        o.f.draw();
        o.f.click(*o.target("editor.appearance.font"));
        // A list still moving asks for another frame after the click, while one drawn at rest asks
        // for none.
        EXPECT_EQ(o.f.wants_frame(), !reduced) << (reduced ? "at rest at once" : "the list moves in");
    }
}

}  // namespace
}  // namespace workspace::page_options
