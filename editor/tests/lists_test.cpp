// Making, switching, merging and leaving lists.

#include "editor/commands/lists.h"

#include <gtest/gtest.h>

#include "editor/tests/outcome.h"

namespace lists_test {
namespace {

using namespace editor::commands;
using editor::notation::outcome;
using editor::notation::parse;

// One page before and after a command, both in the notation with the selection markers, so a case
// checks the document and the caret together. The ordered flag is the kind of list that
// toggle_list is asked for.
struct Case {
    std::string_view before;
    bool ordered;
    std::string_view expected;
};

TEST(ToggleList, MakesSwitchesAndMergesLists)
{
    // Toggling joins the new item to lists of the same kind on either side, and the first list's
    // start wins: the start=4 of the second one is dropped. Asking for the kind the item already
    // has takes it out and splits the list in two. A heading becomes a paragraph that keeps its
    // alignment, unless a paragraph before it opens the item; then it stays a heading inside that
    // item.
    Case const cases[] = {
        {"<p>a|</p>", false, "<ul><li><p>a|</p></li></ul>"},
        {"<ul><li><p>x</p></li></ul><p>a|</p>", false, "<ul><li><p>x</p></li><li><p>a|</p></li></ul>"},
        {"<ul><li><p>x</p></li></ul><p>a|</p><ul><li><p>y</p></li></ul>", false,
         "<ul><li><p>x</p></li><li><p>a|</p></li><li><p>y</p></li></ul>"},
        {"<ul><li><p>a|</p></li></ul><ol start=4><li><p>y</p></li></ol>", true,
         "<ol><li><p>a|</p></li><li><p>y</p></li></ol>"},
        {"<ul><li><p>x</p></li><li><p>a|</p></li><li><p>y</p></li></ul>", false,
         "<ul><li><p>x</p></li></ul><p>a|</p><ul><li><p>y</p></li></ul>"},
        {"<p>a[</p><h1>h</h1><p>]b</p>", false, "<ul><li><p>a[</p><h1>h</h1></li><li><p>]b</p></li></ul>"},
        {"<h2 center>t|</h2>", false, "<ul><li><p center>t|</p></li></ul>"},
        {"<blockquote><p>q|</p></blockquote>", true, "<blockquote><ol><li><p>q|</p></li></ol></blockquote>"},
    };
    for (Case const& c : cases) {
        auto page = parse(c.before);
        EXPECT_EQ(outcome(lists::toggle_list(page.doc, page.anchor, page.head, c.ordered)), c.expected) << c.before;
    }
}

TEST(LiftListItems, OutdentsOrLeaves)
{
    // In the first case "c" keeps its depth by becoming a child of "b". "nothing" means that the
    // command succeeded without an edit, as the caret is in no list.
    Case const cases[] = {
        // The second item of a nested list follows its item in the outer list; the third nests under it.
        {"<ul><li><p>P</p><ul><li><p>a</p></li><li><p>b|</p></li><li><p>c</p></li></ul></li></ul>", false,
         "<ul><li><p>P</p><ul><li><p>a</p></li></ul></li><li><p>b|</p><ul><li><p>c</p></li></ul></li></ul>"},
        {"<ul><li><p>a|</p></li></ul>", false, "<p>a|</p>"},
        {"<p>a|</p>", false, "nothing"},
    };
    for (Case const& c : cases) {
        auto page = parse(c.before);
        EXPECT_EQ(outcome(lists::lift_list_items(page.doc, page.anchor, page.head)), c.expected) << c.before;
    }
}

}  // namespace
}  // namespace lists_test
