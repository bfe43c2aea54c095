// The paragraph around a selection.

#include "assist/prompts/paragraph_around.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "editor/tests/notation.h"
#include "util/log_capture.h"

namespace assist::prompts {
namespace {

// Each page's selection ("[" to "]", or a caret "|") asked for the text around it.
TEST(ParagraphAround, TheInnermostNodeHoldingBothEndsGivesItsTrimmedText)
{
    struct Case {
        char const* page;
        std::optional<std::string> around;
    };
    // Both ends must lie in one paragraph, however deep it is nested: a quoted paragraph answers
    // with its own text, while ends in two list items give nothing. A caret is a selection with
    // equal ends, and a line break element comes back as a newline.
    Case const cases[] = {
        {"<p>The [lantern] maker</p><p>Second</p>", "The lantern maker"},
        {"<p>  padded [text]  </p>", "padded text"},
        {"<p>The |lantern</p>", "The lantern"},
        {"<p>First [para</p><p>second] para</p>", std::nullopt},
        {"<blockquote><p>Quoted [words]</p></blockquote>", "Quoted words"},
        {"<ul><li><p>one [item</p></li><li><p>two] items</p></li></ul>", std::nullopt},
        {"<p>a line<br>and [the next]</p>", "a line\nand the next"},
        {"<p>[</p><p>]</p>", std::nullopt},
    };
    for (auto const& c : cases) {
        auto const page = editor::notation::parse(c.page);
        // Anchor and head are sorted first because the call takes the lower position before the
        // higher, and a selection may run either way.
        auto const from = std::min(page.anchor, page.head);
        auto const to = std::max(page.anchor, page.head);
        EXPECT_EQ(paragraph_around(page.doc, from, to), c.around) << c.page;
    }
}

TEST(ParagraphAround, ASelectionOutsideThePageIsLoggedAndGivesNothing)
{
    auto const doc = editor::notation::doc("<p>short</p>");
    EXPECT_EQ(paragraph_around(doc, 2, 400), std::nullopt);
    auto const records = util::log::capture::records();
    // Other records may have been captured too, so one match is enough. Only the start of the
    // message is compared, which leaves the text after the colon free to change.
    EXPECT_TRUE(std::ranges::any_of(records, [](auto const& record) {
        return record.target == "assist::prompts" && record.level == util::log::Level::error &&
               record.message.starts_with("the selection is outside the page: ");
    }));
}

}  // namespace
}  // namespace assist::prompts
