// Tooltips' delays, hiding and hovering.

#include "vorn/elements/tests/div_fixture.h"

namespace vorn::testing {
namespace {

using namespace std::chrono_literals;

// A 60x20 tooltip.
struct Tip {
    Div render(Window&, Context<Tip>&) { return div().w(px(60)).h(px(20)).bg(blue); }
};

// Made before the fixture draws its first frame, which makes the tooltip's view.
struct TipHolder {
    std::optional<Entity<Tip>> tip;
};

struct TooltipFixture : TipHolder, DivFixture {
    // A 100x100 div with a tooltip at the window's corner, and a second div beside it.
    TooltipFixture(bool hoverable, std::optional<std::chrono::milliseconds> delay = std::nullopt,
                   bool* with_tooltip = nullptr)
        : DivFixture([this, hoverable, delay, with_tooltip](Window&, App& app) {
              if (!tip) {
                  tip = app.new_entity<Tip>();
              }
              Div target = div().id("target").w(px(100)).h(px(100));
              if (!with_tooltip || *with_tooltip) {
                  auto build = [this](Window&, App&) { return AnyView(*tip); };
                  target = hoverable ? std::move(target).hoverable_tooltip(build) : std::move(target).tooltip(build);
              }
              if (delay) {
                  target = std::move(target).tooltip_delay(*delay);
              }
              return div().size_full().flex().child(std::move(target)).child(div().id("beside").w(px(100)).h(px(100)));
          })
    {
    }

    std::optional<DrawnTooltip> shown()
    {
        return with_window([](Window& window, App&) { return window.tooltip_bounds; });
    }
};

TEST(Tooltip, ShowsAfterThePointerRestsForTheDelay)
{
    TooltipFixture f(false);
    f.move(50, 50);
    f.advance(499ms);
    EXPECT_FALSE(f.shown());
    f.advance(1ms);
    ASSERT_TRUE(f.shown());
    // Beside the pointer position it was shown at.
    EXPECT_EQ(f.shown()->bounds, box(51, 51, 60, 20));
}

TEST(Tooltip, LeavingBeforeTheDelayShowsNothing)
{
    TooltipFixture f(false);
    f.move(50, 50);
    f.advance(499ms);
    f.move(150, 50);
    f.advance(1s);
    EXPECT_FALSE(f.shown());
}

TEST(Tooltip, ACustomDelayIsWaitedInstead)
{
    TooltipFixture f(false, 1200ms);
    f.move(50, 50);
    f.advance(1199ms);
    EXPECT_FALSE(f.shown());
    f.advance(1ms);
    EXPECT_TRUE(f.shown());
}

TEST(Tooltip, APlainTooltipHidesOnTheFirstFrameOffTheDivOrOnAPress)
{
    TooltipFixture f(false);
    f.move(50, 50);
    f.advance(500ms);
    ASSERT_TRUE(f.shown());
    f.move(150, 50);
    EXPECT_FALSE(f.shown());

    f.move(50, 50);
    f.advance(500ms);
    ASSERT_TRUE(f.shown());
    f.press(50, 50);
    EXPECT_FALSE(f.shown());
    f.release(50, 50);
}

TEST(Tooltip, AHoverableTooltipStaysWhileThePointerIsOnItAndHidesHalfASecondAfter)
{
    TooltipFixture f(true);
    f.move(50, 50);
    f.advance(500ms);
    ASSERT_TRUE(f.shown());
    // Onto the tooltip (51..111 x 51..71), off the div: it stays.
    f.move(105, 60);
    f.draw();
    EXPECT_TRUE(f.shown());
    // A press does not hide a hoverable tooltip.
    f.press(105, 60);
    f.release(105, 60);
    EXPECT_TRUE(f.shown());

    // Off both: it waits half a second, then hides.
    f.move(300, 300);
    f.draw();
    EXPECT_TRUE(f.shown());
    f.advance(499ms);
    EXPECT_TRUE(f.shown());
    f.advance(1ms);
    EXPECT_FALSE(f.shown());
}

TEST(Tooltip, NoTooltipStartsAfterAKey)
{
    TooltipFixture f(false);
    f.key_down("a");
    f.move(50, 50);
    f.key_down("a");
    f.advance(1s);
    EXPECT_FALSE(f.shown());
}

TEST(Tooltip, ALongPressShowsAtOnceAndHidesOnRelease)
{
    TooltipFixture f(false);
    f.move(50, 50);
    f.dispatch(LongPressEvent{{px(50), px(50)}, {px(50), px(50)}, TouchPhase::Started});
    EXPECT_TRUE(f.shown());
    // It stays while the press lasts, even off the div.
    f.dispatch(LongPressEvent{{px(50), px(50)}, {px(300), px(300)}, TouchPhase::Moved});
    f.draw();
    EXPECT_TRUE(f.shown());
    f.dispatch(LongPressEvent{{px(50), px(50)}, {px(300), px(300)}, TouchPhase::Ended});
    EXPECT_FALSE(f.shown());
    f.advance(1s);  // lets the cancelled show timer go
}

TEST(Tooltip, RemovingTheBuilderDropsTheTooltip)
{
    bool with_tooltip = true;
    TooltipFixture f(false, std::nullopt, &with_tooltip);
    f.move(50, 50);
    f.advance(500ms);
    ASSERT_TRUE(f.shown());
    with_tooltip = false;
    f.draw();
    f.draw();
    EXPECT_FALSE(f.shown());
}

}  // namespace
}  // namespace vorn::testing
