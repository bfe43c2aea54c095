// Interactive text's clicks and hover.

#include <gtest/gtest.h>

#include "vorn/elements/interactive_text.h"
#include "vorn/elements/tests/div_fixture.h"
#include "vorn/window/tests/test_painter.h"

namespace vorn::testing {
namespace {

// "hello world" at the window's top left, ten pixels a character and twenty a line.
struct InteractiveTextFixture : DivFixture {
    explicit InteractiveTextFixture(std::function<InteractiveText()> text)
        : DivFixture([text = std::move(text), fonts = std::make_shared<Fonts>()](Window& window, App&) {
              if (!fonts->installed) {
                  window.set_text_system(fonts->text);
                  window.set_sprite_atlas(fonts->atlas);
                  fonts->installed = true;
              }
              return std::move(div().font_family(SharedString("Sans")).text_size(px(10)).line_height(px(20)))
                  .child(text());
          })
    {
    }
    struct Fonts {
        std::shared_ptr<TextSystem> text = TextSystem::create(std::make_shared<FakeTextPlatform>());
        std::shared_ptr<FakeAtlas> atlas = std::make_shared<FakeAtlas>();
        bool installed = false;
    };
    CursorStyle cursor() const { return platform->cursor_style.value_or(CursorStyle::Arrow); }
};

InteractiveText hello() { return InteractiveText("hello", StyledText(SharedString("hello world"))); }

TEST(InteractiveTextClicks, FireEveryRangeHoldingThePressAndTheRelease)
{
    struct Case {
        float press_x;
        float release_x;
        std::vector<std::size_t> fired;
    } const cases[] = {
        {45, 45, {0, 1}},  // byte 4: in 0..5 and 3..8
        {15, 65, {}},      // bytes 1 and 6: no range holds both
        {75, 75, {1}},     // byte 7
        {105, 105, {}},    // byte 10 lies in no range
    };
    for (Case const& c : cases) {
        std::vector<std::size_t> fired;
        InteractiveTextFixture f([&] {
            return hello().on_click({{0, 5}, {3, 8}},
                                    [&](std::size_t range, Window&, App&) { fired.push_back(range); });
        });
        f.press(c.press_x, 10);
        f.release(c.release_x, 10);
        EXPECT_EQ(fired, c.fired) << c.press_x << " to " << c.release_x;
    }
}

TEST(InteractiveTextClicks, AReleaseOffTheTextLeavesThePressPending)
{
    std::vector<std::size_t> fired;
    InteractiveTextFixture f([&] {
        return hello().on_click({{0, 5}}, [&](std::size_t range, Window&, App&) { fired.push_back(range); });
    });
    f.press(15, 10, MouseButton::right());  // any button starts a press
    f.release(500, 400);
    EXPECT_TRUE(fired.empty());
    // The press is still pending: the next release over the text completes it.
    f.release(25, 10);
    EXPECT_EQ(fired, std::vector<std::size_t>{0});
}

TEST(InteractiveTextHover, ReportsTheByteUnderThePointerWhenItChanges)
{
    std::vector<std::optional<std::size_t>> reported;
    InteractiveTextFixture f([&] {
        return hello().on_hover([&](std::optional<std::size_t> index, MouseMoveEvent const&, Window&, App&) {
            reported.push_back(index);
        });
    });
    f.move(15, 10);
    f.move(17, 12);  // the same byte: nothing new
    f.move(35, 10);
    f.move(500, 400);  // off the text: the last byte stays
    EXPECT_EQ(reported, (std::vector<std::optional<std::size_t>>{1, 3}));
}

TEST(InteractiveTextHover, ThePointingHandShowsOnlyOverClickableRanges)
{
    InteractiveTextFixture clickable([&] { return hello().on_click({{6, 11}}, [](std::size_t, Window&, App&) {}); });
    // Moving within the text's one hitbox: the frame drawn after the move decides the cursor.
    auto hover = [](InteractiveTextFixture& f, float x) {
        f.move(x, 10);
        f.draw();
        return f.cursor();
    };
    EXPECT_EQ(hover(clickable, 75), CursorStyle::PointingHand);
    EXPECT_EQ(hover(clickable, 15), CursorStyle::Arrow);

    InteractiveTextFixture plain([&] { return hello(); });
    EXPECT_EQ(hover(plain, 75), CursorStyle::Arrow);
}

}  // namespace
}  // namespace vorn::testing
