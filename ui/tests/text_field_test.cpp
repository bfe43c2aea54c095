// The text field's editing, clipboard, secrets and composition.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/init.h"
#include "ui/tests/text_input_fixture.h"
#include "ui/text_field/text_field.h"
#include "vorn/platform/platform.h"

namespace ui {
namespace {

using testing::KitFixture;
using text_field::TextField;
using text_field::TextFieldEvent;
using vorn::point;
using vorn::px;

using FieldFixture = testing::InputFixture<TextField, TextFieldEvent>;

TEST(TextField, TypingAndKeysEditTheTextAndReportEachChange)
{
    FieldFixture f;
    f.focus();
    f.type("hello world");
    EXPECT_EQ(f.text(), "hello world");
    // The caret stands at 11 after typing, and the step back ends at the start of "world", 6.
    f.key("ctrl-left");
    EXPECT_EQ(f.selection(), (std::pair<std::size_t, std::size_t>{6, 6}));
    f.key("ctrl-backspace");  // after the blank: the blank and the word before it
    EXPECT_EQ(f.text(), "world");
    f.key("end");
    f.key("backspace");
    EXPECT_EQ(f.text(), "worl");
    f.key("home");
    f.key("backspace");  // at 0: nothing, and no event
    f.key("shift-end");
    EXPECT_EQ(f.selection(), (std::pair<std::size_t, std::size_t>{0, 4}));
    f.key("delete");
    EXPECT_EQ(f.text(), "");
    // One each for the typed text, the word deletion, the backspace at the end and the delete.
    // Typing arrives as a single insert and so counts once, however long it is.
    EXPECT_EQ(f.changes(), 4u);
    f.key("enter");
    f.key("escape");
    // Enter and escape must come last and in that order, so an event emitted after either of them
    // would show up here.
    EXPECT_EQ(f.events.back(), TextFieldEvent::Cancel);
    EXPECT_EQ(f.events.at(f.events.size() - 2), TextFieldEvent::Submit);
}

// Every edit path is refused by a disabled or read-only field: nothing changes, nothing is
// emitted. Submit still reaches the owner, and Cut still copies.
TEST(TextField, DisabledAndReadOnlyRefuseEveryEditPath)
{
    // The name labels a failure and also picks out the cut path, which has a check of its own.
    struct Path {
        char const* name;
        std::function<void(FieldFixture&)> run;
    };
    std::vector<Path> const paths = {
        {"typing", [](FieldFixture& f) { f.type("x"); }},
        {"composing", [](FieldFixture& f) { f.ime().replace_and_mark_text_in_range(std::nullopt, "x", std::nullopt); f.draw(); }},
        {"paste", [](FieldFixture& f) { f.set_clipboard("x"); f.key("ctrl-v"); }},
        {"cut", [](FieldFixture& f) { f.key("ctrl-a"); f.key("ctrl-x"); }},
        {"backspace", [](FieldFixture& f) { f.key("backspace"); }},
        {"delete", [](FieldFixture& f) { f.key("home"); f.key("delete"); }},
        {"word delete", [](FieldFixture& f) { f.key("ctrl-backspace"); }},
    };
    for (bool const disabled : {true, false}) {
        for (auto const& path : paths) {
            // A fresh field for each path, so that no path inherits the selection, clipboard or
            // events of another.
            FieldFixture f([](TextField& t) { t.content.replace(0, 0, "abc"); });
            f.focus();
            // The field has focus before it is disabled, so the keys and the input method below
            // still reach it and the refusal is its own, not a lack of focus.
            f.update([&](TextField& t, vorn::Context<TextField>& c) {
                if (disabled) {
                    t.set_disabled(true, c);
                } else {
                    t.read_only = true;
                }
            });
            f.draw();
            // The paths are sent only after a draw, once the new state has reached the window.
            path.run(f);
            EXPECT_EQ(f.text(), "abc") << path.name << (disabled ? " disabled" : " read-only");
            EXPECT_EQ(f.changes(), 0u) << path.name;
            // The cut path selects all of "abc" first, so the clipboard shows that the copying
            // half ran while the text stayed.
            if (std::string_view(path.name) == "cut") {
                EXPECT_EQ(f.clipboard(), "abc") << "a refused cut still copies";
            }
            f.key("enter");
            EXPECT_EQ(f.events.back(), TextFieldEvent::Submit);
            f.key("left");  // moves still work
        }
    }
}

TEST(TextField, PasteIsCutByTheLimitBeforeLineBreaksAreDropped)
{
    FieldFixture f([](TextField& t) {
        t.limit = 10;
        t.content.replace(0, 0, "123456");
    });
    f.focus();
    f.set_clipboard("ab\r\ncd");
    // Six characters leave room for four, which "ab", CR and LF fill. The break is dropped only
    // afterwards, so the text gains two characters and "cd" is lost.
    f.key("ctrl-v");
    EXPECT_EQ(f.text(), "123456ab");
    f.set_clipboard("wxyz");
    // The dropped break gave its room back: eight characters now, so two of the four fit.
    f.key("ctrl-v");
    EXPECT_EQ(f.text(), "123456abwx");
    f.key("ctrl-v");  // full: nothing fits, but the owner still hears of the edit
    EXPECT_EQ(f.text(), "123456abwx");
    EXPECT_EQ(f.changes(), 3u);
    // Typed text obeys the same limit as pasted text and is reported in the same way even when
    // none of it fits.
    f.type("q");
    EXPECT_EQ(f.text(), "123456abwx");
    EXPECT_EQ(f.changes(), 4u);
}

TEST(TextField, CopyCutAndPasteGoThroughTheClipboard)
{
    FieldFixture f([](TextField& t) { t.content.replace(0, 0, "hello world"); });
    f.focus();
    f.set_clipboard("kept");
    f.key("ctrl-c");  // empty selection: the clipboard keeps what it held
    EXPECT_EQ(f.clipboard(), "kept");
    // Selects back from the end at 11 to the start of "world" at 6.
    f.key("ctrl-shift-left");
    f.key("ctrl-x");
    EXPECT_EQ(f.clipboard(), "world");
    EXPECT_EQ(f.text(), "hello ");
    f.key("home");
    f.key("ctrl-v");
    EXPECT_EQ(f.text(), "worldhello ");
    f.cx.update([](vorn::App& app) {
        vorn::ClipboardItem item;
        // An image as the only entry makes an item that is present but holds no text, which is a
        // different case from an empty clipboard.
        item.entries.push_back(vorn::Image{});
        app.platform().write_to_clipboard(item);
    });
    // The cut and the paste above were counted already, so only the difference matters here.
    std::size_t const before = f.changes();
    f.key("ctrl-v");  // an item with no text does nothing
    EXPECT_EQ(f.changes(), before);
}

TEST(TextField, AHiddenSecretShowsAndAnswersOnlyBullets)
{
    // secret() is called on an rvalue, so the field is moved through it and assigned back.
    FieldFixture f([](TextField& t) { t = std::move(t).secret(); });
    f.focus();
    f.type("a\xC3\xA9");  // two characters, three bytes
    auto const shown = f.update([](TextField& t, auto&) { return std::string(t.content.display_text.view()); });
    EXPECT_EQ(shown, "\u2022\u2022");
    std::optional<vorn::Utf16Range> adjusted;
    // The platform's input method asks in UTF-16 units of what is shown: two bullets are two
    // units, and it must never receive the letters.
    EXPECT_EQ(f.ime().text_for_range({0, 2}, adjusted), "\u2022\u2022");
    EXPECT_EQ(adjusted, (vorn::Utf16Range{0, 2}));
    // Just after the second bullet (display offset 6) is byte 3 of the text.
    auto const origin = f.update([](TextField& t, auto&) { return t.drawn()->origin; });
    // Two characters of 14 px each put the click right after the second bullet. The offset has to
    // be mapped from the display text back to the text, because 6 lies beyond its three bytes.
    f.click(point(origin.x + px(14 * 2), origin.y + px(5)));
    EXPECT_EQ(f.selection(), (std::pair<std::size_t, std::size_t>{3, 3}));
    // A known value on the clipboard, so that a refused copy can be told from one that wrote
    // something.
    f.set_clipboard("kept");
    f.key("ctrl-a");
    f.key("ctrl-c");
    // Unlike a cut in a read-only field, this one does not copy either, and the text stays too.
    f.key("ctrl-x");
    EXPECT_EQ(f.clipboard(), "kept");
    EXPECT_EQ(f.text(), "a\xC3\xA9");
    f.update([](TextField& t, vorn::Context<TextField>& c) { t.set_hidden(false, c); });
    // The selection made by ctrl-a still stands, so showing the secret is all it takes for the
    // same key to copy.
    f.key("ctrl-c");
    EXPECT_EQ(f.clipboard(), "a\xC3\xA9");
}

TEST(TextField, CompositionIsMarkedThenCommittedOnce)
{
    FieldFixture f;
    f.focus();
    f.ime().replace_and_mark_text_in_range(std::nullopt, "\xE3\x84\xB1", vorn::Utf16Range{1, 1});  // ㄱ
    f.draw();
    // With no range given, the new text takes the place of the marked text. Were it inserted at
    // the caret, the field would hold both the letter and the syllable.
    f.ime().replace_and_mark_text_in_range(std::nullopt, "\xEA\xB0\x80", vorn::Utf16Range{1, 1});  // 가 replaces it
    f.draw();
    EXPECT_EQ(f.text(), "\xEA\xB0\x80");
    // The syllable is three bytes but one UTF-16 unit, and the input method counts units.
    EXPECT_EQ(f.ime().marked_text_range(), (vorn::Utf16Range{0, 1}));
    // The underline covers the marked text in the painted runs.
    bool underlined = f.update([](TextField& t, auto&) {
        // Looks at the line as it was last drawn, so it depends on the draw after the second
        // composition.
        for (auto const& run : t.drawn()->line.decoration_runs) {
            if (run.underline) {
                return true;
            }
        }
        return false;
    });
    EXPECT_TRUE(underlined);
    // Commits over the mark: the same syllable replaces itself and only the mark goes away. An
    // insert at the caret would double it.
    f.ime().replace_text_in_range(std::nullopt, "\xEA\xB0\x80");
    f.draw();
    EXPECT_EQ(f.text(), "\xEA\xB0\x80");
    EXPECT_EQ(f.ime().marked_text_range(), std::nullopt);
    // The candidate window goes at the caret: one line high, after the committed syllable.
    auto const bounds = f.ime().bounds_for_range({1, 1});
    ASSERT_TRUE(bounds);
    auto const drawn = f.update([](TextField& t, auto&) { return std::pair{t.drawn()->origin, t.drawn()->line_height}; });
    // One syllable is one em wide, so the caret stands 14 px to the right of the text's origin.
    EXPECT_EQ(bounds->origin.x, drawn.first.x + px(14));
    EXPECT_EQ(bounds->size.height, drawn.second);
}

TEST(TextField, ClicksPlaceTheCaretAndSelect)
{
    FieldFixture f([](TextField& t) { t.content.replace(0, 0, "abcdef"); });
    auto const origin = f.update([](TextField& t, auto&) { return t.drawn()->origin; });
    // Takes x from the start of the text, where the boundary before character n lies at 14 * n;
    // the 5 px downwards keep the point within the line.
    auto at = [&](float x) { return point(origin.x + px(x), origin.y + px(5)); };
    // 31 px is nearer to the boundary at 28 than to the one at 42, so the caret goes to 2.
    f.click(at(14 * 2 + 3));
    EXPECT_TRUE(f.focused());
    EXPECT_EQ(f.selection(), (std::pair<std::size_t, std::size_t>{2, 2}));
    // The event is built by hand to carry the shift key. It moves the head to 4 and leaves the
    // anchor at 2, where the click before put it.
    f.platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), at(14 * 4), {.shift = true}, 1, false});
    f.release(at(14 * 4));
    EXPECT_EQ(f.selection(), (std::pair<std::size_t, std::size_t>{2, 4}));
    // The text ends at 84 px; a click anywhere beyond it goes to the end.
    f.click(at(500));
    EXPECT_EQ(f.selection(), (std::pair<std::size_t, std::size_t>{6, 6}));
    // A count of 2 is a double click, which takes the word under it, here all of the text.
    f.click(at(14), 2);
    EXPECT_EQ(f.selection(), (std::pair<std::size_t, std::size_t>{0, 6}));
    // Dragging extends from the press.
    f.press(at(14));
    // The button must still be given as held for the move to count as a drag; the anchor stays at
    // 1 and the head follows to 3.
    f.platform->simulate_input(vorn::MouseMoveEvent{at(14 * 3), vorn::MouseButton::left(), {}});
    f.release(at(14 * 3));
    EXPECT_EQ(f.selection(), (std::pair<std::size_t, std::size_t>{1, 3}));
}

TEST(TextField, ADisabledFieldTakesNoPressAndLeavesTheTabOrder)
{
    FieldFixture f([](TextField& t) { t.content.replace(0, 0, "abc"); });
    f.update([](TextField& t, vorn::Context<TextField>& c) { t.set_disabled(true, c); });
    f.draw();
    f.click(point(px(5), px(5)));
    EXPECT_FALSE(f.focused());
    // The flag alone would not prove much, so the tab key is pressed as well to see that focus
    // really passes the field by.
    EXPECT_FALSE(f.update([](TextField& t, auto&) { return t.focus_handle.tab_stop(); }));
    f.key("tab");
    EXPECT_FALSE(f.focused());
}

TEST(TextField, OwnerSettersFitAndReport)
{
    // The limit is set after the text and does not cut what is already there. The text starts out
    // wholly selected, 0 to 13.
    FieldFixture f([](TextField& t) { t = std::move(t).with_text("a longer name"); t.limit = 5; });
    EXPECT_EQ(f.text(), "a longer name");  // with_text is not fitted
    EXPECT_EQ(f.selection(), (std::pair<std::size_t, std::size_t>{0, 13}));
    // A caret past the end is clamped to the length of the new text, 3.
    f.update([](TextField& t, vorn::Context<TextField>& c) { t.set_text_with_caret("abc", 10, c); });
    EXPECT_EQ(f.selection(), (std::pair<std::size_t, std::size_t>{3, 3}));
    f.update([](TextField& t, vorn::Context<TextField>& c) { t.set_text("abcdefgh", c); });
    EXPECT_EQ(f.text(), "abcde");
    // Disabling refuses the user's edits only: the owner's set_text still clears the field and is
    // reported.
    f.update([](TextField& t, vorn::Context<TextField>& c) {
        t.set_disabled(true, c);
        t.set_text("", c);
    });
    EXPECT_EQ(f.text(), "");
    f.cx.run_until_parked();
    // One for each of the three setter calls; disabling the field adds none.
    EXPECT_EQ(f.changes(), 3u);
}

}  // namespace
}  // namespace ui
