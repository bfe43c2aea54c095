// A selection picked up with the pointer and dropped elsewhere in the page, through the window's own
// dispatch: it moves (or copies, with Alt held), lands where the pointer is, and stays selected.

#include <gtest/gtest.h>

#include "editor/selection_drag.h"
#include "editor/tests/editing_fixture.h"

namespace editor {
namespace {

using testing::EditingFixture;
using vorn::px;

// Sends pointer events to an editor and compares the page afterwards, written with square brackets
// around the selection. The fixture turns document positions into window points by way of the
// caret's bar, and `drag` plays a press, two moves and a release. Tests count positions from the
// start of the first block, so in "ab [cd] ef gh" the selection runs from 3 to 5. One test also
// calls `drag_moved` directly, and the last checks the preview's text on plain strings.
struct DragFixture : EditingFixture {
    using EditingFixture::EditingFixture;

    // Aims at half the caret's height, inside its row. Without a bar the test is marked as failed
    // but goes on with the window's origin.
    vorn::Point<vorn::Pixels> point_of(document::Position position)
    {
        auto bar = frame().caret_bar(read().blocks(), position);
        EXPECT_TRUE(bar) << position;
        return bar ? vorn::Point<vorn::Pixels>{bar->origin.x, bar->origin.y + bar->size.height / 2.0f} : vorn::Point<vorn::Pixels>{};
    }
    bool dragging() { return cx.update([](vorn::App& app) { return app.active_drag.has_value(); }); }

    // Presses at `from`, moves well past the drag threshold, then onto `to`, and releases there.
    void drag(vorn::Point<vorn::Pixels> from, vorn::Point<vorn::Pixels> to, bool alt = false)
    {
        vorn::Modifiers held;
        held.alt = alt;
        input(vorn::MouseDownEvent{vorn::MouseButton::left(), from, {}, 1});
        // This detour starts the drag even when `from` and `to` are the same point, as in the case
        // dropped inside itself, where no other move would cross the threshold.
        input(vorn::MouseMoveEvent{{from.x, from.y + px(30)}, vorn::MouseButton::left(), {}});
        // Alt is held only from here on, so a copy must follow from the modifiers at the end of
        // the drag, not at the press.
        input(vorn::MouseMoveEvent{to, vorn::MouseButton::left(), held});
        input(vorn::MouseUpEvent{vorn::MouseButton::left(), to, held, 1});
    }
};

TEST(SelectionDrag, AWordDraggedPastTheSentenceMovesCopiesOrLandsBackOnItself)
{
    struct Case {
        std::string_view name;
        document::Position drop;
        bool alt;
        std::string_view expected;
    };
    // Offset 11 is the end of "ab cd ef gh". Moving takes out the two characters of "cd" first, so
    // the drop lands at 9, the end of "ab  ef gh"; with Alt nothing is taken out and it stays 11.
    Case const cases[] = {
        // The drop point is counted after the moved word left its place.
        {"moved forward", 11, false, "<p>ab  ef gh[cd]</p>"},
        {"copied with Alt", 11, true, "<p>ab cd ef gh[cd]</p>"},
        {"moved backward", 0, false, "<p>[cd]ab  ef gh</p>"},
        {"dropped inside itself", 4, false, "<p>ab [cd] ef gh</p>"},
    };
    for (Case const& c : cases) {
        DragFixture f("<p>ab [cd] ef gh</p>");
        document::Position const s = f.read().blocks()[0].start;
        // Offset 4 lies between "c" and "d", so the press falls inside the selection and picks it
        // up.
        f.drag(f.point_of(s + 4), f.point_of(s + c.drop), c.alt);
        EXPECT_EQ(f.page(), c.expected) << c.name;
        EXPECT_FALSE(f.read().drop_position()) << c.name;
        EXPECT_FALSE(f.dragging()) << c.name;
    }
}

TEST(SelectionDrag, APressOutsideTheSelectionDragsNothing)
{
    DragFixture f("<p>ab [cd] ef gh</p>");
    document::Position const s = f.read().blocks()[0].start;
    f.input(vorn::MouseDownEvent{vorn::MouseButton::left(), f.point_of(s + 1), {}, 1});
    f.input(vorn::MouseMoveEvent{f.point_of(s + 10), vorn::MouseButton::left(), {}});
    // Asked before the release, which would end a drag and hide that one had begun.
    EXPECT_FALSE(f.dragging());
    f.input(vorn::MouseUpEvent{vorn::MouseButton::left(), f.point_of(s + 10), {}, 1});
    // The press selected from where it was instead.
    EXPECT_EQ(f.page(), "<p>a[b cd ef g]h</p>");
}

TEST(SelectionDrag, TheDropCaretFollowsThePointerOverThePageAndGoesOutsideIt)
{
    DragFixture f("<p>ab [cd] ef gh</p>");
    document::Position const s = f.read().blocks()[0].start;
    vorn::Point<vorn::Pixels> const from = f.point_of(s + 4);
    f.input(vorn::MouseDownEvent{vorn::MouseButton::left(), from, {}, 1});
    f.input(vorn::MouseMoveEvent{{from.x, from.y + px(30)}, vorn::MouseButton::left(), {}});
    ASSERT_TRUE(f.dragging());
    f.input(vorn::MouseMoveEvent{f.point_of(s + 10), vorn::MouseButton::left(), {}});
    EXPECT_EQ(f.read().drop_position(), s + 10);
    f.draw();
    ASSERT_TRUE(f.with_window([&](vorn::Window&, vorn::App&) { return true; }));

    // Over the page's text again and then out of the element: the caret goes.
    f.update([&](Editor& e, vorn::Context<Editor>& cx) {
        selection_drag::SelectionDrag const drag{std::nullopt, cx.weak_entity(), s + 3, s + 5};
        vorn::Bounds<vorn::Pixels> const page{{px(0), px(0)}, {px(100), px(100)}};
        // Only x lies outside the 100 by 100 bounds passed in; y is within them.
        e.drag_moved({vorn::MouseMoveEvent{{px(150), px(50)}, vorn::MouseButton::left(), {}}, page, drag}, cx);
    });
    EXPECT_FALSE(f.read().drop_position());
    f.input(vorn::MouseUpEvent{vorn::MouseButton::left(), f.point_of(s + 10), {}, 1});
}

TEST(SelectionDrag, ThePreviewShowsTheFirstTwoHundredCharacters)
{
    struct Case {
        std::string text;
        std::size_t count;
        std::string_view kept;
    };
    // Counts are characters, not bytes: two characters of "été" are three bytes, and "a😀" is five.
    // An empty `kept` means that only the length is compared. The last literal is split because
    // "b" would otherwise be read as part of the hex escape.
    Case const cases[] = {
        {"short", 200, "short"},
        {std::string(250, 'x'), 200, {}},
        {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},
        {"a\xF0\x9F\x98\x80" "b", 2, "a\xF0\x9F\x98\x80"},
    };
    for (Case const& c : cases) {
        std::string_view const kept = selection_drag::first_characters(c.text, c.count);
        if (c.kept.empty()) {
            EXPECT_EQ(kept.size(), c.count);
        } else {
            EXPECT_EQ(kept, c.kept);
        }
    }
}

}  // namespace
}  // namespace editor
