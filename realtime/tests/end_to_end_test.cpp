// The realtime channel against the stand-in.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "realtime/link/open.h"
#include "realtime/tests/frames.h"
#include "realtime/tests/standin_fixture.h"
#include "testing/service/account_area.h"
#include "util/log.h"

namespace realtime {
namespace {

using namespace std::chrono_literals;
using operation::Kind;
using operation::Next;
using standin::RealtimeEndpoint;
using testing_support::FixedToken;
using testing_support::StandInTest;
using testing_support::frame;
using testing_support::type_of;

using OperationReader = testing_support::Reader<operation::Operation, Next>;
using RunReader = testing_support::Reader<vael::VaelRun, vael::VaelDelivery>;

// Gives the frame's operation_id, or an empty string when the text is not JSON, is not an object,
// or holds no string under that key. The checks run left to right, so the value is read as a
// string only after it is known to be one.
std::string id_of(std::string const& text)
{
    // With exceptions turned off, text that cannot be parsed yields a discarded value. is_object()
    // is false for it, so bad text ends in the empty string instead of throwing inside a test.
    auto value = nlohmann::json::parse(text, nullptr, false);
    return value.is_object() && value.contains("operation_id") && value["operation_id"].is_string()
               ? value["operation_id"].get<std::string>()
               : "";
}

// Sends an operation under an id the test chooses, so that the frames the service is told to send
// can name it. The returned operation has to be kept: dropping a rewrite before its stream ends
// makes the channel send a cancel.
operation::Operation start(Realtime const& realtime, Kind kind, std::string const& id)
{
    auto request = frame(operation::request_type(kind), id);
    // Stays empty for a kind without recovery, PromptSuggestions for one; send() then gets the
    // request alone.
    std::optional<std::string> recovery;
    if (operation::has_recovery(kind)) {
        // Same type and same id as the request, with one field more. The id must not change, since
        // the recovered frames are matched to the running operation by it.
        recovery = frame(operation::request_type(kind), id, R"(,"recovery_only":true)");
    }
    return operation::Operation::send(realtime, kind, id, {request, recovery});
}

class EndToEnd : public StandInTest {};

// Two rewrites run over one socket. The test follows them from the ticket request through the
// handshake to interleaved frames, ends one, and drops the other while it is still streaming.
TEST_F(EndToEnd, OpensWithATicketAndStreamsSeveralOperationsAtOnce)
{
    // Everything is logged while the socket opens; neither the grant nor the token may show.
    util::log::init(util::log::Filter::parse("trace"), util::log::Style::never);
    ::testing::internal::CaptureStderr();
    // Capturing starts before the channel does, so the trace lines of the ticket request and the
    // handshake fall inside the text searched below.
    start_channel();
    auto first = start(*realtime, Kind::Rewrite, "rewrite_a");
    // Held in an optional so that the test can destroy this operation, and with it the reader
    // built on it, before the test itself ends.
    std::optional<operation::Operation> second = start(*realtime, Kind::Rewrite, "rewrite_b");
    OperationReader first_frames(background, first);
    std::optional<OperationReader> second_frames(std::in_place, background, *second);
    // The predicate accepts any frame, so this waits until both request frames have reached the
    // service and no other frame has.
    ASSERT_TRUE(dispatcher->pump_until([&] { return frames_where([](auto const&) { return true; }).size() == 2; }));

    auto tickets = service->requests_to("POST", "/api/v1/realtime/tickets");
    // One ticket for two operations: they share a single opening.
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].header("Authorization"), "Bearer token-1");
    auto body = nlohmann::json::parse(tickets[0].body);
    std::string const client_id = body["client_id"];
    // "conn_" is 5 characters and the hexadecimal part 32, which makes 37.
    EXPECT_EQ(client_id.size(), 37u);
    auto upgrades = service->requests_to("GET", standin::realtime_path);
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_FALSE(upgrades[0].header("Authorization")) << "the grant is the socket's only credential";
    // The header offers two values, the application subprotocol and the grant. The grant embeds
    // the client id sent in the ticket request, which ties the ticket to this connection.
    EXPECT_EQ(upgrades[0].header("Sec-WebSocket-Protocol"), fmt::format("orlith-realtime-v1, grant.ticket-{}-1", client_id));
    EXPECT_EQ(socket().grants(), std::vector<std::string>{fmt::format("ticket-{}-1", client_id)});
    // Lines still buffered by the logger would be missing from the captured text, and the two
    // searches below could then pass without having seen them.
    util::log::flush();
    auto const logged = ::testing::internal::GetCapturedStderr();
    // Puts the filter back to warnings, so that the tests that follow do not log at trace level.
    util::log::init(util::log::Filter::parse("warn"), util::log::Style::never);
    // The client id begins with "conn_", so a leaked grant would contain "ticket-conn_". Searching
    // for "ticket" alone would also match the path /api/v1/realtime/tickets.
    EXPECT_EQ(logged.find("ticket-conn_"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("token-1"), std::string::npos) << logged;

    // The frames alternate between the two operations, b before a, so each reader gets its own
    // only if the channel sorts them by operation_id and not by order of arrival.
    for (int token = 0; token < 3; ++token) {
        socket().send(frame("token", "rewrite_b", fmt::format(R"(,"text":"b{}")", token)));
        socket().send(frame("token", "rewrite_a", fmt::format(R"(,"text":"a{}")", token)));
    }
    socket().send(frame("stream_end", "rewrite_a"));
    // Only rewrite_a is ended. Its reader gets three tokens and the stream_end itself, four items,
    // while rewrite_b holds three and stays open.
    ASSERT_TRUE(dispatcher->pump_until([&] { return first_frames.ended() && second_frames->items().size() == 3; }));
    ASSERT_EQ(first_frames.items().size(), 4u);
    for (auto const& item : first_frames.items()) {
        EXPECT_EQ(id_of(*item), "rewrite_a");
    }
    for (auto const& item : second_frames->items()) {
        EXPECT_EQ(id_of(*item), "rewrite_b");
    }

    // Dropping the unfinished one asks the service to cancel it.
    second_frames.reset();
    // The reader was built on the operation, so it has to go first. Destroying the operation is
    // what sends the cancel; rewrite_a is still held here, so the one cancel expected names
    // rewrite_b.
    second.reset();
    ASSERT_TRUE(dispatcher->pump_until([&] { return !frames_where([](auto const& f) { return type_of(f) == "cancel"; }).empty(); }));
    EXPECT_EQ(frames_where([](auto const& f) { return type_of(f) == "cancel"; }),
              std::vector<std::string>{R"({"type":"cancel","operation_id":"rewrite_b"})"});
}

// One way an opening can fail: what to arrange beforehand, and the error kind and exact text that
// must come out.
struct Refusal {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and free of
    // spaces and punctuation.
    std::string name;
    // Gets both halves of the service, since some failures are scripted on its HTTP routes and
    // others on its socket.
    std::function<void(standin::Service&, RealtimeEndpoint&)> script;
    link::OpenError::Kind kind;
    std::string text;
};

class OpeningAgainstTheStandIn : public StandInTest, public ::testing::WithParamInterface<Refusal> {};

// Drives the opener directly, without a channel around it, so that the OpenError is seen as the
// opener reports it.
TEST_P(OpeningAgainstTheStandIn, EndsWithItsOpenError)
{
    // Has to come before open(), or the ticket request could be answered in the ordinary way
    // first.
    GetParam().script(*service, socket());
    auto opener = link::opener(*endpoint, std::make_shared<FixedToken>(std::string("token-1")), clock);
    std::optional<link::Opened> result;
    auto opening = opener->open();
    // The callback writes into a local of the test. result is declared before opening and is
    // therefore destroyed after it.
    opening.on_done([&result](link::Opened opened) { result.emplace(std::move(opened)); });
    if (GetParam().kind == link::OpenError::Kind::TimedOut) {
        // The socket opens and stays silent: 10 s on the clock end the opening.
        ASSERT_TRUE(dispatcher->pump_until([&] { return socket().sockets_opened() == 1; }));
        // Checks the limit from both sides: one nanosecond short of it the opening is still
        // pending, and the last nanosecond ends it. A limit that ran out early would already have
        // set result here.
        dispatcher->inner().advance_clock(link::open_limit - 1ns);
        dispatcher->pump_until([] { return true; });
        EXPECT_FALSE(result.has_value());
        dispatcher->inner().advance_clock(1ns);
    }
    ASSERT_TRUE(dispatcher->pump_until([&] { return result.has_value(); }));
    // The optional only says that the opening has finished. The value inside it is in turn either
    // a socket or an OpenError, and error() may be read only in the second case.
    ASSERT_FALSE(*result) << "the opening succeeded";
    EXPECT_EQ(result->error().kind(), GetParam().kind);
    EXPECT_EQ(result->error().text(), GetParam().text);
}

void script_ticket(standin::Service& service, standin::Reply reply)
{
    service.script("POST", "/api/v1/realtime/tickets", standin::Script::respond(std::move(reply)));
}

// The cases follow the order of an opening: the ticket, the HTTP upgrade, the handshake's headers,
// the first message on the socket, and last a socket that stays silent. Each stage has its own
// error kind, so a case that fails at the wrong stage shows up as the wrong kind.
INSTANTIATE_TEST_SUITE_P(
    Refusals, OpeningAgainstTheStandIn,
    ::testing::Values(
        Refusal{"TicketRefused",
                [](auto& service, auto&) { script_ticket(service, standin::Reply::refusal(401, "authentication_failed", "No.")); },
                link::OpenError::Kind::NoGrant, "no grant was issued"},
        Refusal{"TicketWithoutGrant", [](auto& service, auto&) { script_ticket(service, standin::Reply::json(200, R"({"ticket":"x"})")); },
                link::OpenError::Kind::NoGrant, "no grant was issued"},
        Refusal{"UpgradeBusy",
                [](auto& service, auto&) {
                    // The reply has no body; the status alone has to yield "HTTP 429 Too Many
                    // Requests" in the error's text.
                    service.script("GET", standin::realtime_path, standin::Script::respond(standin::Reply::empty(429)));
                },
                link::OpenError::Kind::Declined, "the service refused the handshake (HTTP 429 Too Many Requests)"},
        Refusal{"NoAcceptance",
                [](auto& service, auto&) {
                    // Written as raw bytes to leave out Sec-WebSocket-Accept, the header that
                    // proves the server read the client's key. The subprotocol is right, so the
                    // missing acceptance is the one thing left to object to.
                    service.script("GET", standin::realtime_path,
                                   standin::Script::raw_bytes("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                                                              "Connection: Upgrade\r\nSec-WebSocket-Protocol: orlith-realtime-v1\r\n\r\n"));
                },
                link::OpenError::Kind::Incomplete, "the service answered the handshake without the key's acceptance"},
        Refusal{"WholeOfferEchoed",
                [](auto&, auto& socket) { socket.script_subprotocol("orlith-realtime-v1, grant.ticket"); },
                link::OpenError::Kind::Incomplete, "the service answered the handshake without the application subprotocol"},
        Refusal{"NoSubprotocol", [](auto&, auto& socket) { socket.script_subprotocol(std::nullopt); },
                link::OpenError::Kind::Incomplete, "the service answered the handshake without the application subprotocol"},
        Refusal{"AnotherEventFirst", [](auto&, auto& socket) { socket.script_greeting(RealtimeEndpoint::Greeting::AnotherEvent); },
                link::OpenError::Kind::Unacknowledged, "the service did not acknowledge the connection"},
        Refusal{"BinaryFirst", [](auto&, auto& socket) { socket.script_greeting(RealtimeEndpoint::Greeting::Binary); },
                link::OpenError::Kind::Unacknowledged, "the service did not acknowledge the connection"},
        Refusal{"PingFirst", [](auto&, auto& socket) { socket.script_greeting(RealtimeEndpoint::Greeting::Ping); },
                link::OpenError::Kind::Unacknowledged, "the service did not acknowledge the connection"},
        Refusal{"ClosedFirst", [](auto&, auto& socket) { socket.script_greeting(RealtimeEndpoint::Greeting::Close); },
                link::OpenError::Kind::Unacknowledged, "the service did not acknowledge the connection"},
        Refusal{"NeverAcknowledged", [](auto&, auto& socket) { socket.script_greeting(RealtimeEndpoint::Greeting::Silent); },
                link::OpenError::Kind::TimedOut, "the connection did not open in time"}),
    [](auto const& info) { return info.param.name; });

TEST_F(EndToEnd, AnEndedSessionFailsTheWaitingRequest)
{
    // The token source gives an error instead of a token, so the failure arises before a ticket
    // can be asked for.
    start_channel(std::make_shared<FixedToken>(
        std::unexpected(api::TokenError{api::TokenError::Kind::SessionEnded, "Your session has ended. Sign in again."})));
    auto chat = start(*realtime, Kind::Chat, "chat_1");
    OperationReader frames(background, chat);
    ASSERT_TRUE(dispatcher->pump_until([&] { return !frames.items().empty(); }));
    // The token error's kind comes through as the matching RealtimeError, delivered as an item to
    // the operation that was waiting. Without it the reader would wait on a channel that cannot
    // open.
    EXPECT_EQ(frames.items()[0], Next(std::unexpected(RealtimeError(RealtimeError::Kind::SessionEnded))));
}

TEST_F(EndToEnd, AMissedPongReopensTheSocketAndRecoversTheRunningOperation)
{
    start_channel();
    auto rewrite = start(*realtime, Kind::Rewrite, "rewrite_1");
    OperationReader frames(background, rewrite);
    // The one frame received is the rewrite request. Waiting for it makes sure the service knows
    // the operation before it streams to it.
    ASSERT_TRUE(dispatcher->pump_until([&] { return socket().received().size() == 1; }));
    socket().send(frame("stream_start", "rewrite_1"));
    ASSERT_TRUE(dispatcher->pump_until([&] { return frames.items().size() == 1; }));

    // Must be set before the clock moves, or the ping sent at 15 s would be answered and the
    // socket kept.
    socket().mute_pongs(true);
    advance(15s);
    // The ping has to arrive before the clock moves on; the 5 s that follow are the time in which
    // its pong is missed.
    ASSERT_TRUE(socket().wait_for([&] { return !frames_where([](auto const& f) { return type_of(f) == "ping"; }).empty(); }));
    advance(5s);
    // received() counts across both sockets: the request and the ping on the first, the recovery
    // frame on the second, three in all.
    ASSERT_TRUE(dispatcher->pump_until([&] { return socket().sockets_opened() == 2 && socket().received().size() == 3; }));
    EXPECT_EQ(socket().received().back(), frame("rewrite_request", "rewrite_1", R"(,"recovery_only":true)"));
    EXPECT_EQ(service->requests_to("POST", "/api/v1/realtime/tickets").size(), 2u) << "a new ticket for each opening";
}

// A server that pings at the WebSocket level and closes the socket when a pong is late: the channel's
// socket answers every ping, so a stream that waits a long while between frames keeps its socket.
TEST_F(EndToEnd, TheSocketAnswersTheServersPingsWhileAStreamWaits)
{
    // Set before the channel opens, so the rule covers the socket's whole life.
    service->require_pongs(100ms);
    start_channel();
    auto rewrite = start(*realtime, Kind::Rewrite, "rewrite_1");
    OperationReader frames(background, rewrite);
    ASSERT_TRUE(dispatcher->pump_until([&] { return socket().received().size() == 1; }));
    socket().send(frame("stream_start", "rewrite_1"));
    ASSERT_TRUE(dispatcher->pump_until([&] { return frames.items().size() == 1; }));

    // Measured on the real clock, because the service's pings run in real time: 1500 ms is fifteen
    // times the 100 ms given above. The test's own clock stands still, so the channel's 15 s ping
    // does not come into play.
    auto const quiet_until = std::chrono::steady_clock::now() + 1500ms;
    // Pumps instead of sleeping, so that work handed to the dispatcher still runs during the wait.
    dispatcher->pump_until([&] { return std::chrono::steady_clock::now() >= quiet_until; });
    socket().send(frame("stream_end", "rewrite_1"));
    ASSERT_TRUE(dispatcher->pump_until([&] { return frames.ended(); }));
    EXPECT_EQ(frames.items().size(), 2u);
    EXPECT_EQ(socket().sockets_opened(), 1u);
    EXPECT_EQ(socket().received().size(), 1u) << "nothing was sent again after a loss";
}

TEST_F(EndToEnd, ADroppedSocketMidStreamIsRecoveredAndTheStreamCompletes)
{
    start_channel();
    int recoveries = 0;
    // Answers by the kind of frame received: the first request gets the opening of a stream, and
    // each recovery frame goes through the counter below.
    socket().respond([&recoveries](std::string const& received) -> std::vector<std::string> {
        if (received.find("recovery_only") == std::string::npos) {
            return {frame("stream_start", "rewrite_1"), frame("token", "rewrite_1", R"(,"text":"Once")")};
        }
        // The first recovery frame is answered "not yet"; the second gets the rest of the stream.
        if (++recoveries == 1) {
            return {frame("error", "rewrite_1", R"(,"code":"result_pending","message":"Still writing.")")};
        }
        // The recovered stream begins with a stream_start of its own and carries only the text
        // still missing, " upon" after "Once".
        return {frame("stream_start", "rewrite_1"), frame("token", "rewrite_1", R"(,"text":" upon")"),
                frame("stream_end", "rewrite_1")};
    });
    auto rewrite = start(*realtime, Kind::Rewrite, "rewrite_1");
    OperationReader frames(background, rewrite);
    // Both frames of the first answer are with the reader before the socket is dropped, so the
    // loss falls in the middle of the stream.
    ASSERT_TRUE(dispatcher->pump_until([&] { return frames.items().size() == 2; }));

    socket().drop();
    ASSERT_TRUE(dispatcher->pump_until([&] { return recoveries == 1 && socket().received().size() == 2; }));
    ASSERT_TRUE(socket().wait_for([&] { return socket().received().size() == 2; }));
    dispatcher->pump_until([] { return true; });
    // The try after a pending answer is timed by the test's clock, so it has to be moved on by
    // hand; one second is enough to release the second recovery frame.
    advance(1s);
    ASSERT_TRUE(dispatcher->pump_until([&] { return frames.ended(); }));
    std::vector<std::string> types;
    for (auto const& item : frames.items()) {
        // An item can hold an error instead of a frame. Stopping here keeps type_of from being
        // given one.
        ASSERT_TRUE(item) << item.error().text();
        types.push_back(type_of(*item));
    }
    // Two frames from before the drop and three from the second recovery make five. The repeated
    // stream_start is passed on to the reader, not swallowed.
    EXPECT_EQ(types, (std::vector<std::string>{"stream_start", "token", "stream_start", "token", "stream_end"}))
        << "the pending answer is not delivered";
    EXPECT_EQ(recoveries, 2);
}

TEST_F(EndToEnd, ARunIsResumedAfterItsLastEventWithRepeatsAndDisorderHandled)
{
    start_channel();
    // Builds one vael2_events frame holding an event for each number, in the order given: {5, 4}
    // puts 5 first. Doubled braces are how fmt writes a single one.
    auto events = [](std::vector<int> sequences) {
        std::string list;
        for (int sequence : sequences) {
            // The comma goes in front of every event but the first, which is the one that finds
            // the list still empty.
            list += fmt::format(R"({}{{"sequence":{},"run_id":"run-1","kind":"text","payload":{{"text":"x"}}}})",
                                list.empty() ? "" : ",", sequence);
        }
        return fmt::format(R"({{"type":"vael2_events","operation_id":"run-1","vael_protocol_version":2,)"
                           R"("run":{{"id":"run-1","state":"running"}},"events":[{}]}})",
                           list);
    };
    auto run = realtime->start_vael_run({.id = "run-1", .conversation_id = "c-1", .text = "Read it."});
    RunReader deliveries(background, run);
    ASSERT_TRUE(dispatcher->pump_until([&] { return socket().received().size() == 1; }));
    EXPECT_EQ(type_of(socket().received()[0]), "vael2_start");
    // Two events in one frame make one delivery, not two.
    socket().send(events({1, 2}));
    ASSERT_TRUE(dispatcher->pump_until([&] { return deliveries.items().size() == 1; }));

    socket().drop();
    ASSERT_TRUE(dispatcher->pump_until([&] { return socket().received().size() == 2; }));
    auto resume = nlohmann::json::parse(socket().received()[1]);
    EXPECT_EQ(resume["type"], "vael2_resume");
    // Resuming asks for what follows the highest sequence received, 2 after the frame {1, 2}.
    EXPECT_EQ(resume["after"], 2);

    // Events 1 and 2 are repeats and are removed, which leaves a delivery with event 3 alone. In
    // the next frame 5 comes where 4 is due, so that frame ends the run with an error and none of
    // its events are delivered.
    socket().send(events({1, 2, 3}));
    socket().send(events({5, 4}));
    ASSERT_TRUE(dispatcher->pump_until([&] { return deliveries.ended(); }));
    // The three deliveries are events 1 and 2, event 3, and the error.
    ASSERT_EQ(deliveries.items().size(), 3u);
    auto const& resumed = std::get<vael::Events>(std::get<vael::Incoming>(deliveries.items()[1]));
    ASSERT_EQ(resumed.events.size(), 1u);
    EXPECT_EQ(resumed.events[0].sequence, 3u) << "events already received are not handed on again";
    EXPECT_EQ(std::get<RealtimeError>(deliveries.items()[2]).kind(), RealtimeError::Kind::Unreadable)
        << "events out of order end the run";
}

}  // namespace
}  // namespace realtime
