// Sending frames at their times on a thread of its own.

#include "testing/service/stream_pacer.h"

#include <algorithm>

namespace standin {

StreamPacer::StreamPacer(RealtimeEndpoint*& endpoint)
    : endpoint_(endpoint), worker_([this](std::stop_token stop) { run(stop); })
{
}

StreamPacer::~StreamPacer()
{
    worker_.request_stop();
    // Under the lock, so that the worker is either past its check of the stop or waiting.
    { std::lock_guard lock(mutex_); }
    woken_.notify_all();
}

void StreamPacer::send(std::vector<std::string> frames, std::chrono::milliseconds delay, bool drop)
{
    std::lock_guard lock(mutex_);
    auto at = std::max(std::chrono::steady_clock::now(), last_);
    for (auto& frame : frames) {
        at += delay;
        due_.push_back({at, std::move(frame), false});
    }
    if (drop) {
        // Long enough for the frames before it to be written.
        due_.push_back({at + std::chrono::milliseconds(100), {}, true});
    }
    last_ = at;
    woken_.notify_all();
}

void StreamPacer::run(std::stop_token const& stop)
{
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (due_.empty()) {
            woken_.wait(lock, [&] { return stop.stop_requested() || !due_.empty(); });
            continue;
        }
        if (woken_.wait_until(lock, due_.front().at, [&] { return stop.stop_requested(); })) {
            break;
        }
        if (due_.front().at > std::chrono::steady_clock::now()) {
            continue;
        }
        Due next = std::move(due_.front());
        due_.pop_front();
        RealtimeEndpoint* endpoint = endpoint_;
        // `send` is called under the endpoint's lock, so the endpoint is never called under this one.
        lock.unlock();
        if (endpoint) {
            if (next.drop) {
                endpoint->drop();
            } else {
                endpoint->send(std::move(next.frame));
            }
        }
        lock.lock();
    }
}

}  // namespace standin
