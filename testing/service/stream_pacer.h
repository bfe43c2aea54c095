#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testing/service/realtime_area.h"

namespace standin {

// Sends frames (and cuts sockets) at their times, on a thread of its own, so that a paced stream
// reaches the client the way a slow service's does.
class StreamPacer {
public:
    // Sends through the endpoint the pointer names when a frame is due (none: dropped).
    explicit StreamPacer(RealtimeEndpoint*& endpoint);
    ~StreamPacer();
    StreamPacer(StreamPacer const&) = delete;
    StreamPacer& operator=(StreamPacer const&) = delete;

    // `frames` one after another, `delay` apart, after what is already due; then a cut of the
    // socket when `drop` says so.
    void send(std::vector<std::string> frames, std::chrono::milliseconds delay, bool drop);

private:
    struct Due {
        std::chrono::steady_clock::time_point at;
        std::string frame;
        bool drop = false;
    };

    void run(std::stop_token const& stop);

    RealtimeEndpoint*& endpoint_;
    std::mutex mutex_;
    std::condition_variable_any woken_;
    std::deque<Due> due_;
    std::chrono::steady_clock::time_point last_{};
    // Last, so that the thread ends before what it reads goes.
    std::jthread worker_;
};

}  // namespace standin
