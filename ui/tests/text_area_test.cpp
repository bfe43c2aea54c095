// The text area's editing, moves, clicks and growth.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "ui/tests/text_input_fixture.h"
#include "ui/text_area/element.h"
#include "ui/text_area/text_area.h"
#include "util/log_capture.h"

namespace ui {
namespace {

using text_area::Grow;
using text_area::TextArea;
using text_area::TextAreaEvent;
using vorn::point;
using vorn::px;
using AreaFixture = testing::InputFixture<TextArea, TextAreaEvent>;
using Selection = std::pair<std::size_t, std::size_t>;

// A box whose inner width (after the area's 1 px borders and 0.75 rem padding) holds `chars`
// characters of the test face.
std::function<vorn::Div(vorn::Div)> width_for(int chars)
{
    return [chars](vorn::Div d) { return std::move(d).w(px(14.0f * chars + 26.0f)); };
}

TEST(TextArea, EnterBreaksTheLineUnlessTheAreaSubmits)
{
    struct Case {
        bool submits;
        char const* key;
        char const* text;
        std::optional<TextAreaEvent> event;
    };
    for (auto const& c : {
             Case{false, "enter", "a\n", TextAreaEvent::Changed},
             Case{false, "shift-enter", "a\n", TextAreaEvent::Changed},
             Case{true, "enter", "a", TextAreaEvent::Submit},
             Case{true, "shift-enter", "a\n", TextAreaEvent::Changed},
             Case{true, "escape", "a", TextAreaEvent::Cancel},
         }) {
        AreaFixture f([&](TextArea& a) { a.submits = c.submits; });
        f.focus();
        f.type("a");
        f.events.clear();
        f.key(c.key);
        EXPECT_EQ(f.text(), c.text) << c.key << (c.submits ? " submits" : "");
        ASSERT_EQ(f.events.size(), 1u) << c.key;
        EXPECT_EQ(f.events.back(), c.event);
    }
}

TEST(TextArea, ADisabledAreaRefusesEditsButMovesCopiesAndCancels)
{
    AreaFixture f([](TextArea& a) { a.content.replace(0, 0, "abc"); });
    f.focus();
    f.update([](TextArea& a, vorn::Context<TextArea>& c) { a.set_disabled(true, c); });
    f.draw();
    f.type("x");
    f.key("enter");
    f.key("backspace");
    f.key("ctrl-a");
    f.key("ctrl-x");  // copies, removes nothing
    EXPECT_EQ(f.text(), "abc");
    EXPECT_EQ(f.clipboard(), "abc");
    EXPECT_EQ(f.changes(), 0u);
    f.key("left");
    EXPECT_EQ(f.selection(), (Selection{0, 0}));
    f.key("escape");
    EXPECT_EQ(f.events.back(), TextAreaEvent::Cancel);
}

TEST(TextArea, PasteTurnsLineBreaksIntoLineFeedsWithinTheLimit)
{
    AreaFixture f([](TextArea& a) { a.limit = 6; });
    f.focus();
    f.set_clipboard("a\r\nb\rcdef");
    f.key("ctrl-v");
    // Six characters as read (a, CR, LF, b, CR, c), then the line-break rule: five are left.
    EXPECT_EQ(f.text(), "a\nb\nc");
    f.key("enter");
    f.key("enter");  // full: no line feed, but still a change
    EXPECT_EQ(f.text(), "a\nb\nc\n");
    EXPECT_EQ(f.changes(), 3u);
    f.key("shift-left");
    f.key("shift-left");
    f.key("enter");  // a selection makes room for a line feed
    EXPECT_EQ(f.text(), "a\nb\n\n");
}

// Vertical moves aim at the column where a run of them started; up from the first row goes to
// the start and down from the last to the end.
TEST(TextArea, VerticalMovesKeepTheirGoalColumn)
{
    AreaFixture f([](TextArea& a) { a.content.replace(0, 0, "abcdef\nab\nabcdef"); });
    f.focus();
    f.set_caret(5);
    f.key("down");
    EXPECT_EQ(f.selection(), (Selection{9, 9}));
    f.key("down");
    EXPECT_EQ(f.selection(), (Selection{15, 15}));
    f.key("down");
    EXPECT_EQ(f.selection(), (Selection{16, 16}));
    f.key("up");
    EXPECT_EQ(f.selection(), (Selection{9, 9}));
    f.key("left");  // any other move ends the run: the next starts from the caret's own column
    f.key("up");
    EXPECT_EQ(f.selection(), (Selection{1, 1}));
    f.key("up");
    EXPECT_EQ(f.selection(), (Selection{0, 0}));
    f.key("shift-down");  // still aiming at column 1
    EXPECT_EQ(f.selection(), (Selection{0, 8}));
}

TEST(TextArea, RowEndsStopBeforeTheSpaceARowWrappedAt)
{
    AreaFixture f([](TextArea& a) { a.content.replace(0, 0, "aaa bbb\ncc"); }, width_for(5));
    f.focus();
    auto rows = f.update([](TextArea& a, auto&) { return a.drawn()->layout.paragraphs.at(0).rows; });
    ASSERT_EQ(rows, (std::vector<std::size_t>{0, 4}));
    struct Case {
        std::size_t caret;
        char const* key;
        Selection expected;
    };
    for (auto const& c : {
             Case{1, "end", {3, 3}},    // before the space of the wrap
             Case{4, "home", {4, 4}},   // at a wrap boundary: the row that starts there
             Case{5, "end", {7, 7}},    // the paragraph's last row: before its line break
             Case{9, "home", {8, 8}},
             Case{9, "ctrl-end", {10, 10}},
             Case{5, "ctrl-home", {0, 0}},
             Case{5, "shift-end", {5, 7}},
         }) {
        f.set_caret(c.caret);
        f.key(c.key);
        EXPECT_EQ(f.selection(), c.expected) << c.key << " from " << c.caret;
    }
    // The caret at a wrap boundary stands at the start of the next row.
    auto const at = f.update([](TextArea& a, auto&) { return a.drawn()->layout.position(4); });
    EXPECT_EQ(at.x, px(0));
    EXPECT_EQ(at.y, f.update([](TextArea& a, auto&) { return a.drawn()->layout.line_height; }));
}

TEST(TextArea, ClicksPickACaretAWordOrALine)
{
    AreaFixture f([](TextArea& a) { a.content.replace(0, 0, "one two\nthree"); });
    auto const origin = f.update([](TextArea& a, auto&) { return a.drawn()->origin; });
    auto at = [&](float x, float row) { return point(origin.x + px(x), origin.y + px(row * 20.0f + 5.0f)); };
    f.click(at(14 * 5 + 2, 0), 2);
    EXPECT_EQ(f.selection(), (Selection{4, 7}));
    f.click(at(14 * 3 + 7, 0), 2);  // the space between the words
    EXPECT_EQ(f.selection(), (Selection{3, 4}));
    f.click(at(14 * 2, 0), 3);
    EXPECT_EQ(f.selection(), (Selection{0, 7}));
    f.click(at(14 * 2, 1));
    EXPECT_EQ(f.selection(), (Selection{10, 10}));
    f.click(at(14 * 2, 5));  // below the text
    EXPECT_EQ(f.selection(), (Selection{13, 13}));
}

TEST(TextArea, GrowMeasuresBetweenItsRowsAndSurvivesAMinimumAboveItsMaximum)
{
    struct Case {
        Grow rule;
        std::string text;
        int lines;
    };
    std::string ten;
    for (int i = 0; i < 10; ++i) {
        ten += i == 0 ? "x" : "\nx";
    }
    for (auto const& c : {
             Case{{1, 6}, "", 1},
             Case{{1, 6}, "x\nx\nx", 3},
             Case{{1, 6}, ten, 6},
             Case{{8, 3}, "", 3},  // taken as the maximum, with a warning
         }) {
        AreaFixture f([&](TextArea& a) {
            a.height = c.rule;
            a.placeholder = "Say something";
            a.content.replace(0, 0, c.text);
        });
        auto const [height, line] = f.update([](TextArea& a, auto&) { return std::pair{a.drawn()->visible_height, a.drawn()->layout.line_height}; });
        EXPECT_EQ(height.value, line.value * static_cast<float>(c.lines)) << c.text.size();
        if (c.rule.min_rows > c.rule.max_rows) {
            auto const records = util::log::capture::records();
            EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](auto const& r) {
                return r.target == "ui::text_area::element" && r.message.find("above its maximum") != std::string::npos;
            }));
        }
    }
}

TEST(TextArea, TheGripResizesWithoutMovingTheCaretAndDisablingEndsTheDrag)
{
    AreaFixture f([](TextArea& a) {
        a.resizable = true;
        a.content.replace(0, 0, "abc");
    });
    f.set_caret(1);
    // The 12 px grip sits 2 px in from the bottom-right corner of the 128 px area.
    auto const area_height = f.update([](TextArea& a, auto&) { return a.start_height(px(16)); });
    ASSERT_EQ(area_height, px(128));
    vorn::Point<vorn::Pixels> const press = point(px(f.platform->content_size().width.value - 8.0f), px(128 - 8));
    f.press(press);
    EXPECT_TRUE(f.update([](TextArea& a, auto&) { return a.resizing(); }));
    EXPECT_EQ(f.selection(), (Selection{1, 1}));
    f.platform->simulate_input(vorn::MouseMoveEvent{point(press.x, px(-500)), vorn::MouseButton::left(), {}});
    f.draw();
    EXPECT_EQ(f.update([](TextArea& a, auto&) { return a.resized_height(); }), px(36));  // 2.25 rem at least
    f.platform->simulate_input(vorn::MouseMoveEvent{point(press.x, press.y + px(50)), vorn::MouseButton::left(), {}});
    f.draw();
    EXPECT_EQ(f.update([](TextArea& a, auto&) { return a.resized_height(); }), px(178));
    // Disabled mid-drag: the drag ends, so a later left drag anywhere leaves the area alone.
    f.update([](TextArea& a, vorn::Context<TextArea>& c) { a.set_disabled(true, c); });
    f.draw();
    f.update([](TextArea& a, vorn::Context<TextArea>& c) { a.set_disabled(false, c); });
    f.draw();
    f.press(point(px(5), px(300)));
    f.platform->simulate_input(vorn::MouseMoveEvent{point(px(5), px(400)), vorn::MouseButton::left(), {}});
    f.release(point(px(5), px(400)));
    EXPECT_EQ(f.update([](TextArea& a, auto&) { return a.resized_height(); }), px(178));
    EXPECT_EQ(f.update([](TextArea& a, auto&) { return a.start_height(px(16)); }), px(178));
}

TEST(TextArea, CompositionIsUnderlinedAndItsCandidateSpotFollowsTheCaret)
{
    AreaFixture f;
    f.focus();
    f.type("ab\n");
    f.ime().replace_and_mark_text_in_range(std::nullopt, "\xEA\xB0\x80", std::nullopt);
    f.draw();
    bool const underlined = f.update([](TextArea& a, auto&) {
        for (auto const& run : a.drawn()->layout.paragraphs.back().line.decoration_runs) {
            if (run.underline) {
                return true;
            }
        }
        return false;
    });
    EXPECT_TRUE(underlined);
    f.ime().replace_text_in_range(std::nullopt, "\xEA\xB0\x80");
    f.draw();
    EXPECT_EQ(f.text(), "ab\n\xEA\xB0\x80");
    auto const spot = f.ime().bounds_for_range({4, 4});
    auto const [origin, lh] = f.update([](TextArea& a, auto&) { return std::pair{a.drawn()->origin, a.drawn()->layout.line_height}; });
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->origin.x, origin.x + px(14));
    EXPECT_EQ(spot->origin.y, origin.y + lh);
    EXPECT_EQ(f.ime().bounds_for_range({1, 4})->size.width, px(0));  // spans two rows
}

}  // namespace
}  // namespace ui
