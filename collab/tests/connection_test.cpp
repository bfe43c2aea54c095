// The live connection's grants, back-off and silence rules.

#include <gtest/gtest.h>

#include "collab/session/connection.h"
#include "collab/tests/session_support.h"

namespace collab::session {
namespace {

using namespace std::chrono_literals;
using fake::drain;

struct Live : ::testing::Test {
    std::shared_ptr<runtime::TestDispatcher> dispatcher = std::make_shared<runtime::TestDispatcher>();
    std::shared_ptr<fake::FakeGateway> gateway = std::make_shared<fake::FakeGateway>();
    std::optional<Session> session;

    Live()
    {
        auto [made, task] = Session::create(gateway, "project-1");
        session.emplace(std::move(made));
        std::move(task).start(runtime::dispatcher_clock(dispatcher));
        dispatcher->run_until_parked();
    }
    ~Live() override
    {
        // The task ends once the session and every link are gone.
        session.reset();
        dispatcher->run_until_parked();
    }

    // The service's side: a room message or the ping arriving on the open socket, or anything else
    // the socket reports.
    void arrive(Bytes data) { arrive(api::SocketEvent::Kind::Binary, std::string(data.begin(), data.end())); }
    void arrive(api::SocketEvent::Kind kind, std::string data = {}) { gateway->socket().deliver({kind, std::move(data)}); }
};

TEST_F(Live, JoiningOpensOnceAndAuthenticationReusesTheGrant)
{
    EXPECT_EQ(gateway->grant_requests, 0);
    EXPECT_EQ(gateway->handshakes, 0);

    auto [link, events] = session->join("page:a");
    dispatcher->run_until_parked();
    EXPECT_EQ(gateway->grant_requests, 1);
    EXPECT_EQ(gateway->handshakes, 1);
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{event::Connected{}});

    // The room answers Connected: its authentication and its first frame go out, in that order,
    // with the grant of the opening (younger than 20 s).
    link.authenticate(room::Held::known(7), Bytes{1, 2, 3});
    dispatcher->run_until_parked();
    EXPECT_EQ(gateway->grant_requests, 1);
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{event::Granted{CollaborationRole::Editor}});
    EXPECT_EQ(gateway->socket().sent, (std::vector<Bytes>{wire::auth("page:a", "grant-1 7"), Bytes{1, 2, 3}}));

    // A second room joins the open socket: Connected at once, no new opening.
    auto [other, other_events] = session->join("page:b");
    dispatcher->run_until_parked();
    EXPECT_EQ(drain(other_events), std::vector<RoomEvent>{event::Connected{}});
    EXPECT_EQ(gateway->handshakes, 1);

    // Sends go out in order; messages reach the room they name; the ping is answered.
    link.command(command::Send{Bytes{9, 9}});
    dispatcher->run_until_parked();
    arrive(wire::sync("page:a", wire::step::update, Bytes{0, 0}));
    arrive(wire::sync("page:nobody", wire::step::update, Bytes{0, 0}));
    arrive(Bytes{wire::ping});
    arrive(Bytes{4});  // unreadable: logged and dropped
    dispatcher->run_until_parked();
    EXPECT_EQ(drain(events), (std::vector<RoomEvent>{event::Received{wire::Update{Bytes{0, 0}}}}));
    EXPECT_EQ(drain(other_events), std::vector<RoomEvent>{});
    auto const& sent = gateway->socket().sent;
    EXPECT_EQ(sent[sent.size() - 2], (Bytes{9, 9}));
    EXPECT_EQ(sent.back(), Bytes{wire::pong});
}

TEST_F(Live, AuthenticationAfterTwentySecondsAsksForANewGrant)
{
    auto [link, events] = session->join("page:a");
    dispatcher->advance_clock(15s);
    arrive(api::SocketEvent::Kind::Pong);
    link.authenticate(room::Held::empty());
    dispatcher->run_until_parked();
    EXPECT_EQ(gateway->grant_requests, 1);

    dispatcher->advance_clock(10s);
    gateway->grant_answer = GrantReply{"grant-2", CollaborationRole::Viewer};
    link.authenticate(room::Held::unknown());
    dispatcher->run_until_parked();
    EXPECT_EQ(gateway->grant_requests, 2);
    auto got = drain(events);
    EXPECT_EQ(got.back(), RoomEvent(event::Granted{CollaborationRole::Viewer}));
    EXPECT_EQ(gateway->socket().sent.back(), wire::auth("page:a", "grant-2 unknown"));
}

TEST_F(Live, AGrantThatTakesTooLongLosesTheSocket)
{
    auto [link, events] = session->join("page:a");
    dispatcher->run_until_parked();
    drain(events);
    dispatcher->advance_clock(25s);
    arrive(api::SocketEvent::Kind::Pong);
    drain(events);  // asked to speak after 20 seconds
    gateway->grant_answer.reset();
    link.authenticate(room::Held::empty(), Bytes{1});
    // A Send queued after the authentication waits for it.
    link.command(command::Send{Bytes{2}});
    dispatcher->advance_clock(9s);
    EXPECT_TRUE(gateway->socket().sent.empty());
    dispatcher->advance_clock(1s);
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{event::Disconnected{}});
    EXPECT_TRUE(gateway->sockets.back()->dropped);
    EXPECT_TRUE(gateway->sockets.back()->sent.empty());
}

TEST_F(Live, LossesWaitLongerEachTimeUntilAnOpeningSucceeds)
{
    gateway->handshake_failure = "the handshake was refused (HTTP 200 OK)";
    auto [link, events] = session->join("page:a");
    dispatcher->run_until_parked();
    EXPECT_EQ(gateway->handshakes, 1);
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{event::Disconnected{}});

    for (auto delay : {500ms, 2000ms, 5000ms, 10000ms, 10000ms}) {
        int const before = gateway->handshakes;
        dispatcher->advance_clock(delay - 1ms);
        EXPECT_EQ(gateway->handshakes, before) << delay.count();
        dispatcher->advance_clock(1ms);
        EXPECT_EQ(gateway->handshakes, before + 1) << delay.count();
    }
    // A grant is kept only from an attempt that opened the socket.
    EXPECT_EQ(gateway->grant_requests, gateway->handshakes);

    gateway->handshake_failure.reset();
    dispatcher->advance_clock(10s);
    auto got = drain(events);
    EXPECT_EQ(got.back(), RoomEvent(event::Connected{}));

    // After a success the sequence starts again at 0.5 s.
    arrive(api::SocketEvent::Kind::Close);
    dispatcher->run_until_parked();
    int const before = gateway->handshakes;
    dispatcher->advance_clock(500ms);
    EXPECT_EQ(gateway->handshakes, before + 1);
}

TEST_F(Live, SilenceLosesTheSocketAndAnyMessageKeepsItAlive)
{
    auto [link, events] = session->join("page:a");
    dispatcher->run_until_parked();
    drain(events);
    dispatcher->advance_clock(40s);
    arrive(api::SocketEvent::Kind::Text, "{}");  // a text message counts as life
    dispatcher->advance_clock(44s);
    // Nothing was sent meanwhile: the rooms were asked to speak every 20 seconds.
    EXPECT_EQ(drain(events), std::vector<RoomEvent>(4, event::KeepAlive{}));
    dispatcher->advance_clock(1s);
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{event::Disconnected{}});
    dispatcher->advance_clock(500ms);
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{event::Connected{}});
    EXPECT_EQ(gateway->handshakes, 2);
}

TEST_F(Live, FailuresOfTheSocketLoseIt)
{
    using Kind = api::SocketEvent::Kind;
    std::vector<api::SocketEvent> const failures{
        {Kind::Close, {}}, {Kind::Ended, {}}, {Kind::ReadFailed, "reset by peer"}, {Kind::SendFailed, "broken pipe"}};
    auto [link, events] = session->join("page:a");
    dispatcher->run_until_parked();
    for (auto const& failure : failures) {
        drain(events);
        arrive(failure.kind, failure.data);
        dispatcher->run_until_parked();
        EXPECT_EQ(drain(events), std::vector<RoomEvent>{event::Disconnected{}}) << static_cast<int>(failure.kind);
        dispatcher->advance_clock(10s);
    }
}

TEST_F(Live, HandshakeTimeLimit)
{
    gateway->answer_handshakes = false;
    auto [link, events] = session->join("page:a");
    dispatcher->advance_clock(10s);
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{event::Disconnected{}});
    // The late answer is ignored.
    gateway->held_handshakes.front().complete(gateway->open_socket());
    dispatcher->run_until_parked();
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{});
}

TEST_F(Live, AnOpeningWhoseGrantTakesTooLongNeverStartsItsHandshake)
{
    gateway->grant_answer.reset();
    auto [link, events] = session->join("page:a");
    dispatcher->advance_clock(10s);
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{event::Disconnected{}});
    EXPECT_EQ(gateway->handshakes, 0);
    // The late reply is ignored; the next attempt asks again.
    gateway->held_grants.front().complete(GrantReply{"late", CollaborationRole::Owner});
    gateway->grant_answer = GrantReply{"grant-2", CollaborationRole::Owner};
    dispatcher->advance_clock(500ms);
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{event::Connected{}});
    EXPECT_EQ(gateway->grant_requests, 2);
}

// A server of the protocol gives up a room it has not heard from in 30 seconds, whatever it hears at
// the WebSocket level; the rooms are asked to speak once nothing went out for 20 seconds.
TEST_F(Live, RoomsAreAskedToSpeakAfterTwentySecondsWithoutASend)
{
    auto [link, events] = session->join("page:a");
    dispatcher->run_until_parked();
    drain(events);
    dispatcher->advance_clock(15s);
    link.command(command::Send{Bytes{1}});
    arrive(api::SocketEvent::Kind::Ping);
    dispatcher->advance_clock(19s);
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{});
    dispatcher->advance_clock(1s);
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{event::KeepAlive{}});
    EXPECT_EQ(gateway->socket().sent, std::vector<Bytes>{Bytes{1}}) << "the task itself sends nothing";
}

TEST_F(Live, RefusalsEndLivePagesOrTheSession)
{
    gateway->grant_answer = std::unexpected(NotGranted(not_granted::NotOpen{}));
    auto [link, events] = session->join("page:a");
    dispatcher->run_until_parked();
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{event::NotOpen{}});
    auto [later, later_events] = session->join("page:b");
    dispatcher->advance_clock(60s);
    EXPECT_EQ(drain(later_events), std::vector<RoomEvent>{event::NotOpen{}});
    EXPECT_EQ(gateway->grant_requests, 1);
}

TEST_F(Live, AnEndedSignInClosesUntilTheNextJoin)
{
    gateway->grant_answer = std::unexpected(NotGranted(not_granted::SessionEnded{}));
    auto [link, events] = session->join("page:a");
    dispatcher->run_until_parked();
    EXPECT_EQ(drain(events), std::vector<RoomEvent>{event::SessionEnded{}});
    dispatcher->advance_clock(60s);
    EXPECT_EQ(gateway->grant_requests, 1);
    gateway->grant_answer = GrantReply{"grant-2", CollaborationRole::Owner};
    auto [later, later_events] = session->join("page:b");
    dispatcher->run_until_parked();
    EXPECT_EQ(drain(later_events), std::vector<RoomEvent>{event::Connected{}});
}

TEST_F(Live, LeavingAndJoiningAgain)
{
    auto [first, first_events] = session->join("page:a");
    dispatcher->run_until_parked();
    drain(first_events);
    {
        // The same name joined again replaces the first registration.
        auto [second, second_events] = session->join("page:a");
        dispatcher->run_until_parked();
        EXPECT_TRUE(first_events.closed());
        EXPECT_EQ(drain(second_events), std::vector<RoomEvent>{event::Connected{}});
    }
    // Dropping a link leaves the room: the close message goes out once.
    dispatcher->run_until_parked();
    EXPECT_EQ(gateway->socket().sent, std::vector<Bytes>{wire::frame("page:a", wire::type::close)});

    // An Authenticate while the socket is not open sends nothing, not even its frame.
    auto [room, events] = session->join("page:c");
    arrive(api::SocketEvent::Kind::Close);
    dispatcher->run_until_parked();
    room.authenticate(room::Held::empty(), Bytes{7});
    dispatcher->run_until_parked();
    EXPECT_EQ(gateway->sockets.back()->sent.size(), 1u);

    // The last room leaving while the link waits: the deadline closes it instead of opening.
    { auto moved = std::move(room); }
    dispatcher->advance_clock(10s);
    EXPECT_EQ(gateway->handshakes, 1);
    auto [again, again_events] = session->join("page:d");
    dispatcher->run_until_parked();
    EXPECT_EQ(gateway->handshakes, 2);
    EXPECT_EQ(drain(again_events), std::vector<RoomEvent>{event::Connected{}});
}

TEST_F(Live, TheTaskEndsWithItsLastSender)
{
    auto [link, events] = session->join("page:a");
    dispatcher->run_until_parked();
    session.reset();
    dispatcher->run_until_parked();
    EXPECT_FALSE(events.closed());
    { auto gone = std::move(link); }
    dispatcher->run_until_parked();
    EXPECT_TRUE(gateway->socket().closed_cleanly);
    drain(events);
    EXPECT_TRUE(events.closed());
}

TEST(RetryDelay, GrowsToTenSeconds)
{
    using namespace std::chrono_literals;
    EXPECT_EQ(retry_delay(0), runtime::Duration(500ms));
    EXPECT_EQ(retry_delay(1), runtime::Duration(2s));
    EXPECT_EQ(retry_delay(2), runtime::Duration(5s));
    EXPECT_EQ(retry_delay(3), runtime::Duration(10s));
    EXPECT_EQ(retry_delay(40), runtime::Duration(10s));
}

}  // namespace
}  // namespace collab::session
