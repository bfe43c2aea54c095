// The transport: TLS settings, bearer tokens, and each way a call can fail.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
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

// Holds the transfer thread inside the one reply that sets a cookie, until the test lets it go:
// meanwhile that thread takes in no abort and no new request.
struct HeldCookies : api::CookieProvider {
    void set_cookies(api::Url const&, std::vector<std::string> const&) override
    {
        entered.set_value();
        released.get_future().wait();
    }
    std::optional<std::string> cookies(api::Url const&) override { return std::nullopt; }

    std::promise<void> entered;
    std::promise<void> released;
};

// A request dropped after its reply came in, while the reply waits for the runtime, leaves its
// removal queued for a transfer that ends before the transfer thread gets to it. A request started
// just after must still be answered: once the dropped one's handle was freed, the new one's handle
// could take its very address and be removed in its place, its caller waiting for good. (The
// sanitizers' allocator never hands a freed block straight back, so it takes an optimised build to
// show that fault.)
TEST_F(Transport, ARequestDroppedAsItsReplyArrivesTakesNoOtherWithIt)
{
    auto cookies = std::make_shared<HeldCookies>();
    auto one_worker = api::IoRuntime::start(1);
    auto held_http = api::http_client_builder().value().cookie_provider(cookies).build(one_worker).value();
    auto const get = [&](std::string_view path) {
        return held_http.execute(api::Request(api::Method::Get, *api::Url::parse(service->https_base() + std::string(path))));
    };
    script("GET", "held", standin::Reply{200, "{}", {{"Set-Cookie", "held=1"}}});

    // The runtime's one worker is kept busy, so that the dropped request's reply waits in its queue.
    std::promise<void> worker_free;
    one_worker.post([wait = worker_free.get_future().share()] { wait.wait(); });
    std::optional<api::Call<api::HttpResult>> dropped = get("/me/profile");
    while (service->requests().empty()) {
        std::this_thread::yield();
    }
    // Time for its reply to be read and handed on; were it still being read, its removal would
    // find it and the fault would pass unseen, never fail a sound client.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto holding = get("/held");
    cookies->entered.get_future().wait();

    dropped.reset();
    worker_free.set_value();
    std::promise<void> worker_idle;
    one_worker.post([&] { worker_idle.set_value(); });
    worker_idle.get_future().wait();  // the dropped request's reply was let go on the runtime
    // The completion holds the only promise: a request abandoned unanswered breaks it.
    auto answered = std::make_shared<std::promise<api::HttpResult>>();
    auto outcome = answered->get_future();
    auto next = get("/me/profile");
    next.on_done([answered = std::move(answered)](api::HttpResult result) { answered->set_value(std::move(result)); });
    cookies->released.set_value();

    ASSERT_EQ(outcome.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    std::optional<api::HttpResult> reply;
    try {
        reply = outcome.get();
    } catch (std::future_error const&) {
    }
    ASSERT_TRUE(reply) << "the request was abandoned without an answer";
    ASSERT_TRUE(*reply) << reply->error().message;
    EXPECT_EQ((*reply)->status, 401);  // no token: the service's refusal, but an answer
    ASSERT_TRUE(wait(std::move(holding)));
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
