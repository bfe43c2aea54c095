// The editor's actions, bindings, input, input rules, remote changes and typing.

#include <set>

#include <gtest/gtest.h>

#include "editor/actions.h"
#include "editor/editing.h"
#include "editor/input_rules.h"
#include "editor/tests/editing_fixture.h"
#include "ui/init.h"
#include "ui/text_editing/actions.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/input/action_registry.h"
#include "vorn/window/frame.h"
#include "vorn/window_input/window_input.h"

namespace {

using namespace editor::actions;
using editor::notation::parse;
using editor::notation::print;
using editor::testing::EditingFixture;
using namespace std::chrono_literals;

// A view the page draws above its first block or in its corner, which counts its renders.
struct Shown {
    // The size is in rem and read at every render, so a test can change it and notify to make the
    // view grow.
    float width_rem = 2.0f;
    float height_rem = 4.0f;
    // The count sits behind a shared pointer, so it survives the move of the struct into its
    // entity.
    std::shared_ptr<int> renders = std::make_shared<int>(0);

    vorn::AnyElement render(vorn::Window&, vorn::Context<Shown>&)
    {
        ++*renders;
        return vorn::into_any_element(vorn::div().w(vorn::rems(width_rem)).h(vorn::rems(height_rem)).child("The Salt Road"));
    }
};

vorn::Entity<Shown> shown(EditingFixture& f)
{
    return f.cx.update([](vorn::App& app) { return app.new_entity<Shown>([](vorn::Context<Shown>&) { return Shown{}; }); });
}

int renders(EditingFixture& f, vorn::Entity<Shown> const& view)
{
    return f.cx.read_entity(view, [](Shown const& s, vorn::App&) { return *s.renders; });
}

// Where the last frame drew the view.
std::optional<vorn::Bounds<vorn::Pixels>> drawn_at(EditingFixture& f, vorn::Entity<Shown> const& view)
{
    return f.with_window([&](vorn::Window& window, vorn::App&) -> std::optional<vorn::Bounds<vorn::Pixels>> {
        for (vorn::CachedViewPlace const& place : window.rendered_frame().cached_views) {
            if (place.view->entity_id() == view.entity_id()) {
                return place.bounds;
            }
        }
        // An empty result means the last frame held no such view, for example because it was
        // scrolled away.
        return std::nullopt;
    });
}

// Registration happens once per program, as start-up does it.
struct Registered {
    Registered()
    {
        ui::register_actions();
        editor::register_actions();
    }
};
// Constructed at namespace scope, so both sets of actions are registered before the tests run and
// can be found by name in a registry.
Registered const registered;

TEST(EditorBindings, SixtyFourBindingsInOrderAllInTheEditorContext)
{
    // The order is part of what is checked. Some actions have several keys, and those that carry
    // data, such as AlignText, show the same name for each value.
    std::vector<std::pair<std::string_view, std::string_view>> const expected{
        {"left", "editor::MoveLeft"},
        {"right", "editor::MoveRight"},
        {"up", "editor::MoveUp"},
        {"down", "editor::MoveDown"},
        {"shift-left", "editor::SelectLeft"},
        {"shift-right", "editor::SelectRight"},
        {"shift-up", "editor::SelectUp"},
        {"shift-down", "editor::SelectDown"},
        {"pageup", "editor::PageUp"},
        {"pagedown", "editor::PageDown"},
        {"backspace", "editor::DeleteBackward"},
        {"shift-backspace", "editor::DeleteBackward"},
        {"delete", "editor::DeleteForward"},
        {"enter", "editor::Newline"},
        {"shift-enter", "editor::LineBreak"},
        {"ctrl-enter", "editor::LineBreak"},
        {"ctrl-a", "text::SelectAll"},
        {"escape", "editor::DismissPassage"},
        {"shift-f10", "editor::ReviewAnnotation"},
        {"ctrl-z", "editor::Undo"},
        {"ctrl-shift-z", "editor::Redo"},
        {"ctrl-c", "text::Copy"},
        {"ctrl-x", "text::Cut"},
        {"ctrl-v", "text::Paste"},
        {"ctrl-b", "editor::ToggleBold"},
        {"ctrl-i", "editor::ToggleItalic"},
        {"ctrl-u", "editor::ToggleUnderline"},
        {"ctrl-shift-s", "editor::ToggleStrikethrough"},
        {"ctrl-e", "editor::ToggleCode"},
        {"ctrl-shift-h", "editor::ToggleHighlight"},
        {"ctrl-alt-0", "editor::SetParagraph"},
        {"ctrl-alt-c", "editor::ToggleCodeBlock"},
        {"ctrl-shift-b", "editor::ToggleQuote"},
        {"ctrl-*", "editor::ToggleBulletedList"},
        {"ctrl-&", "editor::ToggleNumberedList"},
        {"tab", "editor::IndentListItem"},
        {"shift-tab", "editor::OutdentListItem"},
        {"ctrl-shift-l", "editor::AlignText"},
        {"ctrl-shift-e", "editor::AlignText"},
        {"ctrl-shift-r", "editor::AlignText"},
        {"ctrl-shift-j", "editor::AlignText"},
        {"ctrl-alt-1", "editor::ToggleHeading"},
        {"ctrl-alt-2", "editor::ToggleHeading"},
        {"ctrl-alt-3", "editor::ToggleHeading"},
        {"ctrl-alt-4", "editor::ToggleHeading"},
        {"ctrl-alt-5", "editor::ToggleHeading"},
        {"ctrl-alt-6", "editor::ToggleHeading"},
        {"ctrl-left", "editor::MoveToPreviousWordStart"},
        {"ctrl-right", "editor::MoveToNextWordEnd"},
        {"ctrl-shift-left", "editor::SelectToPreviousWordStart"},
        {"ctrl-shift-right", "editor::SelectToNextWordEnd"},
        {"ctrl-backspace", "editor::DeleteToPreviousWordStart"},
        {"ctrl-delete", "editor::DeleteToNextWordEnd"},
        {"home", "editor::MoveToLineStart"},
        {"end", "editor::MoveToLineEnd"},
        {"shift-home", "editor::SelectToLineStart"},
        {"shift-end", "editor::SelectToLineEnd"},
        {"ctrl-shift-backspace", "editor::DeleteToLineStart"},
        {"ctrl-home", "editor::MoveToDocumentStart"},
        {"ctrl-end", "editor::MoveToDocumentEnd"},
        {"ctrl-shift-home", "editor::SelectToDocumentStart"},
        {"ctrl-shift-end", "editor::SelectToDocumentEnd"},
        {"ctrl-shift-v", "editor::PasteAsPlainText"},
        {"ctrl-y", "editor::Redo"},
    };
    vorn::KeyContext const in_editor = vorn::KeyContext::parse("Editor").value();
    vorn::KeyContext const in_field = vorn::KeyContext::parse("TextField").value();
    auto const bindings = key_bindings();
    // The count is checked first because the loop reads both lists by the same index.
    ASSERT_EQ(bindings.size(), 64u);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        ASSERT_EQ(bindings[i].keystrokes().size(), 1u);
        std::string const keystroke = bindings[i].keystrokes()[0].keystroke.unparse();
        EXPECT_EQ(keystroke, expected[i].first) << i;
        EXPECT_EQ(bindings[i].action().name(), expected[i].second) << i;
        // insert reports whether the keystroke was new, so a second binding of the same key is
        // caught here, whatever its action.
        EXPECT_TRUE(seen.insert(keystroke).second) << keystroke << " is bound twice";
        ASSERT_TRUE(bindings[i].predicate());
        // The bindings must apply where the context is Editor and stay out of a text field, where
        // the same keys have to keep their own meaning.
        EXPECT_TRUE(bindings[i].predicate()->eval(vorn::ContextStack(&in_editor, 1)));
        EXPECT_FALSE(bindings[i].predicate()->eval(vorn::ContextStack(&in_field, 1)));
    }
    // The names cannot tell the alignments or the heading levels apart, so two entries are
    // compared by their data: 38 is ctrl-shift-e with alignment 1, and 43 is ctrl-alt-3 with level
    // 3.
    EXPECT_TRUE(bindings[38].action().partial_eq(AlignText(1)));
    EXPECT_TRUE(bindings[43].action().partial_eq(ToggleHeading(3)));
}

TEST(EditorActions, EqualByDataAndTheDataActionsRefuseJson)
{
    EXPECT_TRUE(AlignText(1).partial_eq(AlignText(1)));
    // Two actions of one type differ when their data differs; without data, the type alone
    // decides.
    EXPECT_FALSE(AlignText(1).partial_eq(AlignText(0)));
    EXPECT_TRUE(ToggleBold().partial_eq(ToggleBold()));
    EXPECT_FALSE(ToggleBold().partial_eq(ToggleItalic()));
    EXPECT_FALSE(CorrectSpelling(util::SharedString("a")).partial_eq(CorrectSpelling(util::SharedString("b"))));

    vorn::ActionRegistry const registry = vorn::ActionRegistry::build_default();
    // These three carry a value that JSON does not supply, so building them by name gives an error
    // that names the action.
    for (std::string_view name : {"editor::ToggleHeading", "editor::CorrectSpelling", "editor::AlignText"}) {
        auto built = registry.build_action(name, "{}");
        ASSERT_FALSE(built) << name;
        EXPECT_EQ(built.error().message(), std::string(name) + " cannot be built from JSON");
    }
    // An action without data ignores what the JSON holds: an object with an unknown key and a
    // plain null both build it.
    auto bold = registry.build_action("editor::ToggleBold", R"({"any": 1})");
    ASSERT_TRUE(bold);
    EXPECT_TRUE((*bold)->partial_eq(ToggleBold()));
    EXPECT_TRUE(registry.build_action("text::Paste", "null"));
}

// One action over a page: the page and selection it leaves, in the notation.
TEST(EditorActions, MotionDeletionEnterAndBlocks)
{
    // With a range selected, left and right go to its edge and do not step further. Word motion
    // crosses blocks, passing over a rule, and Select All starts at the first text, behind a
    // leading rule. Backspace removes a whole emoji with its skin tone. At the start of a block it
    // joins the block before, removes a rule, lifts the text out of a quote or turns an empty
    // heading into a paragraph, and at the page's start it does nothing.
    struct Case {
        std::string_view before;
        std::function<void(EditingFixture&)> act;
        std::string_view after;
    } const cases[] = {
        // Motion.
        {"<p>a[bc]d</p>", [](auto& f) { f.act(MoveLeft()); }, "<p>a|bcd</p>"},
        {"<p>a[bc]d</p>", [](auto& f) { f.act(MoveRight()); }, "<p>abc|d</p>"},
        {"<p>one, |two</p>", [](auto& f) { f.act(MoveToPreviousWordStart()); }, "<p>|one, two</p>"},
        {"<p>one,| two</p>", [](auto& f) { f.act(MoveToNextWordEnd()); }, "<p>one, two|</p>"},
        {"<p>a</p><hr><p>|b</p>", [](auto& f) { f.act(MoveToPreviousWordStart()); }, "<p>a|</p><hr><p>b</p>"},
        {"<p>ab|</p>", [](auto& f) { f.act(MoveToNextWordEnd()); }, "<p>ab|</p>"},
        {"<hr><p>a|b</p><p>c</p>", [](auto& f) { f.act(ui::text_editing::SelectAll()); }, "<hr><p>[ab</p><p>c]</p>"},
        {"<p>a|b</p><p>cd</p>", [](auto& f) { f.act(MoveToDocumentEnd()); }, "<p>ab</p><p>cd|</p>"},
        {"<p>a|b</p>", [](auto& f) { f.act(SelectRight()); }, "<p>a[b]</p>"},
        // Deleting.
        {"<p>ab|c</p>", [](auto& f) { f.act(DeleteBackward()); }, "<p>a|c</p>"},
        {"<p>a👍🏽|b</p>", [](auto& f) { f.act(DeleteBackward()); }, "<p>a|b</p>"},
        {"<p>ab</p><p>|cd</p>", [](auto& f) { f.act(DeleteBackward()); }, "<p>ab|cd</p>"},
        {"<p>ab</p><hr><p>|cd</p>", [](auto& f) { f.act(DeleteBackward()); }, "<p>ab</p><p>|cd</p>"},
        {"<p>|ab</p>", [](auto& f) { f.act(DeleteBackward()); }, "<p>|ab</p>"},
        {"<h1>|</h1><p>a</p>", [](auto& f) { f.act(DeleteBackward()); }, "<p>|</p><p>a</p>"},
        {"<blockquote><p>|a</p></blockquote>", [](auto& f) { f.act(DeleteBackward()); }, "<p>|a</p>"},
        {"<p>one two|</p>", [](auto& f) { f.act(DeleteToPreviousWordStart()); }, "<p>one |</p>"},
        {"<p>ab</p><p>|cd</p>", [](auto& f) { f.act(DeleteToPreviousWordStart()); }, "<p>ab|cd</p>"},
        {"<p>ab|</p><hr><p>c</p>", [](auto& f) { f.act(DeleteForward()); }, "<p>ab|</p><p>c</p>"},
        {"<p>|</p><p>cd</p>", [](auto& f) { f.act(DeleteForward()); }, "<p>|cd</p>"},
        {"<p>a[b</p><p>c]d</p>", [](auto& f) { f.act(DeleteForward()); }, "<p>a|d</p>"},
        // Enter, line breaks and scene breaks.
        {"<p>ab|cd</p>", [](auto& f) { f.act(Newline()); }, "<p>ab</p><p>|cd</p>"},
        {"<h2>ab|</h2>", [](auto& f) { f.act(Newline()); }, "<h2>ab</h2><p>|</p>"},
        {"<h2>a|b</h2>", [](auto& f) { f.act(Newline()); }, "<h2>a</h2><h2>|b</h2>"},
        {"<ul><li><p>a</p></li><li><p>|</p></li></ul>", [](auto& f) { f.act(Newline()); },
         "<ul><li><p>a</p></li></ul><p>|</p>"},
        {"<ul><li><p>|</p></li></ul>", [](auto& f) { f.act(Newline()); }, "<p>|</p>"},
        {"<ul><li><p>a|b</p></li></ul>", [](auto& f) { f.act(Newline()); },
         "<ul><li><p>a</p></li><li><p>|b</p></li></ul>"},
        {"<pre>a|b</pre>", [](auto& f) { f.act(Newline()); }, "<pre>a\n|b</pre>"},
        {"<p>a|b</p>", [](auto& f) { f.act(LineBreak()); }, "<p>a<br>|b</p>"},
        {"<p>ab|</p>", [](auto& f) { f.act(InsertSceneBreak()); }, "<p>ab</p><hr><p>|</p>"},
        {"<p>ab|</p><p>c</p>", [](auto& f) { f.act(InsertSceneBreak()); }, "<p>ab</p><hr><p>|c</p>"},
        {"<h1>a|b</h1>", [](auto& f) { f.act(InsertSceneBreak()); }, "<h1>a</h1><hr><h1>|b</h1>"},
        // Blocks and marks.
        {"<p>a|b</p>", [](auto& f) { f.act(ToggleHeading(2)); }, "<h2>a|b</h2>"},
        {"<h2>a[b</h2><p>c]</p>", [](auto& f) { f.act(ToggleHeading(2)); }, "<h2>a[b</h2><h2>c]</h2>"},
        {"<p>a|b</p>", [](auto& f) { f.act(AlignText(1)); }, "<p center>a|b</p>"},
        {"<p>[ab]</p>", [](auto& f) { f.act(ToggleBold()); }, "<p>[<b>ab</b>]</p>"},
        {"<p><b>[a</b>b]</p>", [](auto& f) { f.act(ToggleBold()); }, "<p>[<b>ab</b>]</p>"},
        {"<p><b>[ab]</b></p>", [](auto& f) { f.act(ToggleBold()); }, "<p>[ab]</p>"},
        {"<ul><li><p>a</p></li><li><p>|b</p></li></ul>", [](auto& f) { f.act(IndentListItem()); },
         "<ul><li><p>a</p><ul><li><p>|b</p></li></ul></li></ul>"},
        {"<ul><li><p>|a</p></li></ul>", [](auto& f) { f.act(IndentListItem()); }, "<ul><li><p>|a</p></li></ul>"},
    };
    // Enter at a heading's end starts a paragraph, but in its middle gives two headings; in an
    // empty list item it leaves the list, and in code it adds a line feed. A scene break at the
    // page's end adds a paragraph for the caret, while one before another block uses that block. A
    // toggle over mixed blocks or marks turns them all on, and off only when all have it. The
    // first list item has no item before it to nest under, so indenting leaves it alone.
    for (auto const& c : cases) {
        // A new editor for each case, so no undo step, stored mark or clock reading carries over
        // to the next.
        EditingFixture f(c.before);
        c.act(f);
        EXPECT_EQ(f.page(), c.after) << c.before;
    }
}

TEST(EditorActions, UnfocusedTheEditorLetsEveryActionPass)
{
    EditingFixture f("<p>ab|</p>");
    // Actions are dispatched through the window and reach the editor by its focus. With the focus
    // cleared, neither the deletion nor the toggle may arrive.
    f.with_window([](vorn::Window& window, vorn::App&) { window.input()->clear_focus(); });
    f.draw();
    f.act(DeleteBackward());
    f.act(ToggleBold());
    EXPECT_EQ(f.page(), "<p>ab|</p>");
    // The page text alone would not show a change that was made and reversed; the editor must not
    // count as touched either.
    EXPECT_FALSE(f.read().touched());
}

TEST(EditorTyping, TypedRunsUndoAsOneStepAndRedoRestoresTheirEnd)
{
    EditingFixture f("<p>|</p>");
    f.type_each("abc");
    EXPECT_EQ(f.page(), "<p>abc|</p>");
    // More than half a second passes, so "d" becomes a step of its own. The first undo takes back
    // "d" and the second takes back "abc" together.
    f.cx.advance_clock(600ms);
    f.type("d");
    f.act(Undo());
    EXPECT_EQ(f.page(), "<p>abc|</p>");
    f.act(Undo());
    EXPECT_EQ(f.page(), "<p>|</p>");
    // One redo brings back the whole run "abc" with the caret behind it, and leaves "d" undone.
    f.act(Redo());
    EXPECT_EQ(f.page(), "<p>abc|</p>");
    // After a redo typing starts a step of its own.
    f.type("x");
    f.act(Undo());
    EXPECT_EQ(f.page(), "<p>abc|</p>");
}

// A writer's run of typing comes back in the steps it was written in: a pause of half a second
// ends a step (wherever in a word it falls), and so does a new paragraph; a run without either
// is one step however long.
TEST(EditorTyping, APauseAndANewParagraphEndTheStepsOfARun)
{
    EditingFixture f("<p>|</p>");
    // The characters arrive one by one with no time passing between them, so the whole sentence is
    // a single step, spaces included.
    f.type_each("Rain kept the lamps lit along the harbour wall");
    f.cx.advance_clock(600ms);
    f.type_each(" all night");
    f.act(Newline());
    f.type_each("By morning");
    // The states are listed in the order the undos reach them. The first undo removes "By morning"
    // but leaves its empty paragraph, the second joins that paragraph back, the third removes what
    // came after the pause, and the last removes the first run.
    for (std::string_view left : {"<p>Rain kept the lamps lit along the harbour wall all night</p><p>|</p>",
                                  "<p>Rain kept the lamps lit along the harbour wall all night|</p>",
                                  "<p>Rain kept the lamps lit along the harbour wall|</p>", "<p>|</p>"}) {
        f.act(Undo());
        EXPECT_EQ(f.page(), left);
    }
}

// The page's title is drawn above the first line, as the writing view's header: going to the
// page's start shows the column from its top, not the first line at the view's edge.
TEST(EditorActions, GoingToThePageStartScrollsToTheTopOfTheColumn)
{
    std::string page = "<p>|First line.</p>";
    // The page has to be taller than the window, or going to its end would not scroll and there
    // would be nothing to come back from.
    for (int i = 0; i < 80; ++i) {
        page += "<p>Paragraph of a long page.</p>";
    }
    // Moving and selecting are separate actions, so both ways to the page's start are tried, each
    // on an editor of its own.
    for (auto const& [name, go] : {std::pair<char const*, std::function<void(EditingFixture&)>>{
                                       "move", [](EditingFixture& f) { f.act(MoveToDocumentStart()); }},
                                   {"select", [](EditingFixture& f) { f.act(SelectToDocumentStart()); }}}) {
        SCOPED_TRACE(name);
        EditingFixture f(page);
        auto const header = shown(f);
        f.update([&](editor::Editor& e, vorn::Context<editor::Editor>&) { e.set_header(vorn::AnyView(header)); });
        // The header must be drawn once before the motion, so that its height counts in the
        // column.
        f.draw();
        f.act(MoveToDocumentEnd());
        // This makes sure the view really left the top; otherwise the checks below would hold
        // without any scrolling.
        ASSERT_GT(f.read().scroll_anchor().block, 0u);
        go(f);
        EXPECT_EQ(f.read().scroll_anchor().block, 0u);
        // The offset is checked as well, since block 0 alone does not say whether the title above
        // the first line is in view.
        EXPECT_FLOAT_EQ(f.read().scroll_anchor().offset, 0.0f);
    }
}

// Every key draws the page again, but its title and corner only once they change: a keystroke
// elsewhere on the page builds neither. A change to either places the page anew around it, also
// one made while the corner was scrolled away.
TEST(EditorActions, TheHeaderAndTheCornerAreBuiltOnlyWhenTheyChange)
{
    std::string page = "<p>First line.|</p>";
    for (int i = 0; i < 80; ++i) {
        page += "<p>Paragraph of a long page.</p>";
    }
    EditingFixture f(page);
    auto const header = shown(f);
    auto const corner = shown(f);
    f.update([&](editor::Editor& e, vorn::Context<editor::Editor>&) {
        e.set_header(vorn::AnyView(header));
        e.set_corner(vorn::AnyView(corner));
    });
    f.draw();
    ASSERT_GE(renders(f, header), 1);
    ASSERT_GE(renders(f, corner), 1);
    // The counts are compared with these values and not with fixed numbers, since setting up may
    // render the views more than once.
    int const header_before = renders(f, header);
    int const corner_before = renders(f, corner);
    float const inset = f.read().top_inset();
    f.type_each("abc");
    EXPECT_EQ(renders(f, header), header_before) << "typing builds no title";
    EXPECT_EQ(renders(f, corner), corner_before) << "typing builds no corner";
    // The letters did reach the page, so the unchanged counts above are not due to lost typing.
    EXPECT_EQ(f.page().substr(0, 20), "<p>First line.abc|</");

    float const rem = f.with_window([](vorn::Window& window, vorn::App&) { return window.rem_size().value; });
    // Setting the field alone tells nobody; the notify is what makes the page build the header
    // again and measure it.
    f.cx.update_entity(header, [](Shown& s, vorn::Context<Shown>& cx) {
        s.height_rem = 6.0f;
        cx.notify();
    });
    f.draw();
    EXPECT_GT(renders(f, header), header_before);
    // The height went from 4 rem to 6, so the first block starts 2 rem lower than before.
    EXPECT_FLOAT_EQ(f.read().top_inset(), inset + 2.0f * rem) << "a taller title moves the page down";

    // The place is taken while the corner is still in view, because its right edge is compared at
    // the end.
    auto const corner_before_move = drawn_at(f, corner);
    ASSERT_TRUE(corner_before_move);
    f.act(MoveToDocumentEnd());
    ASSERT_GT(f.read().scroll_anchor().block, 0u);
    EXPECT_FALSE(drawn_at(f, corner)) << "scrolled away";
    // The corner is not in the frame now, so the change from 2 rem to 3 cannot be measured until
    // the page scrolls back.
    f.cx.update_entity(corner, [](Shown& s, vorn::Context<Shown>& cx) {
        s.width_rem = 3.0f;
        cx.notify();
    });
    f.draw();
    f.act(MoveToDocumentStart());
    auto const corner_after = drawn_at(f, corner);
    ASSERT_TRUE(corner_after);
    EXPECT_FLOAT_EQ(corner_after->size.width.value, 3.0f * rem) << "a corner changed while away is measured anew";
    // With the right edge fixed, the extra width has to go to the left. A page that kept the old
    // width of 2 rem would place the wider corner wrongly.
    EXPECT_FLOAT_EQ(corner_after->right().value, corner_before_move->right().value) << "still right-aligned";
}

TEST(EditorTyping, StoredMarksLastUntilTheCaretMoves)
{
    EditingFixture f("<p>a|b</p>");
    // Nothing is selected, so the toggle changes no text; it stores the mark for what is typed
    // next.
    f.act(ToggleBold());
    f.type("x");
    EXPECT_EQ(f.page(), "<p>a<b>x</b>|b</p>");
    f.act(ToggleItalic());
    // The move drops the stored italic. The caret now stands between the plain "a" and the bold
    // "x", and "y" follows the "a" before it.
    f.act(MoveLeft());
    // The caret moved: the marks come from the text before it again.
    f.type("y");
    EXPECT_EQ(f.page(), "<p>ay|<b>x</b>b</p>");
}

// A word is linked when the character after it is typed, so the first row, which ends with the
// word, stays plain and the second is linked. The link covers the word without the space or the
// brackets around it, and a mail address gets a mailto target. Code blocks and text marked as code
// are left alone.
TEST(EditorTyping, AutolinksWhenTheWordIsFinished)
{
    struct Case {
        std::string_view before;
        std::string_view typed;
        std::string_view after;
    } const cases[] = {
        {"<p>|</p>", "see example.com", "<p>see example.com|</p>"},
        {"<p>|</p>", "see example.com ", "<p>see <a href=http://example.com target=_blank rel=noopener noreferrer>example.com</a> |</p>"},
        {"<p>|</p>", "[me@example.org] ", "<p>[<a href=mailto:me@example.org target=_blank rel=noopener noreferrer>me@example.org</a>] |</p>"},
        {"<pre>|</pre>", "example.com ", "<pre>example.com |</pre>"},
        {"<p><code>example.com|</code></p>", " ", "<p><code>example.com </code>|</p>"},
    };
    for (auto const& c : cases) {
        EditingFixture f(c.before);
        // The text is typed character by character, because the link depends on the moment at
        // which the word is finished.
        f.type_each(c.typed);
        std::string page = f.page();
        EXPECT_EQ(page, c.after) << c.typed;
    }
}

TEST(EditorInputRules, ShortcutsAndTheirRefusals)
{
    // Block shortcuts need the space behind them, except the three dashes, and leave text after
    // the caret in place. Seven hashes exceed the six heading levels, and the twenty-digit list
    // number is too large for 64 bits. Inline marks need text between their signs: two spaces-only
    // pairs of stars do not count, nor do triple stars. Nothing applies inside a code block.
    struct Case {
        std::string_view before;  // the page with the caret after the typed text
        std::string_view after;   // empty: no rule applies
    } const cases[] = {
        {"<p># |</p>", "<h1>|</h1>"},
        {"<p>### |ab</p>", "<h3>|ab</h3>"},
        {"<p>####### |</p>", ""},
        {"<p>- |</p>", "<ul><li><p>|</p></li></ul>"},
        {"<p>  * |</p>", "<ul><li><p>|</p></li></ul>"},
        {"<p>> |</p>", "<blockquote><p>|</p></blockquote>"},
        {"<p>3. |</p>", "<ol start=3><li><p>|</p></li></ol>"},
        {"<p>99999999999999999999. |</p>", ""},
        {"<p>```py |</p>", "<pre>|</pre>"},
        {"<p>```p y |</p>", ""},
        {"<p>---|</p>", "<hr><p>|</p>"},
        {"<p>a **b**|</p>", "<p>a <b>b</b>|</p>"},
        {"<p>a***b***|</p>", ""},
        {"<p>x ~~y~~|</p>", "<p>x <s>y</s>|</p>"},
        {"<p>x ==y==|</p>", "<p>x <mark>y</mark>|</p>"},
        {"<p>x `y`|</p>", "<p>x <code>y</code>|</p>"},
        {"<p>x ** **|</p>", ""},
        {"<pre># |</pre>", ""},
    };
    for (auto const& c : cases) {
        auto const page = parse(c.before);
        // The rule is worked out from a page that already contains the typed characters. It comes
        // back as a transaction to apply, so the parsed page itself is not changed.
        auto const rule = editor::input_rules::rule_at(page.doc, page.head);
        ASSERT_TRUE(rule) << c.before;
        if (c.after.empty()) {
            // The outer result must still be good: that no rule applies is an answer, not an
            // error.
            EXPECT_FALSE(*rule) << c.before;
            continue;
        }
        ASSERT_TRUE(*rule) << c.before;
        // The anchor and head belong to the page after the transaction, so they are printed with
        // its document and not with the parsed one.
        EXPECT_EQ(print((*rule)->transaction.doc(), (*rule)->anchor, (*rule)->head), c.after) << c.before;
    }
}

TEST(EditorInputRules, TypingAHeadingShortcutThenBackspaceKeepsTheCharacters)
{
    EditingFixture f("<p>|</p>");
    f.type_each("# ");
    EXPECT_EQ(f.page(), "<h1>|</h1>");
    // Right after a shortcut, backspace takes back the rule and leaves "# " as typed. An empty
    // heading that did not come from a shortcut just turns into an empty paragraph, as in the
    // table of actions above.
    f.act(DeleteBackward());
    EXPECT_EQ(f.page(), "<p># |</p>");
}

TEST(EditorInput, CompositionIsMarkedTextReplacedByTheCommit)
{
    EditingFixture f("<p>a|</p>");
    auto compose = [&](std::string_view text, std::optional<vorn::Utf16Range> selected) {
        f.with_window([&](vorn::Window& window, vorn::App& app) {
            // No range is given, so the text goes in at the caret at first and afterwards replaces
            // the marked text. The selected range counts UTF-16 units from the start of the
            // composed text.
            editor::input_handler(f.editor.downgrade())
                ->replace_and_mark_text_in_range(std::nullopt, text, selected, window, app);
        });
    };
    compose("ni", std::nullopt);
    EXPECT_EQ(f.page(), "<p>ani|</p>");
    // "a" takes 1 to 2, so the two composed letters are marked from 2 to 4.
    EXPECT_EQ(f.read().marked_range(), (document::Range{2, 4}));
    // The second composition replaces the first instead of adding to it. Its caret at offset 1
    // falls between the two letters, which is position 2 + 1 = 3 on the page.
    compose("nǐ", vorn::Utf16Range{1, 1});
    EXPECT_EQ(f.page(), "<p>an|ǐ</p>");
    EXPECT_EQ(f.read().marked_range(), (document::Range{2, 4}));
    // The caret placed inside the composition is the one the next frame brings into view.
    EXPECT_EQ(f.read().reveal_request(), 3u);
    // Ordinary input without a range commits: it replaces the marked text and ends the marking.
    f.type("你");
    EXPECT_EQ(f.page(), "<p>a你|</p>");
    EXPECT_FALSE(f.read().marked_range());
    compose("x", std::nullopt);
    // Composing an empty text cancels: the marked "x" disappears, and no empty marked range is
    // left behind.
    compose("", std::nullopt);
    EXPECT_EQ(f.page(), "<p>a你|</p>");
    EXPECT_FALSE(f.read().marked_range());
}

TEST(EditorInput, TextForARangeKeepsOneOffsetPerPosition)
{
    EditingFixture f("<p>ab|</p><hr><p>c</p>");
    std::optional<vorn::Utf16Range> actual;
    auto text = f.with_window([&](vorn::Window& window, vorn::App& app) {
        // Starting at 2, the positions read "b", the paragraph's end, the rule, the next
        // paragraph's start, "c" and its end. That makes six units, so the range really covered
        // ends at 8 and not at 40. The rule is the three-byte object replacement character, which
        // is one UTF-16 unit.
        return editor::input_handler(f.editor.downgrade())->text_for_range({2, 40}, actual, window, app);
    });
    ASSERT_TRUE(text);
    // Past the page's end clamps to it; each boundary reads as one line feed.
    EXPECT_EQ(*text, "b\n\xEF\xBF\xBC\nc\n");
    EXPECT_EQ(actual, (vorn::Utf16Range{2, 8}));
}

TEST(EditorRemote, TakingInACollaboratorsChangeKeepsTheCaretAndTheUndo)
{
    EditingFixture f("<p>ab|</p><p>x</p>");
    f.type("c");
    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
        // The other side's page comes in whole, and what differs from the editor's own is taken
        // in: here the "yz" in the second paragraph.
        e.take_remote(editor::notation::doc("<p>abc</p><p>xyz</p>"), cx);
    });
    EXPECT_EQ(f.page(), "<p>abc|</p><p>xyz</p>");
    f.act(Undo());
    // The undo removes the writer's own "c" and leaves the collaborator's "yz", which is not a
    // step of this writer's history.
    EXPECT_EQ(f.page(), "<p>ab|</p><p>xyz</p>");

    EditingFixture g("<p>ab|</p>");
    g.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
        e.take_remote(editor::notation::doc("<p>abZ</p>"), cx);
    });
    // An insertion exactly at the caret leaves the caret after it.
    EXPECT_EQ(g.page(), "<p>abZ|</p>");

    // Not a move of the writer's: the marks chosen for the next typing stay, and the view does
    // not jump to the caret.
    EditingFixture h("<p>ab|</p>");
    h.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
        // The bold is stored in the same update, just before the remote page arrives, so if it
        // were lost the remote change would be the cause.
        e.store_marks(document::MarkSet{}.with(document::Mark::bold()));
        e.take_remote(editor::notation::doc("<p>Zab</p>"), cx);
    });
    // The letter was inserted before the caret, which moves on by one and stays behind "b".
    EXPECT_EQ(h.page(), "<p>Zab|</p>");
    EXPECT_TRUE(h.read().stored_marks());
    EXPECT_FALSE(h.read().reveal_request());
}

}  // namespace
