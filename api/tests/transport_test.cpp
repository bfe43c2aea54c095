#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "api/tests/standin_fixture.h"

namespace {

using api::ApiError;
using api::testing_support::StandIn;
using api::testing_support::wait;

using Transport = StandIn;

TEST_F(Transport, OffersTheFixedTlsSettings)
{
    ASSERT_TRUE(wait(client->profile(token)));
    auto hellos = service->client_hellos();
    ASSERT_FALSE(hellos.empty());
    auto const& hello = hellos.front();
    EXPECT_EQ(hello.alpn, (std::vector<std::string>{"h2", "http/1.1"}));
    // TLS 1.3: AES-256-GCM, AES-128-GCM, ChaCha20; TLS 1.2: ECDSA then RSA, each with the same three.
    EXPECT_EQ(hello.cipher_suites,
              (std::vector<std::uint16_t>{0x1302, 0x1301, 0x1303, 0xC02C, 0xC02B, 0xCCA9, 0xC030, 0xC02F, 0xCCA8}));
    // X25519, secp256r1, secp384r1.
    EXPECT_EQ(hello.groups, (std::vector<std::uint16_t>{0x001D, 0x0017, 0x0018}));
    EXPECT_EQ(hello.versions, (std::vector<std::uint16_t>{0x0304, 0x0303}));
}

TEST_F(Transport, SendsTheBearerTokenExactly)
{
    // Blanks inside the value are kept; HTTP itself gives no meaning to blanks at the very end.
    for (std::string_view sent : {"token-1", " padded  token", "é-token"}) {
        service->clear_records();
        auto outcome = wait(client->profile(sent));
        ASSERT_TRUE(outcome) << outcome.error().debug();
        auto const request = only("GET", "me/profile");
        EXPECT_EQ(request.header("Authorization"), "Bearer " + std::string(sent));
        EXPECT_EQ(request.header_count("Authorization"), 1u);
    }
}

TEST_F(Transport, ATokenThatCannotBeAHeaderValueSendsNothing)
{
    auto outcome = wait(client->profile("line\nbreak"));
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind(), ApiError::Kind::Transport);
    EXPECT_EQ(outcome.error().source()->find("line"), std::string::npos);
    EXPECT_TRUE(service->requests().empty());
}

TEST_F(Transport, ARefusedCertificateIsATransportError)
{
    auto rogue = standin::Service::start({.untrusted_certificate = true, .seeded_chats = false});
    auto other = api::Client::create(*http, *api::Url::parse(rogue->https_base())).value();
    auto outcome = wait(other.profile(token));
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind(), ApiError::Kind::Transport);
    EXPECT_EQ(outcome.error().message(), "Orlith could not be reached");
    EXPECT_TRUE(rogue->requests().empty());
}

TEST_F(Transport, ADroppedConnectionIsATransportErrorAndIsNotRetried)
{
    service->script("GET", "/api/v1/me/profile", standin::Script::drop());
    auto outcome = wait(client->profile(token));
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind(), ApiError::Kind::Transport);
    EXPECT_EQ(service->requests().size(), 1u);
}

TEST_F(Transport, AMalformedReplyIsATransportError)
{
    service->script("GET", "/api/v1/me/profile", standin::Script::raw_bytes("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n{"));
    auto outcome = wait(client->profile(token));
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind(), ApiError::Kind::Transport);
}

TEST_F(Transport, AnUnreachableServiceIsATransportError)
{
    auto const origin = service->https_base();
    service.reset();  // nothing listens there any more
    auto outcome = wait(client->profile(token));
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind(), ApiError::Kind::Transport);
}

TEST_F(Transport, SpeaksPlainHttpToo)
{
    auto plain = api::Client::create(*http, *api::Url::parse(service->http_base())).value();
    {
        auto guard = service->lock();
        account().profile = standin::AccountArea::Json{{"full_name", "Ada Lovelace"}, {"preferred_name", "Ada"}};
    }
    auto outcome = wait(plain.profile(token));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->value().preferred_name, "Ada");
    EXPECT_FALSE(only("GET", "me/profile").tls);
}

TEST_F(Transport, RefusalsCarryTheEnvelope)
{
    auto stranger = wait(client->profile(""));
    ASSERT_FALSE(stranger);
    auto const* rejection = stranger.error().rejection();
    ASSERT_TRUE(rejection);
    EXPECT_EQ(rejection->status, 401);
    EXPECT_EQ(rejection->code, "authentication_failed");
    EXPECT_EQ(rejection->reason(), api::rejection::Reason::AuthenticationFailed);
}

TEST_F(Transport, DroppingACallAbandonsIt)
{
    service->script("GET", "/api/v1/me/profile",
                    standin::Script::respond(standin::Reply::json(200, R"({"profile":null})"), std::chrono::milliseconds(300)));
    std::atomic<bool> completed = false;
    {
        auto call = client->profile(token);
        call.on_done([&](auto) { completed = true; });
        while (service->requests().empty()) {
            std::this_thread::yield();
        }
    }
    // The next call on the same client still works, and the abandoned one never completes.
    auto next = wait(client->profile(token));
    EXPECT_TRUE(next);
    EXPECT_FALSE(completed);
}

TEST(Call, ChainsAndAbortsThroughEveryStep)
{
    api::Completer<int> first;
    std::atomic<int> aborted = 0;
    first.set_abort([&] { ++aborted; });
    auto chained = first.call().map([](int value) { return value * 2; }).then([](int value) {
        return api::Call<int>::ready(value + 1);
    });
    int seen = 0;
    chained.on_done([&](int value) { seen = value; });
    first.complete(20);
    EXPECT_EQ(seen, 41);
    EXPECT_EQ(aborted, 0);

    api::Completer<int> second;
    second.set_abort([&] { ++aborted; });
    {
        auto dropped = second.call().map([](int value) { return value; });
    }
    EXPECT_EQ(aborted, 1);
    second.complete(1);  // too late: nobody hears it, nothing breaks
}

}  // namespace
