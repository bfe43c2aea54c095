// Reading aloud through a sound server of the test's own.

#include "speech/speaker.h"

#include <gtest/gtest.h>

#include "audio/tests/pulse_server.h"

namespace {

using namespace std::chrono_literals;

// The application's speaker, heard by a sound server of the test's own (a null sink plays in real
// time, so the reading takes as long as the sentence does).
TEST(PulseSpeaker, ReadsThroughTheSoundServerAndEndsWhenHeard)
{
    audio::testing::PulseServer server;
    speech::Speaker speaker;
    auto const started = std::chrono::steady_clock::now();
    auto const reading = speaker.read({"A short sentence to hear."});
    ASSERT_TRUE(reading.wait_for(30s));
    EXPECT_GT(std::chrono::steady_clock::now() - started, 1s);

    // Stopping cuts a longer reading off well before its end.
    auto const long_reading = speaker.read({"One sentence after another, for a good while, so that there is time to stop it "
                                            "well before the last word has been heard by anyone listening."});
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(long_reading.has_ended());
    speaker.stop();
    EXPECT_TRUE(long_reading.has_ended());
}

TEST(PulseSpeaker, WithoutASoundServerTheReadingEnds)
{
    ::setenv("PULSE_SERVER", "unix:/nonexistent/orlith/native", 1);
    speech::Speaker speaker;
    auto const reading = speaker.read({"Nobody hears this."});
    EXPECT_TRUE(reading.wait_for(30s));
    ::unsetenv("PULSE_SERVER");
}

}  // namespace
