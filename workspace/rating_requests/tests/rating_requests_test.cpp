// The workspace's client of the result ratings against the stand-in: reads retried on a not-found
// reply, failures warned of once, saves as sent, and a newer request for a result replacing the
// older one.

#include "workspace/rating_requests/rating_requests.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "util/log_capture.h"
#include "workspace/account/tests/signed_in_fixture.h"

namespace workspace::rating_requests {
namespace {

namespace ratings = assist::ratings;
using ratings::State;
using ratings::Vote;

class RatingRequestsTest : public testing::SignedInTest {
protected:
    void SetUp() override
    {
        SignedInTest::SetUp();
        store = cx->new_entity<ratings::ResultRatings>([](auto&) { return ratings::ResultRatings{}; });
        // The client subscribes to the store as it is built, so the store must exist first; the
        // tear-down lets them go in the reverse order.
        client = cx->new_entity<RatingRequests>([&](vorn::Context<RatingRequests>& c) { return RatingRequests(connect(), *store, c); });
    }
    void TearDown() override
    {
        client.reset();
        store.reset();
        SignedInTest::TearDown();
    }

    void keep(std::string const& id, char const* vote, std::uint32_t revision)
    {
        auto lock = service->lock();
        account_area().ratings[{id, 1}] =
            standin::AccountArea::Json{{"operation_id", id}, {"result_version", 1}, {"rating", vote}, {"revision", revision}};
    }
    // Runs `f` inside an update of the store, so that the requests it raises reach the subscribed
    // client.
    template <typename F>
    void act(F f)
    {
        cx->update_entity(*store, [&](ratings::ResultRatings& r, vorn::Context<ratings::ResultRatings>& c) { f(r, c); });
    }
    // Returns a copy, or nothing when the store has no entry for the id, so no pointer into the
    // store leaves the read.
    std::optional<ratings::Rating> rating(std::string const& id)
    {
        return cx->read_entity(*store, [&](ratings::ResultRatings const& r, vorn::App&) {
            auto const* found = r.get(id);
            return found ? std::optional(*found) : std::nullopt;
        });
    }
    // Looks for the entry first, since following an empty optional would be undefined.
    bool settled(std::string const& id, State state)
    {
        return run_until([&] { return rating(id) && rating(id)->state == state; });
    }
    std::vector<standin::RecordedRequest> gets() { return service->requests_to("GET", "/api/v1/ai-result-ratings"); }
    std::vector<standin::RecordedRequest> puts() { return service->requests_to("PUT", "/api/v1/ai-result-ratings"); }
    // Counts this client's warnings by prefix, so that failed reads and failed saves can be told
    // apart.
    static std::size_t warnings(std::string_view prefix)
    {
        auto const records = util::log::capture::records();
        return std::ranges::count_if(records, [&](auto const& r) {
            return r.target == target && r.level == util::log::Level::warn && r.message.starts_with(prefix);
        });
    }

    std::optional<vorn::Entity<ratings::ResultRatings>> store;
    std::optional<vorn::Entity<RatingRequests>> client;
};

// A refusal with the error word that fits its status: "not_found" for 404, "internal" for anything
// else.
standin::Script refused(std::uint16_t status)
{
    return standin::Script::respond(standin::Reply::refusal(status, status == 404 ? "not_found" : "internal", "No."));
}

// Two cases: "late" is refused once and then found, and "never" is refused until the attempts run
// out.
TEST_F(RatingRequestsTest, ANotFoundReadIsAskedThriceAndThenCountsAsMissingUnwarned)
{
    keep("late", "positive", 2);
    // Only the first read is scripted; the second is answered from the rating kept above, with
    // revision 2.
    service->script("GET", "/api/v1/ai-result-ratings", refused(404));
    act([](auto& r, auto& c) { r.want("late", c); });
    ASSERT_TRUE(run_until([&] { return gets().size() == 1; }));
    // Gives the refusal time to reach the task and set its timer; if the clock moved earlier, the
    // pause would start from the later time.
    run_for(std::chrono::milliseconds(30));
    // The answer is awaited on the fake clock's timer: nothing is asked before it runs out.
    cx->advance_clock(not_found_retry - std::chrono::milliseconds(1));
    run_for(std::chrono::milliseconds(30));
    EXPECT_EQ(gets().size(), 1u);
    // 499 ms brought no request; this last millisecond completes the 500 ms pause.
    cx->advance_clock(std::chrono::milliseconds(1));
    ASSERT_TRUE(settled("late", State::Ready));
    EXPECT_EQ(gets().size(), 2u);
    EXPECT_EQ(rating("late")->stored->revision, 2u);

    act([](auto& r, auto& c) { r.want("never", c); });
    // The first case used two requests, so this one makes the third to the fifth. The clock is
    // moved after the third and fourth only, because no pause follows the last refusal.
    for (std::size_t asked = 3; asked <= 4; ++asked) {
        ASSERT_TRUE(run_until([&] { return gets().size() == asked; }));
        // The refusal reaches the task, which then sets its timer.
        run_for(std::chrono::milliseconds(30));
        cx->advance_clock(not_found_retry);
    }
    ASSERT_TRUE(settled("never", State::Missing));
    EXPECT_EQ(gets().size(), 5u);
    EXPECT_EQ(warnings("a result's rating could not be read: "), 0u);
}

// Two failures that are not 404: a refusal with 500, and a reply of 200 whose content cannot be
// read. Each costs one request and one warning.
TEST_F(RatingRequestsTest, AnotherFailureOrAnUnknownVoteWordIsWarnedOfOnceWithoutRetry)
{
    service->script("GET", "/api/v1/ai-result-ratings", refused(500));
    act([](auto& r, auto& c) { r.want("broken", c); });
    ASSERT_TRUE(settled("broken", State::Unavailable));
    // The status is good, but "meh" is no vote the client knows, so the reply counts as a failed
    // read.
    service->script("GET", "/api/v1/ai-result-ratings",
                    standin::Script::respond(standin::Reply::json(
                        200, R"({"operation_id":"odd","result_version":1,"rating":"meh","revision":0})")));
    act([](auto& r, auto& c) { r.want("odd", c); });
    ASSERT_TRUE(settled("odd", State::Unavailable));
    EXPECT_EQ(gets().size(), 2u);
    EXPECT_EQ(warnings("a result's rating could not be read: "), 2u);
}

// The id holds a space, an ampersand and an equals sign, which would break the query apart if sent
// as they are.
TEST_F(RatingRequestsTest, AnIdWithQueryCharactersIsFormEncodedAndSentWholeInTheBody)
{
    std::string const id = "checks_fix_a b&c=d";
    keep(id, "positive", 7);
    act([&](auto& r, auto& c) { r.want(id, c); });
    ASSERT_TRUE(settled(id, State::Ready));
    EXPECT_EQ(standin::form_value(gets().back().query.value_or(""), "operation_id"), id);
    // In the query the space becomes "+", "&" becomes "%26" and "=" becomes "%3D"; the JSON body
    // below carries the id unchanged.
    EXPECT_NE(gets().back().target.find("operation_id=checks_fix_a+b%26c%3Dd&result_version=1"), std::string::npos)
        << gets().back().target;
    // Voting positive on a rating that is already positive takes it back, so "withdrawn" is sent.
    // The revision read, 7, goes along as the expected one, and the stored rating comes back with
    // 8.
    act([&](auto& r, auto& c) { r.vote(id, Vote::Positive, c); });
    ASSERT_TRUE(settled(id, State::Saved));
    EXPECT_EQ(puts().back().body,
              R"({"operation_id":"checks_fix_a b&c=d","result_version":1,"rating":"withdrawn","expected_revision":7})");
    EXPECT_EQ(rating(id)->stored->rating, Vote::Withdrawn);
    EXPECT_EQ(rating(id)->stored->revision, 8u);
}

// After a refused save the store asks for the rating again, through the same client, and then
// takes votes once more.
TEST_F(RatingRequestsTest, AFailedSaveIsWarnedOfAndTheRatingIsReadAgain)
{
    keep("op", "negative", 1);
    act([](auto& r, auto& c) { r.want("op", c); });
    ASSERT_TRUE(settled("op", State::Ready));
    service->script("PUT", "/api/v1/ai-result-ratings", refused(500));
    act([](auto& r, auto& c) { r.vote("op", Vote::Positive, c); });
    // The state turns to failed before the second read ends, so the test also waits for
    // `rereading` to clear; otherwise the request count could be taken too early.
    ASSERT_TRUE(run_until([&] { return rating("op")->state == State::SaveFailed && !rating("op")->rereading; }));
    EXPECT_EQ(warnings("a result's rating could not be saved: "), 1u);
    EXPECT_EQ(gets().size(), 2u);
    EXPECT_TRUE(rating("op")->accepts_vote());
}

// The first reply is held back 300 ms and carries revision 1; the second read is answered at once
// with the kept revision 4.
TEST_F(RatingRequestsTest, ANewerReadForAResultReplacesTheOneUnderWay)
{
    keep("op", "positive", 4);
    service->script("GET", "/api/v1/ai-result-ratings",
                    standin::Script::respond(standin::Reply::json(
                        200, R"({"operation_id":"op","result_version":1,"rating":"negative","revision":1})"),
                                             std::chrono::milliseconds(300)));
    act([](auto& r, auto& c) { r.want("op", c); });
    ASSERT_TRUE(run_until([&] { return gets().size() == 1; }));
    // A second read of the same result, as a failed save asks for: the stale first reply is dropped.
    cx->update_entity(*client, [](RatingRequests& rr, vorn::Context<RatingRequests>& c) { rr.read("op", c); });
    ASSERT_TRUE(settled("op", State::Ready));
    // 400 ms is longer than the delay of the first reply, so had its task still been running,
    // revision 1 would have landed by now.
    run_for(std::chrono::milliseconds(400));
    EXPECT_EQ(rating("op")->stored->revision, 4u);
}

}  // namespace
}  // namespace workspace::rating_requests
