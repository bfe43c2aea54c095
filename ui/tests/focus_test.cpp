// Tab stops, focus regions, rings and navigation.

#include <algorithm>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/chrome_button.h"
#include "ui/focus.h"
#include "ui/icon_button.h"
#include "ui/roles.h"
#include "ui/tool_button.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "ui/press.h"
#include "ui/tests/kit_fixture.h"

namespace ui {
namespace {

using testing::KitFixture;
using vorn::point;
using vorn::px;

// A row of 40 × 20 pixel tab stops along the top edge, the first at x 0; `stops` holds each
// stop's handle from the latest frame, `skip` leaves that stop out of the tab order. The root
// tracks a focus of its own, as a window's root view does, so that keys reach it before any stop
// has the focus.
struct Stops {
    // When false, the row is returned without `focus_navigation` around it.
    bool navigation = true;
    std::optional<vorn::FocusHandle> root;
    // -1 equals no index of the loop in `build`, so by default no stop is left out.
    int skip = -1;
    std::vector<vorn::FocusHandle> handles;

    vorn::AnyElement build(vorn::Window& window, vorn::App& app)
    {
        // The builder runs again for later frames; without clearing, the list would grow by three
        // each time and `at(i)` would keep returning handles of the first frame.
        handles.clear();
        // The root's handle is made once and then reused, so focus given to it survives a rebuild.
        if (!root) {
            root = app.focus_handle();
        }
        vorn::Div row = testing::page().flex().flex_row().track_focus(*root);
        for (int i = 0; i < 3; ++i) {
            vorn::FocusHandle handle = tab_stop(vorn::ElementId::named_integer("stop", i), window, app);
            handles.push_back(handle);
            vorn::Div stop = vorn::div().id(vorn::ElementId::named_integer("stop", i)).w(px(40)).h(px(20));
            // A skipped stop is still drawn and its handle still stored, so the indices in
            // `handles` keep matching the positions on screen; it merely does not track the
            // handle.
            if (i != skip) {
                stop = std::move(stop).track_focus(handle);
            }
            row = std::move(row).child(std::move(stop));
        }
        return vorn::into_any_element(navigation ? focus_navigation(std::move(row)) : std::move(row));
    }
};

// Hosts a `Stops` and starts with the focus on its root. The base is initialised before the
// member, so the builder copies the shared pointer before the parameter is moved into `stops`;
// test and builder then share one object, and its fields can be changed between frames.
struct FocusFixture : KitFixture {
    explicit FocusFixture(std::shared_ptr<Stops> stops)
        : KitFixture([stops](vorn::Window& window, vorn::App& app) { return stops->build(window, app); }), stops(std::move(stops))
    {
        cx.update([](vorn::App& app) { init(app); });
        // `this->` is needed: the plain name is the constructor's parameter, already moved from.
        // `root` is filled by `build`, so a frame must have been built before this line.
        with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(*this->stops->root, app); });
        draw();
    }
    std::shared_ptr<Stops> stops;
    // Looks the handle up at the time of the call, so it reflects the latest frame; `at` throws
    // for an index that was never built.
    vorn::FocusId stop(int i) const { return stops->handles.at(i).id(); }
};

TEST(TabStop, TheSameControlKeepsItsHandleAndFocusAcrossRenders)
{
    FocusFixture f(std::make_shared<Stops>());
    // Copied out, because the list it comes from is emptied and refilled by the frames drawn
    // below.
    vorn::FocusHandle const first = f.stops->handles.at(0);
    f.key("tab");
    f.draw();
    f.draw();
    EXPECT_EQ(f.stops->handles.at(0), first);
    EXPECT_TRUE(f.stops->handles.at(0).tab_stop());
    EXPECT_EQ(f.focused(), first.id());
}

TEST(FocusNavigation, TabAndShiftTabWalkTheStopsInPaintOrderAndWrap)
{
    FocusFixture f(std::make_shared<Stops>());
    f.key("tab");
    EXPECT_EQ(f.focused(), f.stop(0));
    f.key("tab");
    // Two presses without a check between them: from stop 0 over stop 1 to stop 2.
    f.key("tab");
    EXPECT_EQ(f.focused(), f.stop(2));
    f.key("tab");
    EXPECT_EQ(f.focused(), f.stop(0)) << "Tab from the last stop wraps to the first";
    f.key("shift-tab");
    EXPECT_EQ(f.focused(), f.stop(2)) << "Shift-Tab from the first wraps to the last";
}

TEST(FocusNavigation, AStopThatDoesNotTrackItsHandleIsSkipped)
{
    auto stops = std::make_shared<Stops>();
    // Set before the fixture is made, so stop 1 is untracked from the first frame on. Two Tabs
    // then go to stop 0 and stop 2.
    stops->skip = 1;
    FocusFixture f(stops);
    f.key("tab");
    f.key("tab");
    EXPECT_EQ(f.focused(), f.stop(2));
}

TEST(FocusNavigation, WithoutItOnTheRootTabMovesNothing)
{
    auto stops = std::make_shared<Stops>();
    stops->navigation = false;
    FocusFixture f(stops);
    f.key("tab");
    f.key("shift-tab");
    // Neither key found a handler to move the focus, so it is still where the fixture's
    // constructor put it.
    EXPECT_EQ(f.focused(), f.stops->root->id());
}

TEST(FocusRing, ShowsOnlyAfterKeyboardInput)
{
    auto stops = std::make_shared<Stops>();
    FocusFixture f(stops);
    // Asks about stop 0 through its handle in the latest frame, at the moment of the call.
    auto ring = [&] {
        return f.with_window([&](vorn::Window& window, vorn::App&) { return shows_focus_ring(stops->handles.at(0), window); });
    };
    f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(stops->handles.at(0), app); });
    // The stops cover x 0 to 120 and y 0 to 20, so this click hits none of them; it only makes the
    // mouse the latest input. The focus is then given again, so that it arrives after a click.
    f.click(point(px(300), px(300)));
    f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(stops->handles.at(0), app); });
    EXPECT_FALSE(ring()) << "focus given after a click";
    // Back to stop 2 and forward to stop 0 again: the focus ends on the same stop, and only the
    // kind of input before it has changed.
    f.key("shift-tab");
    f.key("tab");
    EXPECT_TRUE(ring());
}

TEST(Reachable, TheSmallButtonsAreTabStopsThatReturnAndSpacePressAndThatShowTheRing)
{
    std::vector<std::string> clicked;
    auto root = std::make_shared<std::optional<vorn::FocusHandle>>();
    KitFixture f([&](vorn::Window& window, vorn::App& app) {
        if (!*root) {
            *root = app.focus_handle();
        }
        // The returned handler holds its own copy of `name`, since it outlives this call, and
        // refers to the test's `clicked`, which is declared before the fixture and so outlives it.
        auto on = [&](std::string name) {
            return [&clicked, name](vorn::ClickEvent const&, vorn::Window&, vorn::App&) { clicked.push_back(name); };
        };
        icon_button::IconButton icon("icon", "Close", icon::IconName::Close);
        icon.on_click = on("icon");
        chrome_button::ChromeButton off("off", "Back", icon::IconName::Close);
        off.disabled = true;
        // The disabled button has a handler too, so a press that got through would show up as
        // "off" in `clicked`.
        off.on_click = on("off");
        chrome_button::ChromeButton chrome("chrome", "Page options", icon::IconName::Dots);
        chrome.on_click = on("chrome");
        tool_button::ToolButton tool("tool", "Bold");
        tool.on_click = on("tool");
        return vorn::into_any_element(focus_navigation(testing::page()
                                                           .track_focus(**root)
                                                           .flex()
                                                           .flex_row()
                                                           .child(std::move(icon).render(window, app))
                                                           .child(std::move(off).render(window, app))
                                                           .child(std::move(chrome).render(window, app))
                                                           .child(std::move(tool).render(window, app))));
    });
    f.cx.update([](vorn::App& app) { init(app); });
    f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(**root, app); });
    f.draw();
    // Where the focus ring's left edge is drawn: the ring is painted as strips of its colour.
    auto const ring_left = [&]() -> std::optional<float> {
        vorn::Hsla const ring = theme::Palette::light().*roles::focus_ring;
        std::optional<float> left;
        for (vorn::Quad const& q : f.scene().quads()) {
            if (q.border_color == ring) {
                // Keeps the smallest left edge among the strips; the result stays empty when no
                // quad has the ring's colour.
                left = std::min(left.value_or(q.bounds.left().value), q.bounds.left().value);
            }
        }
        return left;
    };
    EXPECT_FALSE(ring_left()) << "no ring before the keyboard moves the focus";
    // Tab visits the enabled buttons in order, passing the disabled one by, and the ring follows
    // it; Return and Space press the focused one as a click would.
    float previous = -100.0f;
    // One key for each enabled button, in drawing order: Enter for "icon", Space for "chrome",
    // Enter for "tool".
    for (char const* key : {"enter", "space", "enter"}) {
        f.key("tab");
        auto const left = ring_left();
        ASSERT_TRUE(left) << "the focused button shows its ring";
        EXPECT_GT(*left, previous) << "the ring moved on with the focus";
        previous = *left;
        f.key(key);
    }
    EXPECT_EQ(clicked, (std::vector<std::string>{"icon", "chrome", "tool"}));
    // From the last button Tab goes round to "icon", so its name is added a second time.
    f.key("tab");
    f.key("enter");
    EXPECT_EQ(clicked.back(), "icon") << "Tab wraps to the first button";
}

// A field has the focus inside a panel that tracks a focus of its own, as the chat's composer does:
// a click on a control that keeps the focus runs it and leaves the field focused, where a plain
// tab stop (and the panel around it) would take the focus; the keys still reach both.
TEST(KeepsFocusOnPress, AClickLeavesTheFocusInTheFieldWhileTabAndReturnStillReachTheControl)
{
    std::vector<std::string> clicked;
    auto handles = std::make_shared<std::vector<vorn::FocusHandle>>();
    KitFixture f([&, handles](vorn::Window& window, vorn::App& app) {
        // Both handles are made on the first build only; the test holds on to the field's id and
        // focuses it by handle, so they must stay the same in later frames.
        if (handles->empty()) {
            handles->push_back(app.focus_handle());  // the panel
            handles->push_back(app.focus_handle().set_tab_stop(true));  // the field
        }
        auto control = [&](char const* id) {
            // Capturing the bare pointer works because both ids are string literals, which live as
            // long as the program.
            return vorn::div().id(vorn::ElementId(util::SharedString(std::string(id)))).w(px(40)).h(px(20)).on_click(
                [&clicked, id](vorn::ClickEvent const&, vorn::Window&, vorn::App&) { clicked.push_back(id); });
        };
        return vorn::into_any_element(focus_navigation(
            testing::page()
                .track_focus(handles->at(0))
                .flex()
                .flex_row()
                .child(vorn::div().id("field").w(px(40)).h(px(20)).track_focus(handles->at(1)))
                .child(keeps_focus_on_press(reachable(control("keeps").relative(), "keeps", 0.0f, window, app)))
                .child(reachable(control("takes").relative(), "takes", 0.0f, window, app))));
    });
    f.cx.update([](vorn::App& app) { init(app); });
    f.draw();
    vorn::FocusId const field = handles->at(1).id();
    f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(handles->at(1), app); });
    // The row puts the field at x 0 to 40, "keeps" at 40 to 80 and "takes" at 80 to 120, so x 50
    // hits the first control and x 90 the second.
    f.click(point(px(50), px(10)));
    EXPECT_EQ(clicked, std::vector<std::string>{"keeps"});
    EXPECT_EQ(f.focused(), field) << "the click kept the focus in the field";
    f.click(point(px(90), px(10)));
    EXPECT_NE(f.focused(), field) << "a plain tab stop takes the focus on a click";

    // The click on "takes" moved the focus away, so it goes back to the field first; the next stop
    // after the field is then "keeps".
    f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(handles->at(1), app); });
    f.key("tab");
    EXPECT_NE(f.focused(), field) << "Tab reaches the control that keeps the focus";
    f.key("enter");
    EXPECT_EQ(clicked, (std::vector<std::string>{"keeps", "takes", "keeps"})) << "Return presses it";
}

TEST(ClicksAlone, AButtonInAClickableRowRunsOnlyItsOwnHandler)
{
    int row_clicks = 0;
    int button_clicks = 0;
    KitFixture f([&](vorn::Window&, vorn::App&) {
        vorn::Div button = press::clicks_alone(vorn::div().id("button").w(px(40)).h(px(20)),
                                               [&](vorn::ClickEvent const&, vorn::Window&, vorn::App&) { ++button_clicks; });
        return vorn::into_any_element(testing::page()
            .child(vorn::div()
                       .id("row")
                       .w(px(200))
                       .h(px(20))
                       .on_click([&](vorn::ClickEvent const&, vorn::Window&, vorn::App&) { ++row_clicks; })
                       .child(std::move(button))));
    });
    // x 10 lies inside both the button (0 to 40) and the row (0 to 200), so the row would count
    // this click too if the button let it through.
    f.click(point(px(10), px(10)));
    EXPECT_EQ(button_clicks, 1);
    EXPECT_EQ(row_clicks, 0);
    // x 100 is past the button's 40 pixels but still within the row's 200.
    f.click(point(px(100), px(10)));
    EXPECT_EQ(row_clicks, 1) << "the row still takes clicks beside the button";
}

// F6 moves between the window's regions in the order they are drawn, wrapping around: onto a
// region's first tab stop, or onto a region that is a tab stop itself; Shift-F6 goes back.
TEST(FocusRegion, F6CyclesTheRegionsOntoTheirFirstTabStop)
{
    struct Regions {
        std::optional<vorn::FocusHandle> page;
        std::vector<vorn::FocusHandle> stops;
        // Cleared by the test to draw a frame without the last region.
        bool side_panel = true;
        vorn::AnyElement build(vorn::Window& window, vorn::App& app)
        {
            stops.clear();
            // All four handles are fetched even when the side panel is not drawn, so `stops[3]`
            // exists in every frame.
            for (int i = 0; i < 4; ++i) {
                stops.push_back(tab_stop(vorn::ElementId::named_integer("stop", i), window, app));
            }
            if (!page) {
                page = app.focus_handle();
                page->set_tab_stop(true);
            }
            // The page becomes a region through its own handle, with no element around it, unlike
            // the sidebar and the side panel, which are wrapped by `region`.
            mark_region(*page, app);
            auto stop = [&](int i) { return vorn::div().id(vorn::ElementId::named_integer("stop", i)).w(px(40)).h(px(20)).track_focus(stops[i]); };
            // Drawn from left to right: the sidebar with stops 0 and 1, stop 2 in no region, the
            // page, and the side panel with stop 3. The cycle is thus stop 0, page, stop 3.
            vorn::Div sidebar = region(vorn::div().child(stop(0)).child(stop(1)), "sidebar", window, app);
            vorn::Div row = testing::page().flex().flex_row().child(std::move(sidebar)).child(stop(2)).child(
                vorn::div().id("page").w(px(40)).h(px(20)).track_focus(*page));
            if (side_panel) {
                row = std::move(row).child(region(vorn::div().child(stop(3)), "side-panel", window, app));
            }
            return vorn::into_any_element(focus_navigation(std::move(row)));
        }
    };
    auto regions = std::make_shared<Regions>();
    KitFixture f([regions](vorn::Window& window, vorn::App& app) { return regions->build(window, app); });
    f.cx.update([](vorn::App& app) { init(app); });
    f.draw();
    auto stop = [&](int i) { return std::optional(regions->stops.at(i).id()); };
    std::optional<vorn::FocusId> const page = regions->page->id();

    // Stop 2 sits between the sidebar and the page, yet F6 goes to the first region and not to the
    // next one drawn, because the focus starts in no region.
    f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(regions->stops[2], app); });
    f.draw();
    f.key("f6");
    EXPECT_EQ(f.focused(), stop(0)) << "from outside every region, the first one";
    // Moves on within the sidebar, so the next F6 also shows that a region is left from any of its
    // stops and not only from the first.
    f.key("tab");
    EXPECT_EQ(f.focused(), stop(1));
    f.key("f6");
    EXPECT_EQ(f.focused(), page) << "the page is a region and a tab stop: the focus lands on it";
    f.key("f6");
    EXPECT_EQ(f.focused(), stop(3));
    f.key("f6");
    EXPECT_EQ(f.focused(), stop(0)) << "round to the first";
    f.key("shift-f6");
    EXPECT_EQ(f.focused(), stop(3));
    // A region not drawn is passed over.
    f.key("f6");
    // The focus has just gone round from the side panel to stop 0, so the panel disappears without
    // taking the focused stop along.
    regions->side_panel = false;
    f.draw();
    f.key("f6");
    EXPECT_EQ(f.focused(), page);
    f.key("f6");
    EXPECT_EQ(f.focused(), stop(0));
    // With the side panel gone the page is the last region, so going back from the first one wraps
    // to it.
    f.key("shift-f6");
    EXPECT_EQ(f.focused(), page);
}

}  // namespace
}  // namespace ui
