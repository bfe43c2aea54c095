// The socket link's events, cuts and closes.

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "api/socket_link.h"
#include "api/tests/echo_endpoint.h"
#include "api/tests/standin_fixture.h"

namespace {

using api::SocketEvent;
using api::WebSocketMessage;
using api::testing_support::Echo;
using api::testing_support::wait;
using namespace std::chrono_literals;
using EventKind = SocketEvent::Kind;

// What a link told its sink, taken on the test's thread as it comes from the runtime's workers.
class Told {
public:
    // The returned function keeps a bare `this`, so this object must stay in place and outlive
    // whatever holds the sink. Events are queued under the mutex because they arrive on another
    // thread than the one calling `next`.
    std::move_only_function<void(SocketEvent)> sink()
    {
        return [this](SocketEvent event) {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
            arrived_.notify_all();
        };
    }

    // The next event, or none when nothing came within `limit`.
    std::optional<SocketEvent> next(std::chrono::milliseconds limit = 10s)
    {
        std::unique_lock lock(mutex_);
        // The predicate looks at the queue first, so an event that arrived before the call is
        // returned at once and a spurious wake-up is not taken for one.
        if (!arrived_.wait_for(lock, limit, [&] { return !events_.empty(); })) {
            return std::nullopt;
        }
        // Moved out before `pop_front` destroys the element.
        auto event = std::move(events_.front());
        events_.pop_front();
        return event;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<SocketEvent> events_;
};

class SocketLinks : public api::testing_support::StandIn {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it starts the service and the runtime used below. The
        // endpoint must also be registered before the client connects to it.
        StandIn::SetUp();
        service->websocket("/socket", std::make_shared<Echo>());
        auto sockets = api::websocket_client_builder().value().build(*runtime).value();
        auto socket = wait(sockets.connect(api::Request(api::Method::Get, *api::Url::parse(service->http_origin() + "/socket"))));
        // A fatal failure in `SetUp` keeps GoogleTest from running the test body, so no test uses
        // a null `link`.
        ASSERT_TRUE(socket) << socket.error().message;
        link = api::socket_link(std::move(*socket), *runtime);
        link->start(told.sink());
    }
    Told told;
    std::unique_ptr<api::SocketLink> link;  // dropped before the sink it tells
};

TEST_F(SocketLinks, EveryMessageReachesTheSinkInOrderUpToThePeersClose)
{
    // The length is given because the literal starts with a zero byte; without it the string would
    // be empty. Three raw bytes and " room" make 8.
    std::string const bytes("\x00\x01\xFF room", 8);
    link->send(WebSocketMessage::text("hello"));
    link->send(WebSocketMessage::binary(bytes));
    link->send(WebSocketMessage::ping("p1"));
    link->send(WebSocketMessage::text("ping"));
    link->send(WebSocketMessage::text("close"));

    // Texts and bytes come back unchanged, and a ping is answered by a pong with the same data.
    // The texts "ping" and "close" are orders to the peer, which then sends a ping or a close of
    // its own.
    std::vector<SocketEvent> const expected{
        {EventKind::Text, "hello"}, {EventKind::Binary, bytes}, {EventKind::Pong, "p1"}, {EventKind::Ping, "are you there"}, {EventKind::Close, "bye"},
    };
    for (auto const& event : expected) {
        EXPECT_EQ(told.next(), event);
    }
}

TEST_F(SocketLinks, AConnectionCutEndsTheStreamAndALaterSendIsToldAsFailed)
{
    link->send(WebSocketMessage::text("drop"));
    // A cut without a closing handshake shows up as Ended with no data, not as Close.
    EXPECT_EQ(told.next(), (SocketEvent{EventKind::Ended, {}}));

    link->send(WebSocketMessage::text("too late"));
    auto failed = told.next();
    ASSERT_TRUE(failed);
    // `send` itself reports nothing; the failure arrives through the sink like other events. Its
    // wording is left open, it just may not be empty.
    EXPECT_EQ(failed->kind, EventKind::SendFailed);
    EXPECT_FALSE(failed->data.empty());
}

// Waits for the closing handshake that `close` started.
std::optional<std::string> close(api::SocketLink& link)
{
    api::Completer<std::optional<std::string>> closed;
    auto outcome = closed.call();
    // The callback holds its own copy of the completer, so it can complete the call whenever the
    // handshake ends. No value means the close went without error.
    link.close([closed](std::optional<std::string> error) { closed.complete(std::move(error)); });
    return wait(std::move(outcome));
}

TEST_F(SocketLinks, AClosedLinkTellsNothingMore)
{
    EXPECT_EQ(close(*link), std::nullopt);
    // The peer answered the close and the stream ended, but the events had stopped before.
    link->send(WebSocketMessage::text("too late"));
    // Silence can only be shown by waiting, so a passing run spends the full 500 ms here. Not even
    // a SendFailed may come.
    EXPECT_EQ(told.next(500ms), std::nullopt);
}

TEST_F(SocketLinks, ACloseRunsToItsEndWhenTheLinkIsDroppedAtOnce)
{
    api::Completer<std::optional<std::string>> closed;
    auto outcome = closed.call();
    // The `close` helper would wait for the handshake before returning; here the link has to be
    // dropped while the handshake may still be running.
    link->close([closed](std::optional<std::string> error) { closed.complete(std::move(error)); });
    link.reset();
    EXPECT_EQ(wait(std::move(outcome)), std::nullopt);
}

}  // namespace
