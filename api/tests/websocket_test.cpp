// WebSockets against the stand-in: the upgrade, messages, pings and closes.

#include <gtest/gtest.h>

#include <thread>

#include "api/tests/echo_endpoint.h"
#include "api/tests/standin_fixture.h"
#include "api/websocket.h"

namespace {

using api::WebSocketError;
using api::WebSocketMessage;
using api::testing_support::Echo;
using api::testing_support::StandIn;
using api::testing_support::wait;
using namespace std::chrono_literals;

// Checks what a caller of the WebSocket client sees from the upgrade request to the end of the
// stream. The parameterised tests run twice, over plain HTTP and over TLS; the fixture registers
// an echo peer at /socket and builds the client. Most of them open a socket, send texts that the
// peer echoes or takes as cues ("ping", "close", "drop"), and read the results in order with
// receive(). Failures come back as a WebSocketError whose kind the tests compare. The last three
// tests use the plain StandIn fixture and build their own client, because TLS or the URL itself is
// their subject.
class WebSockets : public StandIn, public ::testing::WithParamInterface<bool> {
protected:
    // The base set-up has to run first, because the next lines already use the service and the
    // runtime.
    void SetUp() override
    {
        StandIn::SetUp();
        service->websocket("/socket", std::make_shared<Echo>());
        sockets = api::websocket_client_builder().value().build(*runtime).value();
    }

    // The address keeps its http or https scheme; the client takes these as well as wss, which the
    // untrusted-server test uses.
    std::string url() const { return (GetParam() ? service->https_origin() : service->http_origin()) + "/socket"; }

    api::Request upgrade(std::string const& address) const { return api::Request(api::Method::Get, *api::Url::parse(address)); }

    // For tests whose subject starts after the upgrade; those about the upgrade itself call
    // connect() directly and look at its outcome.
    api::WebSocket open()
    {
        auto socket = wait(sockets->connect(upgrade(url())));
        EXPECT_TRUE(socket) << socket.error().message;
        return std::move(*socket);
    }

    // Empty until SetUp has built the client, so the fixture can be constructed before there is a
    // runtime to build on.
    std::optional<api::WebSocketClient> sockets;
};

// Bool() gives false and then true, and the name function turns them into the suffixes ws and wss,
// so a failing run shows its transport.
INSTANTIATE_TEST_SUITE_P(PlainAndTls, WebSockets, ::testing::Bool(),
                         [](auto const& info) { return info.param ? "wss" : "ws"; });

TEST_P(WebSockets, SendsTheCallersHeadersAndReadsTheUpgradeReply)
{
    auto request = upgrade(url());
    request.bearer("token-1");
    // Two values are offered here, but the reply checked at the end names just the first: the peer
    // chooses one, and the caller reads the choice from upgrade_reply().
    request.header("Sec-WebSocket-Protocol", "orlith-test-v1, grant.abc");
    request.header("Cookie", "CF_Authorization=pass", true);
    auto socket = wait(sockets->connect(std::move(request)));
    ASSERT_TRUE(socket) << socket.error().message;

    auto const recorded = service->requests_to("GET", "/socket");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].tls, GetParam());
    EXPECT_EQ(recorded[0].header("Authorization"), "Bearer token-1");
    EXPECT_EQ(recorded[0].header("Sec-WebSocket-Protocol"), "orlith-test-v1, grant.abc");
    EXPECT_EQ(recorded[0].header("Cookie"), "CF_Authorization=pass");
    EXPECT_EQ(recorded[0].header("Sec-WebSocket-Version"), "13");
    // The key is 16 random bytes in Base64: six groups of four characters, so 24 in all.
    EXPECT_EQ(recorded[0].header("Sec-WebSocket-Key")->size(), 24u);
    EXPECT_EQ(socket->upgrade_reply().status, 101);
    EXPECT_EQ(socket->upgrade_reply().header_value("Sec-WebSocket-Protocol"), "orlith-test-v1");
}

TEST_P(WebSockets, CarriesTextBinaryPingsAndPongs)
{
    auto socket = open();
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once: three escaped bytes, a blank and "room" make 8. The byte FF never occurs in UTF-8,
    // so this content has to travel as binary.
    std::string const bytes("\x00\x01\xFF room", 8);
    ASSERT_TRUE(wait(socket.send(WebSocketMessage::text("hello"))));
    ASSERT_TRUE(wait(socket.send(WebSocketMessage::binary(bytes))));
    ASSERT_TRUE(wait(socket.send(WebSocketMessage::ping("p1"))));
    // The word "ping" is a cue: the peer answers it with a ping of its own, read as the last of
    // the four replies below.
    ASSERT_TRUE(wait(socket.send(WebSocketMessage::text("ping"))));

    EXPECT_EQ(wait(socket.receive()), WebSocketMessage::text("hello"));
    EXPECT_EQ(wait(socket.receive()), WebSocketMessage::binary(bytes));
    // The peer answered our ping; then it pinged us, and the socket answered that on its own.
    EXPECT_EQ(wait(socket.receive()), WebSocketMessage::pong("p1"));
    EXPECT_EQ(wait(socket.receive()), WebSocketMessage::ping("are you there"));

    // A large message arrives whole.
    std::string const large(3 * 1024 * 1024, 'x');
    ASSERT_TRUE(wait(socket.send(WebSocketMessage::text(large))));
    auto echoed = wait(socket.receive());
    ASSERT_TRUE(echoed);
    // Comparing sizes keeps a failure from printing 3,145,728 characters twice.
    EXPECT_EQ(echoed->data.size(), large.size());
}

// A server that pings and closes the socket (4408) when a pong is late, as the collaboration
// server does every 30 seconds. The socket answers each ping with its payload on its own, also while
// nobody receives and after the unread pings have piled up.
TEST_P(WebSockets, AnswersEveryPingEvenWhileNobodyReceives)
{
    service->require_pongs(100ms);
    auto socket = open();
    // No receive() runs during this pause, so the pongs have to go out without the caller's help.
    // It lasts fifteen times the 100 ms set above.
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(wait(socket.send(WebSocketMessage::text("still here"))));
    int pings = 0;
    // The echo was requested after the pause, so the pings that piled up come out before it. The
    // loop counts them and stops at the echo.
    while (true) {
        auto message = wait(socket.receive());
        ASSERT_TRUE(message) << message.error().message;
        if (message->kind == WebSocketMessage::Kind::Ping) {
            // The peer numbers its pings "1", "2", "3", so a lost or reordered one shows up as a
            // wrong payload.
            EXPECT_EQ(message->data, std::to_string(++pings));
            continue;
        }
        // Had a pong been late, a Close message would stand here, and its code and reason are
        // printed with the failure.
        ASSERT_EQ(*message, WebSocketMessage::text("still here")) << "closed " << message->close_code << " " << message->data;
        break;
    }
    // The bound lies far below the roughly fifteen pings that fit into the pause, so a slow
    // machine does not fail the test.
    EXPECT_GE(pings, 5);
}

TEST_P(WebSockets, ClosesWithCodeAndReason)
{
    auto socket = open();
    ASSERT_TRUE(wait(socket.close(4001, "done")));
    // After our close the peer's answering Close is still delivered as a message. The next
    // receive() reports the end as an error of kind Closed, and a later send() fails with the same
    // kind.
    auto answer = wait(socket.receive());
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_EQ(answer->kind, WebSocketMessage::Kind::Close);
    auto after = wait(socket.receive());
    ASSERT_FALSE(after);
    EXPECT_EQ(after.error().kind, WebSocketError::Kind::Closed) << after.error().message;
    auto late = wait(socket.send(WebSocketMessage::text("too late")));
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error().kind, WebSocketError::Kind::Closed);
}

TEST_P(WebSockets, ReportsThePeersCloseAndThenTheEnd)
{
    auto socket = open();
    ASSERT_TRUE(wait(socket.send(WebSocketMessage::text("close"))));
    auto close = wait(socket.receive());
    ASSERT_TRUE(close);
    // For a Close message the data holds the reason and the last field the code. The outer
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(*close, (WebSocketMessage{WebSocketMessage::Kind::Close, "bye", 4000}));
    for (int i = 0; i < 2; ++i) {  // the end stays the end
        auto end = wait(socket.receive());
        ASSERT_FALSE(end);
        EXPECT_EQ(end.error().kind, WebSocketError::Kind::Closed);
    }
}

TEST_P(WebSockets, AConnectionCutWithoutACloseEndsTheStream)
{
    auto socket = open();
    // The peer may cut the connection before the socket has told that the message went out.
    (void)wait(socket.send(WebSocketMessage::text("drop")));
    // Without a Close frame there is no Close message to hand out, so the first receive() already
    // reports the end.
    auto end = wait(socket.receive());
    ASSERT_FALSE(end);
    EXPECT_EQ(end.error().kind, WebSocketError::Kind::Closed) << end.error().message;
}

TEST_P(WebSockets, OpeningFailuresAreTold)
{
    // Without a script nothing may reach the service. A status of 0 means that the failure carries
    // no HTTP status, and an empty message leaves the wording unchecked.
    struct Case {
        std::string name;
        std::optional<standin::Script> script;
        std::string token = "token-1";
        WebSocketError::Kind kind;
        std::uint16_t status = 0;
        std::string message;
    };
    // A status other than 101, even 200, is Declined and carries that status. A 101 reply whose
    // acceptance is absent or does not match the key sent is NoAcceptance with status 0.
    std::vector<Case> const cases{
        {"refused", standin::Script::respond(standin::Reply::refusal(429, "rate_limited", "Slow down.")), "token-1",
         WebSocketError::Kind::Declined, 429, "the upgrade was refused (HTTP 429 Too Many Requests)"},
        {"answered 200", standin::Script::respond(standin::Reply::json(200, "{}")), "token-1", WebSocketError::Kind::Declined,
         200, "the upgrade was refused (HTTP 200 OK)"},
        {"no acceptance",
         standin::Script::raw_bytes("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n"),
         "token-1", WebSocketError::Kind::NoAcceptance, 0, "the upgrade was answered without the key's acceptance"},
        {"wrong acceptance",
         standin::Script::raw_bytes("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                    "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n"),
         "token-1", WebSocketError::Kind::NoAcceptance, 0, "the upgrade was answered without the key's acceptance"},
        {"dropped", standin::Script::drop(), "token-1", WebSocketError::Kind::Unanswered, 0, ""},
        {"unsendable token", std::nullopt, "line\nbreak", WebSocketError::Kind::Unanswered, 0, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The request count at the end of the loop is per case, so the records of the case before
        // must go.
        service->clear_records();
        if (c.script) {
            service->script("GET", "/socket", *c.script);
        }
        auto request = upgrade(url());
        // A token with a line break cannot stand in a header. bearer() reports nothing here; the
        // failure comes out of connect().
        request.bearer(c.token);
        auto outcome = wait(sockets->connect(std::move(request)));
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().kind, c.kind) << outcome.error().message;
        EXPECT_EQ(outcome.error().status, c.status);
        if (!c.message.empty()) {
            EXPECT_EQ(outcome.error().message, c.message);
        }
        // "line" is the start of the unsendable token, so this shows that the error text does not
        // repeat the token.
        EXPECT_EQ(outcome.error().message.find("line"), std::string::npos);
        EXPECT_EQ(service->requests().size(), c.script ? 1u : 0u);
    }
}

TEST_P(WebSockets, AnOpeningPastItsTimeLimitTimesOut)
{
    // The reply would come after 2 s, twenty times the limit. Read in time, a 204 would be a
    // refusal, so TimedOut shows that the limit ended the wait.
    service->script("GET", "/socket", standin::Script::respond(standin::Reply::empty(204), 2s));
    auto outcome = wait(sockets->connect(upgrade(url()), {.time_limit = 100ms}));
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind, WebSocketError::Kind::TimedOut);
}

TEST_F(StandIn, SecureWebSocketsOfferOnlyHttp11WithTheFixedTlsSettings)
{
    service->websocket("/socket", std::make_shared<Echo>());
    auto sockets = api::websocket_client_builder().value().build(*runtime).value();
    auto socket = wait(sockets.connect(api::Request(api::Method::Get, *api::Url::parse(service->https_origin() + "/socket"))));
    ASSERT_TRUE(socket) << socket.error().message;
    auto hellos = service->client_hellos();
    ASSERT_EQ(hellos.size(), 1u);
    // The upgrade belongs to HTTP/1.1, so no other protocol may be offered. Comparing whole
    // vectors, here and below, also fixes the order and rules out additions.
    EXPECT_EQ(hellos[0].alpn, (std::vector<std::string>{"http/1.1"}));
    EXPECT_EQ(hellos[0].cipher_suites,
              (std::vector<std::uint16_t>{0x1302, 0x1301, 0x1303, 0xC02C, 0xC02B, 0xCCA9, 0xC030, 0xC02F, 0xCCA8}));
    EXPECT_EQ(hellos[0].groups, (std::vector<std::uint16_t>{0x001D, 0x0017, 0x0018}));
    EXPECT_EQ(hellos[0].versions, (std::vector<std::uint16_t>{0x0304, 0x0303}));
}

TEST_F(StandIn, AWebSocketToAnUntrustedServerIsRefused)
{
    auto rogue = standin::Service::start({.untrusted_certificate = true, .seeded_chats = false});
    rogue->websocket("/socket", std::make_shared<Echo>());
    auto sockets = api::websocket_client_builder().value().build(*runtime).value();
    // The second address reaches the same port by the name localhost and the wss scheme; the text
    // after the last colon of the origin is the port.
    for (auto const& origin : {rogue->https_origin(), "wss://localhost:" + rogue->https_origin().substr(rogue->https_origin().rfind(':') + 1)}) {
        auto outcome = wait(sockets.connect(api::Request(api::Method::Get, *api::Url::parse(origin + "/socket"))));
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().kind, WebSocketError::Kind::Unanswered);
        EXPECT_NE(outcome.error().message.find("TLS"), std::string::npos) << outcome.error().message;
    }
    // The handshake fails before any HTTP is sent, so the service has no request on record.
    EXPECT_TRUE(rogue->requests().empty());
}

TEST_F(StandIn, AWebSocketUrlMustBeOne)
{
    auto sockets = api::websocket_client_builder().value().build(*runtime).value();
    // The address parses as a URL, so it is connect() that turns the scheme down, with an error
    // and not a crash.
    auto outcome = wait(sockets.connect(api::Request(api::Method::Get, *api::Url::parse("ftp://127.0.0.1/socket"))));
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().message, "ftp://127.0.0.1/socket is not a WebSocket URL");
}

}  // namespace
