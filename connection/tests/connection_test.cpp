// The signed-in writer's connection: tokens, refusals and drops.

#include <gtest/gtest.h>

#include "auth/tests/support.h"
#include "testing/service/account_area.h"
#include "connection/connection.h"
#include "connection/session_tokens.h"

namespace connection {
namespace {

using namespace std::chrono_literals;
using auth::testing_support::wait;

// Runs a Connection against a test service and checks both what the caller gets back and what
// reached the service. connect signs in and sets how long the token has left; a test then scripts
// replies or edits the token state, starts calls and waits for them. Account and token state is
// touched under the service's lock, which the tests release before they start another call.
class ConnectionTest : public auth::testing_support::Identity {
protected:
    // A connection of the signed-in writer whose token lapses `left` from now.
    Connection connect(std::chrono::seconds left = 1h)
    {
        auto session = wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value();
        // Replaces the expiry that sign-in returned, so connect(0s) gives a session whose token is
        // already due for a refresh.
        session.expires_at = std::chrono::system_clock::now() + left;
        auto client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
        return Connection(std::move(client), auth::SignedIn::create(*firebase, std::move(session)), std::nullopt);
    }

    static auto profile()
    {
        return [](api::Client const& client, std::string const& token) { return client.profile(token); };
    }

    std::size_t profile_requests() { return service->requests_to("GET", "/api/v1/me/profile").size(); }
};

TEST_F(ConnectionTest, RunsTheCallWithAFreshIdentityToken)
{
    auto const connection = connect();
    {
        auto lock = service->lock();
        service->area<standin::AccountArea>().profile = standin::AccountArea::Json{{"full_name", "Ada Lovelace"}, {"preferred_name", "Ada"}};
    }
    auto const reply = wait(connection.run(profile()));
    ASSERT_TRUE(reply) << reply.error().display();
    ASSERT_TRUE(*reply);
    auto const request = service->requests_to("GET", "/api/v1/me/profile").front();
    auto const bearer = request.header("Authorization");
    ASSERT_TRUE(bearer);
    {
        auto lock = service->lock();
        // substr(7) drops the seven characters of "Bearer " and leaves the bare token.
        EXPECT_TRUE(area().id_tokens.contains(bearer->substr(7))) << *bearer;
    }
}

TEST_F(ConnectionTest, AnEndedSessionMakesNoRequest)
{
    auto const connection = connect(0s);
    {
        auto lock = service->lock();
        // With no refresh token left to accept, the refresh that the lapsed token calls for has to
        // fail.
        area().refresh_tokens.clear();
    }
    auto const reply = wait(connection.run(profile()));
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().kind(), RequestError::Kind::Auth);
    EXPECT_TRUE(reply.error().session_ended());
    EXPECT_EQ(reply.error().message(), "Your session has ended. Sign in again.");
    // Zero requests shows that run returned the auth failure before it called the request
    // function.
    EXPECT_EQ(profile_requests(), 0u);
}

TEST_F(ConnectionTest, RefusalsShowTheServicesMessageToTheWriterAndTheirCodeInLogs)
{
    auto const connection = connect();
    // The refusal carries its own sentence, so message gives that alone while display gives the
    // status, code and request id.
    service->script("GET", "/api/v1/me/profile",
                    standin::Script::respond(standin::Reply::refusal(403, "forbidden", "Only the owner can do that.", "req_42")));
    auto const refused = wait(connection.run(profile()));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "Only the owner can do that.");
    EXPECT_EQ(refused.error().display(), "Orlith refused the request (HTTP 403, forbidden, request req_42)");

    // An HTML body offers no sentence, code or request id, so both texts fall back to the status.
    service->script("GET", "/api/v1/me/profile", standin::Script::respond(standin::Reply{500, "<html>oops</html>", {{"Content-Type", "text/html"}}}));
    auto const broken = wait(connection.run(profile()));
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().message(), "Orlith refused the request (HTTP 500)");
    EXPECT_EQ(broken.error().display(), "Orlith refused the request (HTTP 500)");

    // The array is cut short, so the call fails on reading the body even though the status is 200.
    service->script("GET", "/api/v1/me/profile", standin::Script::respond(standin::Reply::json(200, "[1,2")));
    EXPECT_EQ(wait(connection.run(profile())).error().message(), "Orlith sent a response this version cannot read");
    EXPECT_EQ(RequestError::stopped().message(), "the request stopped before it finished");
}

TEST_F(ConnectionTest, DroppingTheCallAbandonsTheRequest)
{
    auto const connection = connect();
    // The reply is held back 500 ms, while the call is dropped after about 100 ms. The check
    // follows about 800 ms in, when an undropped call would have delivered. The flag is declared
    // outside the inner scope because the callback refers to it.
    service->script("GET", "/api/v1/me/profile", standin::Script::respond(standin::Reply::json(200, R"({"profile":null})"), 500ms));
    std::atomic<bool> delivered = false;
    {
        auto call = connection.run(profile());
        call.on_done([&](auto) { delivered = true; });
        std::this_thread::sleep_for(100ms);
    }
    std::this_thread::sleep_for(700ms);
    EXPECT_FALSE(delivered);
    // One request shows that the call was dropped after it had gone out, not before it started.
    EXPECT_EQ(profile_requests(), 1u);
}

TEST_F(ConnectionTest, CallsWithAnExpiredTokenShareOneRefresh)
{
    auto const connection = connect(0s);
    // Both calls start before either is waited for, so both want a token while the session is
    // still due for a refresh. Separate refreshes would make the count below 2.
    auto first = connection.run(profile());
    auto second = connection.run(profile());
    EXPECT_TRUE(wait(std::move(first)));
    EXPECT_TRUE(wait(std::move(second)));
    auto lock = service->lock();
    EXPECT_EQ(area().refreshes, 1);
}

TEST_F(ConnectionTest, RenewsAndReadsTheProviderProfile)
{
    auto const connection = connect();
    EXPECT_TRUE(wait(connection.renew_session()));
    auto const profile = wait(connection.provider_profile());
    ASSERT_TRUE(profile);
    // The spaces around the name show that the profile's text is passed on untrimmed.
    EXPECT_EQ(profile->display_name, "  Ada  ");
    // An empty user list arrives with status 200, yet the caller must get an error with a code,
    // not an empty profile.
    service->script("POST", "/identity/v1/accounts:lookup", standin::Script::respond(standin::Reply::json(200, R"({"users":[]})")));
    EXPECT_EQ(wait(connection.provider_profile()).error().code(), "USER_NOT_FOUND");
}

TEST_F(ConnectionTest, HandsCollaborationTokensFromTheSameSession)
{
    auto const connection = connect(0s);
    // SessionTokens holds its own copy of the SignedIn. The equal tokens and the single refresh
    // show that the copies share one session.
    SessionTokens tokens(connection.signed_in());
    auto const token = wait(tokens.id_token());
    ASSERT_TRUE(token);
    EXPECT_EQ(wait(connection.signed_in().id_token()), *token);
    {
        auto lock = service->lock();
        area().refresh_tokens.clear();
        EXPECT_EQ(area().refreshes, 1);
    }
    // This session starts from a refresh token that the service does not hold, so asking for an
    // identity token fails as an ended session, with the auth error's sentence carried over in
    // text.
    SessionTokens ended(auth::SignedIn::kept(*firebase, {"user_1", std::nullopt, "revoked"}));
    auto const refused = wait(ended.id_token());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().session_ended());
    EXPECT_EQ(refused.error().text, "Your session has ended. Sign in again.");
}

}  // namespace
}  // namespace connection
