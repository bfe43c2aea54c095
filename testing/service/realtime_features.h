#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/service/realtime_area.h"

// The streamed features as the service answers them on the realtime socket: each request "type"
// gets a realistic stream of frames under its "operation_id" (chat, rewrite, continuation at the
// caret, prompt suggestions, checks and their fixes, scene planning with its stop for review,
// drafting with its summary, and the companion's reading answers). Tests script the ways a stream
// goes wrong: the family's error frame, an unreadable frame inside the stream, a stream held back
// part way (so the test can drop the socket or let the rest go later), and a recovery answered
// "result_pending" before the rest of the stream comes.
namespace standin {

class RealtimeFeatures {
public:
    RealtimeFeatures();

    // Answers the requests that reach `endpoint` from now on (its pings stay the endpoint's own).
    void install(RealtimeEndpoint& endpoint);

    // The whole stream the service sends for a request frame; none for a frame it does not answer
    // (a cancel, a companion run frame).
    static std::vector<std::string> stream(std::string const& request);

    // Scripts for the next request of `type` (its request "type", as "rewrite_request").
    // The family's error frame instead of the stream.
    void script_error(std::string type);
    // An unreadable frame of the family before the stream's second frame.
    void script_unreadable(std::string type);
    // Only the first `count` frames go out; the rest wait for `release` or for a recovery-only copy
    // of the request, which `pending` times is answered "result_pending" first.
    void script_hold(std::string type, std::size_t count, std::size_t pending = 0);
    // Sends what the held streams still owe.
    void release();

    struct State;

private:
    std::shared_ptr<State> state_;
    RealtimeEndpoint* endpoint_ = nullptr;
};

}  // namespace standin
