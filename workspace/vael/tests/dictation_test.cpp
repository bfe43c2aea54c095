// Voice messages: the recording's meter and limit, the sentences of a recording that was not
// written down, and whole dictations against the stand-in's speech turn with a sound server of the
// test's own, whose default source (a silent sink's monitor) is the microphone.

#include <cstring>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio/tests/pulse_server.h"
#include "testing/service/realtime_area.h"
#include "companion/dictation/dictation.h"
#include "workspace/vael/tests/companion_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::dictation {
namespace {

using namespace std::chrono_literals;

// Builds a frame of one repeated sample, low byte first. The cast to unsigned comes before the
// shift so that negative samples split cleanly: -32768 becomes 0x8000 and is stored as 00 80.
audio::Frame frame_of(std::int16_t sample)
{
    audio::Frame frame{};
    for (std::size_t i = 0; i < audio::frame_samples; ++i) {
        frame[2 * i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(sample) & 0xff);
        frame[2 * i + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(sample) >> 8);
    }
    return frame;
}

// The meter is the root mean square as a share of full scale, times six and capped at 1. For a
// constant 1024 that is 1/32 × 6 = 0.1875, while full scale would give 6 and is held to 1.
TEST(DictationRecordingTest, LevelsOfAFrame)
{
    struct Case {
        char const* name;
        std::int16_t sample;
        float level;
    };
    Case const cases[] = {
        {"silence", 0, 0.0f},
        // 1024/32768 is 1/32 in root mean square, six times over.
        {"quiet speech", 1024, 6.0f / 32.0f},
        {"a full-scale negative swing is capped", -32768, 1.0f},
    };
    for (auto const& c : cases) {
        auto const frame = frame_of(c.sample);
        EXPECT_FLOAT_EQ(level(frame), c.level) << c.name;
    }
    // A single byte holds no 16-bit sample, so there is nothing to average and the level has to be
    // 0.
    EXPECT_EQ(level(std::span<std::uint8_t const>(frame_of(1000).data(), 1)), 0.0f) << "less than one sample";
}

// 1,500 frames make 960,000 bytes, so a frame is 640 bytes, or 320 samples. Over thirty seconds
// that is 20 ms a frame and 16,000 samples a second.
TEST(DictationRecordingTest, ThirtySecondsFillTheRecordingAndAFrameBeyondIsDropped)
{
    Recording recording;
    ASSERT_TRUE(recording.append(frame_of(1024)));
    EXPECT_FLOAT_EQ(recording.levels.back(), 6.0f / 32.0f);
    EXPECT_EQ(recording.levels.front(), 0.0f) << "the history shifts toward the oldest end";
    // The count starts at 1 because one frame is already in. Loud and silent frames alternate, so
    // neighbouring levels differ and a stray shift of the history would show.
    for (int i = 1; i < 1'500; ++i) {
        ASSERT_TRUE(recording.append(frame_of(i % 2 == 0 ? 0 : 1024)));
    }
    EXPECT_TRUE(recording.full());
    EXPECT_EQ(recording.bytes.size(), 960'000u);
    // This is a copy, so it can be compared after the refused frame. That frame is at full scale
    // and would have put a 1.0 at the newest end.
    auto const levels = recording.levels;
    EXPECT_FALSE(recording.append(frame_of(-32768)));
    EXPECT_EQ(recording.bytes.size(), 960'000u);
    EXPECT_EQ(recording.levels, levels) << "a dropped frame leaves the meter as it was";
}

// A rejection's own message is shown only when it carries a code. The 500 without one falls back
// to the general sentence, as a stopped request does, and "Broken." is not shown.
TEST(DictationRecordingTest, SentencesOfARecordingNotWrittenDown)
{
    using connection::RequestError;
    struct Case {
        char const* name;
        RequestError error;
        std::string sentence;
    };
    Case const cases[] = {
        {"the session ended", RequestError::auth(auth::AuthError::Kind::SessionEnded), "Sign in again to continue with Vael."},
        {"a refusal with a code says why",
         RequestError::api(api::ApiError::rejected(api::Rejection{413, "too_long", "The recording is too long.", std::nullopt})),
         "The recording is too long."},
        {"a refusal without a code", RequestError::api(api::ApiError::rejected(api::Rejection{500, std::nullopt, "Broken.", std::nullopt})),
         "Orlith couldn't confirm the recording. Try dictating again."},
        {"a request that stopped", RequestError::stopped(), "Orlith couldn't confirm the recording. Try dictating again."},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(std::string(not_written_down(c.error).view()), c.sentence) << c.name;
    }
}

// Drives whole dictations through the companion and watches three places: its dictation state, the
// speech turns posted over HTTP, and the start messages at the realtime endpoint.
class VaelDictationTest : public fixture::CompanionTest {
protected:
    void SetUp() override
    {
        CompanionTest::SetUp();
        // The sound server starts after the base fixture and is stopped after the base's teardown,
        // so it outlives whatever the companion still has open.
        sound.emplace();
    }
    void TearDown() override
    {
        CompanionTest::TearDown();
        sound.reset();
    }

    template <typename F>
    auto act(F f)
    {
        // The companion is updated from inside its window, since starting and finishing a
        // dictation need the window as well as the entity's context. What `f` returns is passed
        // through.
        return in_window([&](vorn::Window& window, vorn::App& app) {
            return app.update_entity(*companion, [&](Vael& v, vorn::Context<Vael>& c) { return f(v, window, c); });
        });
    }
    template <typename F>
    auto read_vael(F f)
    {
        return cx->read_entity(*companion, [&](Vael const& v, vorn::App&) { return f(v); });
    }
    // Gives 0 in any state but Listening, so a wait for a number of bytes cannot be met once the
    // recording has ended.
    std::size_t recorded()
    {
        return read_vael([](Vael const& v) {
            auto const* listening = std::get_if<Listening>(&VaelTestView::of(v).dictation);
            return listening ? listening->recording.bytes.size() : 0;
        });
    }
    bool listening() { return read_vael([](Vael const& v) { return std::holds_alternative<Listening>(VaelTestView::of(v).dictation); }); }
    // Empty unless the dictation is in its Failed state, which lets a wait end on either an open
    // microphone or a sentence.
    std::optional<std::string> failure()
    {
        return read_vael([](Vael const& v) -> std::optional<std::string> {
            auto const* failed = std::get_if<Failed>(&VaelTestView::of(v).dictation);
            return failed ? std::optional(std::string(failed->sentence.view())) : std::nullopt;
        });
    }
    std::string field_text()
    {
        // The field's handle is taken out of the companion first and read in a second step, so the
        // two reads are not nested.
        auto field = read_vael([](Vael const& v) { return VaelTestView::of(v).message_field; });
        return cx->read_entity(field, [](ui::text_area::TextArea const& area, vorn::App&) { return std::string(area.content.text); });
    }
    // These carry the recorded sound. A transcript that is sent as a message shows up in starts()
    // instead.
    std::vector<standin::RecordedRequest> speech_turns()
    {
        return service->requests_to("POST", std::string(standin::realtime_path) + "/vael/speech-turn");
    }
    std::vector<nlohmann::json> starts() { return service->area<standin::RealtimeArea>().endpoint().received_of("vael2_start"); }

    // Dictates until the microphone has given `bytes`, then ends the recording.
    void dictate_for(std::size_t bytes, bool send_it)
    {
        act([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.dictate(w, c); });
        // Waiting for a failure too makes a microphone that did not open report its sentence at
        // the next check. After an earlier failure this relies on `dictate` having replaced the
        // old state.
        ASSERT_TRUE(run_until([&] { return listening() || failure(); })) << "the microphone did not open";
        ASSERT_EQ(failure(), std::nullopt);
        // Sound arrives in whole frames, so the recording may pass the wanted size before it is
        // seen; the bytes asked for are a minimum.
        ASSERT_TRUE(run_until([&] { return recorded() >= bytes; }, 100000));
        act([&](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.finish_dictation(send_it, w, c); });
    }

    std::optional<audio::testing::PulseServer> sound;
};

TEST_F(VaelDictationTest, ASpokenMessageIsWrittenDownAndSentAsVoice)
{
    open_on_page();
    dictate_for(6'400, true);
    // Finishing moves the state on at once, before the service has answered.
    EXPECT_TRUE(read_vael([](Vael const& v) { return std::holds_alternative<WritingDown>(VaelTestView::of(v).dictation); }));
    ASSERT_TRUE(run_until([&] { return starts().size() == 1; }, 100000));

    auto const sent = speech_turns();
    ASSERT_EQ(sent.size(), 1u);
    // The speech turn has to name the same conversation that the companion keeps, and the message
    // sent afterwards must name it as well.
    auto const conversation = read_vael([](Vael const& v) { return VaelTestView::of(v).kept_conversation.id->text; });
    auto const query = sent[0].query.value_or("");
    EXPECT_EQ(standin::form_value(query, "conversation_id"), conversation);
    auto const voice = standin::form_value(query, "voice_id");
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->size(), 36u);
    EXPECT_EQ(sent[0].header("Content-Type"), "audio/wav");
    auto const& body = sent[0].body;
    // A WAV header of 44 bytes precedes the samples: the format marks at 0 and 8, "data" at 36 and
    // the length of the samples at 40.
    ASSERT_GE(body.size(), 44u + 6'400u);
    EXPECT_EQ(body.substr(0, 4), "RIFF");
    EXPECT_EQ(body.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(body.substr(36, 4), "data");
    std::uint32_t data = 0;
    // Copied out because offset 40 of a string need not be aligned for a 32-bit read.
    std::memcpy(&data, body.data() + 40, 4);
    EXPECT_EQ(data, body.size() - 44);
    // Each frame is 640 bytes, so a remainder would mean that a frame was cut.
    EXPECT_EQ(data % audio::frame_bytes, 0u) << "whole frames only";

    // The transcript goes as the message, spoken, and the service is told it was taken up.
    auto const started = starts();
    auto const& request = started[0]["request"];
    EXPECT_EQ(request["channel"], "voice");
    EXPECT_EQ(request["conversation_id"], conversation);
    EXPECT_TRUE(request["text"].get<std::string>().starts_with("I spoke for 0.")) << request["text"];
    EXPECT_TRUE(run_until([&] { return service->requests_to("DELETE", "/api/v1/vael/utterances/utterance-1").size() == 1; }));
    EXPECT_TRUE(read_vael([](Vael const& v) { return std::holds_alternative<Idle>(VaelTestView::of(v).dictation); }));
}

TEST_F(VaelDictationTest, WithoutSendTheTranscriptWaitsInTheFieldAndEditedGoesAsText)
{
    open_on_page();
    // 3,200 bytes are five frames, or a tenth of a second, the shortest recording that is not
    // refused as too short.
    dictate_for(3'200, false);
    ASSERT_TRUE(run_until([&] { return !field_text().empty(); }, 100000));
    EXPECT_TRUE(field_text().starts_with("I spoke for "));
    EXPECT_FALSE(read_vael([](Vael const& v) { return VaelTestView::of(v).launcher.has_value(); })) << "the field opened for a review";
    EXPECT_TRUE(starts().empty());

    auto field = read_vael([](Vael const& v) { return VaelTestView::of(v).message_field; });
    cx->update_entity(field, [](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& c) {
        // Replacing the empty range at the end appends to the transcript. That edit is what turns
        // the message from voice into text.
        area.content.replace(area.content.text.size(), area.content.text.size(), " Really?");
        c.notify();
    });
    act([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.send(w, c); });
    ASSERT_TRUE(run_until([&] { return starts().size() == 1; }, 100000));
    EXPECT_EQ(starts()[0]["request"]["channel"], "text");
}

TEST_F(VaelDictationTest, ThirtySecondsEndTheRecordingByItselfWithoutSending)
{
    open_on_page();
    act([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.dictate(w, c); });
    ASSERT_TRUE(run_until([&] { return listening() || failure(); })) << "the microphone did not open";
    ASSERT_EQ(failure(), std::nullopt);
    // Twenty-nine and more seconds already heard: the microphone's next frame fills the recording.
    act([](Vael& v, vorn::Window&, vorn::Context<Vael>&) {
        // The heard bytes are replaced with silence one frame short of `longest`, so one more
        // frame lands exactly on the limit. std::get throws in any other state, hence the checks
        // for listening above.
        std::get<Listening>(VaelTestView::of(v).dictation).recording.bytes.assign(longest - audio::frame_bytes, std::uint8_t{0});
    });
    // Nothing in the test finishes the dictation; the full recording has to leave Listening on its
    // own.
    ASSERT_TRUE(run_until([&] { return !listening(); }, 100000)) << "a full recording kept listening";
    ASSERT_TRUE(run_until([&] { return !field_text().empty(); }, 100000));

    auto const sent = speech_turns();
    ASSERT_EQ(sent.size(), 1u);
    std::uint32_t data = 0;
    ASSERT_GE(sent[0].body.size(), 44u);
    std::memcpy(&data, sent[0].body.data() + 40, 4);
    // The length in the header equals the limit exactly, so nothing that came in after the last
    // fitting frame was added.
    EXPECT_EQ(data, longest) << "the frames the capture flushed after the limit are dropped";
    EXPECT_TRUE(field_text().starts_with("I spoke for 30")) << field_text();
    EXPECT_TRUE(starts().empty()) << "the limit writes the message down and leaves sending to the writer";
    EXPECT_TRUE(read_vael([](Vael const& v) { return std::holds_alternative<Idle>(VaelTestView::of(v).dictation); }));
}

TEST_F(VaelDictationTest, FailuresEndInASentenceAndNothingIsSent)
{
    open_on_page();
    // "Send to Vael" at once: less than a tenth of a second.
    act([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.dictate(w, c); });
    // The recording must be open before it is finished, or the sentence below would not be about
    // its length.
    ASSERT_TRUE(run_until([&] { return listening(); }));
    act([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) {
        v.finish_dictation(true, w, c);
        // A second press while it is written down starts nothing.
        v.finish_dictation(true, w, c);
    });
    ASSERT_TRUE(run_until([&] { return failure().has_value(); }, 100000));
    EXPECT_EQ(failure(), std::string(too_short));
    // A recording that is too short fails before any request is made.
    EXPECT_TRUE(speech_turns().empty());

    // From a failure a new dictation starts; the service refusing it says why, and the next turn
    // confirms the conversation again.
    service->script("POST", std::string(standin::realtime_path) + "/vael/speech-turn",
                    standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Speech is resting.")));
    dictate_for(3'200, true);
    ASSERT_TRUE(run_until([&] { return failure().has_value(); }, 100000));
    EXPECT_EQ(failure(), "Speech is resting.");
    // The refusal takes back the confirmation but not necessarily the id, so the next turn has to
    // check with the service before it relies on the conversation.
    EXPECT_FALSE(read_vael([](Vael const& v) { return VaelTestView::of(v).kept_conversation.confirmed; }));
    EXPECT_TRUE(starts().empty());

    // Escape while connecting drops the microphone and the conversation check.
    act([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) {
        // Both calls run in one update, so the microphone has no turn in between to open.
        v.dictate(w, c);
        v.escape(c);
    });
    EXPECT_TRUE(read_vael([](Vael const& v) { return std::holds_alternative<Idle>(VaelTestView::of(v).dictation); }));
    // Gives a late microphone or conversation check the time to arrive; had it not been dropped,
    // it would move the state away from Idle.
    run_for(300ms);
    EXPECT_TRUE(read_vael([](Vael const& v) { return std::holds_alternative<Idle>(VaelTestView::of(v).dictation); }));
}

TEST_F(VaelDictationTest, NoSoundServerIsTheMicrophonesOwnSentence)
{
    open_on_page();
    // The server goes away and the variable then names a socket that does not exist, so that
    // opening the microphone fails.
    sound.reset();
    ::setenv("PULSE_SERVER", "unix:/nonexistent/orlith-pulse", 1);
    act([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.dictate(w, c); });
    // The failure has to be in before the variable is removed again, since the environment belongs
    // to the whole process.
    ASSERT_TRUE(run_until([&] { return failure().has_value(); }, 100000));
    ::unsetenv("PULSE_SERVER");
    // Opening the same address directly yields the sentence to compare with, so its wording is not
    // repeated here. The address is passed in because the variable is already unset.
    auto const opened = audio::Audio::open(audio::Options{std::string("unix:/nonexistent/orlith-pulse"), std::nullopt});
    ASSERT_FALSE(opened);
    EXPECT_EQ(failure(), opened.error().message());
}

}  // namespace
}  // namespace workspace::vael::dictation
