// Finding in the page.

#include "editor/find.h"

#include <gtest/gtest.h>

#include "editor/actions.h"
#include "editor/drawn.h"
#include "editor/tests/editing_fixture.h"

namespace {

using editor::find::Folded;
using editor::find::find_in;

std::vector<document::Range> found(std::string_view page, std::string_view query)
{
    editor::blocks::Blocks blocks;
    blocks.update(editor::notation::doc(page).root());
    return find_in(blocks, query);
}

TEST(Find, FoldsCaseOnlyAndNeverCrossesBlocks)
{
    struct Case {
        std::string_view page;
        std::string_view query;
        std::vector<document::Range> matches;
    } const cases[] = {
        {"<p>Car carpet</p>", "car", {{1, 4}, {5, 8}}},
        {"<p>aaaa</p>", "aa", {{1, 3}, {3, 5}}},
        {"<p>École école</p>", "É", {{1, 2}, {7, 8}}},
        {"<p>École</p>", "Ecole", {}},
        {"<p>café</p>", "cafe", {}},
        {"<p>ab</p><p>cd</p>", "bc", {}},
        {"<p>ab<br>cd</p>", "b\nc", {{2, 5}}},
        {"<p>ab</p><hr><p>AB</p>", "ab", {{1, 3}, {6, 8}}},
        {"<p>x</p>", "", {}},
        // U+0130 lowers to "i" and a combining dot: a match ending inside that form takes the
        // whole character, and a match inside that form alone takes it too, rather than collapsing.
        {"<p>é\xC4\xB0</p>", "éi", {{1, 3}}},
        {"<p>a\xC4\xB0</p>", "\xCC\x87", {{2, 3}}},
        {"<p>\xC4\xB0stanbul</p>", "i", {}},
        {"<p>\xC4\xB0\xC4\xB0</p>", "\xC4\xB0", {{1, 2}, {2, 3}}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(found(c.page, c.query), c.matches) << c.page << " / " << c.query;
    }
}

TEST(Find, FoldedOffsetsPointAtTheCharacterEachByteCameFrom)
{
    Folded const f = Folded::of("A\xC4\xB0z");
    EXPECT_EQ(f.text, "ai\xCC\x87z");
    EXPECT_EQ(f.offsets, (std::vector<std::size_t>{0, 1, 1, 1, 3, 4}));
}

TEST(Find, TheCurrentMatchFollowsTheCaretAndEdits)
{
    editor::testing::EditingFixture f("<p>ab ab ab|</p>");
    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.find("ab", cx); });
    EXPECT_EQ(f.read().find_matches()->current, 0u);  // every match starts before the caret
    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
        e.select(4, 4, cx);
        e.find("ab", cx);
    });
    EXPECT_EQ(f.read().find_matches()->current, 1u);
    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.step_find(true, cx); });
    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(7, 9, cx); });
    f.act(editor::actions::DeleteBackward());
    EXPECT_EQ(f.read().find_matches()->matches.size(), 2u);
    EXPECT_EQ(f.read().find_matches()->current, 1u);
    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.end_find(true, cx); });
    EXPECT_EQ(f.page(), "<p>ab [ab] </p>");
    EXPECT_FALSE(f.read().find_matches());
}

// Stepping wraps at both ends and reveals the match it lands on, keeps up with the matches as
// the writer types, and moves nothing with no find active or no match.
TEST(Find, StepsWrapAtBothEndsAndKeepUpWithTheTyping)
{
    editor::testing::EditingFixture f("<p>ab ab ab|</p>");
    // The position a step asks to reveal, if any.
    auto step = [&](bool forward) {
        std::optional<document::Position> revealed;
        f.update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
            e.take_scroll_requests();  // as a frame would, so that only this step's ask is left
            e.step_find(forward, cx);
            revealed = e.reveal_request();
        });
        return revealed;
    };
    auto current = [&] { return f.read().find_matches()->current; };

    EXPECT_EQ(step(true), std::nullopt);
    EXPECT_FALSE(f.read().find_matches()) << "stepping starts no find";

    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.find("ab", cx); });
    ASSERT_EQ(current(), 0u);
    struct Case {
        bool forward;
        std::size_t current;
        document::Position revealed;
    } const steps[] = {{true, 1, 4}, {true, 2, 7}, {true, 0, 1}, {false, 2, 7}, {false, 1, 4}};
    for (Case const& c : steps) {
        EXPECT_EQ(step(c.forward), c.revealed) << (c.forward ? "next" : "previous") << " to " << c.current;
        EXPECT_EQ(current(), c.current);
    }

    // A match typed after the current one is reached by the next steps, case and all.
    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(9, 9, cx); });
    f.type(" AB");
    ASSERT_EQ(f.read().find_matches()->matches.size(), 4u);
    EXPECT_EQ(current(), 1u);
    EXPECT_EQ(step(true), 7u);
    EXPECT_EQ(step(true), 10u);
    EXPECT_EQ(step(true), 1u);
    EXPECT_EQ(step(false), 10u);

    // Deleting the current match leaves the last one current.
    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(9, 12, cx); });
    f.act(editor::actions::DeleteBackward());
    ASSERT_EQ(f.page(), "<p>ab ab ab|</p>");
    EXPECT_EQ(f.read().find_matches()->matches.size(), 3u);
    EXPECT_EQ(current(), 2u);

    // Typed over, the page has no match: the find stays with its query and steps move nothing,
    // until typing brings a match back.
    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(1, 9, cx); });
    f.type("x");
    ASSERT_EQ(f.page(), "<p>x|</p>");
    EXPECT_TRUE(f.read().find_matches()->matches.empty());
    EXPECT_EQ(step(true), std::nullopt);
    EXPECT_EQ(step(false), std::nullopt);
    EXPECT_EQ(current(), 0u);
    f.type("ab");
    EXPECT_EQ(f.read().find_matches()->query, "ab");
    EXPECT_EQ(step(true), 2u) << "a single match wraps onto itself";
    EXPECT_EQ(current(), 0u);
}

}  // namespace
