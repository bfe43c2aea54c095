// Recording from the sound server's default source.

#include "audio/audio.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <pulse/simple.h>

#include "audio/tests/pulse_server.h"

namespace {

using namespace std::chrono_literals;
using audio::AudioError;

// Plays a 440 Hz tone into the server's default sink, whose monitor the capture records, until
// it is dropped.
class Tone {
public:
    // The sound server must be up before this runs and stay up until the destructor has joined, so
    // the tests declare their PulseServer ahead of the Tone.
    Tone()
    {
        pa_sample_spec const format{PA_SAMPLE_S16LE, 48000, 1};
        int error = 0;
        // With no server named, the client library takes the address from PULSE_SERVER; with no
        // device named, the stream goes to that server's default sink.
        simple_ = pa_simple_new(nullptr, "orlith-test", PA_STREAM_PLAYBACK, nullptr, "tone", &format, nullptr, nullptr,
                                &error);
        if (simple_ == nullptr) {
            throw std::runtime_error("the tone could not be played");
        }
        // Started last, since the thread uses simple_ from its first write.
        thread_ = std::thread([this] {
            // 480 samples at 48000 a second make each write 10 ms of sound.
            std::vector<std::int16_t> samples(480);
            std::size_t t = 0;
            while (!done_) {
                for (auto& sample : samples) {
                    // t runs on from one buffer to the next, so the wave has no jump where they
                    // meet. A peak of 8000 stays well inside 16 bits.
                    sample = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * static_cast<double>(t++) / 48000));
                }
                int error = 0;
                // The length is in bytes, 960 here. The call blocks while the server's buffer is
                // full, which paces the loop; it fails once the server is gone, and the thread
                // then ends by itself.
                if (pa_simple_write(simple_, samples.data(), samples.size() * 2, &error) < 0) {
                    return;
                }
            }
        });
    }
    ~Tone()
    {
        // The order matters: the flag ends the loop after the write under way, the join waits for
        // that write, and only then can the stream it uses be freed.
        done_ = true;
        thread_.join();
        pa_simple_free(simple_);
    }

private:
    pa_simple* simple_ = nullptr;
    // Atomic because the destructor sets it while the playing thread reads it.
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

// The largest absolute sample in the frame, 0 for an empty one. Samples are two bytes each, so the
// frame must hold an even number of bytes.
std::size_t loudness(audio::Frame const& frame)
{
    std::size_t peak = 0;
    for (std::size_t i = 0; i < frame.size(); i += 2) {
        // Low byte first: 0xC0 then 0xE0 gives 0xE0C0, which the cast turns from 57536 into -8000,
        // and abs makes that 8000.
        auto const sample = static_cast<std::int16_t>(frame[i] | (frame[i + 1] << 8));
        peak = std::max<std::size_t>(peak, static_cast<std::size_t>(std::abs(sample)));
    }
    return peak;
}

// Frames received within `timeout`, up to `count`; a failure ends the wait.
std::vector<audio::Frame> frames(audio::Events& events, std::size_t count, std::chrono::milliseconds timeout,
                                 std::optional<AudioError>* failure = nullptr)
{
    std::vector<audio::Frame> got;
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        // Waits in short steps so that the overall deadline is looked at again at least about
        // every 100 ms.
        auto event = events.blocking_recv_for(100ms);
        // Nothing received means either that the step ran out or that the channel has ended; only
        // the second ends the wait.
        if (!event) {
            if (events.closed()) {
                break;
            }
            continue;
        }
        // The frames that came before the failure are still returned, so a short result and a set
        // `failure` can go together.
        if (auto const* error = std::get_if<AudioError>(&*event)) {
            if (failure != nullptr) {
                *failure = *error;
            }
            break;
        }
        got.push_back(std::get<audio::Frame>(*event));
    }
    return got;
}

// Counts this process's threads by name: Linux lists each as a folder under /proc/self/task, with
// the name in its `comm` file.
std::size_t threads_named(std::string_view name)
{
    std::size_t count = 0;
    for (auto const& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        std::getline(comm, line);
        count += line == name ? 1 : 0;
    }
    return count;
}

TEST(Capture, RecordedSoundArrivesInFramesOfTwentyMilliseconds)
{
    audio::testing::PulseServer server;
    Tone tone;
    auto opened = audio::Audio::open();
    ASSERT_TRUE(opened) << opened.error().message();
    auto& [microphone, events] = *opened;
    microphone.order(audio::Order::Record);
    microphone.order(audio::Order::Record);  // the same as once

    // Asserted rather than expected, because frames() can return fewer, even none, and got.back()
    // needs at least one.
    auto const got = frames(events, 25, 10s);
    ASSERT_EQ(got.size(), 25u);
    // The tone is heard (after the stream's first, silent moments).
    EXPECT_GT(loudness(got.back()), 1000u);

    // Linux keeps 15 characters of a thread's name, exactly the length of this one, so a longer
    // name would show up cut to it. The count is taken before finish(), while the recording still
    // runs.
    EXPECT_EQ(threads_named("vael-dictation-"), 1u);
    ASSERT_TRUE(std::move(microphone).finish());
    // Every frame is there now: draining does not wait, and the channel then ends.
    while (events.try_recv()) {
    }
    EXPECT_TRUE(events.closed());
}

TEST(Capture, NothingIsKeptBeforeRecordIsOrdered)
{
    audio::testing::PulseServer server;
    Tone tone;
    auto opened = audio::Audio::open();
    ASSERT_TRUE(opened);
    auto& [microphone, events] = *opened;
    // The tone is already playing, so sound reaches the source during this pause; an event after
    // finish() would mean it was kept without an order.
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(std::move(microphone).finish());
    EXPECT_FALSE(events.try_recv());
    EXPECT_TRUE(events.closed());
}

TEST(Capture, WithoutASoundServerOpeningFailsAtOnce)
{
    audio::Options options;
    // No PulseServer is started here, and the socket's path does not exist. The reason after the
    // colon in the expected message is the client library's own text.
    options.server = "unix:/nonexistent/orlith/native";
    auto const started = std::chrono::steady_clock::now();
    auto opened = audio::Audio::open(options);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, AudioError::Kind::Open);
    EXPECT_EQ(opened.error().message(), "The microphone could not be opened: Connection refused");
    // Bounds the refusal itself: an open that waited for a server to appear would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST(Capture, ANamedDeviceThatIsNotThereFailsToOpen)
{
    audio::testing::PulseServer server;
    audio::Options options;
    // The server is running, so the failure comes from looking up the device and not from
    // connecting.
    options.device = "no_such_microphone";
    auto opened = audio::Audio::open(options);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().message(), "The microphone could not be opened: No such entity");
}

TEST(Capture, DroppingTheHandleCancelsTheRecording)
{
    audio::testing::PulseServer server;
    Tone tone;
    auto opened = audio::Audio::open();
    ASSERT_TRUE(opened);
    // The two halves are moved out separately so that the events outlive the microphone, whose
    // handle is destroyed at the end of the inner block.
    auto events = std::move(opened->second);
    {
        auto microphone = std::move(opened->first);
        microphone.order(audio::Order::Record);
        // Shows that recording is under way, so the drop interrupts a live stream.
        ASSERT_EQ(frames(events, 3, 10s).size(), 3u);
    }
    // The thread stops, flushes into the events that are still received, and ends the channel.
    auto const deadline = std::chrono::steady_clock::now() + 10s;
    // Receives and discards whatever was flushed until the channel ends; the deadline keeps a
    // channel that stays open from hanging the test.
    while (!events.closed() && std::chrono::steady_clock::now() < deadline) {
        events.blocking_recv_for(50ms);
    }
    EXPECT_TRUE(events.closed());
}

TEST(Capture, WhenTheSourceGoesAwayTheRecordingGoesOnFromAnother)
{
    audio::testing::PulseServer server({"first", "second"});
    Tone tone;
    auto opened = audio::Audio::open();
    ASSERT_TRUE(opened);
    auto& [microphone, events] = *opened;
    microphone.order(audio::Order::Record);
    ASSERT_EQ(frames(events, 3, 10s).size(), 3u);

    // The first null sink's module is the second the server loaded; the server moves the stream.
    ASSERT_EQ(server.pactl({"unload-module", "1"}), 0);
    // frames() sets this only when an error event arrives, so its staying empty shows that the
    // move to the other source was not reported as a disconnection.
    std::optional<AudioError> failure;
    EXPECT_EQ(frames(events, 25, 10s, &failure).size(), 25u);
    EXPECT_FALSE(failure);
    EXPECT_TRUE(std::move(microphone).finish());
}

TEST(Capture, WhenTheSoundServerGoesAwayTheRecordingDisconnects)
{
    audio::testing::PulseServer server;
    auto opened = audio::Audio::open();
    ASSERT_TRUE(opened);
    auto& [microphone, events] = *opened;
    microphone.order(audio::Order::Record);
    // No tone is needed: the monitor of a null sink delivers silence, which arrives in frames as
    // well.
    ASSERT_EQ(frames(events, 3, 10s).size(), 3u);

    // Kills and reaps the server now; the destructor's own stop() then finds no process left to
    // end.
    server.stop();
    std::optional<AudioError> failure;
    // With a count that cannot be reached, only the error, the channel's end or the timeout stops
    // the wait, and frames still queued ahead of the error are passed over.
    frames(events, SIZE_MAX, 10s, &failure);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, AudioError::Kind::Disconnected);
    // The recording has ended; finishing still succeeds, and the events end.
    EXPECT_TRUE(std::move(microphone).finish());
    while (events.try_recv()) {
    }
    EXPECT_TRUE(events.closed());
}

TEST(Capture, ErrorTextsAreTheOnesTheWriterSees)
{
    // The outer parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ((AudioError{AudioError::Kind::NotAllowed, {}}.message()),
              "Orlith can't use the microphone. Allow microphone access in your system's privacy settings, then "
              "dictate again.");
    EXPECT_EQ((AudioError{AudioError::Kind::NoMicrophone, {}}.message()),
              "No microphone is available. Connect one, then dictate again.");
    EXPECT_EQ((AudioError{AudioError::Kind::Disconnected, {}}.message()),
              "The microphone disconnected. Dictate again after reconnecting it.");
    // Unlike the three kinds above, this one appends its detail to the message.
    EXPECT_EQ((AudioError{AudioError::Kind::Stopped, "the audio thread stopped before finishing"}.message()),
              "The microphone stopped recording: the audio thread stopped before finishing");
    EXPECT_TRUE(audio::allow_microphone());
}

}  // namespace
