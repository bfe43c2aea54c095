#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/service/realtime_area.h"

// The streamed features as the service answers them on the realtime socket: each request "type"
// gets a realistic stream of frames under its "operation_id" (chat, rewrite, continuation at the
// caret, prompt suggestions, checks and their fixes, scene planning with its stop for review,
// drafting with its summary, the companion's runs and its reading answers). Chat turns and rewrites are the
// assistant's (testing/service/assistant/), over the library the features read. Streams go out at
// once, or paced: a few words a delta (a chat delta, a version's content), each frame a moment
// after the last. Tests script the ways a stream goes wrong: the family's error frame, an
// unreadable frame inside the stream, a stream held back part way (so the test can drop the socket
// or let the rest go later), a recovery answered "result_pending" before the rest of the stream
// comes, and for chat a failed message, a failed run and a socket dropped part way.
namespace standin {

struct Library;
class Service;

class RealtimeFeatures {
public:
    // Answers from a seeded library of its own.
    RealtimeFeatures();
    // Answers from the service's library, under the service's lock; the service outlives it.
    explicit RealtimeFeatures(Service& service);
    ~RealtimeFeatures();
    RealtimeFeatures(RealtimeFeatures const&) = delete;
    RealtimeFeatures& operator=(RealtimeFeatures const&) = delete;

    // Answers the requests that reach `endpoint` from now on (its pings stay the endpoint's own).
    void install(RealtimeEndpoint& endpoint);

    // `words` words in each chat delta (0: the whole answer in one); with a delay, each frame of a
    // stream goes out that long after the one before.
    void pace(std::size_t words, std::chrono::milliseconds delay);

    // The whole stream the service sends for a request frame; none for a frame it does not answer
    // (a cancel of any kind).
    std::vector<std::string> stream(std::string const& request);

    enum class Failure {
        Error,
        Unreadable,
        MessageError,
        RunFailed,
        Drop,
        Delay,
        EmptyError,
        Partial,
        ShortRun,
        NoAnswer,
        Hold,
        Pending,
        HoldUntilReleased,
        HoldEnd,
        Recovered,
        Review,
        Unconfirmed,
        Refused,
        CannotApply,
        Unsuccessful
    };
    // Scripts for the next request of `type` (its request "type", as "rewrite_request").
    // Error: the family's error frame instead of the stream; EmptyError: the same with an empty
    // message. Unreadable: an unreadable frame of the family before the stream's second frame.
    // MessageError (chat): the answer's message fails part way and the run ends unsuccessful.
    // RunFailed (chat): the run fails part way. Drop: half the stream goes out (none of a
    // one-frame answer), then the socket is cut; a recovery-only copy of the request gets the rest.
    // Delay: the stream goes out `scripted_delay` late. Partial (checks): the last category asked
    // for ends partial, left out of the completion's `checks_run`. ShortRun (checks): the
    // completion's `checks_run` leaves out the last category although its outcome says completed.
    // NoAnswer: nothing goes out. Hold and Pending: only the first frame goes out, the rest waits
    // for a recovery-only copy of the request, which Pending answers "result_pending" once first.
    // HoldUntilReleased: only the first frame goes out, to the request and to every recovery of
    // it (after a restart of the application too), until `release`. HoldEnd: all but the last
    // frame (the run's end) go out, and the last waits likewise until `release`.
    // Refused, CannotApply (chat): the completed message is refused, or its metadata says the
    // request cannot be applied, and its proposals are left out. Unsuccessful (chat): the run
    // completes with `success` false.
    // Drafting ("tessaline_generate") has outcomes of its own: Recovered, the pages are written
    // and reported as recovered drafts kept beside the writer's edits; Review, the run stops
    // before writing and hands the project's scenes back for review; Unconfirmed, the pages are
    // written but the result comes without its success; RunFailed, the run fails before writing.
    void script(std::string type, Failure failure);
    void script_error(std::string type) { script(std::move(type), Failure::Error); }
    void script_unreadable(std::string type) { script(std::move(type), Failure::Unreadable); }
    // Only the first `count` frames go out; the rest wait for `release` or for a recovery-only copy
    // of the request, which `pending` times is answered "result_pending" first.
    void script_hold(std::string type, std::size_t count, std::size_t pending = 0);
    // Sends what the held streams still owe.
    void release();

    struct State;

private:
    std::shared_ptr<State> state_;
};

// How late a stream scripted to be slow starts: long enough for a test to see its wait.
inline constexpr std::chrono::milliseconds scripted_delay{1500};

// A failure script as the stand-in program takes it: "TYPE error|unreadable|message_error|
// run_failed|drop|delay|empty_error|partial|short_run|no_answer|hold|result_pending|
// hold_until_released|recovered|review|unconfirmed|refused|cannot_apply|unsuccessful", as
// "chat_request drop"; none for any other text.
std::optional<std::pair<std::string, RealtimeFeatures::Failure>> parse_stream_failure(std::string_view text);

}  // namespace standin
