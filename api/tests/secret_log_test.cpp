// The REST client's credentials never reach the log: the bearer token of signed calls, the
// browser sign-in's ticket, the custom tokens the service hands back and the grants of the two
// channels, through successes, a refusal and a failed connection, with every record captured
// down to trace.
#include <gtest/gtest.h>

#include "api/tests/standin_fixture.h"
#include "testing/log/test_log.h"

namespace {

using api::testing_support::StandIn;
using api::testing_support::wait;

using ApiSecretLog = StandIn;

TEST_F(ApiSecretLog, SignedCallsTicketsAndGrantsLogNoSecret)
{
    std::string const bearer = "bearer-token-3c9e1f0a";
    std::string const ticket = "desktop-ticket-5d2a77";
    {
        auto guard = service->lock();
        account().desktop_ticket = ticket;
    }
    ASSERT_TRUE(wait(client->send_email_code("ada@example.com")));
    auto const verified = wait(client->verify_email_code("ada@example.com", "123456"));
    ASSERT_TRUE(verified) << verified.error().debug();
    auto const exchanged = wait(client->exchange_desktop_ticket(ticket));
    ASSERT_TRUE(exchanged) << exchanged.error().debug();
    auto const grant = wait(client->issue_collaboration_grant(bearer, "p1"));
    ASSERT_TRUE(grant) << grant.error().debug();
    auto const realtime_grant = wait(client->issue_realtime_grant(bearer, "conn_0123"));
    ASSERT_TRUE(realtime_grant) << realtime_grant.error().debug();

    script("GET", "me/profile", standin::Reply::json(401, R"({"error":{"code":"unauthenticated","message":"no"}})"));
    EXPECT_FALSE(wait(client->profile(bearer)));
    auto const nowhere = api::Client::create(*http, *api::Url::parse("https://127.0.0.1:1/api/v1")).value();
    EXPECT_FALSE(wait(nowhere.profile(bearer)));

    EXPECT_TRUE(test_log::no_secret_logged({bearer, ticket, verified->custom_token, exchanged->custom_token, grant->grant,
                                            *realtime_grant}));
}

}  // namespace
