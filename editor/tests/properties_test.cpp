// Every command over random pages and selections.

#include <gtest/gtest.h>

#include "document/transaction.h"
#include "editor/commands/clipboard.h"
#include "editor/tests/notation.h"
#include "editor/tests/random_runs.h"

namespace {

// Every command over random pages and selections: an edit replays, reads back from its stored
// form and undoes; a refusal changes nothing.
TEST(CommandProperties, HoldOverRandomPagesAndSelections)
{
    editor::random_page::hold_over_random_pages(editor::random_page::run_command);
}

// Pasting a nested list into the deepest paragraph of the page, again and again, nests the page
// deeper each time, until it may nest no further: then the paste is refused, and every page on the
// way is one that opens again.
TEST(CommandProperties, RepeatedNestingStopsAtTheLimit)
{
    document::Document doc = editor::notation::doc("<ul><li><p>a</p><blockquote><p>b</p></blockquote></li></ul>");
    auto const slice = editor::commands::clipboard::copied_slice(doc, 0, doc.content_size());
    ASSERT_TRUE(slice);
    int nested = 0;
    bool refused = false;
    while (!refused) {
        ASSERT_LT(nested, 60) << "the page kept nesting";
        // The end of the last paragraph: one boundary closes behind it for each level it stands at.
        document::Position at = doc.content_size();
        for (document::Node node = doc.root(); !node->is_textblock(); node = node->child(node->child_count() - 1)) {
            --at;
        }
        document::Transaction transaction(doc);
        auto const caret = editor::commands::clipboard::insert_slice(transaction, at, *slice);
        if (!caret || !*caret) {
            refused = true;
            break;
        }
        editor::commands::Edit const edit{transaction, std::nullopt, **caret, **caret,
                                          editor::commands::HistoryKind::Standalone};
        ASSERT_EQ(editor::random_page::check(doc, edit), "") << "after " << nested << " pastes";
        doc = transaction.doc();
        ASSERT_LE(doc.root()->height(), document::max_node_depth);
        ++nested;
    }
    EXPECT_GT(nested, 10);
    EXPECT_GT(doc.root()->height(), document::max_node_depth - 4);
}

}  // namespace
