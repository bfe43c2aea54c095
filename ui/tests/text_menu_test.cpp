// The text inputs' context menu.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/context_menu.h"
#include "ui/tests/text_input_fixture.h"
#include "ui/text_area/text_area.h"
#include "ui/text_field/text_field.h"

namespace ui {
namespace {

using text_field::TextField;
using text_field::TextFieldEvent;
using vorn::point;
using vorn::px;
using FieldFixture = testing::InputFixture<TextField, TextFieldEvent>;
using Selection = std::pair<std::size_t, std::size_t>;

// The open text menu's rows as "Label" or "(Label)" when greyed; "-" for the separator; empty
// when no menu is open.
std::vector<std::string> rows(FieldFixture& f)
{
    // The menu's entity is copied out first, so the menu is read only after the update of the
    // input has ended.
    auto menu = f.update([](TextField& t, auto&) -> std::optional<vorn::AnyEntity> {
        if (!t.menu_slot().open) {
            return std::nullopt;
        }
        return t.menu_slot().open->view.entity();
    });
    if (!menu) {
        return {};
    }
    return f.cx.update_entity(vorn::Entity<context_menu::ContextMenu>(*menu), [](context_menu::ContextMenu& m, auto&) {
        std::vector<std::string> out;
        for (auto const& entry : m.entries()) {
            if (auto const* item = std::get_if<context_menu::Item>(&entry)) {
                std::string const label(item->label.view());
                // A greyed row is an item without an action.
                out.push_back(item->action ? label : "(" + label + ")");
            } else if (std::holds_alternative<context_menu::Separator>(entry)) {
                out.push_back("-");
            }
        }
        return out;
    });
}

vorn::Point<vorn::Pixels> at_offset(FieldFixture& f, float offset)
{
    auto const origin = f.update([](TextField& t, auto&) { return t.drawn()->origin; });
    // Three pixels past the left edge of the character, so the press lands on that character and
    // not on the boundary before it: offset 5 gives 73 px.
    return point(origin.x + px(14.0f * offset + 3.0f), origin.y + px(5));
}

// Sends the release as well, so that the button is not left held for the next step of a test.
void right_click(FieldFixture& f, vorn::Point<vorn::Pixels> at)
{
    f.press(at, vorn::MouseButton::right());
    f.release(at, vorn::MouseButton::right());
}

TEST(TextMenu, RowsFollowWhatTheInputCanDo)
{
    using Rows = std::vector<std::string>;
    struct Case {
        char const* name;
        std::function<void(TextField&)> configure;
        float offset;
        Rows expected;
    };
    Rows const all{"Cut", "Copy", "Paste", "Paste and Match Style", "-", "Select All"};
    // The press itself decides the selection: offset 5 in "one two" takes "two" and enables Cut
    // and Copy, while a press past the end selects nothing and greys them. A hidden secret greys
    // them even over its text. A read-only input drops the rows that edit and is left with Copy,
    // and with nothing to copy it opens no menu, which rows() gives as an empty list.
    for (auto const& c : std::vector<Case>{
             {"empty", [](TextField&) {}, 0, {"(Cut)", "(Copy)", "Paste", "Paste and Match Style", "-", "(Select All)"}},
             {"on a word", [](TextField& t) { t.content.replace(0, 0, "one two"); }, 5, all},
             {"past the end", [](TextField& t) { t.content.replace(0, 0, "one"); }, 6,
              {"(Cut)", "(Copy)", "Paste", "Paste and Match Style", "-", "Select All"}},
             {"hidden secret", [](TextField& t) { t = std::move(t).secret(); t.content.replace(0, 0, "pw"); }, 0,
              {"(Cut)", "(Copy)", "Paste", "Paste and Match Style", "-", "Select All"}},
             {"read-only on a word", [](TextField& t) { t.read_only = true; t.content.replace(0, 0, "one two"); }, 1, {"Copy"}},
             {"read-only past the end", [](TextField& t) { t.read_only = true; t.content.replace(0, 0, "one"); }, 6, {}},
             {"hidden secret, read-only", [](TextField& t) { t = std::move(t).secret(); t.read_only = true; t.content.replace(0, 0, "pw"); }, 0, {}},
         }) {
        FieldFixture f(c.configure);
        right_click(f, at_offset(f, c.offset));
        EXPECT_EQ(rows(f), c.expected) << c.name;
    }
}

TEST(TextMenu, APressInsideTheSelectionKeepsItAndElsewhereTakesTheWord)
{
    FieldFixture f([](TextField& t) { t.content.replace(0, 0, "one, two"); });
    f.focus();
    // Bytes 5 to 8 are "two", after the comma at 3 and the blank at 4.
    f.update([](TextField& t, auto&) { t.content.select(5, 8); });
    f.draw();
    right_click(f, at_offset(f, 5));  // exactly at the selection's start
    EXPECT_EQ(f.selection(), (Selection{5, 8}));
    // Closes the menu by key, so the next right click is not a press outside an open menu.
    f.key("escape");
    right_click(f, at_offset(f, 3));  // the comma alone
    EXPECT_EQ(f.selection(), (Selection{3, 4}));
    f.key("escape");
    right_click(f, at_offset(f, 1));
    // Offset 1 lies in "one", so the selection moves from the comma to the whole word.
    EXPECT_EQ(f.selection(), (Selection{0, 3}));
}

TEST(TextMenu, ADisabledInputOpensNoMenu)
{
    FieldFixture f([](TextField& t) { t.content.replace(0, 0, "one"); });
    f.update([](TextField& t, vorn::Context<TextField>& c) { t.set_disabled(true, c); });
    f.draw();
    right_click(f, at_offset(f, 1));
    EXPECT_TRUE(rows(f).empty());
    // The secondary press must not give focus to a disabled input either.
    EXPECT_FALSE(f.focused());
}

// A press outside closes the menu; a secondary press within 400 ms of it opens none, so that the
// press meant to close a menu does not reopen it; the next one does.
TEST(TextMenu, APressOutsideRefusesAReopeningFor400Milliseconds)
{
    FieldFixture f([](TextField& t) { t.content.replace(0, 0, "one two"); });
    right_click(f, at_offset(f, 1));
    // Without an open menu the click below would have nothing to close, and the refusal could not
    // be tested.
    ASSERT_FALSE(rows(f).empty());
    f.click(point(px(600), px(400)));
    EXPECT_TRUE(rows(f).empty());
    // The test's own clock is moved, so nothing really waits: 399 ms is the last millisecond at
    // which the press is still refused.
    f.cx.advance_clock(std::chrono::milliseconds(399));
    right_click(f, at_offset(f, 1));
    EXPECT_TRUE(rows(f).empty());
    // Makes exactly 400 ms since the press outside, where the refusal ends. The refused press at
    // 399 ms did not start the time again.
    f.cx.advance_clock(std::chrono::milliseconds(1));
    right_click(f, at_offset(f, 1));
    EXPECT_FALSE(rows(f).empty());
}

TEST(TextMenu, ChoosingPasteReturnsFocusAndPastesIntoTheInput)
{
    FieldFixture f([](TextField& t) {
        t.content.replace(0, 0, "one two");
        // The selected "two" gives its room back: four of the seven characters stay, so a limit of
        // 9 admits all five of "three". Without that only two would fit.
        t.limit = 9;
    });
    f.set_clipboard("three");
    right_click(f, at_offset(f, 5));  // selects "two"
    // Taken before the choice, because the slot no longer holds the menu once it has closed.
    auto menu = f.update([](TextField& t, auto&) { return t.menu_slot().open->view.entity(); });
    f.with_window([&](vorn::Window& window, vorn::App& app) {
        vorn::Entity<context_menu::ContextMenu>(menu).update(
            app, [&](context_menu::ContextMenu& m, vorn::Context<context_menu::ContextMenu>& c) { m.choose(2, window, c); });
        return 0;
    });
    f.draw();
    f.cx.run_until_parked();
    f.draw();
    EXPECT_EQ(f.text(), "one three");
    // Compares with the input's own handle, so focus resting on anything else would fail as well.
    EXPECT_EQ(f.focused(), f.update([](TextField& t, auto&) { return t.focus_handle.id(); }));
    EXPECT_TRUE(rows(f).empty());
}

}  // namespace
}  // namespace ui
