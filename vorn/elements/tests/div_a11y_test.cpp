// What a div gives the accessibility tree.

#include <array>

#include "util/log.h"
#include "vorn/elements/tests/div_fixture.h"
#include "vorn/window_input/window_input.h"

namespace vorn::testing {
namespace {

// Turns accessibility on after the base constructor has already drawn its frames, then runs the
// pending tasks so the activation has taken effect before a test draws. Tests read the tree from a
// later frame, which `draw_tree` makes.
struct A11yFixture : DivFixture {
    explicit A11yFixture(std::function<Div(Window&, App&)> build) : DivFixture(std::move(build))
    {
        platform->simulate_a11y_activation();
        cx.run_until_parked();
    }

    // Draws one frame with the accessibility tree built: its nodes, the window's root (0) first.
    std::vector<std::pair<std::uint64_t, A11yNode>> draw_tree()
    {
        draw();
        // Takes the newest update, the one for the frame just drawn, and returns a copy that later
        // frames leave unchanged.
        return platform->a11y_updates.back().nodes;
    }
    // Draws a frame on each call and returns a copy of the first match, paired with the node's id,
    // which the tests need to send an action to it.
    std::optional<std::pair<std::uint64_t, A11yNode>> node_labelled(std::string_view label)
    {
        for (auto const& entry : draw_tree()) {
            if (entry.second.label == label) {
                return entry;
            }
        }
        return std::nullopt;
    }
};

TEST(DivA11y, TheNodeCarriesTheSetFieldsAndTheSupportedActions)
{
    A11yFixture f([](Window&, App&) {
        return div().size_full().child(
            div().id("send").w(px(100)).h(px(40)).role(A11yRole::Button).aria_label("Send").focusable()
                .aria([](AriaProperties& a) { a.description = util::SharedString("Sends the message"); a.expanded = false; })
                .on_click([](ClickEvent const&, Window&, App&) {})).child(
            div().id("slider").w(px(100)).h(px(40)).role(A11yRole::Slider).aria_label("Volume")
                .aria([](AriaProperties& a) { a.numeric_value = 3; a.max_numeric_value = 10; })
                .on_a11y_action(A11yAction::SetValue, [](Window&, App&) {}));
    });
    auto const found_send = f.node_labelled("Send");
    ASSERT_TRUE(found_send);
    // Points into `found_send`, which has to stay in scope while `send` is used.
    A11yNode const* send = &found_send->second;
    EXPECT_EQ(send->role, A11yRole::Button);
    EXPECT_EQ(send->description, "Sends the message");
    EXPECT_EQ(send->expanded, false);
    // Click comes from the click listener and Focus from `focusable()`; neither was listed by
    // hand.
    EXPECT_EQ(send->actions, (std::vector<A11yAction>{A11yAction::Click, A11yAction::Focus}));
    EXPECT_EQ(send->bounds, (A11yRect{0, 0, 100, 40}));
    // Fields never set stay absent.
    EXPECT_FALSE(send->selected);
    EXPECT_FALSE(send->numeric_value);
    EXPECT_FALSE(send->placeholder);

    auto const found_slider = f.node_labelled("Volume");
    ASSERT_TRUE(found_slider);
    A11yNode const* slider = &found_slider->second;
    EXPECT_EQ(slider->numeric_value, 3.0);
    EXPECT_EQ(slider->max_numeric_value, 10.0);
    // With no click listener and no focus, the handler's own action is the only one.
    EXPECT_EQ(slider->actions, std::vector<A11yAction>{A11yAction::SetValue});
}

TEST(DivA11y, OnlyADivWithAnIdAndARoleOtherThanGenericGetsANode)
{
    // Three cases in one tree: a role without an id, an id with the generic role, and, inside the
    // latter, a div with both.
    A11yFixture f([](Window&, App&) {
        return div().size_full().child(div().w(px(10)).h(px(10)).role(A11yRole::Button).aria_label("no id")).child(
            div().id("group").role(A11yRole::GenericContainer).aria_label("generic").child(
                div().id("inner").w(px(10)).h(px(10)).role(A11yRole::Button).aria_label("inner")));
    });
    auto const nodes = f.draw_tree();
    // The window's root and the inner div, which attaches to the root as the generic container
    // made no node.
    ASSERT_EQ(nodes.size(), 2u);
    // This draws a second frame, so the comparison below also needs the node's id to be the same
    // in both frames.
    auto const inner = f.node_labelled("inner");
    ASSERT_TRUE(inner);
    for (auto const& [id, node] : nodes) {
        if (id == 0) {
            // The inner div is listed directly under the root, so a skipped container does not cut
            // its descendants off from the tree.
            EXPECT_EQ(node.children, std::vector<std::uint64_t>{inner->first});
        }
    }
}

TEST(DivA11y, AFocusedDivWithoutAnIdIsReportedOncePerFocus)
{
    std::optional<FocusHandle> handle;
    A11yFixture f([&](Window&, App& app) {
        // The handle is made on the first build and reused; a new one on each frame would no
        // longer be the one that has the focus.
        if (!handle) {
            handle = app.focus_handle();
        }
        return div().size_full().child(div().w(px(10)).h(px(10)).role(A11yRole::TextInput).track_focus(*handle));
    });
    f.with_window([&](Window& window, App& app) { window.input()->focus(*handle, app); });
    // Lets the info messages of this one target through, so the report can reach the captured
    // output.
    util::log::init(util::log::Filter::parse("vorn::window::a11y=info"), util::log::Style::never);
    ::testing::internal::CaptureStderr();
    // Two frames under the same focus: both meet the div without a node, but only one may report
    // it.
    f.draw_tree();
    f.draw_tree();
    // Flushed before the capture is read, so that a message still waiting to be written is not
    // missed.
    util::log::flush();
    std::string const logged = ::testing::internal::GetCapturedStderr();
    // The filter goes back to "warn" before the assertions, since a failing ASSERT leaves the test
    // at once.
    util::log::init(util::log::Filter::parse("warn"), util::log::Style::never);
    std::string const message = "has no accessibility node (it has no element id)";
    std::size_t const first = logged.find(message);
    ASSERT_NE(first, std::string::npos) << logged;
    // Searching on from just past the first hit finds a second report, if there is one.
    EXPECT_EQ(logged.find(message, first + 1), std::string::npos) << logged;
}

TEST(DivA11y, ActionHandlersAreRegisteredOnTheNode)
{
    int performed = 0;
    A11yFixture f([&](Window&, App&) {
        return div().size_full().child(div().id("more").w(px(10)).h(px(10)).role(A11yRole::Button).aria_label("More")
                                           .on_a11y_action(A11yAction::ScrollIntoView, [&](Window&, App&) { ++performed; }));
    });
    auto const more = f.node_labelled("More");
    ASSERT_TRUE(more);
    // The request names its target by node id, so the id must come from a drawn tree. The handler
    // has run by the time the tasks are done.
    f.platform->simulate_a11y_action({A11yAction::ScrollIntoView, more->first, std::nullopt});
    f.cx.run_until_parked();
    EXPECT_EQ(performed, 1);
}

// A control without a handler of its own is pressed by a click at its centre, which is made only
// where that click reaches the control: not for a row scrolled out of its list's view (the click
// would land beside the list), nor for a button under another element (it would press that one).
TEST(DivA11y, APressByActionClicksOnlyWhereTheClickReachesTheElement)
{
    std::array<int, 4> rows{};
    int kept = 0, covered = 0;
    A11yFixture f([&](Window&, App&) {
        // The list is 40 high and its four rows are 20 each. `flex_none` keeps them from shrinking
        // to fit, so rows 3 and 4 overflow and are out of view.
        Div list = div().id("list").w(px(100)).h(px(40)).flex_none().overflow_y_scroll().flex().flex_col();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The listener takes `i` by value, as it runs long after the loop has ended, and
            // counts in `rows` by reference.
            list = std::move(list).child(div().id(ElementId(util::SharedString(std::string("row-") + char('1' + i)))).h(px(20)).flex_none()
                                             .role(A11yRole::Button).aria_label(util::SharedString(std::string("Row ") + char('1' + i)))
                                             .on_click([&rows, i](ClickEvent const&, Window&, App&) { ++rows[i]; }));
        }
        // "Keep" spans y 40 to 60, with its centre at (50, 50). The cover spans x 40 to 140 and y
        // 35 to 65, so it lies over that centre but not over Row 2's, at (50, 30).
        return div().size_full().relative().flex().flex_col().child(std::move(list)).child(
            div().id("keep").w(px(100)).h(px(20)).flex_none().role(A11yRole::Button).aria_label("Keep")
                .on_click([&](ClickEvent const&, Window&, App&) { ++kept; })).child(
            div().id("cover").absolute().top(px(35)).left(px(40)).w(px(100)).h(px(30)).occlude()
                .on_click([&](ClickEvent const&, Window&, App&) { ++covered; }));
    });
    // Looks the node up in a new frame before each press. A failed ASSERT only leaves this lambda,
    // and the test goes on.
    auto press = [&](std::string_view label) {
        auto const node = f.node_labelled(label);
        ASSERT_TRUE(node) << label;
        f.platform->simulate_a11y_action({A11yAction::Click, node->first, std::nullopt});
        f.cx.run_until_parked();
    };
    press("Row 2");
    // Row 4 would have its centre at (50, 70), below the 40 pixels the list shows.
    press("Row 4");
    press("Keep");
    // Only Row 2 counts a press. Zero for `covered` shows that the refused click on "Keep" did not
    // go to the element above it either.
    EXPECT_EQ(rows, (std::array<int, 4>{0, 1, 0, 0}));
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(covered, 0);
}

}  // namespace
}  // namespace vorn::testing
