// The request's contract: stepping down from 12 to 8 on "invalid_vael_request", and settling once
// the service takes a request.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/log_capture.h"
#include "companion/turn/contract.h"

namespace workspace::vael::contract {
namespace {

namespace rv = realtime::vael;

// Feeds the contract made-up deliveries and checks both its verdicts and what it still holds
// afterwards. One test follows a refused request down until no retry is left; the other goes
// through the deliveries that end the kept copy and one that leaves it alone. In each, `tries`
// hands over a request before `judge` is given a delivery together with a turn id.
rv::VaelDelivery error(std::string code) { return rv::Incoming{rv::Error{2, std::move(code), "Not this contract."}}; }
rv::VaelDelivery events() { return rv::Incoming{rv::Events{}}; }

api::vael::Submission request()
{
    api::vael::Submission submission;
    // The second test passes this same id to `judge`; a delivery under another id would not touch
    // the kept copy.
    submission.id = "first";
    submission.text = "how many words?";
    // One entry is put in so that the first test can see a step down empty the list.
    submission.computer.push_back(api::vael::OpenApp{"Notes", "notes", 7, true, {}});
    return submission;
}

TEST(ContractTest, FourRefusalsStepDownToEightThenTheFifthFails)
{
    // Records left by earlier tests would otherwise be counted among the four lines expected
    // below.
    util::log::capture::clear();
    Contract contract;
    auto sent = request();
    contract.tries(sent);
    std::vector<std::uint32_t> offered;
    std::vector<std::string> ids{sent.id};
    // Each refusal is judged under the id of the latest attempt, as every step down gives the
    // request a new one. The fifth refusal meets contract 8, gets no retry and ends the loop.
    while (contract.judge(error("invalid_vael_request"), sent.id) == Contract::Verdict::retry) {
        sent = contract.step_down();
        offered.push_back(sent.client_protocol);
        ids.push_back(sent.id);
        EXPECT_TRUE(sent.computer.empty());
        EXPECT_EQ(sent.text, "how many words?");
    }
    EXPECT_EQ(offered, (std::vector<std::uint32_t>{11, 10, 9, 8}));
    // The first id and those of the four retries, all different.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 5u);
    EXPECT_EQ(contract.steps(), 4u);
    EXPECT_EQ(contract.state(), Contract::State::none);

    std::vector<std::string> lines;
    for (auto const& record : util::log::capture::records()) {
        if (record.target == "workspace::vael::computer") {
            lines.push_back(record.message);
        }
    }
    // One line for each step, naming the contract left and the one taken: 12 to 11, 11 to 10, 10
    // to 9, 9 to 8. Checking the first and last pins both ends.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "the service does not take the desktop's contract 12 yet; Vael is asked under 11");
    EXPECT_EQ(lines.back(), "the service does not take the desktop's contract 9 yet; Vael is asked under 8");
}

TEST(ContractTest, WhatSettlesOrDropsTheKeptCopy)
{
    struct Case {
        char const* name;
        rv::VaelDelivery first;
        Contract::State after;
    };
    // Every case loses the copy; what differs is the state, `accepted` when the service took the
    // request and `none` when the turn failed for another reason.
    Case const cases[] = {
        {"events settle it", events(), Contract::State::accepted},
        {"acceptance settles it", rv::Incoming{rv::Accepted{}}, Contract::State::accepted},
        {"another error drops the copy", error("run_busy"), Contract::State::none},
        {"a channel failure drops the copy", realtime::RealtimeError(realtime::RealtimeError::Kind::Closed), Contract::State::none},
    };
    for (auto const& c : cases) {
        Contract contract;
        contract.tries(request());
        EXPECT_EQ(contract.judge(c.first, "first"), Contract::Verdict::go_on) << c.name;
        EXPECT_EQ(contract.state(), c.after) << c.name;
        EXPECT_FALSE(contract.kept()) << c.name;
        // With no copy held a refusal is the turn's failure, not a retry.
        EXPECT_EQ(contract.judge(error("invalid_vael_request"), "first"), Contract::Verdict::go_on) << c.name;
    }

    Contract settled;
    settled.tries(request());
    (void)settled.judge(events(), "first");
    // Acceptance outlasts the turn: a later request on the same contract is no longer copied, so
    // there is nothing to step down from.
    settled.tries(request());
    EXPECT_FALSE(settled.kept());

    // A delivery for another turn than the kept request's leaves the copy alone.
    Contract other;
    other.tries(request());
    // This is the refusal that brings a retry in the first test; here only the id differs.
    EXPECT_EQ(other.judge(error("invalid_vael_request"), "second"), Contract::Verdict::go_on);
    EXPECT_TRUE(other.kept());
}

}  // namespace
}  // namespace workspace::vael::contract
