// The realtime connection task's routing, errors and cancellations.

#include <gtest/gtest.h>

#include "realtime/tests/channel_fixture.h"
#include "realtime/tests/frames.h"

namespace realtime {
namespace {

using namespace std::chrono_literals;
using link::OpenError;
using api::SocketEvent;
using operation::Kind;
using operation::Next;
using testing_support::ChannelTest;
using testing_support::failed;
using testing_support::none;
using testing_support::still_waiting;
using testing_support::frame;

// An error frame addressed to one operation. The doubled braces are format escapes: ("checks_1",
// "internal") gives {"type":"error","operation_id":"checks_1","code":"internal","message":"Not
// yet."}.
std::string error_frame(std::string_view id, std::string_view code)
{
    return fmt::format(R"({{"type":"error","operation_id":"{}","code":"{}","message":"Not yet."}})", id, code);
}

// Each test starts with no socket, so the first opening makes `openings` 1.
class Connection : public ChannelTest {};

TEST_F(Connection, OpensOnTheFirstRequestAndRoutesEachFrameToItsOwnOperation)
{
    auto rewrite = start(Kind::Rewrite, "rewrite_1", true);
    auto chat = start(Kind::Chat, "chat_1");
    // Lets the task take in both requests before any opening succeeds; otherwise the count would
    // not show that they share one.
    settle();
    EXPECT_EQ(opener->openings, 1) << "one opening serves every waiting request";
    auto socket = open_socket();
    auto sent = socket->take_sent();
    // Sorted because the test does not fix the order in which different operations' requests go
    // out.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{frame("chat_request", "chat_1"), frame("rewrite_request", "rewrite_1")}))
        << "requests go out right after the acknowledgement, without their recovery frames";

    // The frames of the two operations alternate, so a mix-up in routing would show in the reads
    // below.
    socket->text(frame("stream_start", "rewrite_1"));
    socket->text(frame("token", "chat_1"));
    socket->text(frame("stream_end", "rewrite_1"));
    socket->text(frame("run_completed", "chat_1"));
    EXPECT_EQ(next_now(rewrite), Next(frame("stream_start", "rewrite_1")));
    EXPECT_EQ(next_now(rewrite), Next(frame("stream_end", "rewrite_1")));
    EXPECT_EQ(next_now(rewrite), none) << "after its closing frame an operation gives none";
    EXPECT_TRUE(rewrite.ended());
    EXPECT_EQ(next_now(chat), Next(frame("token", "chat_1")));
    EXPECT_EQ(next_now(chat), Next(frame("run_completed", "chat_1")));
    EXPECT_TRUE(socket->take_sent().empty()) << "ended operations send nothing when dropped";
}

// Sends four frames that belong to no operation: an array, an unknown id, a pong and an error
// without an id. The last frame, which does have a route, shows that none of them ended the
// operation or lost the socket.
TEST_F(Connection, FramesWithoutARouteAreDropped)
{
    auto checks = start(Kind::Checks, "checks_1");
    auto socket = open_socket();
    socket->take_sent();
    socket->text(R"([1,2])");
    socket->text(frame("token", "unknown_operation"));
    socket->text(R"({"type":"pong"})");
    socket->text(R"({"type":"error","code":"bad_frame","message":"No."})");
    socket->text(frame("checks_issue", "checks_1"));
    // Frames are read in order of arrival, so getting this one first proves that the four before
    // it were not queued.
    EXPECT_EQ(next_now(checks), Next(frame("checks_issue", "checks_1")));
    EXPECT_EQ(next_now(checks), still_waiting) << "nothing else reached the operation";
}

TEST_F(Connection, APlainErrorFrameEndsAnOperationWhoseFamilyClosesOnAnotherErrorType)
{
    auto checks = start(Kind::Checks, "checks_1");
    auto socket = open_socket();
    socket->text(error_frame("checks_1", "internal"));
    // The error arrives as an ordinary item with its text intact, not as a failure; only the read
    // after it gives none.
    ASSERT_EQ(next_now(checks), Next(error_frame("checks_1", "internal")));
    EXPECT_TRUE(checks.ended());
    EXPECT_EQ(next_now(checks), none);
}

TEST_F(Connection, DroppingARunningOperationCancelsItWithAFrameTheJsonWriterWrote)
{
    auto socket = [&] {
        auto odd = start(Kind::Rewrite, R"(rewrite_"x\)", true);
        auto socket = open_socket();
        socket->take_sent();
        // The handle goes out of scope here, after its request was sent and before a closing
        // frame, and that is what causes the cancel.
        return socket;
    }();
    settle();
    EXPECT_EQ(socket->take_sent(), std::vector<std::string>{R"({"type":"cancel","operation_id":"rewrite_\"x\\"})"});
    socket->text(frame("stream_start", "rewrite_x"));
    settle();

    // Dropped before its request went out: nothing to cancel at the service.
    auto socket_quiet = socket;
    // Six quiet seconds make the task send a ping before any request, so "rewrite_2" is still held
    // back when its handle goes. The ping is then all that was sent: neither the request nor a
    // cancel.
    advance(6s);
    { auto unsent = start(Kind::Rewrite, "rewrite_2", true); settle(); }
    settle();
    EXPECT_EQ(socket_quiet->take_sent(), std::vector<std::string>{R"({"type":"ping"})"});
}

TEST_F(Connection, CompanionReadingOperationsAreForgottenNotCancelled)
{
    auto socket = [&] {
        auto notice = start(Kind::VaelNotice, "n-1");
        // With the default setting, dropping this running operation would send a cancel frame, as
        // in the test above.
        notice.set_cancel_on_drop(false);
        auto socket = open_socket();
        socket->take_sent();
        return socket;
    }();
    settle();
    EXPECT_TRUE(socket->take_sent().empty());
}

// Walks the heartbeat to both sides of its limits: no ping at 14 s of quiet, one at 15 s; the
// socket is kept 4 s after an unanswered ping and lost at 5 s. Then it compares what a loss means
// with and without a recovery frame.
TEST_F(Connection, HeartbeatPingsAQuietSocketAndReopensWhenThePongNeverComes)
{
    auto chat = start(Kind::Chat, "chat_1");
    auto socket = open_socket();
    socket->take_sent();
    advance(14s);
    EXPECT_TRUE(socket->take_sent().empty());
    advance(1s);
    EXPECT_EQ(socket->take_sent(), std::vector<std::string>{R"({"type":"ping"})"});
    socket->text(R"({"type":"pong"})");
    settle();
    advance(15s);
    EXPECT_EQ(socket->take_sent(), std::vector<std::string>{R"({"type":"ping"})"}) << "the pong reset the quiet time";
    advance(4s);
    EXPECT_FALSE(socket->dropped);
    advance(1s);
    EXPECT_TRUE(socket->dropped) << "5 s without an answer loses the socket";
    EXPECT_EQ(next_now(chat), failed(RealtimeError::Kind::Interrupted))
        << "a chat has no recovery frame";
    EXPECT_EQ(opener->openings, 1) << "nothing is followed any more, so nothing reopens";

    // This start causes the second opening. Having a recovery frame, the rewrite outlives the loss
    // of its socket, which is why a third opening follows.
    auto rewrite = start(Kind::Rewrite, "rewrite_1", true);
    auto second = open_socket();
    second->take_sent();
    // Covers the whole cycle in one step: a ping after 15 s, then the loss 5 s later.
    advance(20s);
    EXPECT_EQ(second->take_sent(), std::vector<std::string>{R"({"type":"ping"})"});
    settle();
    EXPECT_TRUE(second->dropped);
    EXPECT_EQ(opener->openings, 3) << "a running rewrite reopens the socket at once";
}

TEST_F(Connection, AQuietSocketIsProbedBeforeItIsTrustedWithARequest)
{
    auto first = start(Kind::Chat, "chat_1");
    auto socket = open_socket();
    socket->take_sent();
    // Past the 5 s within which a socket is taken to be alive, but short of the 15 s heartbeat, so
    // the ping below is due to the new request.
    advance(6s);
    auto second = start(Kind::Chat, "chat_2");
    settle();
    EXPECT_EQ(socket->take_sent(), std::vector<std::string>{R"({"type":"ping"})"});
    // Still inside the 5 s allowed for the pong, so the socket is not lost and the third request
    // joins the second in waiting.
    advance(2s);
    auto third = start(Kind::Chat, "chat_3");
    settle();
    EXPECT_TRUE(socket->take_sent().empty()) << "a ping is outstanding: nothing goes out";
    socket->text(R"({"type":"pong"})");
    settle();
    // One pong releases both held requests.
    auto sent = socket->take_sent();
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{frame("chat_request", "chat_2"), frame("chat_request", "chat_3")}));
}

TEST_F(Connection, PrewarmOpensAnIdleSocketAndProbesAQuietOne)
{
    // No operation exists yet; the prewarm alone asks for the opening.
    realtime->prewarm();
    auto socket = open_socket();
    EXPECT_EQ(opener->openings, 1);
    advance(4s);
    realtime->prewarm();
    settle();
    EXPECT_TRUE(socket->take_sent().empty()) << "a socket that spoke within 5 s is trusted";
    // Makes 5 s since the socket last spoke, which already counts as quiet. The prewarm at 4 s did
    // not restart that time.
    advance(1s);
    realtime->prewarm();
    settle();
    EXPECT_EQ(socket->take_sent(), std::vector<std::string>{R"({"type":"ping"})"});
    realtime->prewarm();
    settle();
    EXPECT_TRUE(socket->take_sent().empty()) << "one ping at a time";
}

TEST_F(Connection, AResumedOperationAsksForItsResultWithItsRecoveryFrame)
{
    // Dereferenced without a check because this id is valid: it has the prefix and the minimum of
    // 20 bytes. It serves as both the operation id and the session id in the frame below.
    auto scenes = realtime->resume_scenes(*tessaline::SceneSession::parse("intelligent_scenes_7"));
    auto socket = open_socket();
    std::string const frame_text =
        R"({"type":"intelligent_scene_generation","operation_id":"intelligent_scenes_7","session_id":"intelligent_scenes_7","recovery_only":true})";
    EXPECT_EQ(socket->take_sent(), std::vector<std::string>{frame_text});

    std::string const checks_frame = R"({"type":"checks_analyze","operation_id":"checks_9","recovery_only":true})";
    // The socket is open and has just spoken, so the given frame goes out at once, unchanged and
    // without a new opening.
    auto checks = operation::Operation::resume(*realtime, operation::Family::Checks, "checks_9", checks_frame);
    settle();
    EXPECT_EQ(socket->take_sent(), std::vector<std::string>{checks_frame});
    // A resumed operation delivers nothing until the service takes it up. "checks_start" is that
    // sign here, so the issue sent before it is lost and reading begins with the start.
    socket->text(frame("checks_issue", "checks_9"));
    socket->text(frame("checks_start", "checks_9"));
    socket->text(frame("checks_complete", "checks_9"));
    EXPECT_EQ(next_now(checks), Next(frame("checks_start", "checks_9"))) << "frames before the take-up are dropped";
    EXPECT_EQ(next_now(checks), Next(frame("checks_complete", "checks_9")));
    EXPECT_EQ(next_now(checks), none);
}

TEST_F(Connection, ARewriteIsRecoveredAfterTheSocketDrops)
{
    auto rewrite = start(Kind::Rewrite, "rewrite_1", true);
    auto socket = open_socket();
    socket->take_sent();
    socket->text(frame("stream_start", "rewrite_1"));
    ASSERT_EQ(next_now(rewrite), Next(frame("stream_start", "rewrite_1")));
    // The loss comes after "stream_start" was read, so the rewrite is running and has to be
    // recovered rather than sent anew.
    socket->feed(SocketEvent::Kind::ReadFailed, "connection reset");
    settle();
    EXPECT_TRUE(socket->dropped);
    auto again = open_socket();
    std::string const recovery = R"({"type":"rewrite_request","operation_id":"rewrite_1","recovery_only":true})";
    EXPECT_EQ(again->take_sent(), std::vector<std::string>{recovery});

    // This code neither ends the operation nor reaches the reader, unlike "internal" in the plain
    // error test; it makes the task ask again later.
    again->text(error_frame("rewrite_1", "result_pending"));
    again->text(frame("version_start", "rewrite_1"));
    settle();
    EXPECT_TRUE(again->take_sent().empty());
    advance(1s);
    EXPECT_EQ(again->take_sent(), std::vector<std::string>{recovery}) << "sent again about a second later";
    // A second "stream_start" marks the take-up and is delivered although the reader already had
    // one before the loss. Readers of a recovered rewrite must expect the stream to begin again.
    again->text(frame("stream_start", "rewrite_1"));
    again->text(frame("version_start", "rewrite_1"));
    again->text(frame("stream_end", "rewrite_1"));
    EXPECT_EQ(next_now(rewrite), Next(frame("stream_start", "rewrite_1")))
        << "the pending answer and the frame before the take-up were not delivered";
    EXPECT_EQ(next_now(rewrite), Next(frame("version_start", "rewrite_1")));
    EXPECT_EQ(next_now(rewrite), Next(frame("stream_end", "rewrite_1")));
}

TEST_F(Connection, RecoveryGivesUpWhenTheServiceDoesNotTakeItUpInTime)
{
    auto rewrite = start(Kind::Rewrite, "rewrite_1", true);
    auto scenes = start(Kind::IntelligentScenes, "intelligent_scenes_1", true);
    auto socket = open_socket();
    socket->feed(SocketEvent::Kind::Ended);
    auto again = open_socket();
    // Nineteen rounds of 1 s bring the recovery to 19 s. The pending answers do not extend its
    // window, and the pongs keep the heartbeat from losing the socket meanwhile.
    for (int second = 0; second < 19; ++second) {
        again->text(error_frame("rewrite_1", "result_pending"));
        again->text(R"({"type":"pong"})");
        advance(1s);
    }
    EXPECT_EQ(next_now(rewrite), still_waiting) << "still within the answer window";
    // The 20th second closes the window.
    advance(1s);
    EXPECT_EQ(next_now(rewrite), failed(RealtimeError::Kind::Interrupted));

    // Scene planning has no answer window: it gives up only 420 s after the loss.
    for (int step = 0; step < 39; ++step) {
        again->text(R"({"type":"pong"})");
        advance(10s);
    }
    EXPECT_EQ(next_now(scenes), still_waiting);
    again->text(R"({"type":"pong"})");
    advance(10s);
    EXPECT_EQ(next_now(scenes), failed(RealtimeError::Kind::Interrupted));
}

// One way an opening can fail, and the failure that a waiting request should then report.
struct OpenFailure {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    std::string name;
    // A function, so the error is made inside the test that uses it.
    std::function<OpenError()> error;
    RealtimeError::Kind failure;
};

class FailedOpening : public ChannelTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(FailedOpening, FailsTheWaitingRequestsWithItsFailure)
{
    auto chat = start(Kind::Chat, "chat_1");
    // The task must have asked for an opening before there is one to fail.
    settle();
    opener->fail(GetParam().error());
    EXPECT_EQ(next_now(chat), failed(GetParam().failure));
}

using TokenKind = api::TokenError::Kind;
// Shared by two rows below that differ only in the token error's kind.
constexpr std::string_view ended_sentence = "Your session has ended. Sign in again.";

api::TokenError no_token(TokenKind kind, std::string_view text) { return api::TokenError{kind, std::string(text)}; }

// A refusal with an empty message and no request id, so a row can differ only in status and code.
api::ApiError refused(std::uint16_t status, std::string_view code)
{
    return api::ApiError::rejected(api::Rejection{.status = status, .code = std::string(code), .message = {}, .request_id = {}});
}

// The source of a refusal matters as well as its status. A 403 with "authentication_failed" while
// getting the ticket means the session ended, but a 403 to the upgrade is only unreachable; 429
// means busy from either. A ticket's 401 needs no code to end the session.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedOpening,
    ::testing::Values(
        OpenFailure{"EndedSession", [] { return OpenError::no_id_token(no_token(TokenKind::SessionEnded, ended_sentence)); },
                    RealtimeError::Kind::SessionEnded},
        OpenFailure{"OtherTokenFailure",
                    [] { return OpenError::no_id_token(no_token(TokenKind::Other, "Orlith could not be reached.")); },
                    RealtimeError::Kind::Unreachable},
        // Only the kind tells that the session ended: a refusal in the same words is not the end.
        OpenFailure{"RefusalInTheWordsOfAnEndedSession",
                    [] { return OpenError::no_id_token(no_token(TokenKind::Other, ended_sentence)); },
                    RealtimeError::Kind::Unreachable},
        OpenFailure{"TicketAuthenticationFailed", [] { return OpenError::no_grant(refused(403, "authentication_failed")); },
                    RealtimeError::Kind::SessionEnded},
        OpenFailure{"Ticket401", [] { return OpenError::no_grant(refused(401, "")); }, RealtimeError::Kind::SessionEnded},
        OpenFailure{"Ticket429", [] { return OpenError::no_grant(refused(429, "rate_limited")); }, RealtimeError::Kind::Busy},
        OpenFailure{"Ticket500", [] { return OpenError::no_grant(refused(500, "internal")); }, RealtimeError::Kind::Unreachable},
        OpenFailure{"UpgradeDeclined429", [] { return OpenError::declined(429); }, RealtimeError::Kind::Busy},
        OpenFailure{"UpgradeDeclined403", [] { return OpenError::declined(403); }, RealtimeError::Kind::Unreachable},
        OpenFailure{"TimedOut", [] { return OpenError::timed_out(); }, RealtimeError::Kind::Unreachable},
        OpenFailure{"Unacknowledged", [] { return OpenError::unacknowledged(); }, RealtimeError::Kind::Unreachable}),
    [](auto const& info) { return info.param.name; });

TEST_F(Connection, ABusyServiceIsLeftAloneForThirtySecondsWithoutFailingRunningWork)
{
    auto rewrite = start(Kind::Rewrite, "rewrite_1", true);
    auto socket = open_socket();
    socket->feed(SocketEvent::Kind::Ended);
    // Lets the task notice the loss and ask for the second opening, which is the one refused next.
    settle();
    opener->fail(OpenError::declined(429));
    auto chat = start(Kind::Chat, "chat_1");
    EXPECT_EQ(next_now(chat), failed(RealtimeError::Kind::Busy))
        << "a request within the 30 s fails at once";
    // At 29 s the rewrite has outlasted the 20 s answer window seen earlier, so that window does
    // not run while there is no socket to ask on.
    advance(29s);
    EXPECT_EQ(opener->openings, 2);
    EXPECT_EQ(next_now(rewrite), still_waiting) << "the recovering rewrite is not failed by the refusal";
    advance(1s);
    EXPECT_EQ(opener->openings, 3) << "after the wait the recovery opens the socket again";
    // The third opening is already pending after the advance, so it can be answered directly.
    auto again = opener->succeed();
    settle();
    EXPECT_EQ(again->take_sent(),
              std::vector<std::string>{R"({"type":"rewrite_request","operation_id":"rewrite_1","recovery_only":true})"});
}

TEST_F(Connection, DroppingTheLastHandleClosesTheSocketAndEndsTheTask)
{
    // Held in an optional so that the test can drop it at a chosen moment, after the realtime
    // handle.
    auto operation = std::make_optional(start(Kind::Checks, "checks_1"));
    auto socket = open_socket();
    socket->text(frame("checks_issue", "checks_1"));
    settle();
    // Takes the handle out of the fixture so it goes now, not at teardown.
    auto handle = std::move(realtime);
    handle.reset();
    settle();
    EXPECT_FALSE(socket->closed) << "an operation still holds the queue";
    // The pending frame is still read; then the queue is gone.
    EXPECT_EQ(next_now(*operation), Next(frame("checks_issue", "checks_1")));
    operation.reset();
    settle();
    EXPECT_TRUE(socket->closed);
    // The task finished by itself once nothing could reach its queue; the test did not drop it.
    EXPECT_TRUE(task.is_ready());
}

TEST_F(Connection, AnOperationStartedAfterTheTaskEndedGivesNone)
{
    // Handles remain alive, so the end below comes from the task alone.
    auto survivor = *realtime;
    task = runtime::Task<void>();  // dropping the task ends it
    settle();
    auto late = start(Kind::Chat, "chat_late");
    // The reader gets the same answer as for an ended operation: no failure, and no wait for a
    // task that is gone.
    EXPECT_EQ(next_now(late), none);
}

}  // namespace
}  // namespace realtime
