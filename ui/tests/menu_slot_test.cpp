// The menu slot's opening, closing and placement.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/anchors.h"
#include "ui/menu_slot.h"
#include "ui/popup_opening.h"
#include "ui/tests/menu_fixture.h"

namespace ui {
namespace {

using menu_slot::Placement;
using testing::KitFixture;
using testing::Log;
using testing::Pick;
using vorn::px;

// Simulated clicks, keys and a fake clock drive a host with two trigger boxes, and the tests then
// read its menu slot directly. A click runs the listener built in `Host::render`, which looks up
// the trigger's recorded bounds and passes them to `open_popup`; the slot is drawn as the last
// child of the same page. `SlotFixture` keeps one host entity across draws, so the slot's
// generation, dismissed owner and closing popup carry over from click to click. The two placement
// tests need no host: one draws a popup through `place`, the other compares anchor points and
// corners.
enum class Owner { First, Second };

// A host with two triggers, each opening its own menu below itself.
struct Host : menu_slot::MenuHost<Host, Owner> {
    explicit Host(vorn::FocusHandle focus) : focus(std::move(focus)) {}
    menu_slot::MenuSlot<Owner> slot;
    vorn::FocusHandle focus;
    anchors::Anchors anchors;
    // Handed to `open_popup` at each opening. It is empty except in the test of closing popups,
    // which passes a start pose.
    std::optional<motion::Pose> motion;
    // Shared with the fixture, which sets it before the host is first rendered; the `Pick` handler
    // writes through it.
    Log log;

    menu_slot::MenuSlot<Owner>& menu_slot() { return slot; }
    vorn::FocusHandle menu_opener() const { return focus; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Host>& cx)
    {
        // The lambda itself runs only during this render, so it may capture by reference. The
        // click listener inside outlives the render and therefore copies `id` and `owner`.
        auto trigger = [&](char const* id, Owner owner, float x) {
            return vorn::div()
                .id(util::SharedString::from_static(id))
                .absolute()
                .left(px(x))
                .top(px(10))
                .w(px(80))
                .h(px(24))
                .child(anchors.probe(util::SharedString::from_static(id)))
                .on_click(cx.listener<vorn::ClickEvent>([id, owner](Host& host, vorn::ClickEvent const&, vorn::Window& window,
                                                                  vorn::Context<Host>& cx) {
                    // The bounds come from the probe placed in the trigger under the same id.
                    // While none are recorded there is nothing to place a menu against, so the
                    // click opens nothing.
                    std::optional<vorn::Bounds<vorn::Pixels>> bounds = host.anchors.get(id);
                    if (!bounds) {
                        return;
                    }
                    // The page tracks this same handle and carries the `Pick` handler, so an
                    // action sent from the opener's focus finds that handler.
                    vorn::FocusHandle const opener = host.focus;
                    host.open_popup(owner, Placement::below(*bounds), host.motion,
                                    [&](vorn::Window& window, vorn::Context<Host>& cx) {
                                        return context_menu::ContextMenu::make(
                                            opener, window, cx, [](context_menu::ContextMenu m, vorn::Window&, vorn::App&) {
                                                // Both rows carry the same action: the log tells
                                                // that a row was chosen, not which one.
                                                return std::move(m).item("Pick", Pick{}).item("Again", Pick{});
                                            });
                                    },
                                    window, cx);
                }));
        };
        // The action handler is kept after `render` returns, so it holds its own share of the log
        // instead of reaching through `this`.
        Log const log_ = log;
        return vorn::into_any_element(testing::page()
                                          .relative()
                                          .track_focus(focus)
                                          .on_action<Pick>([log_](Pick const&, vorn::Window&, vorn::App&) { log_->push_back("pick"); })
                                          .child(trigger("first", Owner::First, 20))
                                          .child(trigger("second", Owner::Second, 200))
                                          .children(slot.render(menu_slot::host_priority, window, cx)));
    }
};

struct SlotFixture {
    // Empty until the first draw, because making the entity needs an app. `host` and `log` must
    // stay declared above `f`: members are initialised in declaration order, and the closure given
    // to `f` copies both.
    std::shared_ptr<std::optional<vorn::Entity<Host>>> host = std::make_shared<std::optional<vorn::Entity<Host>>>();
    Log log = std::make_shared<std::vector<std::string>>();
    KitFixture f;

    explicit SlotFixture(std::optional<motion::Pose> motion = std::nullopt)
        : f([host = host, log = log, motion](vorn::Window&, vorn::App& app) {
              // The closure runs for each draw, so the host is made once and then reused; a new
              // one per frame would lose the slot's state.
              if (!*host) {
                  *host = app.new_entity<Host>([&](vorn::Context<Host>& cx) {
                      Host made(cx.focus_handle());
                      made.motion = motion;
                      made.log = log;
                      return made;
                  });
              }
              return vorn::into_any_element(testing::page().child(vorn::AnyView(**host)));
          })
    {
        f.cx.update([](vorn::App& app) { init(app); });
        f.draw();
    }
    // The spelled-out reference return type matters: a plain lambda would return a copy of the
    // slot, and `slot()` would hand out a reference to a dead temporary.
    menu_slot::MenuSlot<Owner> const& slot() { return f.cx.update([&](vorn::App& app) -> auto const& { return app.read_entity(**host).slot; }); }
    std::optional<Owner> open() { return slot().open ? std::optional(slot().open->owner) : std::nullopt; }
    // The first trigger spans x 20 to 100 and the second 200 to 280, both y 10 to 34, so 40 and
    // 240 at y 20 each hit their own.
    void click_trigger(Owner owner) { f.click({px(owner == Owner::First ? 40 : 240), px(20)}); }
};

TEST(MenuSlot, AClickOnTheTriggerOfAnOpenMenuClosesIt)
{
    SlotFixture s;
    s.click_trigger(Owner::First);
    ASSERT_EQ(s.open(), Owner::First);
    EXPECT_EQ(s.slot().generation, 1u);

    // The press lands outside the menu, which closes; the click's opening is then refused.
    s.f.cx.advance_clock(std::chrono::milliseconds(50));
    // The closing press and the refused opening belong to this one click, with no clock advance
    // between them; the 50 ms only separate it from the click before.
    s.click_trigger(Owner::First);
    EXPECT_EQ(s.open(), std::nullopt);
    // A refused attempt does not count as an opening, so the generation stays at 1.
    EXPECT_EQ(s.slot().generation, 1u);
    EXPECT_FALSE(s.slot().dismissed) << "every opening attempt clears the refusal";

    // So the next click opens it again, however soon.
    s.click_trigger(Owner::First);
    EXPECT_EQ(s.open(), Owner::First);
}

TEST(MenuSlot, TheRefusalLastsFourHundredMillisecondsOnTheFakeClock)
{
    SlotFixture s;
    s.click_trigger(Owner::First);
    // A press outside everything closes the menu and records its owner.
    s.f.click({px(500), px(500)});
    ASSERT_EQ(s.open(), std::nullopt);
    // This press hit no trigger, so no opening attempt followed to clear the record.
    ASSERT_TRUE(s.slot().dismissed);
    // Exactly 400 ms already counts as over: the bound itself belongs to the side where the menu
    // opens.
    s.f.cx.advance_clock(std::chrono::milliseconds(400));
    s.click_trigger(Owner::First);
    EXPECT_EQ(s.open(), Owner::First) << "400 ms later the same menu opens";
}

TEST(MenuSlot, AnotherOwnersTriggerClosesTheFirstAndOpensAtOnce)
{
    SlotFixture s;
    s.click_trigger(Owner::First);
    s.click_trigger(Owner::Second);
    EXPECT_EQ(s.open(), Owner::Second);
    // One click did both steps, and the refusal did not apply because the dismissed owner was the
    // other one. Two openings make generation 2.
    EXPECT_EQ(s.slot().generation, 2u);
}

TEST(MenuSlot, AMenuClosedWithEscapeOrAChoiceReopensAtOnce)
{
    SlotFixture s;
    s.click_trigger(Owner::First);
    s.f.key("escape");
    EXPECT_EQ(s.open(), std::nullopt);
    // Unlike a press outside, Escape leaves no dismissed owner, so the next click has nothing to
    // be refused by.
    EXPECT_FALSE(s.slot().dismissed);
    s.click_trigger(Owner::First);
    EXPECT_EQ(s.open(), Owner::First);

    // Enter on the first row chooses it: the action reaches the host, whose focus opened the menu.
    s.f.key("down");
    s.f.key("enter");
    EXPECT_EQ(s.open(), std::nullopt);
    EXPECT_EQ(*s.log, (std::vector<std::string>{"pick"}));
    s.click_trigger(Owner::First);
    EXPECT_EQ(s.open(), Owner::First);
}

TEST(MenuSlot, AClosingPopupTakesNoPressFor180MillisecondsAndNoneUnderReducedMotion)
{
    // Fully transparent, 95 % size and 4 px above the resting place, scaled about the top.
    motion::Pose const from{0.0f, 0.95f, -4.0f, motion::Origin::Top};
    for (bool reduced : {false, true}) {
        SlotFixture s(from);
        s.f.set_reduced_motion(reduced);
        s.click_trigger(Owner::First);
        s.f.next_frame(std::chrono::milliseconds(300));
        s.f.draw();
        s.f.key("escape");
        EXPECT_EQ(s.open(), std::nullopt);
        // `open` empties at once in both runs. What differs is `closing`, which holds the popup
        // only while there is motion to play.
        EXPECT_EQ(s.slot().closing.has_value(), !reduced);
        // Where the first row was: the cover takes the press, and the menu is past choosing anyway.
        s.f.click({px(40), px(50)});
        EXPECT_TRUE(s.log->empty());
        // The clock moves first and pending work runs after it, so anything due at 180 ms is done
        // before `closing` is read.
        s.f.cx.advance_clock(std::chrono::milliseconds(180));
        s.f.cx.run_until_parked();
        EXPECT_FALSE(s.slot().closing) << (reduced ? "reduced" : "with motion");
    }
}

TEST(MenuSlotPlace, APopupThatWouldCrossTheRightEdgeEndsEightPixelsInside)
{
    // Declared before the fixture because its render closure captures this by reference and must
    // not outlive it.
    anchors::Anchors anchors;
    KitFixture f([&](vorn::Window&, vorn::App&) {
        // A trigger reaching past the window's right edge (800 px wide).
        vorn::Bounds<vorn::Pixels> const trigger{{px(760), px(20)}, {px(60), px(20)}};
        vorn::Div popup = vorn::div().relative().w(px(120)).h(px(40)).child(anchors.probe("popup"));
        return vorn::into_any_element(testing::page().child(menu_slot::place(Placement::below_end(trigger),
                                                                             vorn::into_any_element(std::move(popup)), 2)));
    });
    f.draw();
    std::optional<vorn::Bounds<vorn::Pixels>> placed = anchors.get("popup");
    ASSERT_TRUE(placed);
    // Unshifted, the popup's right edge would sit on the trigger's, at 760 + 60 = 820. It is moved
    // left to end at 800 - 8 = 792.
    EXPECT_FLOAT_EQ(placed->right().value, 792.0f);
    // The shift is sideways only: the top stays 3 px below the trigger's bottom edge at 40.
    EXPECT_FLOAT_EQ(placed->top().value, 43.0f);
}

TEST(MenuSlotPlace, EachPlacementPutsItsCornerOnItsPoint)
{
    // The box ends at (140, 70), so the expected gaps are 3 px for `below_end` and `beside`, 4 for
    // `below` and `above_near`, 6 for `above` and none for `at`.
    vorn::Bounds<vorn::Pixels> const t{{px(100), px(50)}, {px(40), px(20)}};
    struct Case {
        Placement placement;
        float x;
        float y;
        // The popup's corner that sits on the point. With `BottomLeft` at (100, 44) a popup of any
        // height grows upwards and still ends 6 px above the box.
        vorn::AnchorCorner corner;
    } const cases[] = {
        {Placement::below_end(t), 140, 73, vorn::AnchorCorner::TopRight},
        {Placement::below(t), 100, 74, vorn::AnchorCorner::TopLeft},
        {Placement::beside(t), 143, 50, vorn::AnchorCorner::TopLeft},
        {Placement::above(t), 100, 44, vorn::AnchorCorner::BottomLeft},
        {Placement::above_near(t), 100, 46, vorn::AnchorCorner::BottomLeft},
        {Placement::at({px(7), px(9)}), 7, 9, vorn::AnchorCorner::TopLeft},
    };
    for (Case const& c : cases) {
        auto const [at, corner] = c.placement.anchor();
        EXPECT_FLOAT_EQ(at.x.value, c.x);
        EXPECT_FLOAT_EQ(at.y.value, c.y);
        EXPECT_EQ(corner, c.corner);
    }
}

}  // namespace
}  // namespace ui
