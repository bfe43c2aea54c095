// The chrome button and the title bar strip.

#include <gtest/gtest.h>

#include "ui/chrome_button.h"
#include "ui/roles.h"
#include "ui/tests/kit_fixture.h"
#include "ui/title_bar.h"

namespace ui {
namespace {

using testing::KitFixture;
using vorn::point;
using vorn::px;

// The strip over a page, made at the first render, as a main window makes it.
using StripHolder = std::shared_ptr<std::optional<vorn::Entity<title_bar::TitleBarStrip>>>;

// The entity sits in a shared holder captured by the render closure, because the closure goes to
// the base constructor, which runs before any member of this struct would exist.
struct StripFixture : KitFixture {
    StripFixture() : StripFixture(std::make_shared<std::optional<vorn::Entity<title_bar::TitleBarStrip>>>()) {}
    explicit StripFixture(StripHolder holder)
        : KitFixture([holder](vorn::Window&, vorn::App& app) {
              // Made once and reused by every later draw, so whatever the strip keeps between a
              // press and a move outlasts the redraws; a new entity each frame would forget it.
              if (!*holder) {
                  *holder = app.new_entity<title_bar::TitleBarStrip>(
                      [](vorn::Context<title_bar::TitleBarStrip>&) { return title_bar::TitleBarStrip{}; });
              }
              return vorn::into_any_element(testing::page().relative().child(vorn::AnyView(**holder)));
          })
    {
    }

    // A move with the left button reported as held. It draws afterwards, so the next event meets
    // an up-to-date frame.
    void drag_move(vorn::Point<vorn::Pixels> to)
    {
        platform->simulate_input(vorn::MouseMoveEvent{to, vorn::MouseButton::left(), {}});
        draw();
    }
    // A move with no button held, which is what a window sees when the release happened somewhere
    // else.
    void plain_move(vorn::Point<vorn::Pixels> to)
    {
        platform->simulate_input(vorn::MouseMoveEvent{to, std::nullopt, {}});
        draw();
    }
};

// window_moves is a running count that is never reset. The first drag brings it to 1, and each
// later gesture is shown to add nothing by its staying there, so the order of the gestures
// matters.
TEST(TitleBarStrip, OnePressMovesTheWindowOnce)
{
    StripFixture f;
    auto const on = point(px(100), px(10));
    f.press(on);
    // Two moves under one press: the first starts the window move and the second must not start
    // another.
    f.drag_move(point(px(110), px(12)));
    f.drag_move(point(px(120), px(14)));
    EXPECT_EQ(f.platform->window_moves, 1);
    f.release(point(px(120), px(14)));

    f.press(on);
    f.release(on);
    f.drag_move(point(px(105), px(10)));
    EXPECT_EQ(f.platform->window_moves, 1) << "no move after the release";

    f.press(on);
    f.plain_move(point(px(105), px(11)));
    f.drag_move(point(px(106), px(11)));
    EXPECT_EQ(f.platform->window_moves, 1) << "a move with no button held spends the press";

    f.press(on, vorn::MouseButton::right());
    f.drag_move(point(px(107), px(11)));
    EXPECT_EQ(f.platform->window_moves, 1) << "a right press moves nothing";

    f.press(on);
    // There is no release in between, so the press at y 200 arrives while the one on the strip is
    // still pending. The drag then comes back to y 12, inside the strip, and must find that
    // earlier press cancelled.
    f.press(point(px(100), px(200)));
    f.drag_move(point(px(100), px(12)));
    EXPECT_EQ(f.platform->window_moves, 1) << "a press below the strip cancels";
}

TEST(TitleBarStrip, ADoubleClickMaximisesOnceNotAgainOnATriple)
{
    StripFixture f;
    auto const on = point(px(100), px(10));
    // The counts 1, 2 and 3 are what a triple click reports. Acting on a count of two or more
    // would give 2 here, so only exactly two may act.
    f.click(on, 1);
    f.click(on, 2);
    f.click(on, 3);
    EXPECT_EQ(f.platform->titlebar_double_clicks, 1);
    f.click(point(px(100), px(100)), 2);
    EXPECT_EQ(f.platform->titlebar_double_clicks, 1) << "below the strip";
}

TEST(ChromeButton, FillsFollowTheSidebarUnlessOnTheContent)
{
    theme::Theme theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces{testing::sans(), testing::sans(), testing::sans()}};
    chrome_button::ChromeButton button("sidebar", "Sidebar", icon::IconName::Sidebar);
    // A role is a pointer to a palette member, so the expected colours are read from the palette
    // itself and follow it if it is recoloured.
    theme::Palette const& p = theme.light;
    EXPECT_EQ(button.colours(theme), (chrome_button::ChromeColours{p.*roles::sidebar_hover, p.*roles::sidebar_pressed, p.*roles::text_muted}));
    // From here the flags pile up on the same theme and button, so each check also tells which one
    // wins: with selected and disabled both set, the icon takes the disabled colour.
    theme.translucent_sidebar = true;
    EXPECT_EQ(button.colours(theme).hover, p.*roles::sidebar_hover_translucent);
    button.on_content = true;
    EXPECT_EQ(button.colours(theme).pressed, p.*roles::fill_pressed);
    button.selected = true;
    EXPECT_EQ(button.colours(theme).icon, p.*roles::text);
    button.disabled = true;
    EXPECT_EQ(button.colours(theme).icon, p.*roles::text_disabled);
}

TEST(ChromeButton, ASelectedButtonRestsOnItsHoverFillAndStillRunsItsHandler)
{
    // Declared before the fixture, so it outlives the click handler that refers to it.
    int clicks = 0;
    KitFixture f([&](vorn::Window&, vorn::App&) {
        chrome_button::ChromeButton button("outline", "Outline", icon::IconName::Outline);
        button.selected = true;
        button.on_click = [&](vorn::ClickEvent const&, vorn::Window&, vorn::App&) { ++clicks; };
        return vorn::into_any_element(testing::page().child(std::move(button)));
    });
    vorn::Hsla const hover = theme::Palette::light().*roles::sidebar_hover;
    bool rests_on_hover = false;
    // No pointer event has been sent yet, so a hover fill found now comes from the selected state.
    // The 28 px width is matched too, since another quad could share the colour.
    for (vorn::Quad const& q : f.scene().quads()) {
        rests_on_hover |= q.background.solid == hover && q.bounds.size.width.value == 28.0f;
    }
    EXPECT_TRUE(rests_on_hover);
    f.click(point(px(10), px(10)));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ui
