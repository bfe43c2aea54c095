// The realtime channel's credentials never reach the log: the bearer token its tickets are asked
// with and the grant each opening offers, through an opening, frames the channel refuses, a
// dropped socket and the reopening, with every record captured down to trace.
#include <gtest/gtest.h>

#include <algorithm>

#include "realtime/tests/standin_fixture.h"
#include "testing/log/test_log.h"
#include "util/log_capture.h"

namespace realtime {
namespace {

using operation::Kind;
using testing_support::FixedToken;

using OperationReader = testing_support::Reader<operation::Operation, operation::Next>;

class RealtimeSecretLog : public testing_support::StandInTest {};

TEST_F(RealtimeSecretLog, OpeningBadFramesAndReopeningLogNoTokenOrGrant)
{
    std::string const bearer = "bearer-token-8e41c2d7";
    start_channel(std::make_shared<FixedToken>(bearer));
    auto rewrite = operation::Operation::send(
        *realtime, Kind::Rewrite, "rewrite_1",
        {R"({"type":"rewrite_request","operation_id":"rewrite_1"})",
         R"({"type":"rewrite_request","operation_id":"rewrite_1","recovery_only":true})"});
    OperationReader frames(background, rewrite);
    ASSERT_TRUE(dispatcher->pump_until([&] { return socket().received().size() == 1; }));

    socket().send("not an event at all");
    socket().send(R"({"type":"error","code":"bad_frame","message":"no"})");
    socket().drop();
    ASSERT_TRUE(dispatcher->pump_until([&] { return socket().sockets_opened() == 2 && socket().received().size() == 2; }));

    auto const grants = socket().grants();
    ASSERT_EQ(grants.size(), 2u);
    auto const records = util::log::capture::records();
    EXPECT_TRUE(std::ranges::any_of(records, [](auto const& r) { return r.target.starts_with("realtime"); }))
        << "the flow logged nothing to search";
    EXPECT_TRUE(test_log::no_secret_logged({bearer, grants[0], grants[1]}));
}

}  // namespace
}  // namespace realtime
