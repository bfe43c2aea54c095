#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/task.h"
#include "speech/sink.h"

// Reading texts aloud for the chat's read-aloud action.
namespace speech {

namespace detail {
struct ReadingState;
struct SpeakerState;
}  // namespace detail

// The caller's side of one reading. It ends however the reading ends: every text was spoken, the
// sound could not be played, or a later `read` or `stop` cut it off.
class Reading {
public:
    // Completes when the reading has ended, on the executor of the task that awaits it.
    runtime::Task<void> ended() const;

    bool has_ended() const;
    void wait() const;
    // True when the reading ended within `timeout`.
    bool wait_for(std::chrono::milliseconds timeout) const;
    // Runs `notice` once when the reading ends: at once, on this thread, if it already has;
    // otherwise on the thread that ends it (the speaker's, or the one calling `read` or `stop`).
    void when_ended(std::move_only_function<void()> notice) const;

private:
    friend class Speaker;
    explicit Reading(std::shared_ptr<detail::ReadingState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::ReadingState> state_;
};

// One speaker lives for the whole run. It starts the "speech" thread, which loads the synthesiser
// ahead of the first reading and then speaks; `read` and `stop` return at once.
class Speaker {
public:
    // Plays through the sound server.
    Speaker();
    // Plays into `sink` (tests hand a buffer).
    explicit Speaker(std::unique_ptr<Sink> sink);
    Speaker(Speaker const&) = delete;
    Speaker& operator=(Speaker const&) = delete;
    // Cuts off the current reading and ends the thread.
    ~Speaker();

    // Cuts off the current reading and starts speaking `texts`, one after another. With no texts
    // nothing is spoken and the returned reading has already ended.
    Reading read(std::vector<std::string> texts);
    // Cuts off the current reading, if any.
    void stop();

private:
    std::shared_ptr<detail::SpeakerState> state_;
};

}  // namespace speech
