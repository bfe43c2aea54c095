// The rules of deleting at a block boundary.

#include "editor/commands/join.h"

#include <gtest/gtest.h>

#include "editor/tests/outcome.h"

namespace {

using namespace editor::commands;
using editor::notation::outcome;
using editor::notation::parse;

// The boundary a Backspace (caret after it) or Delete (caret before it) meets at the top level,
// between top-level blocks `index - 1` and `index`.
join::Boundary top_level(document::Document const& doc, std::size_t index)
{
    document::Node const& root = doc.root();
    document::Position pos = 0;
    for (std::size_t i = 0; i < index; ++i) {
        pos += root->child(i)->size();
    }
    return join::Boundary{root, root->child(index - 1), root->child(index), 0, index, pos};
}

TEST(DeleteBarrier, TriesEachRuleInTurn)
{
    struct Case {
        std::string_view before;
        std::string_view expected;
    };
    Case const cases[] = {
        {"<p></p><p>|ab</p>", "<p>|ab</p>"},
        {"<h1>ab</h1><p>|cd</p>", "<h1>ab|cd</h1>"},
        {"<p>ab|</p><h2></h2>", "<p>ab|</p>"},
        {"<blockquote><p>q</p></blockquote><p>|a</p>", "<blockquote><p>q</p><p>|a</p></blockquote>"},
        {"<ul><li><p>x</p></li></ul><p>|a</p>", "<ul><li><p>x</p></li><li><p>|a</p></li></ul>"},
        {"<ul><li><p>x</p></li></ul><p>|a</p><ul><li><p>y</p></li></ul>",
         "<ul><li><p>x</p></li><li><p>|a</p></li><li><p>y</p></li></ul>"},
        {"<ul><li><p>x</p></li></ul><ul><li><p>|y</p></li></ul>", "<ul><li><p>x</p></li><li><p>|y</p></li></ul>"},
        {"<p>a|</p><blockquote><p>b</p><p>c</p></blockquote>", "<p>a|</p><p>b</p><blockquote><p>c</p></blockquote>"},
        {"<hr><p>|a</p>", "nothing"},
        {"<blockquote><p>q|</p></blockquote><p>a</p>", "<blockquote><p>q|</p><p>a</p></blockquote>"},
    };
    for (Case const& c : cases) {
        auto page = parse(c.before);
        // The boundary is the one between the first two top-level blocks.
        auto result = join::delete_barrier(page.doc, top_level(page.doc, 1), page.anchor);
        EXPECT_EQ(outcome(result), c.expected) << c.before;
        if (result && *result) {
            EXPECT_EQ((*result)->history_kind, HistoryKind::Deleting);
        }
    }
}

}  // namespace
