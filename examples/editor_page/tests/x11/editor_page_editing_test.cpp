// The writer's editing in the editor's window on an X server of the test's own, through XTEST:
// typing with a Markdown heading shortcut, Enter and Backspace, undo and redo, pasting what another
// program put on the clipboard and copying for another program to read (both with xclip), and a
// right click on a misspelled word whose first guess, chosen from the menu, corrects it; and
// composition through an input method server, marked while composing, typed once and undone as one
// step.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "editor/init.h"
#include "editor/spellcheck.h"
#include "examples/editor_page/page.h"
#include "examples/tests/x11/xtest_driver.h"
#include "ui/init.h"
#include "vorn/window/window.h"
#include "vorn_linux/tests/x11/private_x_server.h"
#include "vorn_linux/tests/x11/xim_server.h"

namespace editor_page::editing_journey {
namespace {

using namespace std::chrono_literals;
using examples::testing::return_keycode;
using examples::testing::shift_keycode;
using examples::testing::XTestInput;

using examples::testing::control_keycode;
namespace keysym = examples::testing::keysym;

struct Seen {
    bool drawn = false;
    std::string typed;
    bool heading = false;
    std::string after_backspace;
    std::string after_undo;
    std::string after_redo;
    std::string after_paste;
    std::string copied;
    bool menu_open = false;
    std::string corrected;
};

// A program run with the test's display, its output read; run off the main thread, since the
// clipboard it asks for is answered there.
vorn::Task<std::string> run(std::string command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
            out.append(buffer, n);
        }
        ::pclose(pipe);
    }
    co_return out;
}

vorn::Task<void> drive(vorn::AsyncApp cx, Opened opened, XTestInput keys, std::string display, Seen& seen)
{
    auto editor = [&](auto f) { return cx.update([&](vorn::App& app) { return f(opened.editor.read(app)); }); };
    auto settle = [&]() -> vorn::Task<void> { co_await cx.background_executor().timer(250ms); };
    auto last_text = [&] {
        return editor([](editor::Editor const& e) { return std::string(e.blocks().blocks.back().text.view()); }).value_or("");
    };
    auto type = [&](std::string_view text) {
        for (char c : text) {
            bool const upper = c == '#' || (c >= 'A' && c <= 'Z');
            char const key = c == '#' ? '3' : upper ? static_cast<char>(c - 'A' + 'a') : c;
            std::uint8_t const code = keys.keycode_of(static_cast<std::uint32_t>(key));
            if (upper) {
                keys.key(shift_keycode, true);
            }
            keys.tap(code);
            if (upper) {
                keys.key(shift_keycode, false);
            }
        }
    };
    auto with_control = [&](std::uint32_t keysym, bool shift = false) {
        keys.key(control_keycode, true);
        if (shift) {
            keys.key(shift_keycode, true);
        }
        keys.tap(keys.keycode_of(keysym));
        if (shift) {
            keys.key(shift_keycode, false);
        }
        keys.key(control_keycode, false);
    };

    seen.drawn = co_await examples::testing::wait_until(
        cx, [&] { return editor([](editor::Editor const& e) { return e.frame() && !e.frame()->placed.empty(); }).value_or(false); },
        20s);
    if (!seen.drawn) {
        co_return;
    }
    co_await settle();

    // To the page's end, a new paragraph made a heading by its shortcut.
    with_control(keysym::end);
    keys.tap(return_keycode);
    type("# Notes");
    co_await settle();
    seen.typed = last_text();
    seen.heading = editor([](editor::Editor const& e) {
                       return e.blocks().blocks.back().kind.type == editor::blocks::BlockKind::Type::Heading;
                   }).value_or(false);
    keys.tap(keys.keycode_of(keysym::backspace));
    co_await settle();
    seen.after_backspace = last_text();
    // Far enough from the typing that the deletion is its own step.
    co_await cx.background_executor().timer(600ms);
    with_control('z');
    co_await settle();
    seen.after_undo = last_text();
    with_control('z', true);
    co_await settle();
    seen.after_redo = last_text();

    // Another program's text pasted at the caret; then the heading copied for it to read.
    co_await cx.background_executor().spawn(run("printf ' and more' | DISPLAY=" + display + " xclip -i -selection clipboard >/dev/null 2>&1"));
    co_await settle();
    with_control('v');
    co_await settle();
    seen.after_paste = last_text();
    keys.key(shift_keycode, true);
    keys.tap(keys.keycode_of(keysym::home));
    keys.key(shift_keycode, false);
    with_control('c');
    co_await settle();
    seen.copied = co_await cx.background_executor().spawn(run("DISPLAY=" + display + " xclip -o -selection clipboard"));

    // A misspelled word, checked, right-clicked and corrected from the menu.
    keys.tap(keys.keycode_of(keysym::end));
    keys.tap(return_keycode);
    type("teh");
    co_await cx.background_executor().timer(800ms);
    auto const word = editor([](editor::Editor const& e) {
        editor::blocks::Block const& b = e.blocks().blocks.back();
        return examples::testing::middle(*e.frame()->caret_bar(e.blocks(), b.start + 1));
    });
    if (!word) {
        co_return;
    }
    // Without a window manager the window sits at the root's origin.
    keys.move_to(*word);
    co_await settle();
    keys.click(3);
    seen.menu_open = co_await examples::testing::wait_until(
        cx, [&] { return editor([](editor::Editor const& e) { return std::holds_alternative<editor::context_menu::Open>(e.context_menu()); }).value_or(false); },
        5s);
    co_await settle();
    keys.tap(keys.keycode_of(keysym::down));  // the first guess
    keys.tap(return_keycode);
    co_await settle();
    seen.corrected = last_text();
}

TEST(EditorPage, TypingUndoClipboardAndACorrectionFromTheMenu)
{
    vorn_linux::testing::PrivateXServer server("1000x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    ui::register_actions();
    editor::register_actions();
    auto spelling = spelling::Spelling::start();
    ASSERT_TRUE(spelling) << spelling.error().message();
    Seen seen;
    std::string const display = server.display();
    bool const driven = examples::testing::run_driven(server, [&](vorn::App& app, XTestInput keys) -> std::optional<examples::testing::Drive> {
        ui::init(app);
        app.set_global(editor::spellcheck::SpellChecker{*spelling});
        auto opened = open(app, {{vorn::px(0), vorn::px(0)}, {vorn::px(900), vorn::px(700)}}, sample_page());
        if (!opened) {
            ADD_FAILURE() << opened.error().chain_text();
            return std::nullopt;
        }
        return [&seen, opened = *opened, keys, display](vorn::AsyncApp cx) { return drive(std::move(cx), opened, keys, display, seen); };
    });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.drawn) << "the page was never drawn";

    EXPECT_EQ(seen.typed, "Notes");
    EXPECT_TRUE(seen.heading) << "\"# \" made the new paragraph a heading";
    EXPECT_EQ(seen.after_backspace, "Note");
    EXPECT_EQ(seen.after_undo, "Notes");
    EXPECT_EQ(seen.after_redo, "Note");
    EXPECT_EQ(seen.after_paste, "Note and more");
    EXPECT_EQ(seen.copied, "Note and more");
    EXPECT_TRUE(seen.menu_open);
    EXPECT_EQ(seen.corrected, "the");
}

struct Composed {
    bool drawn = false;
    std::string while_composing;
    bool marked = false;
    std::string committed;
    std::size_t entries_added = 0;
    bool typing_entry = false;
    std::string after_undo;
    std::vector<std::string> commits;
};

vorn::Task<void> compose(vorn::AsyncApp cx, Opened opened, XTestInput keys, vorn_linux::testing::XimServer const& ime, Composed& seen,
                         bool return_in_burst)
{
    auto editor = [&](auto f) { return cx.update([&](vorn::App& app) { return f(opened.editor.read(app)); }); };
    auto settle = [&]() -> vorn::Task<void> { co_await cx.background_executor().timer(250ms); };
    auto last_text = [&] {
        return editor([](editor::Editor const& e) { return std::string(e.blocks().blocks.back().text.view()); }).value_or("");
    };
    auto entries = [&] { return editor([](editor::Editor const& e) { return e.history().undo().size(); }).value_or(0); };
    seen.drawn = co_await examples::testing::wait_until(
        cx, [&] { return editor([](editor::Editor const& e) { return e.frame() && !e.frame()->placed.empty(); }).value_or(false); },
        20s);
    if (!seen.drawn) {
        co_return;
    }
    co_await settle();

    // A new paragraph at the page's end; far enough from it that the composition is its own step.
    keys.key(control_keycode, true);
    keys.tap(keys.keycode_of(keysym::end));
    keys.key(control_keycode, false);
    keys.tap(return_keycode);
    co_await cx.background_executor().timer(700ms);
    std::size_t const before = entries();

    // The server reads "kana" as か, then な: each reading replaces the marked text on the page.
    // Typed in one burst, as a writer types: each key reaches the server before the last one's
    // reading is back.
    for (char key : {'k', 'a', 'n', 'a'}) {
        keys.tap(keys.keycode_of(std::uint32_t(key)));
    }
    if (!return_in_burst) {
        // Long limits: a sanitised build on a loaded machine can take seconds for the keys' round trips.
        (void)co_await examples::testing::wait_until(cx, [&] { return last_text() == "かな"; }, 10s);
        seen.while_composing = last_text();
        seen.marked = editor([](editor::Editor const& e) { return e.marked_range().has_value(); }).value_or(false);
    }
    keys.tap(return_keycode);
    (void)co_await examples::testing::wait_until(
        cx,
        [&] {
            return !ime.commits().empty() &&
                   !editor([](editor::Editor const& e) { return e.marked_range().has_value(); }).value_or(true);
        },
        10s);
    co_await settle();
    seen.committed = last_text();
    seen.entries_added = entries() - before;
    seen.typing_entry = editor([](editor::Editor const& e) {
                            return !e.history().undo().empty() && e.history().undo().back().kind == editor::commands::HistoryKind::Typing;
                        }).value_or(false);
    seen.commits = ime.commits();

    co_await cx.background_executor().timer(700ms);
    keys.key(control_keycode, true);
    keys.tap(keys.keycode_of('z'));
    keys.key(control_keycode, false);
    (void)co_await examples::testing::wait_until(cx, [&] { return last_text() != "かな"; }, 10s);
    co_await settle();
    seen.after_undo = last_text();
}

// Types "kana" through the test's input method server and commits it with Return; with
// `return_in_burst` the Return follows the reading's keys at once, before any reading is back.
std::optional<Composed> composition(bool return_in_burst)
{
    vorn_linux::testing::PrivateXServer server("1000x760x24");
    if (server.connection() == nullptr) {
        ADD_FAILURE() << "Xvfb did not start";
        return std::nullopt;
    }
    ui::register_actions();
    editor::register_actions();
    vorn_linux::testing::XimServer ime(server.display(), {{"k", "k"}, {"ka", "か"}, {"kan", "かn"}, {"kana", "かな"}});
    if (!ime.open()) {
        ADD_FAILURE() << "the test's input method server did not start";
        return std::nullopt;
    }
    // The platform looks for its input method once, when it starts.
    ::setenv("XMODIFIERS", vorn_linux::testing::XimServer::modifiers, 1);
    Composed seen;
    bool const driven = examples::testing::run_driven(server, [&](vorn::App& app, XTestInput keys) -> std::optional<examples::testing::Drive> {
        ui::init(app);
        auto opened = open(app, {{vorn::px(0), vorn::px(0)}, {vorn::px(900), vorn::px(700)}}, sample_page());
        if (!opened) {
            ADD_FAILURE() << opened.error().chain_text();
            return std::nullopt;
        }
        return [&seen, &ime, opened = *opened, keys, return_in_burst](vorn::AsyncApp cx) {
            return compose(std::move(cx), opened, keys, ime, seen, return_in_burst);
        };
    });
    ::unsetenv("XMODIFIERS");
    if (!driven || !seen.drawn) {
        ADD_FAILURE() << "the page was never drawn";
        return std::nullopt;
    }
    return seen;
}

void expect_typed_once_and_undone_as_one_step(Composed const& seen)
{
    EXPECT_EQ(seen.committed, "かな") << "the commit replaced the marked text, typed once";
    EXPECT_EQ(seen.commits, (std::vector<std::string>{"かな"}));
    EXPECT_EQ(seen.entries_added, 1u);
    EXPECT_TRUE(seen.typing_entry);
    EXPECT_EQ(seen.after_undo, "") << "one undo takes the whole composition away";
}

TEST(EditorPage, ComposedTextIsMarkedThenTypedOnceAndUndoneAsOneStep)
{
    auto const seen = composition(false);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->while_composing, "かな");
    EXPECT_TRUE(seen->marked) << "the composing text is marked on the page";
    expect_typed_once_and_undone_as_one_step(*seen);
}

TEST(EditorPage, AReadingAndItsReturnTypedInOneBurstAreCommittedOnce)
{
    auto const seen = composition(true);
    ASSERT_TRUE(seen);
    expect_typed_once_and_undone_as_one_step(*seen);
}

}  // namespace
}  // namespace editor_page::editing_journey
