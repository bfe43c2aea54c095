// Reading the page and the walk down its reactions, on a real editor and store with the fake
// clock. The companion has no realtime channel here, so the reading it asks for fails at once.

#include <string>

#include <gtest/gtest.h>

#include "vorn/window/window.h"
#include "workspace/vael/tests/follow_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael {
namespace {

using namespace document::testing;
using namespace std::chrono_literals;
namespace reading = realtime::vael::reading;

// Two of the three reactions quote this paragraph and the third quotes the next one, so the walk
// has stops within a paragraph as well as across two.
constexpr std::string_view first = "Rain. The house at the end of the lane had a red door.";
constexpr std::string_view second = "Nobody came out.";

reading::Comment reaction(std::string id, std::string_view paragraph, std::string quote)
{
    return {std::move(id), reading::CommentKind::Reaction, std::string(paragraph), std::move(quote), "Short, and it lands.", std::nullopt};
}

// The ids are numbered in the order of the passages on the page, which is the order the walk is
// expected to take.
std::vector<reading::Comment> three()
{
    return {reaction("reaction-1", first, "Rain."), reaction("reaction-2", first, "the lane"), reaction("reaction-3", second, "Nobody came out.")};
}

class ReadPageTest : public fixture::FollowTest {
protected:
    // The base fixture has to be set up first, since `follow` works on what it provides. Running
    // the tasks to the end here keeps work started by opening the page out of the timed steps of
    // the tests.
    void SetUp() override
    {
        FollowTest::SetUp();
        follow(doc(p(first), p(second)));
        cx->run_until_parked();
    }
    // Hands in the reactions as if a reading of page "p1" had come back, which is the way to a
    // walk when a real request cannot succeed.
    void answer(std::vector<reading::Comment> reactions)
    {
        update([&](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.page_read(std::move(reactions), "p1", c); });
    }
    std::string said_now()
    {
        return read([](Vael const& v) { return VaelTestView::of(v).saying ? std::string(VaelTestView::of(v).saying->text.view()) : std::string(); });
    }
    std::string at() { return read([](Vael const& v) { return v.visit(); }); }
};

// Each stop lasts 1600 ms: at 1599 ms the walk is still at the first, and 1 ms later at the
// second. The count waits for the last pause to end as well, so it comes after 3 x 1600 = 4800 ms,
// and the walk is gone by then.
TEST_F(ReadPageTest, TheWalkStaysAtEachReactionForAPauseThenSaysTheCount)
{
    answer(three());
    EXPECT_EQ(read([](Vael const& v) { return v.shows(); }), Shown::ReadingWalk);
    EXPECT_EQ(at(), "walk: reaction-1 @ ");
    wait(1599ms);
    EXPECT_EQ(at(), "walk: reaction-1 @ ");
    wait(1ms);
    EXPECT_EQ(at(), "walk: reaction-2 @ ");
    wait(1600ms);
    EXPECT_EQ(at(), "walk: reaction-3 @ ");
    EXPECT_EQ(said_now(), "");
    wait(1600ms);
    EXPECT_EQ(said_now(), "I left you 3 reactions in the margin. Press one to see what I felt.");
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).walk.has_value(); }));
}

TEST_F(ReadPageTest, OneReactionAndReducedMotion)
{
    answer({reaction("reaction-1", second, "Nobody came out.")});
    wait(1600ms);
    EXPECT_EQ(said_now(), "I left you a reaction in the margin. Press it to see what I felt.");

    // With reduced motion the whole walk over three reactions fits into the 1600 ms that a single
    // stop takes otherwise.
    cx->update([](vorn::App& app) { app.reduced_motion = true; });
    // Clears the sentence from the first half, so that the one read at the end can only come from
    // the second answer.
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).saying.reset(); });
    answer(three());
    wait(1600ms);
    EXPECT_EQ(said_now(), "I left you 3 reactions in the margin. Press one to see what I felt.") << "three short pauses";
}

TEST_F(ReadPageTest, NoReactionsLeaveTheMarginCleanOfEarlierOnes)
{
    // Lists an earlier reaction beside a note. A new reading replaces the reactions and leaves
    // notes alone, and an empty answer must still do the replacing.
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        VaelTestView::of(v).margin.listed["p1"] = margin::Listed{{reaction("reaction-9", second, "Nobody came out."),
                                               {"note-1", reading::CommentKind::Note, std::string(first), "red door", "Red?", std::nullopt}},
                                              c.background_executor().now()};
    });
    // With nothing to walk to, the sentence comes at once instead of after a pause, and it has
    // gone again 5 s later.
    answer({});
    EXPECT_EQ(said_now(), "I read it through and nothing made me stop, so I left the margin clean.");
    auto const kept = read([](Vael const& v) { return VaelTestView::of(v).margin.comments("p1"); });
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept.front().id, "note-1") << "the notes stay";
    wait(5s);
    EXPECT_EQ(said_now(), "");
}

TEST_F(ReadPageTest, ReadingAgainOrPuttingAwayEndsTheWalk)
{
    answer(three());
    // Asking again in the middle of a walk drops the walk without its count, so the count of the
    // old reading is never spoken over the new one.
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.read_this_page(c); });
    EXPECT_EQ(read([](Vael const& v) { return v.shows(); }), Shown::PageBeingRead) << "the walk went without a word";
    cx->run_until_parked();
    EXPECT_FALSE(said_now().empty()) << "the failed reading is spoken";
    EXPECT_FALSE(said_now().starts_with("I left you"));

    update([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).saying.reset(); });
    answer(three());
    // Putting the companion away also cuts the walk short, but here the count is still spoken: the
    // reactions are in the margin and the writer has not been told of them.
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.put_away(c); });
    EXPECT_EQ(said_now(), "I left you 3 reactions in the margin. Press one to see what I felt.") << "put away, the count comes at once";
}

TEST_F(ReadPageTest, AnEmptyPageIsNotSent)
{
    edit(doc(p("")), 1);
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.read_this_page(c); });
    // No request is begun for a page without text, so there is nothing to fail and the hint is the
    // whole answer.
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).reading.has_value(); }));
    EXPECT_EQ(said_now(), "Write something on the page first, then I'll read it.");
}

}  // namespace
}  // namespace workspace::vael
