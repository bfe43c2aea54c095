// The editor's window on an X server of the test's own, driven through XTEST as the writer would:
// a click places the caret under the pointer, a double click selects the word, shift and a click
// extend the selection, the wheel and a drag of the thumb scroll the page. The test reads the
// editor's state and the frame on screen.

#include <chrono>
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "editor/frame.h"
#include "editor/init.h"
#include "examples/tests/x11/xtest_driver.h"
#include "examples/editor_page/page.h"
#include "theme/theme.h"
#include "vorn/window/window.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace editor_page::pointer_journey {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using examples::testing::middle;
using examples::testing::shift_keycode;
using examples::testing::XTestInput;

// Drives the editor's window with synthetic pointer input and checks the selection and scrolling
// that result. A coroutine works out its targets from the editor's blocks and the frame on screen,
// sends clicks, wheel notches and a thumb drag, and records positions and states here; the test
// body compares them once the driver has returned. The steps are a chain: the shift click extends
// the double click's selection, and the drag starts from where the wheel left the page.
struct Seen {
    bool drawn = false;
    document::Position word_start = 0;
    document::Position word_end = 0;
    document::Position clicked = 0;
    std::optional<editor::Selection> after_click;
    std::optional<editor::Selection> after_double_click;
    document::Position extended_to = 0;
    std::optional<editor::Selection> after_shift_click;
    bool selection_drawn = false;
    editor::frame::ScrollAnchor before_wheel;
    editor::frame::ScrollAnchor after_wheel;
    editor::frame::ScrollAnchor after_drag;
    bool grabbed_during_drag = false;
    bool grab_released = false;
};

// Every action is followed by a pause before its result is read. If the page is never drawn or the
// targets can't be read, the coroutine returns early and the remaining fields keep their defaults.
vorn::Task<void> drive(vorn::AsyncApp cx, Opened opened, XTestInput pointer, Seen& seen)
{
    auto editor = [&](auto f) { return cx.update([&](vorn::App& app) { return f(opened.editor.read(app)); }); };
    auto settle = [&]() -> vorn::Task<void> { co_await cx.background_executor().timer(250ms); };

    // Waits for a frame with placed blocks, since the caret positions below are looked up in it.
    // Gives up after 20 seconds with drawn still false.
    for (auto until = Clock::now() + 20s; Clock::now() < until && !seen.drawn;) {
        seen.drawn = editor([](editor::Editor const& e) { return e.frame() && !e.frame()->placed.empty(); }).value_or(false);
        co_await cx.background_executor().timer(20ms);
    }
    if (!seen.drawn) {
        co_return;
    }
    co_await settle();

    // "harbour" in the first paragraph, the fifth character of the next, and where its third letter is drawn.
    auto const target = editor([&](editor::Editor const& e) {
        auto const first = std::ranges::find_if(e.blocks().blocks, [](auto const& b) {
            return b.text.view().find("harbour") != std::string_view::npos;
        });
        // Dereferenced without a check, so the sample page has to contain "harbour" and have a
        // block after the one that does.
        editor::blocks::Block const& block = *first;
        std::size_t const at = block.text.view().find("harbour");
        seen.word_start = block.start + at;
        // Seven is the length of "harbour". In "She walked down to the harbour" the word begins at
        // offset 23, so it ends at 30 and the click goes to 25, inside the word and away from its
        // edges.
        seen.word_end = seen.word_start + 7;
        seen.clicked = seen.word_start + 2;
        seen.extended_to = (first + 1)->start + 4;
        // Turns document positions into points by taking the middle of the caret bar drawn at
        // each. Both positions must be laid out in the current frame; they lie in the third and
        // fourth blocks, near the top of the page.
        return std::pair{middle(*e.frame()->caret_bar(e.blocks(), seen.clicked)),
                         middle(*e.frame()->caret_bar(e.blocks(), seen.extended_to))};
    });
    if (!target) {
        co_return;
    }
    auto const [word_point, extend_point] = *target;
    auto selection = [&] { return editor([](editor::Editor const& e) { return e.selection(); }).value(); };

    pointer.move_to(word_point);
    co_await settle();
    pointer.click(1);
    co_await settle();
    seen.after_click = selection();

    // Far enough from the first click in time that this pair counts on its own.
    co_await cx.background_executor().timer(600ms);
    // No pause between the two clicks, so that they arrive close enough together to count as a
    // pair.
    pointer.click(1);
    pointer.click(1);
    co_await settle();
    seen.after_double_click = selection();

    co_await cx.background_executor().timer(600ms);
    pointer.move_to(extend_point);
    co_await settle();
    // Shift is pressed before the click and let go after it, so the button event arrives with the
    // modifier held.
    pointer.key(shift_keycode, true);
    pointer.click(1);
    pointer.key(shift_keycode, false);
    co_await settle();
    seen.after_shift_click = selection();
    // Looks past the editor's state to the rendered scene: some quad must be filled with the
    // palette's selection colour. If the window can't be updated the answer is false.
    seen.selection_drawn = cx.update_window(opened.window, [](vorn::Window& w, vorn::App& app) {
                                 vorn::Hsla const colour = theme::ActiveTheme::theme(app).palette().selection;
                                 return std::ranges::any_of(w.rendered_scene().quads(),
                                                            [&](vorn::Quad const& q) { return q.background.solid == colour; });
                             }).value_or(false);

    seen.before_wheel = editor([](editor::Editor const& e) { return e.scroll_anchor(); }).value();
    // Button 5 is one notch of the wheel downwards in X, so this scrolls three notches.
    for (int i = 0; i < 3; ++i) {
        pointer.click(5);
    }
    co_await settle();
    seen.after_wheel = editor([](editor::Editor const& e) { return e.scroll_anchor(); }).value();

    // Read after the wheel has settled, because scrolling moves the thumb and an older rectangle
    // could miss it.
    auto const thumb = editor([](editor::Editor const& e) { return e.frame()->scrollbar.thumb; }).value();
    pointer.move_to(middle(thumb));
    co_await settle();
    // Press, move and release are sent apart with pauses, so that the grab can be seen while the
    // button is down and again after it is let go.
    pointer.press(1);
    co_await settle();
    pointer.move_to({middle(thumb).x, middle(thumb).y + vorn::px(200)});
    co_await settle();
    seen.grabbed_during_drag = editor([](editor::Editor const& e) { return e.scrollbar_grab().has_value(); }).value();
    pointer.release(1);
    co_await settle();
    seen.after_drag = editor([](editor::Editor const& e) { return e.scroll_anchor(); }).value();
    seen.grab_released = !editor([](editor::Editor const& e) { return e.scrollbar_grab().has_value(); }).value();
}

TEST(EditorPage, ClicksSelectAndTheWheelAndTheThumbScroll)
{
    vorn_linux::testing::PrivateXServer server("1000x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    editor::register_actions();
    Seen seen;
    // The window opens at the root's origin and fits the 1000 by 760 screen, so points taken from
    // the frame can be sent as root coordinates.
    bool const driven = examples::testing::run_driven(server, [&](vorn::App& app, XTestInput pointer) -> std::optional<examples::testing::Drive> {
        auto opened = open(app, {{vorn::px(0), vorn::px(0)}, {vorn::px(900), vorn::px(700)}}, sample_page());
        if (!opened) {
            ADD_FAILURE() << opened.error().chain_text();
            return std::nullopt;
        }
        return [&seen, opened = *opened, pointer](vorn::AsyncApp cx) { return drive(std::move(cx), opened, pointer, seen); };
    });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.drawn) << "the page was never drawn";

    // A plain click leaves a caret, a selection whose two ends are equal.
    EXPECT_EQ(seen.after_click, (editor::Selection{seen.clicked, seen.clicked}));
    EXPECT_EQ(seen.after_double_click, (editor::Selection{seen.word_start, seen.word_end}));
    // The start stays at the word's beginning, not at the earlier click, which shows that the
    // shift click extended the double click's selection.
    EXPECT_EQ(seen.after_shift_click, (editor::Selection{seen.word_start, seen.extended_to}));
    EXPECT_TRUE(seen.selection_drawn) << "the focused selection is on screen";
    // Compares the anchors' blocks only, so the page must have scrolled into a later block;
    // movement within one block wouldn't count.
    EXPECT_GT(seen.after_wheel.block, seen.before_wheel.block);
    EXPECT_TRUE(seen.grabbed_during_drag);
    EXPECT_TRUE(seen.grab_released);
    // Measured against the wheel's result, so the drag has to take the page further down by
    // itself.
    EXPECT_GT(seen.after_drag.block, seen.after_wheel.block);
}

}  // namespace
}  // namespace editor_page::pointer_journey
