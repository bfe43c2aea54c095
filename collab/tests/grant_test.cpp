// The collaboration grant, its endpoint and its refusals.

#include <gtest/gtest.h>

#include "api/tests/fixed_token.h"
#include "api/tests/support.h"
#include "collab/session/grant.h"
#include "testing/service/service.h"

namespace collab::session {
namespace {

using api::TokenError;
using api::testing_support::FixedToken;
using api::testing_support::wait;

TEST(Endpoint, TakesTheHttpFormOfTheAddress)
{
    // Only the stored address is examined, so an offline client and a null socket client are
    // enough to create an endpoint.
    auto const client = api::testing_support::offline_client("https://service.example/api/v1");
    struct Case {
        char const* given;
        char const* url;
    };
    std::vector<Case> const cases{
        {"wss://live.example/collab", "https://live.example/collab"},
        {"ws://127.0.0.1:8123/collab?x=1", "http://127.0.0.1:8123/collab?x=1"},
        {"https://live.example/collab", "https://live.example/collab"},
        {"http://live.example/", "http://live.example/"},
    };
    for (auto const& c : cases) {
        // The parse result is dereferenced unchecked, so each address in the table has to be a
        // well-formed URL.
        auto endpoint = Endpoint::create(client, nullptr, *api::Url::parse(c.given));
        // This has to stop the test on failure, because the next line dereferences the endpoint.
        ASSERT_TRUE(endpoint) << c.given;
        EXPECT_EQ(endpoint->url().text(), c.url);
    }
    // An ftp address still parses as a URL, so the refusal comes from the endpoint's own check of
    // the scheme and names the whole address.
    auto refused = Endpoint::create(client, nullptr, *api::Url::parse("ftp://live.example/collab"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "ftp://live.example/collab is not a WebSocket URL");
}

// Status and code decide together. The code authentication_failed ends the session with a 400 but
// means NotOpen with a 403, and a 401 ends the session without any code.
TEST(GrantError, MapsRefusals)
{
    auto rejected = [](std::uint16_t status, std::optional<std::string> code) {
        return api::ApiError::rejected(api::Rejection{status, std::move(code), std::nullopt, std::nullopt});
    };
    struct Case {
        api::ApiError error;
        NotGranted expected;
    };
    // The 500 case builds its expected text from the error's own message, so it pins the prefix
    // and not the wording of the rejection. In the transport case the detail "refused" does not
    // reach the text.
    std::vector<Case> const cases{
        {rejected(404, "anything"), not_granted::NotOpen{}},
        {rejected(403, "authentication_failed"), not_granted::NotOpen{}},
        {rejected(409, "live_editing_paused"), not_granted::NotOpen{}},
        {rejected(401, std::nullopt), not_granted::SessionEnded{}},
        {rejected(400, "authentication_failed"), not_granted::SessionEnded{}},
        {rejected(500, std::nullopt), not_granted::Failed{"no live grant: " + rejected(500, std::nullopt).message()}},
        {api::ApiError::transport({api::HttpError::Kind::Connect, "refused"}),
         not_granted::Failed{"no live grant: Orlith could not be reached"}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(grant_error(c.error), c.expected) << c.error.debug();
    }
}

// The steps share one service and run in order. A scripted reply answers a single request, so each
// is set just before the call it is meant for.
TEST(RequestGrant, AgainstTheStandIn)
{
    auto service = standin::Service::start({.seeded_chats = false});
    auto runtime = api::IoRuntime::start();
    auto http = api::http_client_builder().value().build(runtime).value();
    auto client = api::Client::create(http, *api::Url::parse(service->http_base())).value();
    auto const path = std::string("/api/v1/projects/project-1/collaboration-grants");
    auto const token = std::make_shared<FixedToken>("id-token");

    auto granted = wait(request_grant(client, token, "project-1"));
    ASSERT_TRUE(granted);
    EXPECT_EQ(granted->role, CollaborationRole::Owner);
    // Index 0 is the first request on this path, and at() throws if none arrived, which fails the
    // test instead of reading past the end.
    auto const request = service->requests_to("POST", path).at(0);
    EXPECT_EQ(request.header("Authorization"), "Bearer id-token");
    EXPECT_EQ(request.body, "{}");

    // Status 200 alone does not make a grant: this body is valid JSON, yet it ends as Failed
    // because it cannot be read as one.
    service->script("POST", path, standin::Script::respond(standin::Reply::json(200, R"({"grant":"g","role":"admin"})")));
    auto unreadable = wait(request_grant(client, token, "project-1"));
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error(), NotGranted(not_granted::Failed{"no live grant: Orlith sent a response this version cannot read"}));

    service->script("POST", path, standin::Script::respond(standin::Reply::refusal(409, "live_editing_paused", "Paused.")));
    EXPECT_EQ(wait(request_grant(client, token, "project-1")).error(), NotGranted(not_granted::NotOpen{}));

    // This token source yields an error instead of a token. The SessionEnded kind alone decides
    // the result, and its message is dropped.
    auto ended = std::make_shared<FixedToken>(std::unexpected(TokenError{TokenError::Kind::SessionEnded, "Your session has ended. Sign in again."}));
    EXPECT_EQ(wait(request_grant(client, ended, "project-1")).error(), NotGranted(not_granted::SessionEnded{}));
    // With any other kind used here the token error's message is kept, appended to a prefix that
    // tells it apart from a failed grant request.
    auto offline = std::make_shared<FixedToken>(std::unexpected(TokenError{TokenError::Kind::Other, "The sign-in service could not be reached."}));
    EXPECT_EQ(wait(request_grant(client, offline, "project-1")).error(),
              NotGranted(not_granted::Failed{"no ID token for a live grant: The sign-in service could not be reached."}));
    // Only the kind tells that the session ended: a refusal in the same words is a failure.
    auto worded = std::make_shared<FixedToken>(std::unexpected(TokenError{TokenError::Kind::Other, "Your session has ended. Sign in again."}));
    EXPECT_EQ(wait(request_grant(client, worded, "project-1")).error(),
              NotGranted(not_granted::Failed{"no ID token for a live grant: Your session has ended. Sign in again."}));
}

}  // namespace
}  // namespace collab::session

#include "api/websocket.h"
#include "collab/session/upgrade.h"

namespace collab::session {
namespace {

// Declined is described by its HTTP status and reason phrase, so its own text is unused.
// NotUpgraded and Unanswered append their text, while NoAcceptance and TimedOut have fixed
// sentences that leave it out.
TEST(Handshake, FailureTexts)
{
    using Kind = api::WebSocketError::Kind;
    struct Case {
        api::WebSocketError error;
        char const* text;
    };
    // A 200 counts as a refusal because a WebSocket handshake over HTTP/1.1 succeeds only with
    // status 101. The kinds that carry no status have 0 in the third field.
    std::vector<Case> const cases{
        {{Kind::Declined, "declined", 200}, "the handshake was refused (HTTP 200 OK)"},
        {{Kind::Declined, "declined", 503}, "the handshake was refused (HTTP 503 Service Unavailable)"},
        {{Kind::NoAcceptance, "no acceptance", 0}, "the handshake was answered without the key's acceptance"},
        {{Kind::NotUpgraded, "no Upgrade header", 0}, "the connection was not upgraded: no Upgrade header"},
        {{Kind::Unanswered, "connection refused", 0}, "the handshake was not answered: connection refused"},
        {{Kind::TimedOut, "too slow", 0}, "the handshake timed out"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(handshake_failure(c.error), c.text);
    }
}

}  // namespace
}  // namespace collab::session
