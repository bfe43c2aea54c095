// A companion run end to end: started on the realtime socket, it delivers a client action with its
// claim; the records in the frame read with the companion's buffered readers; the receipt posted
// over REST with the claim's token comes back as a saved receipt carrying the next events; after a
// lost link the run is resumed after its last event.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "api/vael/replies.h"
#include "realtime/tests/standin_fixture.h"
#include "testing/log/test_log.h"
#include "testing/service/companion_area.h"

namespace realtime {
namespace {

using testing_support::StandInTest;
using RunReader = testing_support::Reader<vael::VaelRun, vael::VaelDelivery>;
namespace companion = api::vael;

template <typename T>
T read_buffered(std::string const& json)
{
    auto document = util::json::parse(json);
    EXPECT_TRUE(document) << json;
    auto read = api::json::read_buffered<T>(document->root());
    EXPECT_TRUE(read) << (read ? "" : read.error().message);
    return read ? std::move(*read) : T{};
}

std::string written(auto const& record) { return api::json::write_json(record).value(); }

class VaelCompanion : public StandInTest {};

TEST_F(VaelCompanion, ARunDeliversAClaimedActionWhoseReceiptBringsTheNextEvents)
{
    auto& area = service->area<standin::CompanionArea>();
    std::string accepted;
    {
        auto guard = service->lock();
        auto& run = area.add_run("run-1", "c-1", companion::run::RunState::waiting_action);
        auto& action = area.add_action(
            "act-1", "run-1", 1,
            companion::command::Command::of(companion::command::Highlight{"editor.rewrite.panel", "Press Rewrite."}),
            companion::run::Executor::client);
        auto const event = area.next_event("run-1", action);
        area.follow_ups["act-1"] = {companion::run::TextDelta{2, "There it is.", std::nullopt}};
        auto const claim = area.claim("act-1");
        accepted = R"({"type":"vael2_accepted","operation_id":"run-1","vael_protocol_version":2,"run":)" + written(run) +
                   R"(,"events":[)" + written(event) + R"(],"claim":)" + written(*claim) + "}";
    }
    start_channel();
    auto run = realtime->start_vael_run({.id = "run-1", .conversation_id = "c-1", .text = "Show me."});
    RunReader deliveries(background, run);
    ASSERT_TRUE(dispatcher->pump_until([&] { return socket().received().size() == 1; }));
    socket().send(accepted);
    ASSERT_TRUE(dispatcher->pump_until([&] { return deliveries.items().size() == 1; }));

    auto const& frame = std::get<vael::Accepted>(std::get<vael::Incoming>(deliveries.items()[0]));
    auto const snapshot = read_buffered<companion::run::Run>(frame.run.json);
    EXPECT_EQ(snapshot.state, companion::run::RunState::waiting_action);
    ASSERT_EQ(frame.events.size(), 1u);
    auto const event = read_buffered<companion::run::Event>(frame.events[0].json);
    auto const& delivered = std::get<companion::run::Action>(event.body);
    EXPECT_EQ(delivered.executor, companion::run::Executor::client);
    ASSERT_TRUE(frame.claim);
    auto const claimed = read_buffered<companion::run::Action>(frame.claim->action);
    EXPECT_EQ(claimed.id, delivered.id);
    EXPECT_EQ(std::get<companion::command::Highlight>(claimed.command.argument).target_id, "editor.rewrite.panel");

    // The claim came with the frame: no execute request; the receipt goes straight back with its token.
    companion::ReceiptBody const body{
        frame.claim->token,
        companion::run::Receipt{claimed.id, companion::run::Outcome::succeeded,
                                companion::run::ActionResult{companion::run::Stage::shown, "Pointed at Rewrite."}}};
    auto const saved = api::wait(client->post_vael_receipt("token-1", claimed.id, body));
    ASSERT_TRUE(saved) << saved.error().debug();
    EXPECT_TRUE(service->requests_to("POST", "/api/v1/vael/actions/act-1/execute").empty());
    ASSERT_EQ(saved->events.size(), 2u);
    EXPECT_EQ(std::get<companion::run::Receipt>(saved->events[0].body), body.receipt);
    EXPECT_EQ(std::get<companion::run::TextDelta>(saved->events[1].body).text, "There it is.");
    EXPECT_EQ(saved->events[1].sequence, 3u);
    EXPECT_TRUE(test_log::no_secret_logged({frame.claim->token}));

    // The link drops: the run is resumed after the last event it delivered.
    socket().drop();
    ASSERT_TRUE(dispatcher->pump_until([&] { return socket().received().size() == 2; }));
    auto const resume = nlohmann::json::parse(socket().received()[1]);
    EXPECT_EQ(resume["type"], "vael2_resume");
    EXPECT_EQ(resume["after"], 1);
}

}  // namespace
}  // namespace realtime
