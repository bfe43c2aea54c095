// The speaker's readings, stops and cut-offs.

#include "speech/speaker.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "runtime/executor.h"
#include "runtime/test_dispatcher.h"

namespace {

using namespace std::chrono_literals;

// A sink that keeps what it is given. With `hold_first` the first write waits until `release`,
// which lets a test act while a reading is certainly under way.
struct Recorded {
    // Guards the counts, which the speaker's thread changes while a test reads them. Tests set
    // `hold_first` and `broken` without it, so that must happen before `read` gives the thread a
    // job.
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t samples = 0;
    std::size_t writes = 0;
    std::size_t drains = 0;
    std::size_t discards = 0;
    int sample_rate = 0;
    bool hold_first = false;
    bool released = false;
    bool broken = false;

    void release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    bool wait_for_writes(std::size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 20s, [&] { return writes >= count; });
    }
};

// The speaker owns the sink, so the record is shared: a test can look at it during a reading and
// after the sink is gone.
class BufferSink : public speech::Sink {
public:
    explicit BufferSink(std::shared_ptr<Recorded> recorded) : recorded_(std::move(recorded)) {}

    bool write(std::span<std::int16_t const> samples, int sample_rate) override
    {
        std::unique_lock lock(recorded_->mutex);
        ++recorded_->writes;
        // Announced before the hold below, so `wait_for_writes(1)` returns while this write is
        // still blocked.
        recorded_->changed.notify_all();
        if (recorded_->hold_first) {
            // Waiting gives up the mutex, which `release` needs. `released` is never set back, so
            // later writes pass straight through.
            recorded_->changed.wait(lock, [&] { return recorded_->released; });
        }
        recorded_->samples += samples.size();
        recorded_->sample_rate = sample_rate;
        return !recorded_->broken;
    }
    void drain() override
    {
        std::lock_guard lock(recorded_->mutex);
        ++recorded_->drains;
    }
    void discard() override
    {
        std::lock_guard lock(recorded_->mutex);
        ++recorded_->discards;
    }

private:
    std::shared_ptr<Recorded> recorded_;
};

struct Fixture {
    // Must stay above `speaker`, whose initialiser copies this pointer.
    std::shared_ptr<Recorded> recorded = std::make_shared<Recorded>();
    speech::Speaker speaker{std::make_unique<BufferSink>(recorded)};
};

std::string const sentence = "The lighthouse keeper wrote every night, whatever the weather.";

std::size_t samples_of(std::vector<std::string> texts)
{
    Fixture f;
    auto const reading = f.speaker.read(std::move(texts));
    // A spoken reading ends only after the sink was drained, so the count read below is final.
    EXPECT_TRUE(reading.wait_for(30s));
    std::lock_guard lock(f.recorded->mutex);
    return f.recorded->samples;
}

TEST(Speaker, ReadsASentenceAndTellsWhenItEnded)
{
    Fixture f;
    std::atomic<int> notices = 0;
    auto const reading = f.speaker.read({sentence});
    reading.when_ended([&] { ++notices; });
    ASSERT_TRUE(reading.wait_for(30s));
    // Notices run before the reading is marked as ended, so a successful wait already sees this
    // one counted.
    EXPECT_EQ(notices, 1);
    std::lock_guard lock(f.recorded->mutex);
    // The length check below scales with this rate: at 22050 Hz it asks for more than 44100
    // samples, two seconds of sound.
    ASSERT_GT(f.recorded->sample_rate, 8000);
    // A sentence of ten words takes a few seconds to say.
    EXPECT_GT(f.recorded->samples, static_cast<std::size_t>(f.recorded->sample_rate) * 2);
    EXPECT_EQ(f.recorded->drains, 1u);
    EXPECT_EQ(f.recorded->discards, 0u);

    // A notice asked for after the end runs at once.
    reading.when_ended([&] { ++notices; });
    EXPECT_EQ(notices, 2);
}

TEST(Speaker, TheSameTextTwiceIsSpokenTwice)
{
    // Comparing a ratio keeps the test independent of voice and rate; 1.95 to 2.05 passes.
    std::size_t const once = samples_of({sentence});
    std::size_t const twice = samples_of({sentence, sentence});
    // The synthesiser joins the pieces slightly differently each time; the length is about double.
    EXPECT_NEAR(static_cast<double>(twice) / static_cast<double>(once), 2.0, 0.05);
    // With no texts the thread gets no job, so the sink is never written to.
    EXPECT_EQ(samples_of({}), 0u);
}

TEST(Speaker, StopEndsTheReadingAtOnceAndDropsTheRest)
{
    std::size_t const whole = samples_of({sentence});
    Fixture f;
    // Set before `read`, or the first write could slip past the hold.
    f.recorded->hold_first = true;
    auto const reading = f.speaker.read({sentence});
    ASSERT_TRUE(f.recorded->wait_for_writes(1));
    EXPECT_FALSE(reading.has_ended());
    f.speaker.stop();
    // `stop` ends the reading on this thread, although the speaker's thread is still stuck in its
    // write.
    EXPECT_TRUE(reading.has_ended());  // without waiting for the thread
    f.recorded->release();

    // The thread notices at the next piece of sound and throws the queued sound away. Making that
    // piece can take the synthesiser many seconds on a machine busy with other tests.
    auto const after = f.speaker.read({});
    EXPECT_TRUE(after.has_ended());
    // Up to 12000 rounds of 10 ms, about two minutes. The ended reading says nothing about the
    // thread's progress, so the discard itself is looked for.
    for (int i = 0; i < 12000; ++i) {
        std::lock_guard lock(f.recorded->mutex);
        if (f.recorded->discards > 0) {
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    std::lock_guard lock(f.recorded->mutex);
    EXPECT_EQ(f.recorded->discards, 1u);
    EXPECT_EQ(f.recorded->drains, 0u);
    // Only the held piece is counted: the generation has moved on, so later pieces are turned away
    // before they reach the sink.
    EXPECT_LT(f.recorded->samples, whole / 2);
}

TEST(Speaker, ANewReadingCutsOffTheOneSpeaking)
{
    Fixture f;
    f.recorded->hold_first = true;
    auto const first = f.speaker.read({sentence});
    ASSERT_TRUE(f.recorded->wait_for_writes(1));
    auto const second = f.speaker.read({"A second reading."});
    EXPECT_TRUE(first.has_ended());
    // The one thread is still held in the first reading's write, so the second can only be waiting
    // its turn.
    EXPECT_FALSE(second.has_ended());
    f.recorded->release();
    ASSERT_TRUE(second.wait_for(30s));
    std::lock_guard lock(f.recorded->mutex);
    // The first reading is discarded and the second drained. Both have happened by now, since one
    // thread handles them in turn.
    EXPECT_EQ(f.recorded->discards, 1u);
    EXPECT_EQ(f.recorded->drains, 1u);
}

TEST(Speaker, SoundThatCannotBePlayedEndsTheReading)
{
    Fixture f;
    f.recorded->broken = true;
    auto const reading = f.speaker.read({sentence, sentence});
    ASSERT_TRUE(reading.wait_for(30s));
    std::lock_guard lock(f.recorded->mutex);
    // The refused write cuts off the first text and keeps the second from starting, hence one
    // write for two sentences.
    EXPECT_EQ(f.recorded->writes, 1u);
}

TEST(Speaker, StopBeforeAnyReadingAndDroppingTheSpeakerAreHarmless)
{
    // Declared outside the block to outlive the speaker; a reading shares ownership of its state,
    // so it can still be asked.
    std::optional<speech::Reading> reading;
    {
        Fixture f;
        f.speaker.stop();
        f.recorded->hold_first = true;
        reading = f.speaker.read({sentence});
        ASSERT_TRUE(f.recorded->wait_for_writes(1));
        // Needed before the block closes: the speaker's destructor joins its thread, which would
        // otherwise wait in the held write for good.
        f.recorded->release();
    }
    EXPECT_TRUE(reading->has_ended());
}

TEST(Speaker, ATaskAwaitingTheEndResumesWhenTheReadingIsCutOff)
{
    auto dispatcher = std::make_shared<runtime::TestDispatcher>(1);
    runtime::ForegroundExecutor foreground(dispatcher);
    Fixture f;
    f.recorded->hold_first = true;
    auto const reading = f.speaker.read({sentence});
    ASSERT_TRUE(f.recorded->wait_for_writes(1));

    bool resumed = false;
    foreground.spawn([&]() -> runtime::Task<void> {
        co_await reading.ended();
        resumed = true;
    }).detach();
    // Takes the task as far as its `co_await`; the held write keeps the reading from ending, so it
    // stays there.
    dispatcher->run_until_parked();
    EXPECT_FALSE(resumed);

    f.speaker.stop();
    // `stop` only sends the notice; the task goes on when its dispatcher runs again.
    dispatcher->run_until_parked();
    EXPECT_TRUE(resumed);
    // Lets the thread out of its write so that the fixture's destructor can join it.
    f.recorded->release();
}

}  // namespace
