// Opening the microphone on its own thread, and the orders that stop and release it.

#include "audio/audio.h"

#include <pthread.h>
#include <string>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "audio/capture.h"
#include "util/log.h"

namespace audio {

// Starts a recording thread and steers it from the caller's side through channels. Opening starts
// the thread, waits for its first answer and hands back a handle with the stream of events. The
// handle then sends orders, and ends the recording either by finishing, which waits for the
// thread, or by being dropped, which does not. Moves leave the source empty, so one handle at a
// time speaks for a recording.
std::string AudioError::message() const
{
    switch (kind) {
    case Kind::NotAllowed:
        return "Orlith can't use the microphone. Allow microphone access in your system's privacy settings, then "
               "dictate again.";
    case Kind::NoMicrophone: return "No microphone is available. Connect one, then dictate again.";
    case Kind::Open: return fmt::format("The microphone could not be opened: {}", detail);
    case Kind::Disconnected: return "The microphone disconnected. Dictate again after reconnecting it.";
    case Kind::Stopped: return fmt::format("The microphone stopped recording: {}", detail);
    }
    return {};
}

std::expected<void, AudioError> allow_microphone() { return {}; }

std::expected<std::pair<Audio, Events>, AudioError> Audio::open(Options options)
{
    // One channel carries orders in and three carry results out. The thread's ends are moved into
    // it, so they close when it ends and a caller blocked on an answer wakes.
    auto [orders, orders_in] = runtime::unbounded<Order>();
    auto [events, events_out] = runtime::unbounded<AudioEvent>();
    auto [opening, opened] = runtime::unbounded<std::expected<void, AudioError>>();
    auto [finished, finished_out] = runtime::unbounded<std::monostate>();
    try {
        std::thread([options = std::move(options), orders_in = std::move(orders_in), events = std::move(events),
                     opening = std::move(opening), finished = std::move(finished)]() mutable {
            // Linux keeps 15 bytes of a thread's name; a longer one would be refused outright.
            pthread_setname_np(pthread_self(), std::string("vael-dictation-audio").substr(0, 15).c_str());
            capture(std::move(options), std::move(orders_in), std::move(events), std::move(opening),
                    std::move(finished));
        }).detach();
    } catch (std::system_error const& e) {
        return std::unexpected(AudioError{AudioError::Kind::Open, e.what()});
    }
    Audio audio(std::move(orders), std::move(finished_out));
    // Blocks until the thread reports whether the microphone opened. An empty reply means the
    // channel closed without an answer, which is different from an answer holding an error.
    auto reply = opened.blocking_recv();
    if (!reply) {
        return std::unexpected(AudioError{AudioError::Kind::Open, "the audio thread stopped as it opened"});
    }
    if (!*reply) {
        // The thread ends straight after a failed opening; waiting for it leaves nothing running
        // that could outlive its caller.
        (void)std::move(audio).finish();
        return std::unexpected(std::move(reply->error()));
    }
    return std::pair{std::move(audio), std::move(events_out)};
}

Audio& Audio::operator=(Audio&& other) noexcept
{
    if (this != &other) {
        // The recording held so far must be stopped first, or overwriting its channels would drop
        // them without a Stop order.
        release();
        // A moved-from optional still holds a value, so the exchange empties it; otherwise the
        // source's destructor would try to send Stop.
        orders_ = std::exchange(other.orders_, std::nullopt);
        finished_ = std::exchange(other.finished_, std::nullopt);
    }
    return *this;
}

Audio::~Audio() { release(); }

void Audio::release()
{
    // Empty after a move or after finish, when there is nothing left to stop.
    if (orders_) {
        order(Order::Stop);
    }
    orders_.reset();
    finished_.reset();
}

void Audio::order(Order order)
{
    if (!orders_ || !orders_->send(order)) {
        util::log::debug("audio", "the microphone was asked of after it stopped");
    }
}

std::expected<void, AudioError> Audio::finish() &&
{
    order(Order::Stop);
    orders_.reset();
    // Waits for the thread's last signal. None comes back when the thread ended without sending
    // it, or when this handle was already empty; both are reported as Stopped.
    auto done = finished_ ? finished_->blocking_recv() : std::nullopt;
    finished_.reset();
    if (!done) {
        return std::unexpected(AudioError{AudioError::Kind::Stopped, "the audio thread stopped before finishing"});
    }
    return {};
}

}  // namespace audio
