// The spelling upkeep, over real Hunspell.

#include <gtest/gtest.h>

#include "editor/actions.h"
#include "editor/spellcheck.h"
#include "editor/tests/editing_fixture.h"

namespace {

using namespace std::chrono_literals;
using editor::spellcheck::Misspellings;

// Runs an editor page with or without a real Hunspell checker installed as a global. Tests that
// pass false for `with_checker` get no answers of their own accord, so a block stays unchecked
// until the test hands an answer to `take_misspellings` itself.
struct SpellingFixture : editor::testing::EditingFixture {
    explicit SpellingFixture(std::string_view page, bool with_checker = true) : EditingFixture(page)
    {
        if (with_checker) {
            auto spelling = spelling::Spelling::start();
            EXPECT_TRUE(spelling) << (spelling ? "" : spelling.error().message());
            cx.update([&](vorn::App& app) { app.set_global(editor::spellcheck::SpellChecker{*spelling}); });
        }
    }
    void check()
    {
        // Any change of the page schedules a check.
        update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.set_document(e.document(), cx); });
        // 300 ms is the full wait after an edit; the burst test below shows that nothing has run
        // at 299 ms.
        cx.advance_clock(300ms);
        cx.run_until_parked();
    }
    // Returns a copy, so a result stays usable after later edits to the page.
    std::vector<editor::TextRange> ranges(std::size_t block) { return read().blocks()[block].spelling.ranges; }
};

TEST(Spelling, WorkGoesOutNearestTheTopOfTheViewFirst)
{
    std::string page;
    for (int i = 0; i < 14; ++i) {
        // Block 9 is left empty: it has nothing to spell and must not appear in the order.
        page += i == 9 ? "<p></p>" : "<p>word</p>";
    }
    SpellingFixture f(page, false);
    f.update([](editor::Editor& e, vorn::Context<editor::Editor>&) {
        e.scroll_to_anchor({10, 0.0f});
        // An answer with no ranges still counts as an answer, so block 12 becomes checked and
        // drops out of the list.
        e.take_misspellings(12, e.blocks()[12].text.view(), {});
    });
    std::vector<std::size_t> order;
    for (auto const& w : f.read().unchecked_blocks()) {
        order.push_back(w.block);
    }
    // Blocks come by distance from block 10, and a tie goes to the earlier one: 7 and 13 are both
    // three away, and 7 is first. Blocks 9 (empty) and 12 (checked) are missing.
    EXPECT_EQ(order, (std::vector<std::size_t>{10, 11, 8, 7, 13, 6, 5, 4, 3, 2, 1, 0}));
}

TEST(Spelling, AnAnswerCountsOnlyForTheTextItWasAskedAbout)
{
    // The checker answers after the writer typed on: an answer for "teh cat" must not underline
    // bytes 0..3 of "the cat" once the block reads otherwise, nor reach a block that is gone.
    std::vector<editor::TextRange> const teh{{editor::TextIndex{0}, editor::TextIndex{3}}};
    struct Case {
        char const* name;
        std::size_t block;
        std::string_view text;
        bool taken;
    } const cases[] = {
        {"the block as asked", 0, "teh cat", true},
        {"the block edited since", 0, "teh ca", false},
        {"a block no longer there", 1, "teh cat", false},
    };
    for (Case const& c : cases) {
        // A fresh page for each case keeps an accepted answer from showing through in the next
        // one.
        SpellingFixture g("<p>teh cat</p>", false);
        bool taken = false;
        g.update([&](editor::Editor& e, vorn::Context<editor::Editor>&) { taken = e.take_misspellings(c.block, c.text, teh); });
        EXPECT_EQ(taken, c.taken) << c.name;
        EXPECT_EQ(g.read().blocks()[0].spelling.state, c.taken ? Misspellings::State::Checked : Misspellings::State::Unchecked) << c.name;
        EXPECT_EQ(g.ranges(0), c.taken ? teh : std::vector<editor::TextRange>{}) << c.name;
    }
}

TEST(Spelling, RealHunspellMarksMisspelledWordsBatchByBatch)
{
    std::string page;
    for (int i = 0; i < 70; ++i) {
        page += "<p>a wrng word</p>";
    }
    SpellingFixture f(page);
    f.check();
    for (std::size_t i = 0; i < 70; ++i) {
        ASSERT_EQ(f.read().blocks()[i].spelling.state, Misspellings::State::Checked) << i;
        // "a " takes bytes 0 and 1, so "wrng" runs from 2 up to, but not including, 6.
        EXPECT_EQ(f.ranges(i), (std::vector<editor::TextRange>{{editor::TextIndex{2}, editor::TextIndex{6}}}));
    }
}

TEST(Spelling, KeysInABurstShareOneWaitAndThePassFollowsTheLast)
{
    SpellingFixture f("<p>a wrng word</p>");
    // Other timers may already be pending, so the test counts against this baseline.
    std::size_t const before = f.cx.dispatcher().pending_timers();
    auto edit = [&] {
        f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.set_document(e.document(), cx); });
        f.cx.run_until_parked();
    };
    for (int key = 0; key < 5; ++key) {
        edit();
        f.cx.advance_clock(50ms);
        EXPECT_EQ(f.cx.dispatcher().pending_timers(), before + 1) << "key " << key;
    }
    // The last key came 200 ms into the burst: its pass is due 300 ms after it, not after the first.
    f.cx.advance_clock(249ms);
    f.cx.run_until_parked();
    // Keys fall at 0, 50, 100, 150 and 200 ms and the loop ends at 250. Now it is 499, which is
    // 299 ms after the last key; a wait counted from the first would have ended at 300.
    EXPECT_EQ(f.read().blocks()[0].spelling.state, Misspellings::State::Unchecked);
    f.cx.advance_clock(1ms);
    f.cx.run_until_parked();
    ASSERT_EQ(f.read().blocks()[0].spelling.state, Misspellings::State::Checked);
    EXPECT_EQ(f.ranges(0), (std::vector<editor::TextRange>{{editor::TextIndex{2}, editor::TextIndex{6}}}));
}

TEST(Spelling, CorrectingAndLearningActOnTheExactlySelectedWord)
{
    SpellingFixture f("<p>teh cat teh</p><p>Teh</p>");
    f.check();
    ASSERT_EQ(f.ranges(0).size(), 2u);
    // One character more than the word: nothing to correct.
    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(1, 5, cx); });
    EXPECT_FALSE(f.read().selected_misspelling());
    f.act(editor::actions::CorrectSpelling(util::SharedString("the")));
    EXPECT_EQ(f.page(), "<p>[teh ]cat teh</p><p>Teh</p>");

    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(1, 4, cx); });
    EXPECT_EQ(f.read().selected_misspelling(), "teh");
    f.act(editor::actions::LearnSpelling());
    f.cx.run_until_parked();
    // Both occurrences in the block lose their underline, not just the selected one.
    EXPECT_TRUE(f.ranges(0).empty());
    // Learning is exact: the capitalised form stays underlined.
    EXPECT_EQ(f.ranges(1).size(), 1u);

    // The first paragraph's eleven characters end at 12; leaving it and entering the next takes
    // two positions, so "Teh" is 14 to 17.
    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(14, 17, cx); });
    f.act(editor::actions::CorrectSpelling(util::SharedString("The")));
    EXPECT_EQ(f.page(), "<p>teh cat teh</p><p>The|</p>");
}

}  // namespace
