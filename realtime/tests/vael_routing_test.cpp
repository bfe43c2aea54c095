// Routing companion runs: starts, resumes, ends and cancels.

#include <gtest/gtest.h>

#include "realtime/tests/channel_fixture.h"

namespace realtime {
namespace {

using api::SocketEvent;
using testing_support::ChannelTest;
using testing_support::FakeSocketState;

// Builds an events frame with the sequences exactly as given, so a test can send repeats or gaps.
// The default state leaves the run open; passing "succeeded" makes it the run's last frame.
std::string events_frame(std::string_view run_id, std::vector<int> sequences, std::string_view state = "running")
{
    std::string events;
    for (int sequence : sequences) {
        // Doubled braces come out as single ones. The first placeholder is empty for the first
        // event and a comma afterwards, so {5, 6} gives two objects with one comma between them.
        events += fmt::format(R"({}{{"sequence":{},"run_id":"{}","kind":"text","payload":{{}}}})", events.empty() ? "" : ",",
                              sequence, run_id);
    }
    return fmt::format(R"({{"type":"vael2_events","operation_id":"{}","vael_protocol_version":2,)"
                       R"("run":{{"id":"{}","state":"{}"}},"events":[{}]}})",
                       run_id, run_id, state, events);
}

// Gives an empty list for an error or any other kind of delivery, so a comparison with expected
// numbers fails instead of throwing.
std::vector<std::uint64_t> sequences(vael::VaelDelivery const& delivery)
{
    std::vector<std::uint64_t> found;
    if (auto const* incoming = std::get_if<vael::Incoming>(&delivery)) {
        if (auto const* events = std::get_if<vael::Events>(incoming)) {
            for (auto const& event : events->events) {
                found.push_back(event.sequence);
            }
        }
    }
    return found;
}

// `next` gave none: the run is no longer followed.
bool gives_none(std::optional<std::optional<vael::VaelDelivery>> const& outcome) { return outcome && !*outcome; }

class VaelRouting : public ChannelTest {
protected:
    // The id matches the one used in the hand-written frames below, which is how they are routed
    // to this run.
    api::vael::Submission request{.id = "run-1", .conversation_id = "conversation-1", .text = "Read my page."};
};

// The last argument, 6, is the sequence already seen, and it moves up with each delivery: 5 and 6
// are dropped and 7 is handed on, then from 7 and 8 only 8 is.
TEST_F(VaelRouting, ARunIsStartedOnceAndHandedOnlyNewEventsInOrder)
{
    auto run = realtime->vael_run("run-1", request, 6);
    auto socket = open_socket();
    EXPECT_EQ(socket->take_sent(), std::vector<std::string>{vael::start_frame(request)});

    socket->text(events_frame("run-1", {5, 6, 7}));
    auto delivery = next_now(run);
    // Two checks are needed: the outer optional says there was an outcome at all, the inner one
    // that it was a delivery and not the end of the run.
    ASSERT_TRUE(delivery && *delivery);
    EXPECT_EQ(sequences(**delivery), std::vector<std::uint64_t>{7}) << "events at or below the last one are dropped";

    socket->text(events_frame("run-1", {7, 8}));
    delivery = next_now(run);
    ASSERT_TRUE(delivery && *delivery);
    EXPECT_EQ(sequences(**delivery), std::vector<std::uint64_t>{8}) << "a repeated event is not handed on twice";

    // Both numbers are above the last one, 8, but the second does not rise above the first. A
    // repeat inside one frame is an error, unlike one across frames, and the reader gets the error
    // in place of the first 9.
    socket->text(events_frame("run-1", {9, 9}));
    delivery = next_now(run);
    ASSERT_TRUE(delivery && *delivery);
    EXPECT_EQ(std::get<RealtimeError>(**delivery).kind(), RealtimeError::Kind::Unreadable)
        << "events out of order make the run unreadable";
    EXPECT_TRUE(gives_none(next_now(run)))
        << "and the run is no longer followed";
}

// The same vael_not_found answer is met twice, and the last sequence decides what it means: at 0
// the run is started again, at 2 the error goes to the reader.
TEST_F(VaelRouting, ALostLinkResumesTheRunAfterItsLastEventAndRestartsARunTheServiceLost)
{
    auto run = realtime->start_vael_run(request);
    auto socket = open_socket();
    // Takes the start frame out, so that the checks after the reopening see new frames only.
    socket->take_sent();
    socket->feed(SocketEvent::Kind::Ended);
    auto again = open_socket();
    // Resumed after 0, because no event had been delivered before the link ended.
    EXPECT_EQ(again->take_sent(), std::vector<std::string>{vael::resume_frame("run-1", 0)});
    again->text(R"({"type":"vael2_error","operation_id":"run-1","vael_protocol_version":2,"code":"vael_not_found","message":"No such run."})");
    settle();
    EXPECT_EQ(again->take_sent(), std::vector<std::string>{vael::start_frame(request)})
        << "a run the service never took up is started again";

    again->text(events_frame("run-1", {1, 2}));
    // Reading this delivery confirms that the run has moved on to 2, the number the next resume
    // must carry.
    ASSERT_EQ(sequences(**next_now(run)), (std::vector<std::uint64_t>{1, 2}));
    again->feed(SocketEvent::Kind::Ended);
    auto third = open_socket();
    EXPECT_EQ(third->take_sent(), std::vector<std::string>{vael::resume_frame("run-1", 2)});
    third->text(R"({"type":"vael2_error","operation_id":"run-1","vael_protocol_version":2,"code":"vael_not_found","message":"No such run."})");
    settle();
    // Starting again here could repeat work whose first events the reader already has.
    EXPECT_TRUE(third->take_sent().empty()) << "a run the service knew is not started twice";
    auto error = next_now(run);
    ASSERT_TRUE(error && *error);
    EXPECT_TRUE(std::holds_alternative<vael::Error>(std::get<vael::Incoming>(**error)));
}

TEST_F(VaelRouting, AFinishedRunIsLetGoAndFramesAfterItAreDropped)
{
    // Without a submission there is nothing to start the run from, so following it begins with a
    // resume frame.
    auto run = realtime->vael_run("run-1", std::nullopt, 0);
    auto socket = open_socket();
    EXPECT_EQ(socket->take_sent(), std::vector<std::string>{vael::resume_frame("run-1", 0)})
        << "a known run is only followed";
    socket->text(events_frame("run-1", {1}, "succeeded"));
    // Its sequence is new, so it is the finished state of the frame before, not the duplicate
    // check, that drops it. Both frames are sent before the first read, which shows that the
    // finishing delivery is still handed over.
    socket->text(events_frame("run-1", {2}));
    ASSERT_EQ(sequences(**next_now(run)), std::vector<std::uint64_t>{1});
    EXPECT_TRUE(gives_none(next_now(run)));
}

// This frame has the general error type, not a vael2 one, and is matched by its operation_id. It
// reaches the reader as a RealtimeError, not as a vael::Incoming, and it ends the run.
TEST_F(VaelRouting, APlainErrorFrameEndsTheRunItNames)
{
    auto run = realtime->vael_run("run-1", std::nullopt, 0);
    auto socket = open_socket();
    socket->text(R"({"type":"error","operation_id":"run-1","code":"internal","message":"Something broke."})");
    auto delivery = next_now(run);
    ASSERT_TRUE(delivery && *delivery);
    auto const& error = std::get<RealtimeError>(**delivery);
    EXPECT_EQ(error.kind(), RealtimeError::Kind::Service);
    EXPECT_EQ(error.text(), "Something broke.");
    EXPECT_TRUE(gives_none(next_now(run)));
}

TEST_F(VaelRouting, CancelAndDetachFollowTheRunsState)
{
    // A chat operation opens the socket first, so the run below starts on a link that is already
    // up. The chat is told not to cancel when its handle goes at the end of the lambda, and its
    // own frames are taken out, leaving only the run's frames to check.
    auto socket = [&] {
        auto chat = testing_support::ChannelTest::start(operation::Kind::Chat, "chat_1");
        chat.set_cancel_on_drop(false);
        auto socket = open_socket();
        socket->take_sent();
        return socket;
    }();
    vael::VaelControl control(realtime->commands());
    advance(std::chrono::seconds(1));
    {
        auto run = realtime->start_vael_run(request);
        settle();
        EXPECT_EQ(socket->take_sent(), std::vector<std::string>{vael::start_frame(request)});
        control.cancel("run-1");
        settle();
        EXPECT_EQ(socket->take_sent(), std::vector<std::string>{vael::cancel_frame("run-1")}) << "the route stays";
        socket->text(R"({"type":"vael2_cancel_requested","operation_id":"run-1","vael_protocol_version":2})");
        auto delivery = next_now(run);
        ASSERT_TRUE(delivery && *delivery);
        // The answer still reaches the reader, so asking for a cancel does not stop the run from
        // being followed.
        EXPECT_TRUE(std::holds_alternative<vael::CancelRequested>(std::get<vael::Incoming>(**delivery)));
    }
    settle();
    // Dropping the handle sends a detach and no second cancel.
    EXPECT_EQ(socket->take_sent(), std::vector<std::string>{vael::detach_frame("run-1")});
    // An event for a run that nobody follows any more; nothing is expected of it but that the
    // channel takes it in.
    socket->text(events_frame("run-1", {1}));
    settle();
}

// No socket is open when the cancel comes, so the start is still waiting. The cancel removes it,
// and the socket opened later carries neither a start nor a cancel frame for a run the service
// never heard of.
TEST_F(VaelRouting, CancellingARunWhoseStartWasNotSentOnlyStopsFollowingIt)
{
    auto run = realtime->start_vael_run(request);
    vael::VaelControl(realtime->commands()).cancel("run-1");
    settle();
    EXPECT_TRUE(gives_none(next_now(run))) << "the run's queue closed";
    auto socket = open_socket();
    EXPECT_TRUE(socket->take_sent().empty()) << "nothing was started or cancelled";
}

TEST_F(VaelRouting, ARunThatCannotBeStartedFailsWithTheOpeningsFailure)
{
    auto run = realtime->start_vael_run(request);
    // Lets the channel take up the start and ask for a socket, so that there is an opening to
    // fail.
    settle();
    opener->fail(link::OpenError::declined(503));
    auto delivery = next_now(run);
    ASSERT_TRUE(delivery && *delivery);
    // The refused opening, here with status 503, comes to the reader as a delivery of the run
    // itself, so a caller learns of it from the same `next` that brings events.
    EXPECT_EQ(std::get<RealtimeError>(**delivery).kind(), RealtimeError::Kind::Unreachable);
}

}  // namespace
}  // namespace realtime
