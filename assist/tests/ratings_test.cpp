// The ratings entity's reads, votes and failed saves.

#include "assist/ratings/ratings.h"

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"

namespace assist::ratings {
namespace {

// Holds a ratings entity and records each request it emits, so a test can play the service by
// feeding outcomes back. The order of the members matters: each initialiser uses members declared
// above it.
struct Fixture {
    vorn::TestAppContext cx;
    vorn::Entity<ResultRatings> ratings = cx.new_entity<ResultRatings>([](auto&) { return ResultRatings{}; });
    // Shared with the subscription's callback, which keeps its own pointer and so does not depend
    // on the fixture's address.
    std::shared_ptr<std::vector<RatingRequest>> sent = std::make_shared<std::vector<RatingRequest>>();
    vorn::Subscription subscription = cx.update([&](vorn::App& app) {
        return app.subscribe<RatingRequest>(ratings, [sent = sent](auto, RatingRequest const& r, vorn::App&) { sent->push_back(r); });
    });

    // Runs f inside an update of the entity and then lets pending work finish, so the requests f
    // caused are in sent by the time this returns.
    template <typename F>
    void act(F f)
    {
        cx.update_entity(ratings, [&](ResultRatings& r, vorn::Context<ResultRatings>& c) { f(r, c); });
        cx.run_until_parked();
    }
    // Null for an id that was never wanted. The pointer leads into the entity's own state, so use
    // it before the next act.
    Rating const* find(std::string const& id)
    {
        return cx.read_entity(ratings, [&](ResultRatings const& r, vorn::App&) { return r.get(id); });
    }
    Rating rating(std::string const& id) { return *find(id); }
    // An entry read with the stored vote.
    void ready(std::string const& id, Vote vote, std::uint32_t revision)
    {
        // want has to come first, because a read that ends for an unknown id is ignored.
        act([&](auto& r, auto& c) {
            r.want(id, c);
            r.read_ended(id, read::Found{{id, 1, vote, revision}}, c);
        });
        // Drops the read request, so a test sees just what its own steps send.
        sent->clear();
    }
};

TEST(ResultRatings, WantReadsOnceAndTheStoredVoteAgainWithdrawsIt)
{
    Fixture f;
    f.act([](auto& r, auto& c) {
        r.want("op", c);
        r.want("op", c);
    });
    EXPECT_EQ(*f.sent, (std::vector<RatingRequest>{requests::Read{"op"}}));
    EXPECT_EQ(f.rating("op").state, State::Loading);
    f.sent->clear();
    f.act([](auto& r, auto& c) { r.read_ended("op", read::Found{{"op", 1, Vote::Positive, 7}}, c); });
    // Voting for what is already stored asks for a withdrawal: the stored vote is Positive at
    // revision 7, so the save carries 7 and Withdrawn. The stored vote stays Positive until the
    // service answers.
    f.act([](auto& r, auto& c) { r.vote("op", Vote::Positive, c); });
    EXPECT_EQ(f.rating("op").state, State::Saving);
    EXPECT_EQ(f.rating("op").stored->rating, Vote::Positive);
    // A second press while saving sends nothing.
    f.act([](auto& r, auto& c) { r.vote("op", Vote::Negative, c); });
    f.act([](auto& r, auto& c) { r.saved("op", ResultRating{"op", 1, Vote::Withdrawn, 8}, c); });
    // The answer brought revision 8, which this save must carry. With the vote withdrawn, Negative
    // is now sent as it is.
    f.act([](auto& r, auto& c) { r.vote("op", Vote::Negative, c); });
    EXPECT_EQ(*f.sent, (std::vector<RatingRequest>{requests::Save{"op", 7, Vote::Withdrawn}, requests::Save{"op", 8, Vote::Negative}}));
}

TEST(ResultRatings, VotesAreRefusedWithoutAStoredRecordOrWhileARequestRuns)
{
    Fixture f;
    f.act([](auto& r, auto& c) {
        r.want("loading", c);
        r.want("missing", c);
        r.read_ended("missing", read::NotFound{}, c);
        r.want("unavailable", c);
        r.read_ended("unavailable", read::Failed{}, c);
    });
    f.sent->clear();
    f.act([](auto& r, auto& c) {
        // One id for each reason to refuse: a read still running, no record, a failed read, and an
        // id never asked for.
        for (auto const* id : {"loading", "missing", "unavailable", "unknown"}) {
            r.vote(id, Vote::Positive, c);
        }
        // Outcomes for an id that was never wanted must neither create an entry nor send a
        // request.
        r.saved("unknown", std::nullopt, c);
        r.read_ended("unknown", read::NotFound{}, c);
    });
    EXPECT_TRUE(f.sent->empty());
    EXPECT_EQ(f.rating("missing").state, State::Missing);
    EXPECT_EQ(f.rating("unavailable").status_line(), "Feedback is unavailable.");
    EXPECT_EQ(f.find("unknown"), nullptr);
}

TEST(ResultRatings, AFailedSaveReadsAgainAndVotingReturnsOnceTheReadEnds)
{
    struct Case {
        char const* name;
        ReadOutcome reread;
        State state;
        bool accepts;
        std::uint32_t revision;
    };
    // A failed second read still lets the user vote, with the old revision 3. A missing record
    // also keeps its old stored copy, but refuses votes.
    Case const cases[] = {
        {"record read again", read::Found{{"op", 1, Vote::Negative, 9}}, State::SaveFailed, true, 9},
        {"read fails too", read::Failed{}, State::SaveFailed, true, 3},
        {"gone from the service", read::NotFound{}, State::Missing, false, 3},
    };
    for (auto const& c : cases) {
        Fixture f;
        f.ready("op", Vote::Positive, 3);
        f.act([](auto& r, auto& c) { r.vote("op", Vote::Negative, c); });
        // An empty result means the save failed, and it triggers a new read at once. Until that
        // read ends votes are refused, while the status line already tells the user to try again.
        f.act([](auto& r, auto& c) { r.saved("op", std::nullopt, c); });
        EXPECT_EQ(f.sent->back(), RatingRequest(requests::Read{"op"})) << c.name;
        EXPECT_TRUE(f.rating("op").rereading) << c.name;
        EXPECT_FALSE(f.rating("op").accepts_vote()) << c.name;
        EXPECT_EQ(f.rating("op").status_line(), "Could not save feedback. Try again.") << c.name;
        f.act([&](auto& r, auto& cx) { r.read_ended("op", c.reread, cx); });
        EXPECT_EQ(f.rating("op").state, c.state) << c.name;
        EXPECT_EQ(f.rating("op").accepts_vote(), c.accepts) << c.name;
        EXPECT_EQ(f.rating("op").stored->revision, c.revision) << c.name;
    }
}

}  // namespace
}  // namespace assist::ratings
