// The context menu's builders, drawing, keyboard, pointer and selection.

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/context_menu.h"
#include "ui/tests/menu_fixture.h"
#include "vorn/application/test_app_context.h"
#include "vorn/text/tests/fake_text_platform.h"

namespace ui {
namespace {

using context_menu::ContextMenu;
using testing::MenuFixture;
using testing::Pick;

using Steps = std::vector<bool>;  // true: down, false: up

// One run of the selection keys: after steps[i] the selected row must be expected[i]. The loop
// indexes expected by step, so the two lists need the same length.
struct SelectionCase {
    char const* name;
    std::function<ContextMenu(ContextMenu)> build;
    Steps steps;
    std::vector<std::optional<std::size_t>> expected;
};

// Rows 0 and 2 can be selected; row 1 is there to be skipped.
ContextMenu three_with_disabled_middle(ContextMenu m)
{
    return std::move(m).item("Cut", Pick{}).disabled_item("Copy").item("Paste", Pick{});
}

// Rows 0-2 items, 3 a collapsed disclosure over 4 and 5, 6 an item.
ContextMenu with_collapsed_group(ContextMenu m)
{
    // The 2 is the number of following rows the disclosure covers and false starts it collapsed,
    // so rows 4 and 5 are hidden while row 6 lies past its reach. Each nested() applies to the
    // item added just before it.
    return std::move(m)
        .item("One", Pick{})
        .item("Two", Pick{})
        .item("Three", Pick{})
        .disclosure("More", std::nullopt, 2, false)
        .item("Four", Pick{})
        .nested()
        .item("Five", Pick{})
        .nested()
        .item("Six", Pick{});
}

TEST(ContextMenuSelection, SkipsDisabledAndHiddenRowsAndWrapsBothWays)
{
    // Each menu starts with nothing selected. With Copy disabled, down gives 0, then passes 1 to
    // reach 2, then wraps to 0. With the group collapsed, up takes the last row, 6, then passes
    // the hidden 5 and 4 to the disclosure at 3; down goes back to 6 and wraps to 0.
    SelectionCase const cases[] = {
        {"down skips the disabled row and wraps", three_with_disabled_middle, {true, true, true}, {0, 2, 0}},
        {"up from the first wraps to the last", three_with_disabled_middle, {true, false}, {0, 2}},
        {"the first up takes the last row", three_with_disabled_middle, {false}, {2}},
        {"a collapsed group hides its rows, not itself", with_collapsed_group, {false, false, true, true}, {6, 3, 6, 0}},
        {"nothing selectable keeps no selection",
         [](ContextMenu m) { return std::move(m).metadata("Saved 2 min ago").separator().notes({"A note"}, std::nullopt); },
         {true, false},
         {std::nullopt, std::nullopt}},
        {"an empty menu", [](ContextMenu m) { return m; }, {true}, {std::nullopt}},
    };
    for (SelectionCase const& c : cases) {
        // A fresh app and menu for each case, so no selection carries over from the one before.
        vorn::TestAppContext cx{std::make_shared<vorn::testing::FakeTextPlatform>()};
        auto menu = cx.new_entity<ContextMenu>([&](vorn::Context<ContextMenu>& mcx) {
            return c.build(ContextMenu(mcx.focus_handle(), mcx));
        });
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            cx.update_entity(menu, [&](ContextMenu& m, vorn::Context<ContextMenu>& mcx) { m.select_from(c.steps[i], mcx); });
            // Checked after every step rather than at the end, so a wrong turn that a later wrap
            // would hide still fails, with its step named.
            EXPECT_EQ(cx.read_entity(menu, [](ContextMenu const& m, vorn::App&) { return m.selected(); }), c.expected[i])
                << c.name << ", step " << i;
        }
        // The app is released and its queued work run while the test context is still alive.
        cx.release_app();
        cx.run_until_parked();
    }
}

TEST(ContextMenuSelection, ExpandingAGroupMakesItsRowsSelectable)
{
    vorn::TestAppContext cx{std::make_shared<vorn::testing::FakeTextPlatform>()};
    auto menu = cx.new_entity<ContextMenu>([&](vorn::Context<ContextMenu>& mcx) {
        // Starting on row 0 gives the two steps up further down a known place to wrap from.
        return with_collapsed_group(ContextMenu(mcx.focus_handle(), mcx)).select_first();
    });
    auto selected = [&] { return cx.read_entity(menu, [](ContextMenu const& m, vorn::App&) { return m.selected(); }); };
    EXPECT_EQ(selected(), 0u);
    cx.update([&](vorn::App& app) {
        auto hidden = app.read_entity(menu).hidden_rows();
        // One flag per row, in entry order: the disclosure at 3 stays visible, since it is the
        // only way to open its group.
        EXPECT_EQ(hidden, (std::vector<bool>{false, false, false, false, true, true, false}));
    });
    // Choosing the disclosure flips it and leaves the selection where it was.
    vorn::Window window(vorn::AnyWindowHandle(vorn::WindowId{1, 0}, vorn::TypeId::of<vorn::Window>()));
    // From row 0 the first step up wraps to 6 and the second passes the hidden 5 and 4 to land on
    // 3, the disclosure. Choosing row 3 then opens the group.
    cx.update_entity(menu, [&](ContextMenu& m, vorn::Context<ContextMenu>& mcx) {
        m.select_from(false, mcx);
        m.select_from(false, mcx);
        m.choose(3, window, mcx);
    });
    EXPECT_EQ(selected(), 3u);
    // Down from 3 now stops at 4; with the group still collapsed it would go on to 6.
    cx.update_entity(menu, [&](ContextMenu& m, vorn::Context<ContextMenu>& mcx) { m.select_from(true, mcx); });
    EXPECT_EQ(selected(), 4u);
    cx.release_app();
    cx.run_until_parked();
}

// The tests rely on these positions. In the top menu 0 is Rename, 1 the Font submenu and 2
// Elsewhere; in the submenu 0 is the disabled Mono, 1 Serif, which starts checked, 2 Sans and 3
// Reset. The Font row has no mark, so pointer tests find it by its anchor, submenu-1.
ContextMenu with_submenu(ContextMenu m, vorn::Window&, vorn::App&)
{
    return std::move(m)
        .item("Rename", Pick{})
        .marked(vael_target::mark("menu.rename", "Rename"))
        .submenu("Font",
                 [](ContextMenu sub, vorn::Window&, vorn::App&) {
                     return std::move(sub)
                         .disabled_item("Mono")
                         .option("Serif", true, Pick{})
                         .marked(vael_target::mark("menu.serif", "Serif"))
                         .option("Sans", false, Pick{})
                         .marked(vael_target::mark("menu.sans", "Sans"))
                         .item("Reset", Pick{})
                         .marked(vael_target::mark("menu.reset", "Reset"));
                 })
        .item("Elsewhere", testing::Unhandled{})
        .marked(vael_target::mark("menu.elsewhere", "Elsewhere"));
}

TEST(ContextMenuKeyboard, EnterRightLeftAndEscapeInASubmenuHandFocusBack)
{
    MenuFixture m(with_submenu);
    // Nothing is selected when the menu opens, so the first down takes row 0 and the second the
    // submenu row.
    m.f.key("down");
    m.f.key("down");
    EXPECT_EQ(m.top().selected(), 1u);
    m.f.key("enter");
    // An assertion that stops the test, because fetching the submenu next makes sense only while
    // one is open.
    ASSERT_NE(m.top().open_submenu_entry(), nullptr);
    auto sub = m.submenu();
    EXPECT_TRUE(m.focused_on(sub));
    // Row 0, Mono, is disabled, so the first selectable row is 1.
    EXPECT_EQ(m.read(sub).selected(), 1u) << "Enter opens with the first selectable row selected";

    // Escape closes only the submenu; its row stays selected in the parent, which has focus.
    m.f.key("escape");
    EXPECT_EQ(m.top().open_submenu_entry(), nullptr);
    EXPECT_EQ(m.top().selected(), 1u);
    EXPECT_TRUE(m.focused_on(**m.menu));
    // Closing a submenu is not a dismissal of the whole menu, so the opener's log has nothing in
    // it yet.
    EXPECT_TRUE(m.log->empty());

    // Right opens it again; Left closes it the same way.
    m.f.key("right");
    ASSERT_NE(m.top().open_submenu_entry(), nullptr);
    EXPECT_TRUE(m.focused_on(m.submenu()));
    m.f.key("left");
    EXPECT_EQ(m.top().open_submenu_entry(), nullptr);
    EXPECT_TRUE(m.focused_on(**m.menu));

    // Escape in the top menu dismisses it and gives focus back to the opener.
    m.f.key("escape");
    EXPECT_EQ(*m.log, (std::vector<std::string>{"dismissed"}));
    EXPECT_EQ(m.f.focused(), (*m.opener)->id());
}

// A menu opened from a dialog is drawn above it, outside the dialog's own tree: Tab there closes
// the menu back on its button, as Escape does, rather than walking on out of the dialog.
TEST(ContextMenuKeyboard, TabAndShiftTabCloseTheMenuBackOnItsOpener)
{
    // The first key closes its menu for good, so each key gets a menu of its own.
    for (char const* key : {"tab", "shift-tab"}) {
        MenuFixture m([](ContextMenu built, vorn::Window&, vorn::App&) { return three_with_disabled_middle(std::move(built)); });
        m.f.key(key);
        EXPECT_EQ(*m.log, (std::vector<std::string>{"dismissed"})) << key;
        EXPECT_EQ(m.f.focused(), (*m.opener)->id()) << key;
    }
}

TEST(ContextMenuKeyboard, AnItemChosenInASubmenuClosesTheChainAndActsAtTheOpener)
{
    MenuFixture m(with_submenu);
    m.f.key("down");
    m.f.key("down");
    // Right opens the submenu with Serif, row 1, selected; the two downs that follow go to 2 and
    // then 3.
    m.f.key("right");
    auto sub = m.submenu();
    m.f.key("down");
    m.f.key("down");
    EXPECT_EQ(m.read(sub).selected(), 3u) << "down from Serif passes Sans to Reset";
    m.f.key("enter");
    // The top menu hears of its submenu's dismissal in the same effect cycle as the action.
    EXPECT_THAT(*m.log, ::testing::UnorderedElementsAre("dismissed", "pick at opener"));
    // The whole chain has to go: the parent may not keep an entry for a submenu that has closed
    // itself.
    EXPECT_EQ(m.top().open_submenu_entry(), nullptr);
    EXPECT_EQ(m.f.focused(), (*m.opener)->id());
}

TEST(ContextMenuPointer, ARadioChoiceStaysOpenAndBecomesTheParentRowsValue)
{
    MenuFixture m(with_submenu);
    // A click on the submenu row opens it without a selection.
    auto row = m.top().anchors().get("submenu-1");
    ASSERT_TRUE(row);
    // Ten across and five down from the corner falls inside the row. The saved bounds are used
    // again for the second click below, so the row must stay where it is while its submenu is
    // open.
    m.f.click({row->origin.x + vorn::px(10), row->origin.y + vorn::px(5)});
    ASSERT_NE(m.top().open_submenu_entry(), nullptr);
    auto sub = m.submenu();
    // Enter and Right select a row as they open the submenu; the pointer leaves the choice to the
    // next move or click.
    EXPECT_EQ(m.read(sub).selected(), std::nullopt);

    m.f.click(m.target("menu.sans"));
    EXPECT_EQ(*m.log, (std::vector<std::string>{"pick at opener"})) << "the menu stays open";
    auto const& entries = m.read(sub).entries();
    // Serif started out checked, so choosing Sans has to clear that mark as well as set its own.
    EXPECT_FALSE(std::get<context_menu::Item>(entries[1]).checked);
    EXPECT_TRUE(std::get<context_menu::Item>(entries[2]).checked);
    // The parent row takes the chosen option's label at once, while the submenu is still open.
    EXPECT_EQ(std::get<context_menu::Submenu>(m.top().entries()[1]).value, util::SharedString("Sans"));
    ASSERT_NE(m.top().open_submenu_entry(), nullptr);

    // A press inside the open submenu is not a press outside the menu.
    m.f.click(m.target("menu.serif"));
    // The second entry is the pick of Serif; a press wrongly taken as outside would have added
    // more.
    EXPECT_EQ(m.log->size(), 2u);
    EXPECT_EQ(std::get<context_menu::Submenu>(m.top().entries()[1]).value, util::SharedString("Serif"));

    // A second click on the submenu row closes it and focuses the parent.
    m.f.click({row->origin.x + vorn::px(10), row->origin.y + vorn::px(5)});
    EXPECT_EQ(m.top().open_submenu_entry(), nullptr);
    EXPECT_TRUE(m.focused_on(**m.menu));

    // A press anywhere else is a press outside: the menu says so, then closes.
    m.f.click({vorn::px(5), vorn::px(580)});
    // The log is never cleared, so the two earlier picks come first. The order of the last two is
    // part of the check: the outside press is reported before the dismissal.
    EXPECT_EQ(*m.log, (std::vector<std::string>{"pick at opener", "pick at opener", "pressed outside", "dismissed"}));
}

TEST(ContextMenuPointer, AnActionTheOpenerDoesNotHandleReachesTheMenusSurroundings)
{
    MenuFixture m(with_submenu);
    m.f.click(m.target("menu.elsewhere"));
    // For a choice in the top menu the dismissal comes first and the action after it, so the order
    // is checked here, unlike for a choice in a submenu. The opener has no handler for this
    // action, which therefore travels on to the holder around it.
    EXPECT_EQ(*m.log, (std::vector<std::string>{"dismissed", "unhandled at holder"}));
    // Focus goes back to the opener even though something else handled the action.
    EXPECT_EQ(m.f.focused(), (*m.opener)->id());
}

TEST(ContextMenuPointer, ADisabledItemTakesNoClick)
{
    MenuFixture m([](ContextMenu menu, vorn::Window&, vorn::App&) {
        // The row is marked although it is disabled, so that the test can aim a click at it.
        return std::move(menu).disabled_item("Locked").marked(vael_target::mark("menu.locked", "Locked"));
    });
    m.f.click(m.target("menu.locked"));
    // An empty log rules out both the action and a dismissal: the click leaves the menu open.
    EXPECT_TRUE(m.log->empty());
}

TEST(ContextMenuPointer, AMenuTallerThanTheWindowScrollsSoEveryRowCanBeReached)
{
    // Forty rows do not fit the 600 px window; the menu stops 8 px short of its height and scrolls.
    MenuFixture m([](ContextMenu menu, vorn::Window&, vorn::App&) {
        // Each builder call consumes the menu and hands it back, so the result has to be assigned
        // again before the next call.
        menu = std::move(menu).item("First", Pick{}).marked(vael_target::mark("menu.first", "First"));
        // Rows 1 to 38, which with First at 0 and Last at 39 make the forty. They carry a
        // different action, so a click that lands on the wrong row does not log a pick.
        for (int i = 1; i < 39; ++i) {
            menu = std::move(menu).item(util::SharedString(fmt::format("Row {}", i)), testing::Other{});
        }
        return std::move(menu).item("Last", Pick{}).marked(vael_target::mark("menu.last", "Last"));
    });
    float const window_height = 600.0f;
    float const reach = window_height - 8.0f;
    EXPECT_GT(m.target("menu.last").y.value, reach) << "the last row starts out of reach";

    // Up from no selection wraps to the last row, which is scrolled into view.
    m.f.key("up");
    EXPECT_EQ(m.top().selected(), 39u);
    // Read again after the key, since scrolling moved the row; the point it had before would now
    // miss it.
    vorn::Point<vorn::Pixels> const last = m.target("menu.last");
    EXPECT_LT(last.y.value, reach);
    // A negative y is above the window's top edge, which shows that the list really moved and that
    // the last row was not merely drawn somewhere else.
    EXPECT_LT(m.target("menu.first").y.value, 0.0f) << "the first row scrolled away above";

    // The pointer reaches it there.
    m.f.click(last);
    EXPECT_EQ(*m.log, (std::vector<std::string>{"dismissed", "pick at opener"}));
}

TEST(ContextMenuBuilders, MarkedAppliesOnlyToAnItemJustAdded)
{
    auto wrapper = vael_target::mark("x", "X");
    vorn::TestAppContext cx{std::make_shared<vorn::testing::FakeTextPlatform>()};
    cx.update([&](vorn::App& app) {
        // The same wrapper is offered three times. The first two offers follow a separator and a
        // submenu, which are not items, and must neither fail nor add an entry; the third follows
        // an item, which keeps it.
        ContextMenu menu = ContextMenu(app.focus_handle(), app)
                               .separator()
                               .marked(wrapper)
                               .submenu("Sub", [](ContextMenu s, vorn::Window&, vorn::App&) { return s; })
                               .marked(wrapper)
                               .item("Item", Pick{})
                               .marked(wrapper);
        // Entry 2 is the item, after the separator at 0 and the submenu at 1.
        EXPECT_FALSE(std::get<context_menu::Item>(menu.entries()[2]).mark == nullptr);
        EXPECT_EQ(menu.entries().size(), 3u);
        EXPECT_FALSE(menu.has_icons());
    });
    cx.release_app();
    cx.run_until_parked();
}

TEST(ContextMenuDrawing, AMarkedRowIsATargetWithItsIdAndLabel)
{
    MenuFixture m(with_submenu);
    // The targets are copied into a vector so they can still be examined once the access to the
    // window has ended.
    auto drawn = m.f.with_window([&](vorn::Window& window, vorn::App& app) {
        auto list = vael_target::VaelTargets::on_screen(window, app);
        return std::vector<vael_target::Drawn>(list.begin(), list.end());
    });
    // Only Rename and Elsewhere count: the Font row has no mark, and the marked rows of its
    // submenu are not drawn while it is closed.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].id, "menu.rename");
    EXPECT_EQ(drawn[0].label, util::SharedString("Rename"));
    EXPECT_FALSE(drawn[0].of);
    EXPECT_FALSE(drawn[0].on);
    // A target with no width could not be hit by a pointer, so the bounds must be those of a row
    // that was really laid out.
    EXPECT_GT(drawn[0].bounds.size.width.value, 0.0f);
}

}  // namespace
}  // namespace ui
