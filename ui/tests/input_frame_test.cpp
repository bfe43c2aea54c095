// The text field's frame.

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "ui/input.h"
#include "ui/roles.h"
#include "ui/tests/kit_fixture.h"
#include "ui/text_field/text_field.h"

namespace ui {
namespace {

using testing::KitFixture;
using text_field::TextField;
using vorn::point;
using vorn::px;

// A 200 px input frame along the top with a 20 px trailing element at its right end.
struct FrameFixture : KitFixture {
    std::shared_ptr<std::optional<vorn::Entity<TextField>>> field;

    explicit FrameFixture(std::shared_ptr<std::optional<vorn::Entity<TextField>>> f = std::make_shared<std::optional<vorn::Entity<TextField>>>())
        : KitFixture([f](vorn::Window&, vorn::App& app) {
              if (!*f) {
                  *f = app.new_entity<TextField>([](vorn::Context<TextField>& cx) { return TextField("Name", cx); });
              }
              input::Input frame(**f);
              frame.trailing = vorn::into_any_element(vorn::div().w(px(20)).h(px(20)));
              return vorn::into_any_element(testing::page().child(vorn::div().w(px(200)).child(std::move(frame))));
          }),
          field(std::move(f))
    {
    }
    vorn::FocusId field_focus()
    {
        return cx.update_entity(**field, [](TextField& t, auto&) { return t.focus_handle.id(); });
    }
};

TEST(Input, APressOnTheFrameFocusesTheFieldButNotOnTheTrailingElement)
{
    FrameFixture f;
    f.click(point(px(195), px(10)));  // the frame's padding, right of the trailing element
    EXPECT_EQ(f.focused(), f.field_focus());
    f.with_window([](vorn::Window& window, vorn::App&) {
        window.clear_focus();
        return 0;
    });
    f.draw();
    f.click(point(px(180), px(16)));  // the trailing element
    EXPECT_NE(f.focused(), f.field_focus());
}

TEST(Input, ADisabledFieldsFrameTakesNoPress)
{
    FrameFixture f;
    f.cx.update_entity(**f.field, [](TextField& t, vorn::Context<TextField>& c) { t.set_disabled(true, c); });
    f.draw();
    f.click(point(px(3), px(10)));
    EXPECT_NE(f.focused(), f.field_focus());
}

// A read-only field shows a value the screen already knows (the address being signed in), so it
// keeps the read-only look and plain text while disabled; only its hint would be greyed.
TEST(Input, AReadOnlyFieldKeepsItsLookAndPlainTextWhileDisabled)
{
    auto field = std::make_shared<std::optional<vorn::Entity<TextField>>>();
    FrameFixture f(field);
    f.cx.update_entity(**field, [](TextField& t, vorn::Context<TextField>& c) {
        t.read_only = true;
        t.set_text("nell@example.com", c);
        t.set_disabled(true, c);
    });
    f.draw();
    theme::Palette const palette = theme::Palette::light();
    auto const& quads = f.scene().quads();
    EXPECT_TRUE(std::ranges::any_of(quads, [&](auto const& q) { return q.background.solid == palette.*roles::surface_sunken; }));
    EXPECT_FALSE(std::ranges::any_of(quads, [&](auto const& q) { return q.background.solid == palette.*roles::fill_disabled; }));
    auto const& glyphs = f.scene().monochrome_sprites();
    ASSERT_FALSE(glyphs.empty());
    EXPECT_TRUE(std::ranges::all_of(glyphs, [&](auto const& g) { return g.color == palette.*roles::text; }));
}

}  // namespace
}  // namespace ui
