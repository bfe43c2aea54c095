#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "ui/input.h"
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

}  // namespace
}  // namespace ui
