// Reading texts aloud: the speaker's thread and the reading a caller waits on or cuts off.

#include "speech/speaker.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <variant>

#include "runtime/channel.h"
#include "speech/pulse_sink.h"
#include "speech/voice.h"
#include "util/log.h"

namespace speech {

namespace detail {

// The channel of one reading: it carries no message and is only closed. Waiters wake once the
// notices have run, so whoever saw the end also sees its consequences.
struct ReadingState {
    std::mutex mutex;
    std::condition_variable closed;
    bool ending = false;  // no more notices are queued: later ones run at once
    bool ended = false;   // every queued notice has run
    std::vector<std::move_only_function<void()>> notices;

    // Ends the reading; later calls do nothing.
    void end()
    {
        std::vector<std::move_only_function<void()>> due;
        {
            std::lock_guard lock(mutex);
            if (ending) {
                return;
            }
            ending = true;
            due.swap(notices);
        }
        for (auto& notice : due) {
            notice();
        }
        {
            std::lock_guard lock(mutex);
            ended = true;
        }
        closed.notify_all();
    }
};

struct Job {
    std::vector<std::string> texts;
    std::shared_ptr<ReadingState> reading;
    std::uint64_t generation = 0;
};

struct SpeakerState {
    std::unique_ptr<Sink> sink;
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<Job> next;                      // the reading waiting for the thread
    std::shared_ptr<ReadingState> listening;      // the reading that is current
    std::uint64_t generation = 0;                 // moves on whenever the current reading is cut off
    bool quitting = false;
    std::thread thread;

    bool current(std::uint64_t g)
    {
        std::lock_guard lock(mutex);
        return generation == g && !quitting;
    }

    // Cuts off the current reading. Called with `mutex` held; the reading to end is handed back
    // so that it is ended (and its notices run) after the lock is released.
    std::shared_ptr<ReadingState> cut_off()
    {
        ++generation;
        next.reset();
        return std::exchange(listening, nullptr);
    }

    void speak(Job job)
    {
        std::expected<int, std::string> const rate = voice::load();
        bool heard = rate.has_value();
        for (std::string const& text : job.texts) {
            if (!heard || !current(job.generation)) {
                break;
            }
            heard = voice::synthesize(text, [&](std::span<std::int16_t const> samples) {
                return current(job.generation) && sink->write(samples, *rate);
            });
        }
        if (heard && current(job.generation)) {
            sink->drain();
        } else {
            sink->discard();
        }
        // However it went, the reading is over; a reading that was cut off has been ended already.
        std::shared_ptr<ReadingState> finished;
        {
            std::lock_guard lock(mutex);
            if (listening == job.reading) {
                finished = std::exchange(listening, nullptr);
            }
        }
        if (finished) {
            finished->end();
        }
    }

    void run()
    {
        pthread_setname_np(pthread_self(), "speech");
        // Loading ahead: the voice's data is read before the first reading needs it.
        if (auto const loaded = voice::load(); !loaded) {
            util::log::warn("speech", "nothing can be read aloud: {}", loaded.error());
        }
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return quitting || next.has_value(); });
                if (quitting) {
                    return;
                }
                job = std::move(*next);
                next.reset();
            }
            speak(std::move(job));
        }
    }
};

}  // namespace detail

namespace {

runtime::Task<void> wait_for_end(Reading reading)
{
    auto [sender, receiver] = runtime::oneshot<std::monostate>();
    reading.when_ended([sender = std::move(sender)]() mutable { sender.send({}); });
    co_await std::move(receiver);
}

}  // namespace

runtime::Task<void> Reading::ended() const { return wait_for_end(*this); }

bool Reading::has_ended() const
{
    std::lock_guard lock(state_->mutex);
    return state_->ended;
}

void Reading::wait() const
{
    std::unique_lock lock(state_->mutex);
    state_->closed.wait(lock, [&] { return state_->ended; });
}

bool Reading::wait_for(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(state_->mutex);
    return state_->closed.wait_for(lock, timeout, [&] { return state_->ended; });
}

void Reading::when_ended(std::move_only_function<void()> notice) const
{
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->ending) {
            state_->notices.push_back(std::move(notice));
            return;
        }
    }
    notice();
}

Speaker::Speaker() : Speaker(std::make_unique<PulseSink>()) {}

Speaker::Speaker(std::unique_ptr<Sink> sink) : state_(std::make_shared<detail::SpeakerState>())
{
    state_->sink = std::move(sink);
    try {
        state_->thread = std::thread([state = state_.get()] { state->run(); });
    } catch (std::system_error const& e) {
        util::log::warn("speech", "the voice could not load ahead of its first reading: {}", e.what());
    }
}

Speaker::~Speaker()
{
    std::shared_ptr<detail::ReadingState> cut;
    {
        std::lock_guard lock(state_->mutex);
        cut = state_->cut_off();
        state_->quitting = true;
    }
    state_->wake.notify_all();
    if (cut) {
        cut->end();
    }
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
}

Reading Speaker::read(std::vector<std::string> texts)
{
    auto reading = std::make_shared<detail::ReadingState>();
    std::shared_ptr<detail::ReadingState> cut;
    bool const spoken = !texts.empty() && state_->thread.joinable();
    {
        std::lock_guard lock(state_->mutex);
        cut = state_->cut_off();
        if (spoken) {
            state_->listening = reading;
            state_->next = detail::Job{std::move(texts), reading, state_->generation};
        }
    }
    state_->wake.notify_all();
    if (cut) {
        cut->end();
    }
    if (!spoken) {
        reading->end();
    }
    return Reading(std::move(reading));
}

void Speaker::stop()
{
    std::shared_ptr<detail::ReadingState> cut;
    {
        std::lock_guard lock(state_->mutex);
        cut = state_->cut_off();
    }
    if (cut) {
        cut->end();
    }
}

}  // namespace speech
