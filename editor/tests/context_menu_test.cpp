// The editor's context menu: what a right press selects, which rows the menu shows for the word
// under it (with real Hunspell), and that its rows run the editor's own actions.

#include <gtest/gtest.h>

#include "editor/actions.h"
#include "editor/tests/editing_fixture.h"
#include "ui/context_menu.h"
#include "ui/text_editing/actions.h"

namespace editor {
namespace {

using namespace std::chrono_literals;
using ui::context_menu::ContextMenu;

// Without a checker no word can count as misspelled, so a right press has no guesses to fetch and
// the menu opens at once. Tests that need guesses leave with_checker on and get the real one.
struct MenuFixture : testing::EditingFixture {
    explicit MenuFixture(std::string_view page, bool with_checker = true) : EditingFixture(page)
    {
        if (with_checker) {
            auto spelling = spelling::Spelling::start();
            EXPECT_TRUE(spelling) << (spelling ? "" : spelling.error().message());
            // The base constructor has already loaded the page, before there was a checker. The
            // global has to be set first and the page set again after it, or the words would stay
            // unchecked.
            cx.update([&](vorn::App& app) { app.set_global(spellcheck::SpellChecker{*spelling}); });
            // Any change of the page schedules a check.
            update([](Editor& e, vorn::Context<Editor>& cx) { e.set_document(e.document(), cx); });
            // The scheduled check must come due before it can run, and the draw afterwards brings
            // the frame up to date for the points taken from it.
            cx.advance_clock(300ms);
            cx.run_until_parked();
            draw();
        }
    }

    // The point is halfway down the caret's bar in the last drawn frame, so the page has to be
    // drawn after a change before this is used. A position without a bar fails the test and gives
    // the origin.
    vorn::Point<vorn::Pixels> point_of(document::Position position)
    {
        auto bar = frame().caret_bar(read().blocks(), position);
        EXPECT_TRUE(bar) << position;
        return bar ? vorn::Point<vorn::Pixels>{bar->origin.x, bar->origin.y + bar->size.height / 2.0f} : vorn::Point<vorn::Pixels>{};
    }
    void right_press(vorn::Point<vorn::Pixels> at)
    {
        input(vorn::MouseDownEvent{vorn::MouseButton::right(), at, {}, 1});
        input(vorn::MouseUpEvent{vorn::MouseButton::right(), at, {}, 1});
    }
    // Pending and Closed both give nothing here. A test that must tell them apart looks at
    // context_menu() itself.
    std::optional<vorn::Entity<ContextMenu>> menu()
    {
        auto const* open = std::get_if<context_menu::Open>(&read().context_menu());
        return open ? std::optional(open->menu) : std::nullopt;
    }
    // The rows as the writer reads them: a label, "(off)" after a disabled one, "-" a separator.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        auto shown = menu();
        if (!shown) {
            return out;
        }
        for (auto const& entry : cx.read_entity(*shown, [](ContextMenu const& m, vorn::App&) { return m.entries(); })) {
            if (auto const* item = std::get_if<ui::context_menu::Item>(&entry)) {
                // An item without an action cannot be chosen, which is what the "(off)" stands
                // for.
                out.push_back(std::string(item->label.view()) + (item->action ? "" : " (off)"));
            } else if (std::holds_alternative<ui::context_menu::Separator>(entry)) {
                out.emplace_back("-");
            }
        }
        return out;
    }
    bool menu_focused()
    {
        auto shown = menu();
        return shown && with_window([&](vorn::Window& window, vorn::App& app) {
                   return window.focused() == shown->read(app).focus_handle().id();
               });
    }
    bool editor_focused()
    {
        return with_window([&](vorn::Window& window, vorn::App& app) { return window.focused() == editor.read(app).focus_handle().id(); });
    }
    // The row is chosen through the menu's own choose, whose index counts separators too, so the
    // search runs over the full list of entries. The first row with the label wins. A missing menu
    // or row fails the test but returns from this helper alone; the test goes on.
    void choose(std::string_view label)
    {
        auto shown = menu();
        ASSERT_TRUE(shown);
        auto const entries = cx.read_entity(*shown, [](ContextMenu const& m, vorn::App&) { return m.entries(); });
        for (std::size_t i = 0; i < entries.size(); ++i) {
            auto const* item = std::get_if<ui::context_menu::Item>(&entries[i]);
            if (item && item->label.view() == label) {
                with_window([&](vorn::Window& window, vorn::App& app) {
                    shown->update(app, [&](ContextMenu& m, vorn::Context<ContextMenu>& cx) { m.choose(i, window, cx); });
                });
                cx.run_until_parked();
                draw();
                return;
            }
        }
        FAIL() << "no row " << label;
    }
};

// These rows end every menu. Cut and Copy depend on there being a selection, while Paste and
// Select All stay on without one.
std::vector<std::string> const clipboard_rows_on = {"Cut", "Copy", "Paste", "Paste and Match Style", "-", "Select All"};
std::vector<std::string> const clipboard_rows_off = {"Cut (off)", "Copy (off)", "Paste", "Paste and Match Style", "-", "Select All"};

TEST(EditorContextMenu, ARightPressOnAWordSelectsItAndOpensTheMenuAtOnce)
{
    MenuFixture f("<p>The harbour lay still|</p>", false);
    // Offsets are counted from the start of the first block's text: "harbour" runs from s + 4 to s
    // + 11, so s + 6 falls inside it.
    document::Position const s = f.read().blocks()[0].start;
    f.right_press(f.point_of(s + 6));
    EXPECT_EQ(f.read().selection(), (Selection{s + 4, s + 11}));
    EXPECT_EQ(f.rows(), clipboard_rows_on);
    EXPECT_TRUE(f.menu_focused());

    // A press inside the selection keeps it; the menu is built again at the new point.
    f.update([&](Editor& e, vorn::Context<Editor>& cx) { e.select(s + 2, s + 14, cx); });
    f.draw();
    // Left of the open menu, which would take a press over it.
    f.right_press(f.point_of(s + 3));
    EXPECT_EQ(f.read().selection(), (Selection{s + 2, s + 14}));
    EXPECT_EQ(std::get<context_menu::Open>(f.read().context_menu()).position, f.point_of(s + 3));
}

TEST(EditorContextMenu, APressWithNoWordUnderItKeepsTheCaretAndOffersNoCutOrCopy)
{
    MenuFixture f("<p>|</p>", false);
    Selection const before = f.read().selection();
    // The page is one empty paragraph and the press lands well below it, so there is no word to
    // select.
    f.right_press({vorn::px(400), vorn::px(560)});
    EXPECT_EQ(f.read().selection(), before);
    EXPECT_EQ(f.rows(), clipboard_rows_off);
}

TEST(EditorContextMenu, GuessesHeadTheMenuAtMostFiveAndLearnSpellingFollows)
{
    struct Case {
        std::optional<context_menu::Guesses> guesses;
        std::vector<std::string> head;
    };
    // No guesses at all means the word is not misspelled, and the clipboard rows stand alone.
    // Otherwise a head comes first: up to five guesses, seven being cut to "a" to "e", or one
    // disabled row when the list is empty or the checker failed. Learn Spelling follows in all
    // three.
    Case const cases[] = {
        {std::nullopt, {}},
        {context_menu::Guesses(std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}),
         {"a", "b", "c", "d", "e", "-", "Learn Spelling", "-"}},
        {context_menu::Guesses(std::vector<std::string>{}), {"No Guesses Found (off)", "-", "Learn Spelling", "-"}},
        {context_menu::Guesses(std::unexpected(spelling::SpellingError::Stopped)),
         {"Guesses Unavailable (off)", "-", "Learn Spelling", "-"}},
    };
    MenuFixture f("<p>[word]</p>", false);
    for (Case const& c : cases) {
        f.with_window([&](vorn::Window& window, vorn::App& app) {
            f.editor.update(app, [&](Editor& e, vorn::Context<Editor>& cx) {
                // The guesses are handed in directly, past the press and the checker. The menu of
                // the previous case is still open and is replaced.
                e.open_context_menu(c.guesses, {vorn::px(10), vorn::px(10)}, window, cx);
            });
        });
        std::vector<std::string> expected = c.head;
        expected.insert(expected.end(), clipboard_rows_on.begin(), clipboard_rows_on.end());
        EXPECT_EQ(f.rows(), expected);
    }
}

TEST(EditorContextMenu, AChosenGuessCorrectsTheMisspelledWordWithHunspell)
{
    MenuFixture f("<p>The leter came|</p>");
    document::Position const s = f.read().blocks()[0].start;
    f.right_press(f.point_of(s + 6));
    // The press selects "leter", s + 4 to s + 9, and it is this selection that the chosen guess
    // replaces.
    EXPECT_EQ(f.read().selection(), (Selection{s + 4, s + 9}));
    std::vector<std::string> const rows = f.rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_NE(std::ranges::find(rows, "letter"), rows.end());
    // The first separator closes the guesses, so the row behind it must be Learn Spelling.
    EXPECT_EQ(*(std::ranges::find(rows, "-") + 1), "Learn Spelling");
    f.choose("letter");
    EXPECT_EQ(f.page(), "<p>The letter| came</p>");
    EXPECT_TRUE(std::holds_alternative<context_menu::Closed>(f.read().context_menu()));
    EXPECT_TRUE(f.editor_focused());
}

TEST(EditorContextMenu, ASecondPressWhileGuessesAreFetchedReplacesTheFirst)
{
    MenuFixture f("<p>teh leter|</p>");
    document::Position const s = f.read().blocks()[0].start;
    // Both points are taken before the first press, while the frame shows the page without a menu.
    auto const first = f.point_of(s + 1);
    auto const second = f.point_of(s + 6);
    f.with_window([&](vorn::Window& window, vorn::App& app) {
        f.editor.update(app, [&](Editor& e, vorn::Context<Editor>& cx) {
            // Both calls run inside one update, so the guesses for "teh" cannot arrive between
            // them. When they do arrive they must be dropped, or "the" would be offered in the
            // menu for "leter".
            e.deploy_context_menu(first, window, cx);
            EXPECT_TRUE(std::holds_alternative<context_menu::Pending>(e.context_menu()));
            e.deploy_context_menu(second, window, cx);
        });
    });
    f.cx.run_until_parked();
    f.draw();
    ASSERT_TRUE(f.menu());
    EXPECT_EQ(std::get<context_menu::Open>(f.read().context_menu()).position, second);
    std::vector<std::string> const rows = f.rows();
    EXPECT_NE(std::ranges::find(rows, "letter"), rows.end());
    EXPECT_EQ(std::ranges::find(rows, "the"), rows.end());
}

TEST(EditorContextMenu, DismissingClosesItAndPasteAndMatchStylePastesPlainText)
{
    MenuFixture f("<p>[<b>bold</b>] and plain</p>", false);
    // The copy is taken while the bold word is selected, before the right press moves the
    // selection to "plain".
    f.act(ui::text_editing::Copy());
    document::Position const s = f.read().blocks()[0].start;
    f.right_press(f.point_of(s + 14));
    ASSERT_TRUE(f.menu());
    f.act(ui::context_menu::DismissMenu());
    EXPECT_TRUE(std::holds_alternative<context_menu::Closed>(f.read().context_menu()));
    EXPECT_TRUE(f.editor_focused());

    // The press selected the last word, which the plain text replaces.
    f.right_press({vorn::px(400), vorn::px(560)});
    EXPECT_EQ(f.page(), "<p><b>bold</b> and [plain]</p>");
    // The clipboard holds bold text, but the pasted word comes out plain, with the caret behind
    // it.
    f.choose("Paste and Match Style");
    EXPECT_EQ(f.page(), "<p><b>bold</b> and bold|</p>");
}

}  // namespace
}  // namespace editor
